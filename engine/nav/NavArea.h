#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A kind of ground, by number. What each number stands for is the game's to say (its own table
/// names them); the engine knows the numbers, a cost per number and masks of numbers.
///
/// Area 0 is solid but never walkable (roofs, walls, props). The walkable areas are 1 to 15: a
/// polygon of area n carries bit n of its 16-bit flags in the baked mesh, and an area mask is a
/// set of those bits.
///
/// Where two surfaces of different areas lie on top of each other at the same height (one painted
/// over another), the baker keeps the one with the larger number.
using NavArea = int;

constexpr NavArea kNavNotWalkable = 0;
constexpr NavArea kNavFirstArea = 1;
constexpr NavArea kNavLastArea = 15;
constexpr int kNavAreaSlots = kNavLastArea + 1; ///< area numbers 0 to 15

constexpr bool NavAreaWalkable(NavArea area) {
    return area >= kNavFirstArea && area <= kNavLastArea;
}
/// An area number a polygon may carry: 0 (never walkable) or a walkable area.
constexpr bool NavAreaValid(NavArea area) {
    return area == kNavNotWalkable || NavAreaWalkable(area);
}
/// Bit of an area in an area mask (also the flag its polygons carry in the baked mesh); 0 for an
/// area that is never walkable or no area number at all.
constexpr uint16_t NavAreaBit(NavArea area) {
    return NavAreaWalkable(area) ? uint16_t(1u << unsigned(area)) : uint16_t(0);
}
/// Every walkable area.
constexpr uint16_t kNavAllAreas = uint16_t(0xFFFFu & ~1u);

/// The mask of the given areas; numbers that are not walkable areas add nothing.
uint16_t NavAreaMask(const std::vector<NavArea>& areas);
/// The walkable areas in a mask, in increasing order.
std::vector<NavArea> NavAreasOf(uint16_t mask);

/// What a metre over each area counts for when paths are planned (1: its length). Costs are at
/// least 1, so that no way is cheaper than its straight-line length and the planner stays exact.
struct NavAreaCosts {
    std::array<float, kNavAreaSlots> perMetre;
    NavAreaCosts() { perMetre.fill(1.0f); }
    float Of(NavArea area) const { return NavAreaValid(area) ? perMetre[std::size_t(area)] : 1.0f; }
};

/// Whether a cost can be set for an area: a walkable area and a finite cost of at least 1.
constexpr bool NavAreaCostValid(NavArea area, float cost) {
    return NavAreaWalkable(area) && cost >= 1.0f && cost <= 1e30f;
}

} // namespace engine
