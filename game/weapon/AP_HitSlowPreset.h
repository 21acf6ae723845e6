#pragma once
#include "game/weapon/KR_ActionPreset.h"

namespace game {

/// Freezes on the impact: near standstill once the look-ahead finds the zone, the camera framing
/// the predicted point, then a slow hit.
class AP_HitSlowPreset : public KR_ActionPreset {
    ENGINE_COMPONENT(AP_HitSlowPreset)
public:
    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point) override;
    void TargetDetected(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point) override;
    void TargetHited(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point) override;

protected:
    /// Slow motion at the hit: time scale and real seconds.
    virtual float HitTimeScale() const { return 0.03f; }
    virtual float HitSlowDuration() const { return 2.0f; }
};

} // namespace game
