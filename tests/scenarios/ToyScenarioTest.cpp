// Runs the player on the toy scenarios as a tester would, and checks the result files.
#include "engine/data/JsonValue.h"
#include "SniperApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>
#include <vector>

using engine::Value;

namespace {

// One file per test process, in the test's build folder: ctest runs the tests of this file side by
// side, and a run from anywhere else leaves nothing behind in the source tree.
std::string CaughtFile(const char* what) {
    return std::string(TOY_OUTPUT_DIR) + "/toy-" + what + "-" + std::to_string(getpid()) + ".txt";
}
std::string StderrFile() {
    return CaughtFile("stderr");
}
int RunCommand(const std::string& command) {
    int status = std::system((command + " 2> " + StderrFile()).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
std::string Stderr() {
    std::ifstream in(StderrFile());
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

TEST(ToyScenario, TheDeveloperOverlayOpensOnlyWithDevOrInADebugBuild) {
    // The overlay's inspector edits any field (cash, hit points): a player's release build keeps
    // it shut unless the game is started with --dev.
    EXPECT_FALSE(sniper::DeveloperToolsAllowed(false, false));
    EXPECT_TRUE(sniper::DeveloperToolsAllowed(true, false));
    EXPECT_TRUE(sniper::DeveloperToolsAllowed(false, true));
    EXPECT_EQ(RunCommand(std::string(SNIPER_TOY_EXE) + " --dev --headless --frames 1"), 0) << Stderr();
    EXPECT_EQ(RunCommand(std::string(SNIPER_TOY_EXE) + " --help"), 0);
}

TEST(ToyScenario, FrameCountsThatDoNotFitAreRefused) {
    for (const char* frames : {"99999999999999999999", "''", "12x", "-1"}) {
        SCOPED_TRACE(frames);
        EXPECT_EQ(RunCommand(std::string(SNIPER_TOY_EXE) + " --headless --frames " + frames), 2);
        EXPECT_NE(Stderr().find("--frames"), std::string::npos) << Stderr();
    }
    // The message says the real bounds, above the limit as below zero.
    for (const char* seconds : {"1000001", "1e9", "-1", "''", "nan"}) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(RunCommand(std::string(SNIPER_TOY_EXE) + " --headless --seconds " + seconds), 2);
        EXPECT_NE(Stderr().find("--seconds needs a number of seconds from 0 to 1000000"), std::string::npos)
            << Stderr();
    }
}

namespace {
// Starts the player, waits until its store exists, sends `signal` and waits for it to end.
// Returns the exit status as waitpid gives it, or -1 when it did not end within 30 s.
int StopWithSignal(const std::vector<std::string>& args, const std::string& dataDir, int signal) {
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const std::string store = dataDir + "/saved-state.db";
    for (int i = 0; i < 300 && !std::filesystem::exists(store); ++i)
        usleep(100000);
    usleep(300000); // into the frames
    kill(child, signal);
    int status = 0;
    for (int i = 0; i < 300; ++i) {
        if (waitpid(child, &status, WNOHANG) == child) return status;
        usleep(100000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}
} // namespace

TEST(ToyScenario, SigintAndSigtermStopHeadlessAndScenarioRunsWithTheStoreClosed) {
    char pattern[] = "/tmp/sniper-stop-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::string scenario = folder + "/long.json";
    std::ofstream(scenario) << R"({"scene": "Range", "duration": 100000, "data_dir": ")" << folder
                            << R"(/scenario"})";
    struct Row {
        const char* what;
        std::vector<std::string> args;
        std::string dataDir;
        int signal;
    } rows[] = {
        {"headless, SIGTERM", {SNIPER_TOY_EXE, "--headless", "--frames", "1000000000", "--data-dir", folder + "/headless"},
         folder + "/headless", SIGTERM},
        {"headless, SIGINT", {SNIPER_TOY_EXE, "--headless", "--frames", "1000000000", "--data-dir", folder + "/int"},
         folder + "/int", SIGINT},
        {"scenario, SIGTERM", {SNIPER_TOY_EXE, "--scenario", scenario, "--out", folder + "/out.json"},
         folder + "/scenario", SIGTERM},
    };
    std::vector<Row> all(std::begin(rows), std::end(rows));
#ifdef SNIPER_HAS_GAME
    // The bot's runs too: an endless run of a day would otherwise play on to its end.
    for (int signal : {SIGTERM, SIGINT}) {
        const std::string dir = folder + "/autoplay" + std::to_string(signal);
        all.push_back({signal == SIGTERM ? "autoplay, SIGTERM" : "autoplay, SIGINT",
                       {SNIPER_EXE, "--autoplay", "endless", "--seconds", "86400", "--data-dir", dir}, dir, signal});
    }
#endif
    for (const Row& row : all) {
        SCOPED_TRACE(row.what);
        int status = StopWithSignal(row.args, row.dataDir, row.signal);
        ASSERT_NE(status, -1) << "still running 30 s after the signal";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, store not closed";
        EXPECT_EQ(WEXITSTATUS(status), 128 + row.signal);
        // A cleanly closed store folds its journal back and removes it.
        EXPECT_TRUE(std::filesystem::exists(row.dataDir + "/saved-state.db"));
        EXPECT_FALSE(std::filesystem::exists(row.dataDir + "/saved-state.db-wal"));
    }
    std::filesystem::remove_all(folder);
}

namespace {
/// Runs a command with its standard output and error caught in one text.
std::string Output(const std::string& command, int& code) {
    const std::string file = CaughtFile("output");
    int status = std::system((command + " > " + file + " 2>&1").c_str());
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(file);
    return text;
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
