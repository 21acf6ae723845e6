#include "game/weapon/BallisticReadout.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/GameOptions.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/KR_Bullet.h"
#include "game/weapon/KR_Environment.h"
#include "game/weapon/KR_SniperManager.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace game {

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

ENGINE_DEFINE_COMPONENT(BallisticReadout, engine::Component) {
    b.Field("m_Player", &BallisticReadout::m_Player, "the player with the weapon holder");
    b.Field("Panel", &BallisticReadout::Panel, "the range and wind boxes");
    b.Field("RangeText", &BallisticReadout::RangeText, "range label");
    b.Field("WindText", &BallisticReadout::WindText, "wind label");
    b.Field("WindArrow", &BallisticReadout::WindArrow, "wind arrow, turned to the view");
    b.Field("HoldMark", &BallisticReadout::HoldMark, "where the round meets the world");
    b.Field("DropMark", &BallisticReadout::DropMark, "drop tick on the vertical line");
    b.Field("DriftMark", &BallisticReadout::DriftMark, "drift tick on the horizontal line");
    b.Field("RecomputeDegrees", &BallisticReadout::RecomputeDegrees, engine::FieldRange<float>{0.0f, 10.0f},
            "view turn that flies the path again");
    b.Field("TickMinPixels", &BallisticReadout::TickMinPixels, "ticks this close to the centre are hidden");
    b.Field("shown", &BallisticReadout::shown, "runtime: the readout is up");
    b.Field("range", &BallisticReadout::range, "runtime: units to the crosshair's object, -1 for none");
    b.Field("reach", &BallisticReadout::reach, "runtime: units a round flies in its life");
    b.Field("wind", &BallisticReadout::wind, "runtime: the wind shown");
    b.Field("holdFound", &BallisticReadout::holdFound, "runtime: the hold mark is placed");
    b.Field("holdOnWorld", &BallisticReadout::holdOnWorld, "runtime: the path meets the world");
    b.Field("impactPoint", &BallisticReadout::impactPoint, "runtime: where the round lands");
    b.Field("impactDistance", &BallisticReadout::impactDistance, "runtime: units to the impact");
    b.Field("markScreen", &BallisticReadout::markScreen, "runtime: hold mark centre, pixels");
    b.Field("holdPixels", &BallisticReadout::holdPixels, "runtime: hold mark offset from the centre, pixels");
    b.Field("predictionRuns", &BallisticReadout::predictionRuns, "runtime: paths flown");
    b.Method("Refresh", &BallisticReadout::Refresh);
}

namespace {

/// Prediction steps between two kept points of the path: about 32 units, over which the path's
/// bend under gravity and wind is below a millimetre, so a straight cast between them follows it.
constexpr int kStride = 32;
/// Longest reach the readout looks along, whatever the round's life.
constexpr float kMaxReach = KR_Bullet::kMaxDetectorLength;

/// Degrees between two directions, precise for small angles.
float DegreesBetween(const Vec3& a, const Vec3& b) {
    return std::atan2(math::Magnitude(math::Cross(a, b)), math::Dot(a, b)) * math::kRad2Deg;
}

void SetActive(const engine::Handle<engine::RectTransform>& rt, bool on) {
    if (rt && rt->gameObject().activeSelf() != on) rt->gameObject().SetActive(on);
}

void SetLabel(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (label && label->text() != text) label->SetText(text);
}

} // namespace

std::string BallisticReadout::RangeLabel(float r) {
    if (!(r >= 0)) return "---";
    return std::to_string(long(std::lround(r))) + " m";
}

std::string BallisticReadout::WindLabel(const Vec3& w) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f m/s\u00b2", double(math::Magnitude(w)));
    return buffer;
}

bool BallisticReadout::WindArrowAngle(const Vec3& w, const engine::Quat& viewRotation, float& degrees) {
    // The view's own right and forward axes flattened onto the ground.
    Vec3 forward = viewRotation * Vec3(0, 0, 1);
    forward.y = 0;
    if (math::SqrMagnitude(forward) < 1e-8f) forward = viewRotation * Vec3(0, 1, 0); // looking straight down
    forward.y = 0;
    forward = math::Normalized(forward);
    const Vec3 right = math::Cross(Vec3(0, 1, 0), forward);
    const float across = math::Dot(w, right), along = math::Dot(w, forward);
    if (across * across + along * along < 0.05f * 0.05f) return false;
    // Up on the screen is away from the view; the arrow turns counter-clockwise for positive angles.
    degrees = std::atan2(-across, along) * math::kRad2Deg;
    return true;
}

