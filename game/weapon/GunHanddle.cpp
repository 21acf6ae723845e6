/*
 * Keeps one rifle of a list current and passes the player's actions on to it. Start fills and
 * prepares the list, SwitchGun(int) moves the active state, and the request methods forward
 * through CurrentGun. GunIndex and CurrentGun change together, and only after the requested index
 * has been accepted.
 */
#include "game/weapon/GunHanddle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"

namespace game {

ENGINE_DEFINE_COMPONENT(GunHanddle, engine::Component) {
    b.Field("FPScamera", &GunHanddle::FPScamera, "the player camera");
    b.Field("Guns", &GunHanddle::Guns, "the rifles, numbered by the saved Sniper");
    b.Field("GunIndex", &GunHanddle::GunIndex, "index of the active rifle");
    b.Field("CurrentGun", &GunHanddle::CurrentGun, "runtime: the active rifle");
    // The cast selects the overload taking an index; the bare name would be ambiguous.
    b.Method("SwitchGun", static_cast<void (GunHanddle::*)(int)>(&GunHanddle::SwitchGun));
    b.Method("SwitchToNext", &GunHanddle::SwitchToNext);
    b.Method("Shoot", &GunHanddle::Shoot);
    b.Method("Reload", &GunHanddle::Reload);
    b.Method("Zoom", &GunHanddle::Zoom);
    b.Method("ZoomToggle", &GunHanddle::ZoomToggle);
    b.Method("ZoomAdjust", &GunHanddle::ZoomAdjust);
    b.Method("OffsetAdjust", &GunHanddle::OffsetAdjust);
    b.Method("HoldBreath", &GunHanddle::HoldBreath);
}

void GunHanddle::Start() {
    // A list assigned in the scene keeps its order, which matters because rifles are chosen by
    // position.
    if (Guns.empty())
        for (Gun* gun : gameObject().GetComponentsInChildren<Gun>())
            Guns.emplace_back(gun);
    for (auto& handle : Guns) {
        Gun* gun = handle.Get();
        if (!gun) continue;
        if (FPScamera) {
            gun->NormalCamera = FPScamera;
            gun->fovTemp = FPScamera->fieldOfView;
        }
    }
}

void GunHanddle::SwitchGun(int index) {
    // Returning before the loop leaves the present rifle active when the switch is refused.
    if (!FPScamera || !FPScamera->enabled()) return;
    for (auto& gun : Guns)
        if (gun) gun->SetActive(false);
    // An empty slot is treated like a bad index. GunIndex stays unchanged, so the next
    // SwitchToNext counts on from there.
    if (index < 0 || index >= int(Guns.size()) || !Guns[size_t(index)]) {
        engine::Log::Warning(engine::Str(transform().Path(), ": no rifle ", index, " among ", Guns.size()));
        return;
    }
    GunIndex = index;
    CurrentGun = Guns[size_t(index)];
    CurrentGun->SetActive(true);
}

void GunHanddle::SwitchGun() {
    // With three rifles, index 2 leads to 3 and wraps to 0. An empty list also asks for 0, which
    // SwitchGun logs.
    int next = GunIndex + 1;
    if (next >= int(Guns.size())) next = 0;
    SwitchGun(next);
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}
void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}
void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zoom();
}
void GunHanddle::ZoomToggle() {
    if (CurrentGun) CurrentGun->ZoomToggle();
}
void GunHanddle::ZoomAdjust(int delta) {
    if (CurrentGun) CurrentGun->ZoomDelta(delta);
}
void GunHanddle::OffsetAdjust(engine::Vec2 delta) {
    if (CurrentGun) CurrentGun->OffsetAdjust(delta);
}
void GunHanddle::HoldBreath(int noiseMult) {
    if (CurrentGun && CurrentGun->FPSmotor) CurrentGun->FPSmotor->breathHolderValtarget = float(noiseMult);
}

} // namespace game
