/*
 * Flies a bullet as a physics body but finds its hits with rays, since one step can carry it
 * through a thin target. Awake records the muzzle position and picks the camera preset; Start
 * casts the muzzle ray and, if that hits nothing, looks ahead for a zone to report or lock on.
 * From then on each physics step applies homing and wind, casts back over the stretch just flown
 * and, until a flight ray hits, looks ahead. Hits are processed nearest first and may set
 * destroyed, which stops further casts. latestPosition links one step to the next and must be
 * updated last.
 */
#include "game/weapon/KR_Bullet.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/weapon/KR_ActionCamera.h"
#include "game/weapon/DamageManager.h"
#include "game/weapon/KR_ActionPreset.h"
#include "game/weapon/KR_BulletHiter.h"
#include "game/weapon/KR_Environment.h"
#include "game/weapon/KR_SniperManager.h"
#include "game/weapon/KillReplay.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace game {

using engine::Vec3;
namespace math = engine::math;

ENGINE_DEFINE_COMPONENT(KR_Bullet, engine::Component) {
    b.Field("ParticleHit", &KR_Bullet::ParticleHit, "impact effect for surfaces without a hit zone");
    b.Field("ParticleSticky", &KR_Bullet::ParticleSticky, "impact effects stick to the struck object");
    b.Field("Homing", &KR_Bullet::Homing, "steer toward the locked target");
    b.Field("Damage", &KR_Bullet::Damage, "damage before the zone multiplier");
    b.Field("DamageMethodName", &KR_Bullet::DamageMethodName, "damage message name");
    b.Field("DoHitMethodName", &KR_Bullet::DoHitMethodName, "hit message sent to the bullet");
    b.Field("MuzzleVelocity", &KR_Bullet::MuzzleVelocity, "initial speed, units/s");
    b.Field("LifeTime", &KR_Bullet::LifeTime, "s until removal in any case");
    b.Field("DestroyDuration", &KR_Bullet::DestroyDuration, "s from the end of hitting to removal");
    b.Field("HitForce", &KR_Bullet::HitForce, "push on struck bodies");
    b.Field("HitCountMax", &KR_Bullet::HitCountMax, "most hits processed");
    b.Field("DestroyWhenHit", &KR_Bullet::DestroyWhenHit, "the first hit ends the bullet");
    b.Field("RunningRaylength", &KR_Bullet::RunningRaylength, "look-ahead ray in flight, units");
    b.Field("FirstRaylength", &KR_Bullet::FirstRaylength, "muzzle ray, units");
    // This number has two uses: FirstDetectTarget takes it as a ray length, PredictionTrajectory
    // as a count of steps. A value of 500.7 gives a ray of 500.7 units or 500 steps.
    b.Field("DetectorLength", &KR_Bullet::DetectorLength,
            engine::FieldRange<float>{0.0f, KR_Bullet::kMaxDetectorLength}, "look-ahead at firing, units and prediction steps");
    b.Field("IgnoreTag", &KR_Bullet::IgnoreTag, "tags passed through");
    b.Field("DestroyerTag", &KR_Bullet::DestroyerTag, "tags that end the bullet");
    b.Field("WindSpeed", &KR_Bullet::WindSpeed, "wind acceleration, units/s²");
    b.Field("lineRenderer", &KR_Bullet::lineRenderer, "template showing each hit ray");
    b.Field("hited", &KR_Bullet::hited, "runtime: a flight ray hit");
    b.Field("firsthited", &KR_Bullet::firsthited, "runtime: the muzzle ray hit");
    b.Field("destroyed", &KR_Bullet::destroyed, "runtime: hitting has ended");
    b.Field("actionPreset", &KR_Bullet::actionPreset, "runtime: preset of this shot");
    b.Field("pointShoot", &KR_Bullet::pointShoot, "runtime: position at flight start");
    b.Field("initialPosition", &KR_Bullet::initialPosition, "runtime: position at creation");
    b.Field("initialVelocity", &KR_Bullet::initialVelocity, "runtime");
    b.Field("initialDirection", &KR_Bullet::initialDirection, "runtime");
    b.Field("targetLocked", &KR_Bullet::targetLocked, "runtime: locked hit zone object");
    b.Field("targetLockedOffset", &KR_Bullet::targetLockedOffset, "runtime");
    b.Field("runningmMagnitude", &KR_Bullet::runningmMagnitude, "runtime: units flown last frame");
    b.Field("latestPosition", &KR_Bullet::latestPosition, "runtime");
    b.Field("hitcount", &KR_Bullet::hitcount, "runtime: hits processed");
    b.Field("targetdetected", &KR_Bullet::targetdetected, "runtime: look-ahead reported a zone");
}

