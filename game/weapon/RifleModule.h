#pragma once

namespace game {

/// Makes the rifle, loadout, aim-input, view and body-movement component classes known to the type
/// registry by name (Gun, GunHanddle, ShellDrop, MuzzleFlash, GunAndSettings, Scopes,
/// FPSInputController, ZoomGesture, FPSController, CharacterMotor).
void RegisterRifleTypes();

} // namespace game
