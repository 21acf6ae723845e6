#pragma once
#include "engine/core/GameObject.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// What a piece of ground is for. People walk sidewalks and crossings; cars drive roads.
/// `None` is solid but never walkable (rooftops, walls, props).
///
/// Where two surfaces of different kinds lie on top of each other at the same height (a crossing
/// painted over a road), the baker keeps the one with the larger value.
enum class NavArea : uint8_t { None = 0, Road = 1, Sidewalk = 2, Crossing = 3 };
std::span<const EnumEntry> EnumEntries(NavArea*);

/// Bit of an area in an area mask (also the flag its polygons carry in the baked mesh).
constexpr uint16_t NavAreaBit(NavArea area) {
    return area == NavArea::None ? uint16_t(0) : uint16_t(1u << unsigned(area));
}
constexpr uint16_t kNavAllAreas =
    NavAreaBit(NavArea::Road) | NavAreaBit(NavArea::Sidewalk) | NavAreaBit(NavArea::Crossing);
uint16_t NavAreaMask(const std::vector<NavArea>& areas);

} // namespace engine
