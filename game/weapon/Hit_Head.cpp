/*
 * Turns a bullet hit on a head zone into multiplied damage, then plays the sound and runs the base
 * class handling.
 */
#include "game/weapon/Hit_Head.h"

#include "game/weapon/DamageManager.h"
#include "game/weapon/Hit_Body.h"
#include "game/weapon/KR_Bullet.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Hit_Head, KR_BulletHiter) {
    b.Field("Suffix", &Hit_Head::Suffix, "corpse index");
    b.Field("DamageMult", &Hit_Head::DamageMult, "damage multiplier");
    b.Field("damageManage", &Hit_Head::damageManage, "the damaged DamageManager");
}

void Hit_Head::Start() {
    // A target assigned in the scene takes precedence over the lookup.
    if (!damageManage && RootObject) damageManage = RootObject->GetComponent<DamageManager>();
}

void Hit_Head::OnHit(const engine::RaycastHit& hit, KR_Bullet& bullet) {
    const float distance = engine::math::Distance(bullet.pointShoot, hit.point);
    // With the default multiplier, 40 bullet damage becomes 120. Without a DamageManager the sound
    // and base handling still run.
    if (damageManage)
        damageManage->ApplyDamage(Hit_Body::ZoneDamage(DamageMult, bullet.Damage),
                                  bullet.transform().forward() * float(bullet.HitForce), distance, Suffix);
    AddAudio(hit.point);
    KR_BulletHiter::OnHit(hit, bullet);
}

} // namespace game
