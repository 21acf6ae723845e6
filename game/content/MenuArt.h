#pragma once
// The menu's pictures: backdrops, mission cards and the menu's icons.
#include <string>
#include <vector>

namespace game {

/// Every picture name RegisterMenuPictures() adds, in a fixed order.
const std::vector<std::string>& MenuPictureNames();
/// Paints and registers them:
///   "menu_backdrop", "menu_backdrop_dim"     1024 x 576 the town at dusk under a scope's reticle
///                                            (the dim one for pages that carry cards)
///   "mission_0" .. "mission_19"              320 x 256 mission cards: a street at its own hour
///   "frame_corners"                          256 x 256 corner brackets around a picture
///   "icon_back", "icon_arrow_left", "icon_arrow_right", "icon_close", "icon_play", "icon_settings",
///   "icon_agent", "icon_cart", "icon_trophy", "icon_podium", "icon_star", "icon_shield",
///   "icon_power", "icon_lock", "icon_tilt", "icon_gyro", "icon_pinch", "icon_scope_logo"
///                                            128 x 128 white glyphs (the arrows on dark discs)
void RegisterMenuPictures();

} // namespace game
