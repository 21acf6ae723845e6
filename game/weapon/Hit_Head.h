#pragma once
#include "game/weapon/KR_BulletHiter.h"

namespace game {

class DamageManager;

/// A head hit zone: damage times DamageMult (3 by default) on its DamageManager. Unlike a "Head"
/// named body zone it sets no flags and counts no head shot.
class Hit_Head : public KR_BulletHiter {
    ENGINE_COMPONENT(Hit_Head)
public:
    int Suffix = 2;                             ///< corpse index passed to the DamageManager
    float DamageMult = 3.0f;                    ///< damage multiplier
    engine::Handle<DamageManager> damageManage; ///< found on RootObject at start when unset

    void OnHit(const engine::RaycastHit& hit, KR_Bullet& bullet) override;

protected:
    void Start() override;
};

} // namespace game
