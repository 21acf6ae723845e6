// Runs the player on the toy scenarios as a tester would, and checks the result files.
#include "engine/data/JsonValue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

using engine::Value;

namespace {

int RunCommand(const std::string& command) {
    int status = std::system((command + " 2> toy-stderr.txt").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
std::string Stderr() {
    std::ifstream in("toy-stderr.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}
const Value& At(const Value& v, const std::string& key) {
    static const Value missing;
    const Value* found = v.GetKind() == Value::Kind::Record ? v.AsRecord().Find(key) : nullptr;
    return found ? *found : missing;
}
std::string Json(const Value& v) {
    return engine::WriteJson(v, -1);
}

} // namespace

TEST(ToyScenario, PlaysTheSessionAndReportsEverything) {
    std::string out = std::filesystem::absolute("toy-result.json").string();
    std::filesystem::remove(out);
    ASSERT_EQ(RunCommand(std::string(SNIPER_TOY_EXE) + " --scenario " + TOY_DIR "/toy.json --out " + out), 0)
        << Stderr();
    Value r;
    std::string error;
    ASSERT_TRUE(engine::ReadJsonFile(out, r, error)) << error;

    EXPECT_EQ(Json(At(r, "scene")), R"({"index":1,"name":"Range"})");
    EXPECT_EQ(Json(At(r, "time")), R"({"real":2.0,"game":2.0,"frames":40,"time_scale":1.0})");
    // Every key of the store, typed; "Kills" was written by the game during the session.
    EXPECT_EQ(Json(At(r, "prefs")),
              R"({"CurrentLevel":{"int":1},"Kills":{"int":3},"PlayerName":{"text":"Ann"},)"
              R"("Senstivity":{"float":1.0},"Sound":{"float":0.4}})");
    EXPECT_EQ(Json(At(r, "log")), R"(["level 1 of 2","killed 1","killed 3"])");
    EXPECT_EQ(Json(At(At(r, "readings"), "after-kill")),
              R"({"ToyReferee.totalKilled":3,"ToyReferee.killsText":"Canvas/Kills",)"
              R"("ToyReferee.panels[0]":{"active":true,"name":"Complete"},)"
              R"("ToyReferee.levels[1]":{"timer":90,"title":"Town","quarry":"Normal"}})");
    EXPECT_EQ(Json(At(At(r, "readings"), "steps[7]")), R"({"ToyReferee.nothing":null})");
    // where/nth picked the second target, not the first one.
    EXPECT_EQ(Json(At(At(r, "readings"), "runners")), R"({"ToyPerson.running":true})");
    EXPECT_EQ(Json(At(At(r, "readings"), "walkers")), R"({"ToyPerson.running":false})");
    EXPECT_EQ(Json(At(r, "end")),
              R"({"ToyReferee.currentLevel":1,"ToyPerson.kind":"Normal","ToyReferee.volume":0.5})");
    // The press has no handler in this build, the missing field is an error entry: both recorded.
    const Value& errors = At(r, "errors");
    ASSERT_EQ(errors.GetKind(), Value::Kind::List);
    ASSERT_EQ(errors.AsList().size(), 2u) << Json(errors);
    EXPECT_NE(errors.AsList()[0].AsText().find("steps[6] (press)"), std::string::npos);
    EXPECT_NE(errors.AsList()[1].AsText().find("steps[7] (read): ToyReferee.nothing"), std::string::npos);
}

TEST(ToyScenario, ABadFileExitsWithTwoNamingTheStep) {
    // The real player: a bad file is refused before any scene is needed.
    EXPECT_EQ(RunCommand(std::string(SNIPER_EXE) + " --scenario " + TOY_DIR "/bad-step.json"), 2);
    EXPECT_NE(Stderr().find("steps[1] (jump)"), std::string::npos) << Stderr();
}

namespace {
/// Runs a command with its standard output and error caught in one text.
std::string Output(const std::string& command, int& code) {
    int status = std::system((command + " > toy-output.txt 2>&1").c_str());
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in("toy-output.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

TEST(SniperCommand, HelpPrintsTheUsageAndSucceeds) {
    for (const char* flag : {" --help", " -h"}) {
        int code = -1;
        const std::string out = Output(std::string(SNIPER_EXE) + flag, code);
        EXPECT_EQ(code, 0) << flag;
        EXPECT_EQ(out.rfind("usage: sniper", 0), 0u) << out;
        EXPECT_EQ(out.find("unknown option"), std::string::npos) << out;
        EXPECT_NE(out.find("--scenario FILE.json"), std::string::npos) << out;
    }
    int code = -1;
    const std::string bad = Output(std::string(SNIPER_EXE) + " --jump", code);
    EXPECT_EQ(code, 2);
    EXPECT_NE(bad.find("unknown option --jump"), std::string::npos) << bad;
}

#ifdef SNIPER_HAS_GAME
TEST(SniperCommand, TheHeadlessDemoSaysOnceThatItPlaysInSilence) {
    // Asked for ALSA on a machine that may have no sound card: the demo opens no device at all, so
    // none of the sound library's complaints reach the player.
    int code = -1;
    const std::string out = Output("SDL_AUDIODRIVER=alsa " + std::string(SNIPER_EXE) + " --demo", code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("ALSA"), std::string::npos) << out;
    EXPECT_EQ(out.find("[info]"), std::string::npos) << out;
    size_t silence = 0;
    for (size_t at = out.find("silence"); at != std::string::npos; at = out.find("silence", at + 1))
        ++silence;
    EXPECT_EQ(silence, 1u) << out;
    EXPECT_NE(out.find("demo: kills 5"), std::string::npos) << out;
}
#endif
