#pragma once
#include "game/weapon/KR_ActionPreset.h"

namespace game {

/// A short cut to the target: mild slow motion on detection, then the camera jumps to frame the
/// zone from Length × LengthMult behind for the impact.
class AP_FastHit : public KR_ActionPreset {
    ENGINE_COMPONENT(AP_FastHit)
public:
    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point) override;
    void TargetDetected(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point) override;
    void TargetHited(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point) override;
};

} // namespace game
