/*
 * Turns a bullet's flight events into the Detected and HitTarget flags of the action camera found
 * at start. OnBulletDestroy reads HitTarget, so a hit has to be reported before the bullet's end
 * is.
 */
#include "game/weapon/KR_ActionPreset.h"

#include "engine/core/Engine.h"
#include "game/weapon/KR_ActionCamera.h"

namespace game {

ENGINE_DEFINE_COMPONENT(KR_ActionPreset, engine::Component) {
    b.Field("ActionCam", &KR_ActionPreset::ActionCam, "the driven action camera");
    b.Field("ZoomMulti", &KR_ActionPreset::ZoomMulti, "scale of camera offsets");
    b.Method("OnBulletDestroy", &KR_ActionPreset::OnBulletDestroy);
}

void KR_ActionPreset::Start() {
    Initialize();
}

void KR_ActionPreset::Initialize() {
    ActionCam = engine::Engine::Current().FindObjectOfType<KR_ActionCamera>();
}

void KR_ActionPreset::Shoot(engine::GameObject&) {}

void KR_ActionPreset::FirstDetected(KR_Bullet&, KR_BulletHiter&, const engine::Vec3&) {
    if (ActionCam) ActionCam->Detected = true;
}

void KR_ActionPreset::TargetDetected(KR_Bullet&, KR_BulletHiter&, const engine::Vec3&) {
    if (ActionCam) ActionCam->Detected = true;
}

void KR_ActionPreset::TargetHited(KR_Bullet&, KR_BulletHiter&, const engine::Vec3&) {
    if (ActionCam) ActionCam->HitTarget = true;
}

void KR_ActionPreset::OnBulletDestroy() {
    // A bullet that struck a zone leaves the take-over running, so the view outlasts the bullet; a
    // miss gets past this line and gives the view and normal speed back.
    if (!ActionCam || ActionCam->HitTarget) return;
    // The bullet ended without reaching a zone: the take-over ends at once.
    ActionCam->ClearTarget();
    ActionCam->TimeSet(1.0f);
}

} // namespace game
