/*
 * Cuts to the target with brief slow motion instead of riding with the bullet. The shot lines the
 * camera up with the bullet, the first detection slows time if no action is running, and the
 * target's detection moves the view beside the shot. Each step needs ActionCam and ends in
 * KR_ActionPreset's version.
 */
#include "game/weapon/AP_FastHit.h"

#include "game/weapon/KR_ActionCamera.h"
#include "game/weapon/KR_Bullet.h"
#include "game/weapon/KR_BulletHiter.h"

namespace game {

using engine::Vec3;

ENGINE_DEFINE_COMPONENT(AP_FastHit, KR_ActionPreset) {}

void AP_FastHit::Shoot(engine::GameObject& bullet) {
    if (!ActionCam) return;
    ActionCam->FOVTarget = 20;
    ActionCam->LineUpWith(bullet.transform());
    KR_ActionPreset::Shoot(bullet);
}

void AP_FastHit::FirstDetected(KR_Bullet& bullet, KR_BulletHiter& target, const Vec3& point) {
    if (!ActionCam) return;
    if (!ActionCam->InAction) ActionCam->Slowmotion(0.5f, 0.3f);
    KR_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_FastHit::TargetDetected(KR_Bullet& bullet, KR_BulletHiter& target, const Vec3& point) {
    if (!ActionCam) return;
    KR_ActionCamera& cam = *ActionCam;
    cam.ObjectLookAt = &target.gameObject();
    cam.Follow = false;
    cam.Slowmotion(0.2f, 0.2f);
    cam.StandBesideTheShot(bullet.transform());
    cam.SetPositionDistance(target.transform().position(), false);
    cam.ActionBullet(2);
    KR_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_FastHit::TargetHited(KR_Bullet& bullet, KR_BulletHiter& target, const Vec3& point) {
    if (!ActionCam) return;
    KR_ActionCamera& cam = *ActionCam;
    // When the camera has no detection on record, the framing done in TargetDetected is made up
    // for here; otherwise the view stays where it was placed.
    if (!cam.Detected) {
        cam.StandBesideTheShot(bullet.transform());
        cam.SetPositionDistance(target.transform().position(), false);
    }
    cam.FOVTarget = cam.fovTemp;
    cam.Follow = false;
    cam.ObjectLookAt.Reset();
    KR_ActionPreset::TargetHited(bullet, target, point);
}

} // namespace game
