#pragma once
// The game's kinds of ground as shipped (assets/nav/areas.json), for fixtures that build their own
// streets: area numbers by name, the way the game looks them up.
#include "game/content/TownAreas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace actorstest {

inline const game::TownAreas& ShippedTownAreas() {
    static const game::TownAreas table = [] {
        game::TownAreas t;
        std::string error;
        EXPECT_TRUE(game::TownAreas::Load(SNIPER_SOURCE_DIR "/assets/nav/areas.json", t, error)) << error;
        return t;
    }();
    return table;
}

/// The numbers of the named areas; a name the table lacks fails the test that asks.
inline std::vector<engine::NavArea> Areas(const std::vector<std::string>& names) {
    std::vector<engine::NavArea> numbers;
    std::string error;
    EXPECT_TRUE(ShippedTownAreas().Numbers(names, numbers, error)) << error;
    return numbers;
}

inline engine::NavArea Area(const std::string& name) {
    const std::vector<engine::NavArea> one = Areas({name});
    return one.empty() ? engine::kNavNotWalkable : one.front();
}

} // namespace actorstest