// The ray is at least 2 units long, so a slow bullet or a short muzzle setting still covers some
// depth: 0.2 units flown gives 2, 13 units flown gives 13.
float KR_Bullet::HitRayLength(bool first, float firstRaylength, float runningMagnitude) {
    return std::max(2.0f, first ? firstRaylength : runningMagnitude);
}

// Accepts points less than 60 degrees off the firing direction, which must have unit length. A
// point 1 unit ahead and 1 aside gives 0.71 and passes; 1 ahead and 2 aside gives 0.45 and fails.
// Flight rays can start behind the muzzle, and this keeps what stands there from being hit.
bool KR_Bullet::InFiringCone(const Vec3& from, const Vec3& direction, const Vec3& point) {
    return math::Dot(math::Normalized(point - from), direction) > 0.5f;
}

bool KR_Bullet::tagCheck(const std::string& tag) const {
    return std::find(IgnoreTag.begin(), IgnoreTag.end(), tag) == IgnoreTag.end();
}

bool KR_Bullet::tagDestroyerCheck(const std::string& tag) const {
    return std::find(DestroyerTag.begin(), DestroyerTag.end(), tag) != DestroyerTag.end();
}

// Tests and records in one call: a collider passes once per bullet. Successive rays overlap, so
// without the list one collider could be struck again on the next step.
bool KR_Bullet::hitedCheck(engine::Collider* collider) {
    for (const auto& h : hittedList)
        if (h.Id() == collider->Id()) return false;
    hittedList.emplace_back(collider);
    return true;
}

Vec3 KR_Bullet::Facing() const {
    return transform().forward();
}

// The preset's Shoot runs here, before Start has set the initial velocity and direction. With no
// camera or no preset to pick, actionPreset stays empty, which is why its later uses test it.
void KR_Bullet::Awake() {
    // An active environment overrides the wind set on the bullet template.
    if (KR_SniperManager::m_ActiveEnvironment) WindSpeed = KR_SniperManager::m_ActiveEnvironment->WindSpeed;
    rigidBody = gameObject().GetComponent<engine::Rigidbody>();
    targetLocked.Reset();
    initialPosition = transform().position();
    if (auto* cam = engine::Engine::Current().FindObjectOfType<KR_ActionCamera>()) {
        actionPreset = cam->GetPresets();
        if (actionPreset) actionPreset->Shoot(gameObject());
    }
    KillReplay::ShotFired(*this);
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(true);
}

void KR_Bullet::Start() {
    const Vec3 forward = Facing();
    initialVelocity = forward * MuzzleVelocity;
    initialDirection = forward;
    pointShoot = latestPosition = transform().position();
    if (!rigidBody) {
        // The template is broken; a bullet without a body cannot fly, so it only lives out its time.
        engine::Log::Error("KR_Bullet: " + gameObject().name() + " has no Rigidbody");
        engine::Destroy(&gameObject(), LifeTime);
        return;
    }
    rigidBody->mass = 1;
    rigidBody->drag = 0;
    rigidBody->angularDrag = 0;
    hited = firsthited = destroyed = false;
    // A hit at the muzzle makes the look-ahead pointless, so it is skipped. Otherwise gravity
    // decides the method: a falling bullet needs its curved path simulated, a straight one needs a
    // single ray.
    if (!RayShoot(true)) {
        if (rigidBody->useGravity)
            PredictionTrajectory();
        else
            FirstDetectTarget();
    }
    engine::Destroy(&gameObject(), LifeTime);
    rigidBody->SetVelocity(initialVelocity);
    // A zero velocity has no direction to face, so the bullet then keeps its rotation.
    if (math::SqrMagnitude(initialVelocity) > 0) transform().SetForward(initialVelocity);
}

