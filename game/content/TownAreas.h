#pragma once
// The kinds of ground of the town's navigation mesh, by name, as the game's data gives them
// (assets/nav/areas.json): each name has an area number (engine/nav/NavArea.h) and a cost per
// metre. The scene generator writes the same numbers into the navigation geometry and into the
// people's and cars' agents; the game sets the costs on the navigation service at start.
//
//   { "about": "...",
//     "areas": [ { "name": "Road", "number": 1, "cost": 1 }, ... ] }
//
// Numbers are 1 to 15 and costs at least 1 (the cost may be left out: 1). A missing or doubled
// name or number, a cost out of range or an unknown key is an error naming the entry.
#include "engine/nav/NavArea.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetReader;
class NavigationSystem;
class Value;
} // namespace engine

namespace game {

class TownAreas {
public:
    struct Area {
        std::string name;
        engine::NavArea number = engine::kNavNotWalkable;
        float cost = 1.0f;
    };

    /// Where the table lies in the asset folder.
    static constexpr const char* kFile = "nav/areas.json";

    /// Reads a table file; false with a reason naming the file and the entry. `out` is untouched
    /// on failure.
    static bool Load(const std::string& path, TownAreas& out, std::string& error);
    /// Reads kFile from an asset root, the same way.
    static bool Load(const engine::AssetReader& assets, TownAreas& out, std::string& error);
    /// Reads a table from a parsed document.
    static bool Read(const engine::Value& document, TownAreas& out, std::string& error);

    /// The number of the area called `name`. False with an error naming it when the table has
    /// no such area.
    bool Find(std::string_view name, engine::NavArea& number, std::string& error) const;
    /// The numbers of the named areas, in the order given; false with an error naming the first
    /// unknown one.
    bool Numbers(const std::vector<std::string>& names, std::vector<engine::NavArea>& numbers,
                 std::string& error) const;
    /// The area mask of the named areas; false with an error naming the first unknown one.
    bool Mask(const std::vector<std::string>& names, uint16_t& mask, std::string& error) const;
    /// The area of a number, or null when the table has none of it.
    const Area* ByNumber(engine::NavArea number) const;
    const std::vector<Area>& areas() const { return m_areas; }

    /// Sets each area's cost on the navigation service.
    void ApplyCosts(engine::NavigationSystem& navigation) const;

    /// Reads kFile from the asset root and sets its costs on the navigation service. No root, or
    /// a root without the file, leaves every cost at 1 (logged); a broken file is logged as an
    /// error and false is returned.
    static bool Install(engine::NavigationSystem& navigation, const engine::AssetReader* assets);

private:
    std::vector<Area> m_areas;
};

} // namespace game
