#pragma once
#include "game/weapon/KR_ActionPreset.h"

namespace game {

/// Rides along with the bullet: trailing it 1.5 units behind at 0.05 speed from the first
/// detection, swapping sides when the look-ahead finds the zone, then holding still at 0.1 speed
/// for the impact.
class AP_BulletFollowPreset : public KR_ActionPreset {
    ENGINE_COMPONENT(AP_BulletFollowPreset)
public:
    bool detected = false; ///< this bullet was detected before it hit

    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point) override;
    void TargetDetected(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point) override;
    void TargetHited(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point) override;
};

} // namespace game
