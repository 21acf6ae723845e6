// Scene values that size the work of one frame are refused at load when they are out of bounds.
#include "GameServices.h"
#include "engine/core/Engine.h"
#include "engine/data/JsonValue.h"
#include "engine/data/SceneLoader.h"

#include <gtest/gtest.h>

// Turns each row into a one-object JSON scene, parses it and hands it to BuildScene, then compares
// the result and the error text with the row. Parsing is asserted separately, so a refusal counted
// here comes from BuildScene and not from malformed text. The BulletNum rows include 32 itself,
// which must load: the upper bound is inclusive.
TEST(SceneLimits, WorkSizingValuesOutOfBoundsAreLoadErrors) {
    sniper::RegisterEngineTypes();
    engine::Engine engine;
    struct Row {
        const char* component;
        const char* field;
        const char* value;
        const char* bounds; ///< nullptr: loads
    } rows[] = {{"Gun", "BulletNum", "1000", "from 0 to 32"},
                {"Gun", "BulletNum", "-1", "from 0 to 32"},
                {"Gun", "BulletNum", "32", nullptr},
                {"KR_Bullet", "DetectorLength", "1e6", "from 0 to 10000"},
                {"KR_Bullet", "DetectorLength", "2000.0", nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.component) + "." + row.field + " = " + row.value);
        // The value is pasted without quotes, so it reaches the loader as a number: {"type":
        // "Gun", "BulletNum": 1000}.
        std::string text = std::string(R"({"objects": [{"name": "Rifle", "components": [{"type": ")") +
                           row.component + R"(", ")" + row.field + R"(": )" + row.value + "}]}]}";
        engine::Value doc;
        std::string error;
        ASSERT_TRUE(engine::ParseJson(text, doc, error)) << error;
        engine::SceneLoader loader("");
        engine::Scene scene("S", 0);
        bool loaded = loader.BuildScene(doc, "s.json", scene, error);
        EXPECT_EQ(loaded, row.bounds == nullptr) << error;
        if (row.bounds) {
            for (const char* word : {"s.json", "'Rifle'", row.field, row.bounds})
                EXPECT_NE(error.find(word), std::string::npos) << error;
        }
    }
}
