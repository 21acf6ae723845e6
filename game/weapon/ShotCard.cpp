#include "game/weapon/ShotCard.h"

#include "game/weapon/KillReplay.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec3;

ENGINE_DEFINE_COMPONENT(ShotCard, engine::Component) {
    b.Field("range", &ShotCard::range, "runtime: m to the point of impact");
    b.Field("flightTime", &ShotCard::flightTime, "runtime: s from the shot to the impact");
    b.Field("drop", &ShotCard::drop, "runtime: m below the line of sight at the impact");
    b.Field("drift", &ShotCard::drift, "runtime: m right of the line of sight at the impact");
    b.Field("impactSpeed", &ShotCard::impactSpeed, "runtime: m/s at the impact");
    b.Field("zone", &ShotCard::zone, "runtime: Head, Body or Car");
    b.Field("shotsRead", &ShotCard::shotsRead, "runtime: kill shots read");
}

bool ShotCard::Measure(const ShotTrack& track, ShotFigures& out) {
    const ShotTrack::Mark* hit = track.Find(ShotTrack::Event::TargetHited);
    if (!hit || track.samples() == 0) return false;
    const ShotTrack::Pose muzzle = track.BulletAt(0.0f);
    Vec3 sight = muzzle.rotation * engine::math::Forward();
    if (glm::length(sight) < 1e-6f) return false;
    sight = glm::normalize(sight);
    // Across the line: its right along the ground, its up in the vertical plane through it. A shot
    // straight up or down has no such plane; the world's right stands in.
    Vec3 right = glm::cross(engine::math::Up(), sight);
    right = glm::length(right) < 1e-4f ? engine::math::Right() : glm::normalize(right);
    const Vec3 up = glm::normalize(glm::cross(sight, right));

    const Vec3 r = hit->point - muzzle.position;
    out.range = glm::length(r);
    // The hit is heard once the bullet has flown past the point; it was there a little earlier.
    out.flightTime = hit->time;
    const float speed = glm::length(track.impactVelocity);
    if (speed > 1e-3f) {
        const float past = glm::dot(track.BulletAt(hit->time).position - hit->point, track.impactVelocity / speed);
        out.flightTime = std::max(0.0f, hit->time - std::max(0.0f, past) / speed);
    }
    out.drop = -glm::dot(r, up);
    out.drift = glm::dot(r, right);
    out.impactSpeed = glm::length(track.impactVelocity);
    out.zone = track.zone.empty() ? "Body" : track.zone;
    return true;
}

bool ShotCard::Read(const ShotTrack& track) {
    ShotFigures f;
    if (!Measure(track, f)) return false;
    range = f.range;
    flightTime = f.flightTime;
    drop = f.drop;
    drift = f.drift;
    impactSpeed = f.impactSpeed;
    zone = f.zone;
    ++shotsRead;
    return true;
}

void ShotCard::LateUpdate() {
    KillReplay* replay = KillReplay::m_Instance.Get();
    if (!replay || replay->keptKills == m_seenKills) return;
    m_seenKills = replay->keptKills;
    Read(replay->lastKill());
}

} // namespace game
