/*
 * Slows time with the camera placed near the bullet, then clears the target at the hit. Shoot
 * resets the look target and the action and follow flags, so FirstDetected's InAction test does
 * not see an earlier shot's state.
 */
#include "game/weapon/AP_Slowmotion.h"

#include "game/weapon/KR_ActionCamera.h"
#include "game/weapon/KR_Bullet.h"

namespace game {

using engine::Vec3;

ENGINE_DEFINE_COMPONENT(AP_Slowmotion, KR_ActionPreset) {}

void AP_Slowmotion::Shoot(engine::GameObject& bullet) {
    if (!ActionCam) return;
    KR_ActionCamera& cam = *ActionCam;
    cam.ObjectLookAt.Reset();
    cam.InAction = false;
    cam.Follow = false;
    cam.FOVTarget = 20;
    KR_ActionPreset::Shoot(bullet);
}

void AP_Slowmotion::FirstDetected(KR_Bullet& bullet, KR_BulletHiter& target, const Vec3& point) {
    if (!ActionCam) return;
    KR_ActionCamera& cam = *ActionCam;
    if (!cam.InAction) {
        cam.Follow = true;
        const engine::Transform& b = bullet.transform();
        // With ZoomMulti 1 this is one unit to the right and two behind, about 2.24 units from the
        // bullet.
        cam.SetPosition(b.position() + b.right() * ZoomMulti - b.forward() * 2.0f * ZoomMulti, false);
        cam.Slowmotion(0.1f, 1);
    }
    KR_ActionPreset::FirstDetected(bullet, target, point);
}

// Needs no ActionCam check of its own, as it leaves the camera alone and only forwards the event.
void AP_Slowmotion::TargetDetected(KR_Bullet& bullet, KR_BulletHiter& target, const Vec3& point) {
    KR_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_Slowmotion::TargetHited(KR_Bullet& bullet, KR_BulletHiter& target, const Vec3& point) {
    if (!ActionCam) return;
    ActionCam->ClearTarget();
    ActionCam->FOVTarget = ActionCam->fovTemp;
    KR_ActionPreset::TargetHited(bullet, target, point);
}

} // namespace game