void BallisticReadout::Start() {
    m_revision = ~0u;
    Show(false);
}

void BallisticReadout::OnDisable() {
    shown = false;
}

void BallisticReadout::LateUpdate() {
    Refresh();
}

Gun* BallisticReadout::CurrentGun() const {
    if (!m_Player) return nullptr;
    auto* holder = m_Player->GetComponentInChildren<GunHanddle>(true);
    if (!holder) return nullptr;
    if (holder->CurrentGun) return holder->CurrentGun.Get();
    if (holder->GunIndex >= 0 && holder->GunIndex < int(holder->Guns.size()))
        return holder->Guns[size_t(holder->GunIndex)].Get();
    return nullptr;
}

void BallisticReadout::Show(bool on) {
    shown = on;
    if (Panel && Panel->activeSelf() != on) Panel->SetActive(on);
    if (!on) {
        SetActive(HoldMark, false);
        SetActive(DropMark, false);
        SetActive(DriftMark, false);
        range = -1;
        holdFound = holdOnWorld = false;
    }
}

void BallisticReadout::Refresh() {
    if (GameOptions::Revision() != m_revision) {
        m_revision = GameOptions::Revision();
        m_optionOn = GameOptions::On(Option::BallisticReadout);
    }
    Gun* gun = m_optionOn ? CurrentGun() : nullptr;
    engine::Camera* camera = gun ? gun->NormalCamera.Get() : nullptr;
    const bool up = gun && gun->Active && gun->Zooming && gun->Bullets && camera && camera->enabled() &&
                    camera->gameObject().activeInHierarchy() && gun->Bullets->GetComponent<KR_Bullet>();
    Show(up);
    if (!up) return;
    Place(*camera);
}

void BallisticReadout::FlyPath(const PathKey& key) {
    m_path.clear();
    m_path.push_back(Vec3(0));
    const engine::Quat toView = glm::conjugate(key.view);
    const Vec3 direction = math::Normalized(Gun::AimDirection(key.view * Vec3(0, 0, 1), key.offset));
    const float dt = KR_Bullet::PredictionStep(key.speed);
    Vec3 p(0), v = direction * key.speed;
    const float reach2 = key.reach * key.reach;
    // Each step covers about one unit; a little over the reach in steps covers the reach in length
    // whatever gravity adds to the speed on the way down.
    const int steps = int(std::ceil(key.reach)) + 2 * kStride;
    for (int i = 1; i <= steps; ++i) {
        KR_Bullet::PredictStep(p, v, key.gravity, key.wind, dt);
        const bool last = math::SqrMagnitude(p) >= reach2;
        if (i % kStride == 0 || last) m_path.push_back(toView * p);
        if (last) break;
    }
    m_key = key;
    m_haveKey = true;
    ++predictionRuns;
}

bool BallisticReadout::Cast(const Vec3& from, const Vec3& to, const KR_Bullet& round,
                            engine::RaycastHit& out) {
    auto* physics = engine::PhysicsSystem::Current();
    const Vec3 d = to - from;
    const float length = math::Magnitude(d);
    if (!physics || !(length > 0)) return false;
    // The bullet's hit ray: its layers, its ignored tags (the player's own stand), triggers included.
    physics->RaycastAll(from, d / length, m_hits, length, KR_Bullet::ignoreWalkThru);
    bool found = false;
    for (const engine::RaycastHit& hit : m_hits) {
        if (!hit.collider || !hit.gameObject || !round.tagCheck(hit.gameObject->tag())) continue;
        if (!found || hit.distance < out.distance) {
            out = hit;
            found = true;
        }
    }
    return found;
}

