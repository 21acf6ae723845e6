#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <string>
#include <vector>

namespace game {

class KR_Bullet;

/// A hit zone: a collider's object that bullets hand their hits to. The base plays no sound and
/// does no damage; it leaves the decay effect. Its effect templates are created by the bullet.
class KR_BulletHiter : public engine::Component {
    ENGINE_COMPONENT(KR_BulletHiter)
public:
    engine::Handle<engine::GameObject> ParticleHit;  ///< impact effect the bullet creates at the hit point
    engine::Handle<engine::GameObject> ParticleFlow; ///< trail the bullet creates at its position and carries
    float ParticleLifeTime = 5.0f;                   ///< s the impact effect lives
    float ParticleParticleFlowLifeTime = 5.0f;       ///< s the trail lives
    engine::Handle<engine::GameObject>
        RootObject; ///< whose DamageManager the zone damages; topmost ancestor when unset
    engine::Handle<engine::GameObject> DecayFX; ///< effect template left by OnHit
    float DecayDuration = 10.0f;                ///< s the decay effect lives
    std::vector<std::string> Sounds;            ///< hit sound clip names, one picked at random per hit

    /// A bullet processed a hit on this zone's collider. `hit` carries the collider, its object (and
    /// so its rotation), the point and the normal.
    virtual void OnHit(const engine::RaycastHit& hit, KR_Bullet& bullet);
    /// Plays one of Sounds at `point` from a temporary "SoundHit" object that lives 3 s.
    void AddAudio(const engine::Vec3& point);

protected:
    void Awake() override;
};

} // namespace game
