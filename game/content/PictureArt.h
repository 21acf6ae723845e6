#pragma once
// The interface pictures: scope overlays, HUD icons, badges, button states and the target marker.
#include "engine/art/Picture.h"

#include <string>
#include <vector>

namespace game {

inline constexpr int kScopeOverlayWidth = 1024, kScopeOverlayHeight = 576;

/// Every picture name RegisterPictures() adds, in a fixed order.
const std::vector<std::string>& ProceduralPictureNames();
/// Paints and registers them (clamped, not repeated):
///   "scope_overlay_0" .. "scope_overlay_7"  16:9 reticles with a black surround, one per rifle
///   "icon_fire", "icon_pause", "icon_reload", "icon_zoom", "icon_cash", "icon_gem", "icon_kill",
///   "icon_clock"                             128 x 128, white glyphs (cash gold, gem cyan)
///   "badge_0" .. "badge_4"                   256 x 256 medals (training, 5, 10, 15, 20 missions)
///   "button_round", "button_round_pressed", "button_round_disabled"   128 x 128
///   "button_rect", "button_rect_pressed", "button_rect_disabled"      256 x 96
///   "switch_on", "switch_off"                128 x 64
///   "target_marker"                          64 x 64
///   "target_marker_plain"                    64 x 64, PlainTargetMarker()
///   "crosshair"                              64 x 64, the rifles' small crosshair
void RegisterPictures();

/// The target marker of the colour-blind palettes: a dark rim round a white fill, so that the
/// palette's tint is the fill's colour and the rim stays dark over bright sky and walls.
engine::art::Picture PlainTargetMarker();

} // namespace game