void BallisticReadout::Place(engine::Camera& camera) {
    Gun& gun = *CurrentGun();
    const KR_Bullet& round = *gun.Bullets->GetComponent<KR_Bullet>();
    const auto* body = gun.Bullets->GetComponent<engine::Rigidbody>();

    // The round as the rifle fires it: from the view centre at depth 0 (the camera's position),
    // along the view plus the aim offset, taking the scene's wind when the scene has one.
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const Vec2 centre(float(engine::Screen::width() / 2), float(engine::Screen::height() / 2));
    const Vec3 origin = camera.ScreenToWorldPoint(Vec3(centre, 0));
    const engine::Quat view = camera.transform().rotation();
    const Vec3 forward = camera.transform().forward();
    wind = KR_SniperManager::m_ActiveEnvironment ? KR_SniperManager::m_ActiveEnvironment->WindSpeed
                                                 : round.WindSpeed;
    const float life = std::min(round.LifeTime, gun.LifeTimeBullet);
    reach = math::Clamp(round.MuzzleVelocity * life, 0.0f, kMaxReach);

    PathKey key;
    key.speed = round.MuzzleVelocity;
    key.gravity = body && body->useGravity ? engine::Physics::gravity() : Vec3(0);
    key.wind = wind;
    key.offset = gun.Offset;
    key.reach = reach;
    key.view = view;
    bool fresh = m_haveKey && key.speed == m_key.speed && key.gravity == m_key.gravity &&
                 key.wind == m_key.wind && key.offset == m_key.offset && key.reach == m_key.reach;
    if (fresh) {
        // The path turns with the view; gravity and the wind do not, so a turn (or a roll) past the
        // limit flies it again.
        const Vec3 upNow = view * Vec3(0, 1, 0), upThen = m_key.view * Vec3(0, 1, 0);
        fresh = DegreesBetween(forward, m_key.view * Vec3(0, 0, 1)) <= RecomputeDegrees &&
                DegreesBetween(upNow, upThen) <= RecomputeDegrees;
    }
    if (!fresh && key.speed > 0 && reach > 0) FlyPath(key);
    if (!(key.speed > 0) || !(reach > 0)) m_path.assign(1, Vec3(0));

    // The range: what the crosshair rests on, within the reach.
    engine::RaycastHit hit;
    {
        engine::PhysicsSystem* physics = engine::PhysicsSystem::Current();
        std::optional<engine::PhysicsSystem::QueryBatch> batch;
        if (physics) batch.emplace(*physics); // nothing moves between these casts: one world sync
        range = reach > 0 && Cast(origin, origin + forward * reach, round, hit) ? hit.distance : -1.0f;

        // Where the round meets the world: the bullet's hit ray over each stretch of the path.
        holdOnWorld = false;
        for (size_t i = 1; i < m_path.size(); ++i) {
            const Vec3 a = origin + view * m_path[i - 1], b = origin + view * m_path[i];
            if (Cast(a, b, round, hit)) {
                impactPoint = hit.point;
                holdOnWorld = true;
                break;
            }
        }
    }
    holdFound = holdOnWorld;
    if (!holdFound && range >= 0) {
        // Nothing met on the way: the mark shows where the round passes at the crosshair's range.
        for (size_t i = 1; i < m_path.size(); ++i) {
            const Vec3 a = m_path[i - 1], b = m_path[i];
            if (b.z < range) continue;
            const float t = b.z > a.z ? math::Clamp01((range - a.z) / (b.z - a.z)) : 1.0f;
            impactPoint = origin + view * math::Lerp(a, b, t);
            holdFound = true;
            break;
        }
    }
    impactDistance = holdFound ? math::Distance(origin, impactPoint) : 0.0f;

    Vec3 screen(0);
    if (holdFound) {
        screen = camera.WorldToScreenPoint(impactPoint);
        holdFound = screen.z > 0;
    }
    markScreen = holdFound ? Vec2(screen.x, screen.y) : centre;
    holdPixels = markScreen - centre;
    const bool inside = holdFound && screen.x >= 0 && screen.x <= w && screen.y >= 0 && screen.y <= h;

    SetLabel(RangeText, RangeLabel(range));
    SetLabel(WindText, WindLabel(wind));
    if (WindArrow) {
        float degrees = 0;
        const bool across = WindArrowAngle(wind, view, degrees);
        SetActive(WindArrow, across);
        if (across) WindArrow->transform().SetLocalRotation(math::Euler(0, 0, degrees));
    }
    SetActive(HoldMark, inside);
    if (inside && HoldMark) HoldMark->SetScreenPosition(markScreen);
    // A tick shows a part of the hold on its reticle line: not when that part is too small to
    // hold for, nor when the mark itself sits on that line and already shows it.
    const float clear = HoldMark ? HoldMark->rect().w * 0.5f + 2.0f : 0.0f;
    const bool drop = inside && std::fabs(holdPixels.y) >= TickMinPixels && std::fabs(holdPixels.x) >= clear;
    const bool drift = inside && std::fabs(holdPixels.x) >= TickMinPixels && std::fabs(holdPixels.y) >= clear;
    SetActive(DropMark, drop);
    if (drop && DropMark) DropMark->SetScreenPosition({centre.x, markScreen.y});
    SetActive(DriftMark, drift);
    if (drift && DriftMark) DriftMark->SetScreenPosition({markScreen.x, centre.y});
}

} // namespace game