void KR_Bullet::Update() {
    runningmMagnitude = math::Distance(transform().position(), latestPosition);
    // Until the bullet has moved, a small positive length stands in; the negated test also catches
    // a NaN distance.
    if (!(runningmMagnitude > 0)) runningmMagnitude = 0.2f;
}

void KR_Bullet::FixedUpdate() {
    if (!rigidBody) return;
    // Wind is an acceleration, so each step adds its share: 2 units/s² over a 0.02 s step adds
    // 0.04 units/s. Slow motion shortens the step and the share with it, so the drift per game
    // second stays the same.
    const Vec3 wind = WindSpeed * engine::Time::fixedDeltaTime();
    // The velocity without the homing turn is kept, because a hit later in this step may have to
    // restore it.
    const Vec3 unsteered = rigidBody->velocity() + wind;
    Vec3 velocity = rigidBody->velocity();
    const bool steered = targetLocked && Homing;
    if (steered) {
        // The aim point is worked out anew each step and so follows a moving target. The offset is
        // in world axes: it shifts with the object but does not turn with it.
        const Vec3 aim = targetLocked->transform().position() + targetLockedOffset;
        // Homing replaces the whole velocity, so the speed returns to MuzzleVelocity and the fall
        // gathered so far is dropped. Wind is added afterwards and corrected by the next step's
        // aim.
        velocity = math::Normalized(aim - transform().position()) * MuzzleVelocity;
    }
    velocity += wind;
    rigidBody->SetVelocity(velocity);
    if (math::SqrMagnitude(velocity) > 0) transform().SetForward(velocity);
    if (!destroyed) {
        const int hitsBefore = hitcount;
        RayShoot(false);
        // A step of a fast bullet is longer than a target, so the step that reaches the lock point
        // is usually the one past it, and homing has just turned the bullet round toward the point
        // behind it. The hit ray has now struck what the bullet flew through: the turn is undone, or
        // the spent bullet would fly back along its path through the shooter.
        if (steered && hitcount > hitsBefore) {
            rigidBody->SetVelocity(unsteered);
            if (math::SqrMagnitude(unsteered) > 0) transform().SetForward(unsteered);
        }
        // Once a flight ray has hit something, even a plain wall, the presets get no more
        // look-ahead reports.
        if (!hited) RunningDetectTarget();
    }
    // Must stay after RayShoot, which measures the stretch flown from the old value; updated
    // earlier, that stretch would be zero.
    latestPosition = transform().position();
}

