#include "game/weapon/Hit_Body.h"

#include "game/level/LevelManager.h"
#include "game/weapon/DamageManager.h"
#include "game/weapon/KR_Bullet.h"

#include <cmath>
#include <limits>

namespace game {

ENGINE_DEFINE_COMPONENT(Hit_Body, KR_BulletHiter) {
    b.Field("Suffix", &Hit_Body::Suffix, "corpse index");
    b.Field("DamageMult", &Hit_Body::DamageMult, "damage multiplier");
    b.Field("damageManage", &Hit_Body::damageManage, "the damaged DamageManager");
}

int Hit_Body::ZoneDamage(float multiplier, int bulletDamage) {
    // Scene data may give any finite multiplier: a product past the int range (or a NaN from an
    // infinite one times 0) is kept to the range instead of being converted out of it.
    const float product = multiplier * float(bulletDamage);
    constexpr float limit = 2147483648.0f; // 2^31, exactly a float
    if (std::isnan(product)) return 0;
    if (product >= limit) return std::numeric_limits<int>::max();
    if (product < -limit) return std::numeric_limits<int>::min();
    return int(product);
}

void Hit_Body::Start() {
    if (!damageManage && RootObject) damageManage = RootObject->GetComponent<DamageManager>();
}

void Hit_Body::OnHit(const engine::RaycastHit& hit, KR_Bullet& bullet) {
    const float distance = engine::math::Distance(bullet.pointShoot, hit.point);
    if (damageManage) {
        damageManage->ApplyDamage(ZoneDamage(DamageMult, bullet.Damage),
                                  bullet.transform().forward() * float(bullet.HitForce), distance, Suffix);
        if (gameObject().name() == "Head") {
            damageManage->m_head = true;
            // The count needs a referee; a range without one still takes the hit.
            if (LevelManager::m_Instance) LevelManager::m_Instance->HeadSshots += 1;
        } else {
            damageManage->m_body = true;
        }
    }
    AddAudio(hit.point);
    KR_BulletHiter::OnHit(hit, bullet);
}

} // namespace game
