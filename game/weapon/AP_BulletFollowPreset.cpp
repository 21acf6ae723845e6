/*
 * Carries the action camera along with a bullet through four callbacks: the shot, the first
 * detection, the target's detection and the hit. Each one sets up the shared KR_ActionCamera,
 * returns early without one, and ends by passing the event to KR_ActionPreset. The detected flag
 * links them: Shoot clears it, FirstDetected sets it on taking the camera, and TargetHited chooses
 * its closing view by it.
 */
#include "game/weapon/AP_BulletFollowPreset.h"

#include "game/weapon/KR_ActionCamera.h"
#include "game/weapon/KR_Bullet.h"

namespace game {

using engine::Vec3;

ENGINE_DEFINE_COMPONENT(AP_BulletFollowPreset, KR_ActionPreset) {
    b.Field("detected", &AP_BulletFollowPreset::detected, "runtime: detected before the hit");
}

namespace {
/// One unit beside and behind the bullet, scaled by the preset's zoom.
Vec3 BesideAndBehind(const engine::Transform& b, float zoom) {
    // With zoom 1, a bullet at the origin with forward +z and right +x gives (1, 0, -1), about
    // 1.41 units away.
    return b.position() + b.right() * zoom - b.forward() * zoom;
}
} // namespace

void AP_BulletFollowPreset::Shoot(engine::GameObject& bullet) {
    if (!ActionCam) return;
    KR_ActionCamera& cam = *ActionCam;
    // A true left over from an earlier shot would send TargetHited to the wrong closing view.
    detected = false;
    cam.FOVTarget = 5;
    cam.InAction = false;
    cam.ObjectLookAt = &bullet;
    cam.SetPosition(bullet.transform().position(), false);
    KR_ActionPreset::Shoot(bullet);
}

void AP_BulletFollowPreset::FirstDetected(KR_Bullet& bullet, KR_BulletHiter& target, const Vec3& point) {
    if (!ActionCam) return;
    KR_ActionCamera& cam = *ActionCam;
    if (!cam.InAction) {
        cam.ObjectLookAt = &bullet.gameObject();
        cam.Follow = true;
        cam.ActionBullet(10);
        cam.SlowmotionNow(0.05f, 5);
        cam.LengthMult = 0.1f;
        cam.SetPosition(BesideAndBehind(bullet.transform(), ZoomMulti), cam.Detected);
        cam.CameraOffset = Vec3(-1, 0, 0);
        detected = true;
    }
    KR_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetDetected(KR_Bullet& bullet, KR_BulletHiter& target, const Vec3& point) {
    if (!ActionCam) return;
    KR_ActionCamera& cam = *ActionCam;
    // Tests HitTarget rather than InAction, so an action begun in FirstDetected does not block
    // this second stage.
    if (!cam.HitTarget) {
        cam.Follow = true;
        cam.ActionBullet(10);
        cam.SlowmotionNow(0.05f, 5);
        cam.LengthMult = 0.1f;
        cam.SetPosition(BesideAndBehind(bullet.transform(), ZoomMulti), cam.Detected);
        cam.CameraOffset = Vec3(1, 0, 0);
    }
    KR_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetHited(KR_Bullet& bullet, KR_BulletHiter& target, const Vec3& point) {
    if (!ActionCam) return;
    KR_ActionCamera& cam = *ActionCam;
    cam.ActionBullet(2);
    // Both branches below set a fixed point to look at, so the bullet is let go as the look
    // target.
    cam.ObjectLookAt.Reset();
    cam.SlowmotionNow(0.1f, 1.6f);
    cam.Follow = false;
    if (!detected) {
        cam.FOVTarget = 20;
        // Five units back along the flight: with ZoomMulti 1 and a hit at z = 100 on a path along
        // +z, the camera goes to z = 95.
        cam.SetPosition(point - bullet.transform().forward() * 5.0f * ZoomMulti, false);
        cam.lookAtPosition = point;
    } else {
        // Trailing a metre behind, the camera would be left in the falling body: it steps back
        // beside the line of fire and watches the impact from there.
        const engine::Transform& b = bullet.transform();
        cam.SetPosition(point - b.forward() * 4.0f * ZoomMulti + b.right() * ZoomMulti, cam.Detected);
        cam.lookAtPosition = point;
        cam.FOVTarget = cam.fovTemp;
    }
    KR_ActionPreset::TargetHited(bullet, target, point);
}

} // namespace game