// Casts one hit ray, processes what it crosses and returns whether at least one hit was processed.
// The muzzle ray runs forward from the creation point; a flight ray starts behind the bullet and
// ends at it.
bool KR_Bullet::RayShoot(bool first) {
    float length = HitRayLength(first, FirstRaylength, runningmMagnitude);
    Vec3 direction = initialDirection;
    if (!first) {
        direction = rigidBody ? math::Normalized(rigidBody->velocity()) : Facing();
        // A bullet at rest has no direction of travel, so its facing is used.
        if (math::SqrMagnitude(direction) == 0) direction = Facing();
        // The ray covers the stretch just flown. Homing sets the velocity before this cast, and a
        // bullet that has just passed its lock point (a step of a fast bullet is longer than a
        // target) is turned round by it: a ray along the new velocity would look ahead of the
        // bullet and never cross what it flew through, and the bullet would swing about its
        // target unhit. So the stretch is taken from where the bullet was one step ago.
        const Vec3 flown = transform().position() - latestPosition;
        const float flownLength = math::Magnitude(flown);
        if (flownLength > 1e-4f) {
            direction = flown / flownLength;
            // The longer length wins, so no gap opens between steps: 16 units flown with 8
            // measured by Update casts 16. With 0.5 flown the minimum of 2 applies, and the ray
            // begins 1.5 units before the last position.
            length = std::max(length, flownLength);
        }
    }
    const Vec3 origin = first ? initialPosition : transform().position() - direction * length;
    if (lineRenderer) ShowRay(origin, direction, length);

    auto* physics = engine::PhysicsSystem::Current();
    if (!physics) return false;
    physics->RaycastAll(origin, direction, m_rayHits, length, ignoreWalkThru);

    m_candidates.clear();
    for (size_t i = 0; i < m_rayHits.size(); ++i) {
        const engine::RaycastHit& hit = m_rayHits[i];
        if (!hit.collider || !hit.gameObject) continue;
        if (!InFiringCone(initialPosition, initialDirection, hit.point)) continue;
        if (!tagCheck(hit.gameObject->tag())) continue;
        if (hit.gameObject == &gameObject()) continue;
        // This filter comes last because it records the collider: one turned down for its tag or
        // angle must not be marked as already struck.
        if (!hitedCheck(hit.collider)) continue;
        // Distances count from the muzzle, not from the ray's origin, which sorts the hits in the
        // order the bullet met them.
        m_candidates.push_back({int(i), math::Distance(initialPosition, hit.point), hit.gameObject->name()});
    }
    casthit::SortByDistance(m_candidates);

    // Processing may create corpses and effects, which wake components that cast rays of their
    // own; the hits are copied out of the shared buffer first.
    std::vector<engine::RaycastHit> ordered;
    ordered.reserve(m_candidates.size());
    for (const casthit& c : m_candidates)
        ordered.push_back(m_rayHits[size_t(c.index)]);

    bool processed = false;
    for (const engine::RaycastHit& hit : ordered) {
        // Tested before each hit, so a single ray through many colliders cannot exceed the limit.
        if (hitcount >= HitCountMax) break;
        processed = true;
        ProcessHit(hit, direction, first);
    }
    // Reached once per bullet, since FixedUpdate casts no more rays after destroyed is set. The
    // preset learns of the end only after the hits above have been reported to it, and the object
    // stays for DestroyDuration.
    if (destroyed) {
        KillReplay::ShotEnded(*this);
        if (actionPreset) actionPreset->OnBulletDestroy();
        engine::Destroy(&gameObject(), DestroyDuration);
    }
    return processed;
}

