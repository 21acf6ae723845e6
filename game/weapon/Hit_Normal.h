#pragma once
#include "game/weapon/KR_BulletHiter.h"

namespace game {

/// A hit zone that only sounds and leaves its decay effect (plates, props).
class Hit_Normal : public KR_BulletHiter {
    ENGINE_COMPONENT(Hit_Normal)
public:
    void OnHit(const engine::RaycastHit& hit, KR_Bullet& bullet) override;
};

} // namespace game
