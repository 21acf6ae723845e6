#include "game/level/MarkerPalettes.h"

#include <array>

namespace game {
namespace {

constexpr engine::Color Rgb(int r, int g, int b, float a = 0.95f) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
}

// Chosen against the town's colours simulated for each deficiency (tests/game/level/MarkerPaletteTest).
constexpr std::array<MarkerLook, 4> kLooks = {{
    {nullptr, {1, 1, 1, 1}},                      // Standard: the template's red arrow
    {kPlainMarkerPicture, Rgb(255, 230, 0)},      // Deuteranopia: yellow
    {kPlainMarkerPicture, Rgb(160, 0, 255)},      // Protanopia: violet
    {kPlainMarkerPicture, Rgb(255, 40, 140)},     // Tritanopia: rose
}};

} // namespace

const MarkerLook& MarkerLookFor(MarkerPalette palette) {
    const int i = int(palette);
    return kLooks[i >= 0 && i < int(kLooks.size()) ? size_t(i) : 0];
}

} // namespace game
