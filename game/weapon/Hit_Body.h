#pragma once
#include "game/weapon/KR_BulletHiter.h"

namespace game {

class DamageManager;

/// A body hit zone: turns the bullet's damage times DamageMult into hit-point loss on its
/// DamageManager. A zone whose object is named "Head" marks a head hit and counts a head shot on the
/// level controller on every hit, also on a body that is already dead.
class Hit_Body : public KR_BulletHiter {
    ENGINE_COMPONENT(Hit_Body)
public:
    int Suffix = 0;                             ///< corpse index passed to the DamageManager
    float DamageMult = 1.0f;                    ///< damage multiplier
    engine::Handle<DamageManager> damageManage; ///< found on RootObject at start when unset

    void OnHit(const engine::RaycastHit& hit, KR_Bullet& bullet) override;

    /// The damage a zone deals: multiplier × bullet damage, truncated toward zero.
    static int ZoneDamage(float multiplier, int bulletDamage);

protected:
    void Start() override;
};

} // namespace game