void KR_Bullet::ProcessHit(const engine::RaycastHit& hit, const Vec3& direction, bool first) {
    if (first)
        firsthited = true;
    else
        hited = true;
    // Any hit releases the lock, so homing does not pull the bullet back to a point it has passed.
    targetLocked.Reset();

    engine::Engine& engine = engine::Engine::Current();
    // The struck object may be deactivated or removed by the damage below; keep handles.
    engine::Handle<engine::GameObject> struck(hit.gameObject);
    engine::Handle<engine::Collider> collider(hit.collider);
    // The tag is copied before the damage because it is compared only at the end, when the struck
    // object may be gone.
    const std::string tag = hit.gameObject->tag();
    const engine::Quat struckRotation = hit.gameObject->transform().rotation();

    if (engine::Rigidbody* body = hit.collider->attachedRigidbody())
        body->AddForce(direction * float(HitForce));

    engine::GameObject* effect = nullptr;
    engine::GameObject* trail = nullptr;
    float effectLife = 3.0f;
    float trailLife = 0.0f;
    if (auto* zone = hit.gameObject->GetComponent<KR_BulletHiter>()) {
        if (zone->ParticleHit) effect = engine.Instantiate(*zone->ParticleHit, hit.point, struckRotation);
        if (zone->ParticleFlow) {
            trail = engine.Instantiate(*zone->ParticleFlow, transform().position(), struckRotation);
            trail->transform().SetParent(&transform());
        }
        // A muzzle-ray hit has already set firsthited above, so a point-blank shot never reports
        // TargetHited and its take-over ends with the bullet.
        if (actionPreset && !firsthited) actionPreset->TargetHited(*this, *zone, hit.point);
        effectLife = zone->ParticleLifeTime;
        trailLife = zone->ParticleParticleFlowLifeTime;
        // Whether this hit kills, for the replay of the last kill.
        engine::Handle<DamageManager> body;
        // The search starts at the zone's own object and climbs to the nearest parent with a
        // DamageManager; RootObject serves zones that are not placed under their body.
        for (engine::Transform* t = &zone->transform(); t && !body; t = t->parent())
            body = t->gameObject().GetComponent<DamageManager>();
        if (!body && zone->RootObject) body = zone->RootObject->GetComponent<DamageManager>();
        // Health is read before OnHit and again after it, so only the hit that crosses the line
        // counts as the kill: 40 to -10 does, another shot into a body already at 0 does not.
        const bool alive = body && body->hp >= 1;
        engine::Handle<KR_BulletHiter> struckZone(zone);
        zone->OnHit(hit, *this);
        if (struckZone) KillReplay::ShotHit(*this, *struckZone, hit.point, alive && body && body->hp <= 0);
    } else if (ParticleHit) {
        effect = engine.Instantiate(*ParticleHit, hit.point, struckRotation);
    }

    // Sent for zones and plain surfaces alike, with the bullet's base Damage and no zone
    // multiplier.
    if (struck) struck->SendMessageUpwards(DamageMethodName, {engine::Value(float(Damage))});
    gameObject().SendMessageUpwards(DoHitMethodName);

    if (effect) {
        if (math::SqrMagnitude(hit.normal) > 0) effect->transform().SetForward(hit.normal);
        if (ParticleSticky && struck) effect->transform().SetParent(&struck->transform());
        engine::Destroy(effect, effectLife);
    }
    if (trail) engine::Destroy(trail, trailLife);

    hitcount += 1;
    // With DestroyWhenHit off and HitCountMax 3, hits one and two end the bullet only on a
    // destroyer tag, while the third ends it whatever it struck.
    if (!DestroyWhenHit && hitcount < HitCountMax) {
        if (tagDestroyerCheck(tag)) destroyed = true;
    } else {
        destroyed = true;
    }
}

// Draws the ray just cast as a line that stays for ten seconds; its length and direction go into
// the object's name, so they can be read in the scene.
void KR_Bullet::ShowRay(const Vec3& origin, const Vec3& direction, float length) {
    engine::GameObject* line = engine::Instantiate(*lineRenderer, origin, math::Identity());
    if (auto* renderer = line->GetComponent<engine::LineRenderer>()) {
        renderer->SetPositionCount(2);
        renderer->SetPosition(0, origin);
        renderer->SetPosition(1, origin + direction * length);
    }
    std::ostringstream name;
    name << "laser " << length << " direction (" << direction.x << ", " << direction.y << ", " << direction.z
         << ")";
    line->SetName(name.str());
    engine::Destroy(line, 10.0f);
}

// Looks forward from the bullet, where the hit ray looks back, so a zone is noticed before it is
// struck. The replay is told on each step that sees a zone, the preset only once per bullet.
void KR_Bullet::RunningDetectTarget() {
    auto* physics = engine::PhysicsSystem::Current();
    if (!physics) return;
    physics->RaycastAll(transform().position(), Facing(), m_rayHits, RunningRaylength);
    for (const engine::RaycastHit& hit : m_rayHits) {
        if (!hit.collider || !hit.gameObject || !tagCheck(hit.gameObject->tag()) ||
            hit.gameObject == &gameObject())
            continue;
        auto* zone = hit.gameObject->GetComponent<KR_BulletHiter>();
        if (!zone) continue;
        if (!firsthited) KillReplay::ShotNoticed(*this, *zone, hit.point, true);
        if (actionPreset && !firsthited && !targetdetected) {
            actionPreset->TargetDetected(*this, *zone, hit.point);
            // From here homing is off and the bullet keeps its present course to the target.
            targetLocked.Reset();
            targetdetected = true;
        }
    }
}

