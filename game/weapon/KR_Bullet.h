#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/weapon/casthit.h"

#include <string>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace game {

class KR_ActionPreset;

/// A fired round: a simulated projectile on its own rigid body, not an instant ray.
///
/// At creation it takes the scene's wind and asks an active action camera for a preset. Before its
/// first physics step it casts a ray of FirstRaylength from the muzzle; when that hits nothing it
/// predicts its path (a body with gravity; the first hit zone on the path becomes its lock) or looks
/// straight ahead (no gravity). Every physics step it steers toward its lock (Homing), adds the wind
/// and casts a hit ray over the stretch it has just flown; hits are filtered (within 60 degrees of
/// the firing line seen from the creation point, tags not in IgnoreTag, each collider once per
/// bullet), sorted nearest first and processed up to HitCountMax. A processed hit on a hit zone calls
/// the zone's OnHit; every processed hit sends DamageMethodName (one float, Damage) to the struck
/// object and its ancestors and DoHitMethodName to the bullet. DestroyWhenHit, or a DestroyerTag,
/// ends the hitting; the object goes DestroyDuration s later, and LifeTime s after flight start in
/// any case.
///
/// The template must carry a Rigidbody. Lengths are world units, times seconds of game time.
class KR_Bullet : public engine::Component {
    ENGINE_COMPONENT(KR_Bullet)
public:
    /// Longest look-ahead: one ray cast per prediction step when the bullet is made.
    static constexpr float kMaxDetectorLength = 10000.0f;
    engine::Handle<engine::GameObject>
        ParticleHit;                              ///< impact effect template for surfaces without a hit zone
    bool ParticleSticky = false;                  ///< impact effects are attached to the struck object
    bool Homing = true;                           ///< steer toward a locked target
    int Damage = 10;                              ///< damage sent with the damage message; hit zones scale it
    std::string DamageMethodName = "ApplyDamage"; ///< name of the damage message
    std::string DoHitMethodName = "DoHit";        ///< name of the hit message sent to the bullet itself
    float MuzzleVelocity = 790.0f;                ///< units/s: initial speed
    float LifeTime = 3.0f;          ///< s after flight start until the object is removed in any case
    float DestroyDuration = 2.0f;   ///< s between the end of the hitting and the removal
    int HitForce = 3000;            ///< push given to struck rigid bodies, passed to hit zones
    int HitCountMax = 10;           ///< most hits one bullet processes
    bool DestroyWhenHit = true;     ///< the first processed hit ends the hitting
    float RunningRaylength = 40.0f; ///< units: look-ahead ray during flight
    float FirstRaylength = 20.0f;   ///< units: ray from the muzzle at firing
    float DetectorLength = 2000.0f; ///< units of the look-ahead ray at firing, and prediction steps, 0-kMaxDetectorLength
    std::vector<std::string> IgnoreTag{"Player"};   ///< tags the bullet passes through
    std::vector<std::string> DestroyerTag{"scene"}; ///< tags that end the bullet on a hit
    engine::Vec3 WindSpeed{0, 0, 0}; ///< units/s²: wind; replaced at creation by the environment's
    engine::Handle<engine::GameObject>
        lineRenderer; ///< optional template (with a LineRenderer) showing each hit ray

    // --- runtime (read by the hit zones, the presets and the scenario runner) ---
    bool hited = false;                           ///< a flight ray processed a hit
    bool firsthited = false;                      ///< the muzzle ray processed a hit
    bool destroyed = false;                       ///< no more hit rays
    engine::Handle<KR_ActionPreset> actionPreset; ///< the preset of this shot, or none
    engine::Vec3 pointShoot{0};                   ///< position when flight starts (shot distance)
    engine::Vec3 initialPosition{0};              ///< position at creation
    engine::Vec3 initialVelocity{0};              ///< units/s
    engine::Vec3 initialDirection{0, 0, 1};       ///< unit firing direction
    std::vector<engine::Handle<engine::Collider>>
        hittedList;                                  ///< colliders already hit, kept for the bullet's life
    engine::Handle<engine::GameObject> targetLocked; ///< the predicted hit zone's object, or none
    engine::Vec3 targetLockedOffset{0};              ///< lock point relative to the locked object
    engine::Handle<engine::Rigidbody> rigidBody;     ///< the bullet's own body
    float runningmMagnitude = 0.2f; ///< units flown in the last frame (0.2 when it did not move)
    engine::Vec3 latestPosition{0}; ///< position after the last physics step
    int hitcount = 0;               ///< hits processed so far
    bool targetdetected = false;    ///< the look-ahead has reported a hit zone

    /// Hit layers: every layer except 2, 4, 26, 27 and 29.
    static constexpr engine::LayerMask ignoreWalkThru = 0xD3FFFFEBu;

    /// Casts a hit ray (`first`: from the creation point along the firing line for FirstRaylength;
    /// otherwise over the stretch just flown) and processes its candidates. True when it processed
    /// at least one hit.
    bool RayShoot(bool first);
    void RunningDetectTarget();
    void FirstDetectTarget();
    void PredictionTrajectory();
    /// A 1-unit ray from `lastpos` toward `currentpos`; true when it reported a predicted hit.
    bool RayPrediction(const engine::Vec3& lastpos, const engine::Vec3& currentpos);
    /// One step of the flight prediction: `p` and `v` move on by `dt` seconds under gravity `g`
    /// and the wind. Gravity is taken exactly over the step; the wind, as in flight, only adds
    /// velocity. Whatever predicts where a round goes (the lock at firing, the scope's readout)
    /// steps with this.
    static void PredictStep(engine::Vec3& p, engine::Vec3& v, const engine::Vec3& g, const engine::Vec3& wind,
                            float dt);
    /// The step length of the prediction for a round leaving at `speed`: about one unit of path.
    static float PredictionStep(float speed) { return speed > 0 ? 1.0f / speed : 0.0f; }

    /// True when `tag` is in none of IgnoreTag.
    bool tagCheck(const std::string& tag) const;
    /// True when `tag` equals one of DestroyerTag.
    bool tagDestroyerCheck(const std::string& tag) const;
    /// False when the collider was hit before; otherwise records it and is true.
    bool hitedCheck(engine::Collider* collider);

    /// Length of a hit ray: never below 2.0.
    static float HitRayLength(bool first, float firstRaylength, float runningMagnitude);
    /// The point lies strictly within 60 degrees of the firing line seen from the creation point.
    static bool InFiringCone(const engine::Vec3& initialPosition, const engine::Vec3& initialDirection,
                             const engine::Vec3& point);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    std::vector<engine::RaycastHit> m_rayHits; ///< reused buffer of one cast
    std::vector<casthit> m_candidates;         ///< reused buffer of one hit ray's candidates

    void ProcessHit(const engine::RaycastHit& hit, const engine::Vec3& direction, bool first);
    void ShowRay(const engine::Vec3& origin, const engine::Vec3& direction, float length);
    engine::Vec3 Facing() const;
};

} // namespace game
