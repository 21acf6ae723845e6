#pragma once
#include "game/weapon/KR_ActionPreset.h"

namespace game {

/// Slows time beside the bullet without taking over the view; the hit ends it.
class AP_Slowmotion : public KR_ActionPreset {
    ENGINE_COMPONENT(AP_Slowmotion)
public:
    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point) override;
    void TargetDetected(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point) override;
    void TargetHited(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point) override;
    bool TakesOverTheView() const override { return false; }
};

} // namespace game
