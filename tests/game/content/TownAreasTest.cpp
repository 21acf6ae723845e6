// The game's table of its kinds of ground: the shipped file, lookups by name, and the mistakes a
// table can hold, each named.
#include "game/content/TownAreas.h"

#include "engine/assets/AssetReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonValue.h"
#include "engine/nav/NavigationSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using game::TownAreas;

namespace {

// Reads the file afresh on each call. The check is an EXPECT because a fatal ASSERT cannot be used
// in a function that returns a value; a failed load is reported and the caller goes on with
// whatever `t` holds.
TownAreas Shipped() {
    TownAreas t;
    std::string error;
    EXPECT_TRUE(TownAreas::Load(SNIPER_SOURCE_DIR "/assets/nav/areas.json", t, error)) << error;
    return t;
}

} // namespace

TEST(TownAreas, ShippedTableNamesTheTownsGroundAndUnknownNamesAreErrors) {
    const TownAreas t = Shipped();
    std::string error;
    // 0 is outside the 1 to 15 a table may give, so it cannot pass for a found number.
    engine::NavArea road = 0, crossing = 0;
    ASSERT_TRUE(t.Find("Road", road, error)) << error;
    ASSERT_TRUE(t.Find("Crossing", crossing, error)) << error;
    // A crossing is painted over a road: where both lie at one height the larger number is kept.
    EXPECT_GT(crossing, road);
    uint16_t feet = 0;
    ASSERT_TRUE(t.Mask({"Sidewalk", "Crossing"}, feet, error)) << error;
    EXPECT_EQ(feet & engine::NavAreaBit(road), 0);
    EXPECT_NE(feet & engine::NavAreaBit(crossing), 0);
    ASSERT_NE(t.ByNumber(road), nullptr);
    EXPECT_EQ(t.ByNumber(road)->name, "Road");

    // Unknown names fail, naming the name and what there is; nothing is half-done.
    engine::NavArea n = 7;
    // The outputs from here on start at values set beforehand (7, {9}, 5), so that a failed lookup
    // which wrote to them would show.
    EXPECT_FALSE(t.Find("Lawn", n, error));
    EXPECT_EQ(n, 7);
    EXPECT_NE(error.find("unknown area \"Lawn\""), std::string::npos) << error;
    EXPECT_NE(error.find("Road, Sidewalk, Crossing"), std::string::npos) << error;
    std::vector<engine::NavArea> numbers{9};
    // Names are matched by case. The valid "Road" comes first, so the list staying {9} shows that
    // a name already found is not stored when a later one fails.
    EXPECT_FALSE(t.Numbers({"Road", "road"}, numbers, error));
    EXPECT_NE(error.find("\"road\""), std::string::npos) << error;
    EXPECT_EQ(numbers, std::vector<engine::NavArea>{9});
    uint16_t mask = 5;
    // An empty name is an error like an unknown one, not a name to skip.
    EXPECT_FALSE(t.Mask({"Sidewalk", ""}, mask, error));
    EXPECT_EQ(mask, 5);
}

TEST(TownAreas, MistakesInATableAreNamed) {
    struct Case {
        const char* text;
        // A part of the expected message, looked for anywhere in it.
        const char* reason;
    } cases[] = {
        {R"([])", "expected an object"},
        {R"({"areas": [], "extra": 1})", "unknown key \"extra\""},
        {R"({"about": "no list"})", "expected \"areas\""},
        {R"({"areas": [{"number": 1}]})", "areas[0]: expected a \"name\""},
        {R"({"areas": [{"name": "Road"}]})", "areas[0] (Road): expected a \"number\" from 1 to 15"},
        {R"({"areas": [{"name": "Road", "number": 0}]})", "from 1 to 15"},
        {R"({"areas": [{"name": "Road", "number": 16}]})", "from 1 to 15"},
        {R"({"areas": [{"name": "Road", "number": 1.5}]})", "from 1 to 15"},
        {R"({"areas": [{"name": "Road", "number": 1, "cost": 0.5}]})", "areas[0] (Road): the cost must be"},
        {R"({"areas": [{"name": "Road", "number": 1, "cost": "high"}]})", "the cost must be"},
        {R"({"areas": [{"name": "Road", "number": 1, "colour": 3}]})", "areas[0]: unknown key \"colour\""},
        {R"({"areas": [{"name": "Road", "number": 1}, {"name": "Road", "number": 2}]})",
         "areas[1]: the name \"Road\" is given twice"},
        {R"({"areas": [{"name": "Road", "number": 1}, {"name": "Lane", "number": 1}]})",
         "areas[1] (Lane): number 1 is Road's already"},
    };
    for (const Case& c : cases) {
        engine::Value doc;
        std::string error;
        ASSERT_TRUE(engine::ParseJson(c.text, doc, error)) << c.text;
        // Starts from the shipped table, not an empty one. That holds at least Road, Sidewalk and
        // Crossing, while no text above lists more than two areas, so comparing the counts is
        // enough to catch a replaced table.
        TownAreas t = Shipped();
        EXPECT_FALSE(TownAreas::Read(doc, t, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(t.areas().size(), Shipped().areas().size()) << "a bad table leaves the old one: " << c.text;
    }
}

TEST(TownAreas, InstallSetsTheTablesCostsOnTheNavigationService) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "town_areas_install";
    std::filesystem::create_directories(folder / "nav");
    engine::NavigationSystem nav;
    std::string error;
    // Opened once, before the table is written, and used for the installs below; they depend on
    // the reader seeing the file as it is at each call.
    std::shared_ptr<const engine::AssetReader> assets = engine::AssetReader::Open(folder.string(), error);
    ASSERT_TRUE(assets) << error;
    EXPECT_TRUE(TownAreas::Install(nav, nullptr)) << "no root at all is no failure either";
    // No table: every cost stays 1, and that is no failure.
    std::filesystem::remove(folder / "nav" / "areas.json");
    EXPECT_TRUE(TownAreas::Install(nav, assets.get()));
    EXPECT_EQ(nav.areaCost(1), 1.0f);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Install reads it.
    std::ofstream(folder / "nav" / "areas.json")
        << R"({"areas": [{"name": "Road", "number": 1, "cost": 4}, {"name": "Path", "number": 2}]})";
    EXPECT_TRUE(TownAreas::Install(nav, assets.get()));
    EXPECT_EQ(nav.areaCost(1), 4.0f);
    EXPECT_EQ(nav.areaCost(2), 1.0f);
    // Road's entry is valid and the empty one after it is not, so a cost still at 4 rather than 9
    // shows that a good entry is not applied ahead of a bad one.
    std::ofstream(folder / "nav" / "areas.json")
        << R"({"areas": [{"name": "Road", "number": 1, "cost": 9}, {}]})";
    EXPECT_FALSE(TownAreas::Install(nav, assets.get()));
    EXPECT_EQ(nav.areaCost(1), 4.0f) << "a broken table sets nothing";
}
