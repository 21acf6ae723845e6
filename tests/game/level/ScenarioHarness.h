#pragma once
// Plays scenario documents against the game's real scenes, in process, and reads their results.
#include "engine/app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonValue.h"
#include "engine/data/SceneList.h"

#include "GameServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gametest {

/// The result of one session.
struct Session {
    engine::Value result;
    int code = -1;
    std::string error;

    /// A value of the result by a path of keys separated by '>' ("readings>after>LevelManager.totalKilled"),
    /// as compact JSON; "<missing>" when a key is not there.
    std::string At(const std::string& path) const {
        const engine::Value* v = &result;
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find('>', start);
            std::string key = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (v->GetKind() != engine::Value::Kind::Record) return "<missing>";
            v = v->AsRecord().Find(key);
            if (!v) return "<missing>";
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return engine::WriteJson(*v, -1);
    }
};

/// Plays `scenarioJson` (the scenario format) in the game's scenes with headless services, on a
/// screen of `width` x `height`, and keeps the engine (null when it could not be made), so that a
/// test can look at what the last frame left: its layout, its draw lists.
inline std::unique_ptr<engine::Engine> PlayKeeping(const std::string& scenarioJson, Session& s,
                                                   int width = sniper::ServiceOptions{}.width,
                                                   int height = sniper::ServiceOptions{}.height) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    sniper::ServiceOptions options;
    options.render = false;
    options.width = width;
    options.height = height;
    options.assetFolder = SNIPER_SOURCE_DIR "/assets";
    std::unique_ptr<engine::Engine> engine = sniper::MakeGameEngine(options, s.error);
    if (!engine) return nullptr;
    engine::ScenarioRunner runner(*engine, options.assetFolder);
    sniper::WireScenarioVerbs(runner);
    engine::Value doc;
    if (!engine::ParseJson(scenarioJson, doc, s.error)) return engine;
    if (!runner.Parse(doc, s.error)) {
        s.code = engine::ScenarioRunner::kBadFile;
        return engine;
    }
    s.code = runner.Run(s.result, s.error);
    return engine;
}

/// Plays `scenarioJson` (the scenario format) in the game's scenes with headless services.
inline Session Play(const std::string& scenarioJson) {
    Session s;
    PlayKeeping(scenarioJson, s);
    return s;
}

/// One row of a scenario table: a session and what its result must hold.
struct Expect {
    std::string path; ///< see Session::At
    std::string json; ///< compact JSON
};
struct ScenarioCase {
    std::string name;
    std::string scenario;
    std::vector<Expect> expect;
};

inline void RunTable(const std::vector<ScenarioCase>& cases) {
    for (const ScenarioCase& c : cases) {
        SCOPED_TRACE(c.name);
        Session s = Play(c.scenario);
        ASSERT_EQ(s.code, 0) << s.error;
        EXPECT_EQ(s.At("errors"), "[]");
        for (const Expect& e : c.expect)
            EXPECT_EQ(s.At(e.path), e.json) << "at " << e.path;
    }
}

} // namespace gametest
