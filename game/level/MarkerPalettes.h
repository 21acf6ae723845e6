#pragma once
#include "engine/math/Math.h"
#include "game/state/GameOptions.h"

namespace game {

/// How a target marker looks under one of the marker palettes.
struct MarkerLook {
    /// The marker's picture; null keeps the picture and tint the marker template gives (the classic
    /// red arrow).
    const char* picture;
    /// Multiplies the picture: the plain marker's fill is white, so the tint is the fill's colour,
    /// and its dark rim stays dark.
    engine::Color tint;
};

/// The palettes safe for colour blindness draw the plain marker: a dark rim round a bright fill
/// chosen to stay well apart from the town's sky, walls, roads and trees as each kind of colour
/// blindness sees them (yellow for deuteranopia, violet for protanopia, rose for tritanopia).
inline constexpr const char* kPlainMarkerPicture = "target_marker_plain";

/// The look of `palette`; an entry outside the palettes reads as Standard.
const MarkerLook& MarkerLookFor(MarkerPalette palette);

} // namespace game
