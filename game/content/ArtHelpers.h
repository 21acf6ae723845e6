#pragma once
// Small helpers shared by the game's art: colours from 0-255 channels and pictures drawn the first
// time something shows them.
#include "engine/art/Picture.h"
#include "engine/math/Math.h"

#include <functional>
#include <string>

namespace game {

/// A colour from 0-255 channels.
inline engine::Color Rgb(int r, int g, int b, float a = 1) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
}

/// Registers `name` in the texture library, drawn by `draw` the first time something shows it, so
/// a headless run never pays for the pictures.
void RegisterDrawnPicture(const std::string& name, std::function<engine::art::Picture()> draw);

} // namespace game
