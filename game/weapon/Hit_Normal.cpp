/*
 * Plays the hit sound, then leaves the rest to the base class.
 */
#include "game/weapon/Hit_Normal.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Hit_Normal, KR_BulletHiter) {}

void Hit_Normal::OnHit(const engine::RaycastHit& hit, KR_Bullet& bullet) {
    AddAudio(hit.point);
    KR_BulletHiter::OnHit(hit, bullet);
}

} // namespace game
