/*
 * Slows time hardest around the impact and frames the point passed in rather than the target
 * object's position. The hit's time scale and duration come from virtual methods, so a derived
 * preset changes them without replacing TargetHited.
 */
#include "game/weapon/AP_HitSlowPreset.h"

#include "game/weapon/KR_ActionCamera.h"
#include "game/weapon/KR_Bullet.h"

namespace game {

using engine::Vec3;

ENGINE_DEFINE_COMPONENT(AP_HitSlowPreset, KR_ActionPreset) {}

void AP_HitSlowPreset::Shoot(engine::GameObject& bullet) {
    if (!ActionCam) return;
    ActionCam->FOVTarget = 20;
    ActionCam->LineUpWith(bullet.transform());
    KR_ActionPreset::Shoot(bullet);
}

void AP_HitSlowPreset::FirstDetected(KR_Bullet& bullet, KR_BulletHiter& target, const Vec3& point) {
    if (!ActionCam) return;
    // An action already running keeps its own time scale; the base class is still told of the
    // detection.
    if (!ActionCam->InAction) ActionCam->Slowmotion(0.5f, 0.3f);
    KR_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_HitSlowPreset::TargetDetected(KR_Bullet& bullet, KR_BulletHiter& target, const Vec3& point) {
    if (!ActionCam) return;
    KR_ActionCamera& cam = *ActionCam;
    cam.lookAtPosition = point;
    cam.Follow = false;
    cam.SlowmotionNow(0.02f, 3);
    cam.StandBesideTheShot(bullet.transform());
    cam.SetPositionDistance(point, false);
    cam.ActionBullet(3);
    cam.FOVTarget = 35;
    KR_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_HitSlowPreset::TargetHited(KR_Bullet& bullet, KR_BulletHiter& target, const Vec3& point) {
    if (!ActionCam) return;
    KR_ActionCamera& cam = *ActionCam;
    if (!cam.Detected) {
        cam.StandBesideTheShot(bullet.transform());
        cam.SetPositionDistance(point, false);
    }
    cam.ActionBullet(3);
    // The default 0.03 held for 2 real seconds spans 0.06 seconds of game time.
    cam.SlowmotionNow(HitTimeScale(), HitSlowDuration());
    cam.Follow = false;
    cam.ObjectLookAt.Reset();
    KR_ActionPreset::TargetHited(bullet, target, point);
}

} // namespace game