// For bullets without gravity: one straight ray replaces the simulated path. It reports the zones
// it meets but sets no lock.
void KR_Bullet::FirstDetectTarget() {
    auto* physics = engine::PhysicsSystem::Current();
    if (!physics) return;
    physics->RaycastAll(transform().position(), Facing(), m_rayHits, DetectorLength);
    const std::vector<engine::RaycastHit> hits = m_rayHits; // the preset calls may cast
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider || !hit.gameObject || !tagCheck(hit.gameObject->tag()) ||
            hit.gameObject == &gameObject())
            continue;
        auto* zone = hit.gameObject->GetComponent<KR_BulletHiter>();
        if (!zone) continue;
        if (!firsthited) KillReplay::ShotNoticed(*this, *zone, hit.point, false);
        if (actionPreset && !firsthited) actionPreset->FirstDetected(*this, *zone, hit.point);
    }
}

// Walks the expected path in short steps from the muzzle and casts along each, stopping once a
// zone has been reported to the preset.
void KR_Bullet::PredictionTrajectory() {
    const Vec3 g = rigidBody && rigidBody->useGravity ? engine::Physics::gravity() : Vec3(0);
    const float steps = std::trunc(DetectorLength);
    // Written as a negation so that NaN stops here too; a DetectorLength of 0.9 truncates to 0 and
    // predicts nothing.
    if (!(steps >= 1)) return;
    const float speed = math::Magnitude(initialVelocity);
    if (!(speed > 0)) return; // a bullet at rest has no path to predict
    const float dt = PredictionStep(speed);
    // The cap is applied before the conversion, because a float too large for an int has no
    // defined result.
    const int n = steps > 1e6f ? 1000000 : int(steps);

    auto* physics = engine::PhysicsSystem::Current();
    if (!physics) return;
    // Nothing moves between these casts: one world sync for the whole burst.
    engine::PhysicsSystem::QueryBatch batch(*physics);
    Vec3 p = initialPosition;
    Vec3 v = initialVelocity;
    for (int i = 0; i < n; ++i) {
        const Vec3 last = p;
        PredictStep(p, v, g, WindSpeed, dt);
        if (RayPrediction(last, p)) return;
    }
}

// The position moves with the velocity from the step's start, so it must be updated first. At 100
// units/s forward, gravity 10 and dt 0.01, the bullet advances 1 unit, drops 0.0005 and ends
// falling at 0.1 units/s.
void KR_Bullet::PredictStep(Vec3& p, Vec3& v, const Vec3& g, const Vec3& wind, float dt) {
    p = p + v * dt + 0.5f * g * dt * dt;
    v = v + g * dt + wind * dt;
}

// Locks the zone found on this piece of the path. True means the preset was told and the walk can
// stop; without a preset the result is false even when a lock was set.
bool KR_Bullet::RayPrediction(const Vec3& lastpos, const Vec3& currentpos) {
    auto* physics = engine::PhysicsSystem::Current();
    if (!physics) return false;
    physics->RaycastAll(lastpos, currentpos - lastpos, m_rayHits, 1.0f);
    for (const engine::RaycastHit& hit : m_rayHits) {
        if (!hit.gameObject) continue;
        auto* zone = hit.gameObject->GetComponent<KR_BulletHiter>();
        if (!zone) continue;
        targetLocked = hit.gameObject;
        // The lock holds the struck spot, not the object's origin: an origin at height 0 hit at
        // height 1.5 stores 1.5, and homing aims that far above wherever the object moves.
        targetLockedOffset = hit.point - hit.gameObject->transform().position();
        if (!firsthited) KillReplay::ShotNoticed(*this, *zone, hit.point, false);
        if (actionPreset && !firsthited) {
            actionPreset->FirstDetected(*this, *zone, hit.point);
            return true;
        }
    }
    return false;
}

} // namespace game
