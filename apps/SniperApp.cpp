/*
 * Turns the command line into one run of the game and that run's exit code. RunSniper parses the
 * arguments into an Options, opens a single asset root, gives the engine its assets and scene
 * list, and then hands over to a window, a scripted scenario, the bot, the demo script or a plain
 * headless run. What a build can do comes from the AppSetup callbacks, and an unset callback
 * leaves its step out. Windowed play is tried before services are installed here, so that a failed
 * window can still fall through to the demo. Results go to standard output or a file, and failures
 * go to standard error.
 */
#include "SniperApp.h"

#include "engine/assets/AssetReader.h"
#include "engine/app/FieldAccess.h"
#include "engine/app/GameStore.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/app/StopSignal.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/JsonValue.h"
#include "engine/data/SceneList.h"
#include "engine/platform/AppPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace sniper {
namespace {

// Printed to standard error with exit code 2 when parsing fails, and to standard output with 0 for
// --help. The limits quoted here are plain text: the 10 s default is set in RunHeadless and the
// 1000000 s limit in kMaxSeconds, so a change there needs one here too.
const char* const kUsage =
    "usage: sniper [--scenario FILE.json [--out RESULT.json]] [--headless [--frames N | --seconds S]]\n"
    "              [--demo] [--scene NAME|INDEX] [--data-dir DIR] [--assets PATH] [--scenes FILE.json] [--help]\n"
    "\n"
    "  (no option)              play in a window from the menu; the headless demo without a display\n"
    "  --scene NAME|INDEX       start in another scene (\"Training\", \"Kestrova 1\", \"ENDLESS\", or 0..3)\n"
    "  --headless               run the start scene without a window and say what happened\n"
    "  --frames N, --seconds S  how long a headless run lasts (default 10 s; at most 1000000 s)\n"
    "  --demo                   a bot plays the training range headless\n"
    "  --scenario FILE.json     play a scripted session (docs/scenario-format.md); the result goes to\n"
    "                           --out RESULT.json or the standard output\n"
    "  --data-dir DIR           the folder of the saved game\n"
    "  --dev                    windowed play with the developer overlay (F1); debug builds always have it\n"
    "  --assets PATH            the game's assets: a folder or a .zip archive of one (default: the\n"
    "                           folder assets beside the program, or in the folder above it)\n"
    "  --scenes FILE.json       another scene list; its folder is the asset root (with --assets:\n"
    "                           the list's name inside PATH)\n"
    "  --autoplay MISSION       the bot plays a mission (1-20), \"endless\" or \"training\" headless and\n"
    "                           prints won or lost with the time, shots, kills and head shots;\n"
    "                           --style win|hold-fire|shoot-innocent|shoot-car, --seconds S (endless:\n"
    "                           how long to play), --seed N, --verbose\n"
    "  --help                   this text\n";

/// The exit code of a run stopped by a signal: 128 + the signal, as a shell reports it.
int StoppedExitCode() {
    // An interrupt from the keyboard (SIGINT, 2) gives 130. With no signal number recorded the
    // code is 1, so a stopped run never reports success.
    int signal = engine::StopSignal::Signal();
    return signal > 0 ? 128 + signal : 1;
}

/// The longest run --seconds asks for: about 11.5 days of play.
constexpr double kMaxSeconds = 1e6;

/// Says on stderr what the store did not keep, when it did not keep something; true then.
bool ReportUnsaved() {
    if (engine::PlayerPrefs::UnsavedWrites() == 0) return false;
    std::fprintf(stderr, "sniper: progress was not saved: %s (%d writes or events not kept)\n",
                 engine::PlayerPrefs::FirstUnsaved().c_str(), engine::PlayerPrefs::UnsavedWrites());
    return true;
}

// The raw command line, before any of it is checked against the assets. An empty string means the
// option was not given, so an option passed with an empty value counts as absent. The frame and
// second counts are optionals because 0 is a valid request and has to differ from no request.
struct Options {
    std::string scenario, out, scene, dataDir, assets, scenes, autoplay, style, seed;
    bool headless = false, demo = false, help = false, verbose = false, dev = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
};

// Fills `o` from left to right, so a repeated option keeps its last value. Stops at the first bad
// argument with the reason in `error`; `o` is then only partly filled and should not be used.
// Combinations are not judged here: RunSniper and RunHeadless decide which option wins.
bool ParseArgs(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the value and moves `i` past it, so the loop does not read it
        // as an option. The value may itself start with dashes: after --out, the word --headless
        // would be taken as the file name.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--scenario") {
            if (!value(o.scenario)) return false;
        } else if (a == "--out") {
            if (!value(o.out)) return false;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--scenes") {
            if (!value(o.scenes)) return false;
        } else if (a == "--assets") {
            if (!value(o.assets)) return false;
        } else if (a == "--autoplay") {
            if (!value(o.autoplay)) return false;
        } else if (a == "--style") {
            if (!value(o.style)) return false;
        } else if (a == "--seed") {
            if (!value(o.seed)) return false;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames" || a == "--seconds") {
            if (!value(v)) return false;
            char* end = nullptr;
            if (a == "--frames") {
                // strtoll sets errno on overflow but does not clear it on success, so an ERANGE
                // left by an earlier call would refuse a good number.
                errno = 0;
                long long n = std::strtoll(v.c_str(), &end, 10);
                // strtoll stops at the largest value on overflow and reads "" as 0: both refused.
                if (*end || end == v.c_str() || errno == ERANGE || n < 0) {
                    error = "--frames needs a whole number >= 0";
                    return false;
                }
                o.frames = n;
            } else {
                double s = std::strtod(v.c_str(), &end);
                // Written as !(s >= 0) so that NaN, which fails every comparison, is refused along
                // with negative numbers; infinity falls to the upper limit. Trailing text such as
                // "10s" leaves `end` short of the terminator and is refused, while 0 and 1000000
                // both pass.
                if (*end || end == v.c_str() || !(s >= 0) || s > kMaxSeconds) {
                    error = "--seconds needs a number of seconds from 0 to 1000000";
                    return false;
                }
                o.seconds = s;
            }
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// Plays the scenario file and writes its result as JSON. Three outcomes have a result to write: a
// full run, a stopped one and one whose progress was not saved. Other codes are returned at once
// without output. A result that cannot be written returns 1, ahead of the stopped or unsaved code.
int RunScenario(engine::Engine& engine, const Options& o, const std::string& assetFolder,
                const AppSetup& setup) {
    engine::ScenarioRunner runner(engine, assetFolder);
    if (setup.wireScenario) setup.wireScenario(runner);
    runner.SetDefaultDataFolder(o.dataDir);
    std::string error;
    if (!runner.ParseFile(o.scenario, error)) {
        std::cerr << "sniper: bad scenario " << o.scenario << ": " << error << "\n";
        return engine::ScenarioRunner::kBadFile;
    }
    engine::Value result;
    int code = runner.Run(result, error);
    const bool stopped = code == engine::ScenarioRunner::kStopped;
    const bool unsaved = code == engine::ScenarioRunner::kNotSaved;
    if (code != engine::ScenarioRunner::kRan && !stopped && !unsaved) {
        std::cerr << "sniper: scenario " << o.scenario << ": " << error << "\n";
        return code;
    }
    // A stopped session still reports what it played.
    if (o.out.empty()) {
        std::cout << engine::WriteJson(result) << "\n";
    } else if (!engine::WriteJsonFile(o.out, result, error)) {
        std::cerr << "sniper: " << error << "\n";
        return 1;
    }
    if (stopped) {
        std::cerr << "sniper: scenario " << o.scenario << ": " << error << "\n";
        return StoppedExitCode();
    }
    if (unsaved) {
        std::cerr << "sniper: scenario " << o.scenario << ": " << error << "\n";
        return code;
    }
    return engine::ScenarioRunner::kRan;
}

/// The scene to start in: --scene by name or index, else the menu; -1 (said) when there is none.
int StartScene(engine::Engine& engine, const Options& o) {
    int index = 0;
    if (!o.scene.empty()) {
        char* end = nullptr;
        long n = std::strtol(o.scene.c_str(), &end, 10);
        // The text counts as an index only when strtol consumes all of it: "2" is scene 2, while
        // "Kestrova 1" stops at the K and is looked up by name. A scene named with digits alone
        // can therefore be reached only by its index.
        index = *end ? engine.FindSceneIndex(o.scene) : int(n);
    }
    // Also catches the default index 0 when the scene list is empty, so a caller that gets a
    // non-negative index can use it on the list directly.
    if (index < 0 || index >= int(engine.sceneList().size())) {
        std::cerr << "sniper: there is no scene " << o.scene << "\n";
        return -1;
    }
    return index;
}

/// The headless demo: a bot plays the training range (a scenario that aims at the dummies and fires),
/// then says what happened.
int RunDemo(engine::Engine& engine, const std::string& file, const std::string& assetFolder, const AppSetup& setup) {
    engine::ScenarioRunner runner(engine, assetFolder);
    if (setup.wireScenario) setup.wireScenario(runner);
    std::string error;
    engine::Value script;
    // The script is parsed only if it could be read, and whichever step fails leaves its reason in
    // `error` for the one message below.
    if (!engine::ReadJsonAsset(*engine.assets(), file, script, error) || !runner.Parse(script, error)) {
        std::cerr << "sniper: the demo " << file << " is broken: " << error << "\n";
        return 1;
    }
    std::printf("demo: a bot plays the training range headless (aims at each dummy's head, fires)...\n");
    std::printf("demo: a headless run opens no sound device: it plays in silence\n");
    engine::Value result;
    if (runner.Run(result, error) != engine::ScenarioRunner::kRan) {
        std::cerr << "sniper: the demo could not run: " << error << "\n";
        return 1;
    }
    // Looks up one value of the result as JSON text. A missing section, a section that is not a
    // record or a missing key gives "?", so the summary still prints when a scene lacks one of
    // these fields.
    auto get = [&](const char* section, const char* key) -> std::string {
        const engine::Value* s = result.AsRecord().Find(section);
        const engine::Value* v = s && s->GetKind() == engine::Value::Kind::Record ? s->AsRecord().Find(key) : nullptr;
        return v ? engine::WriteJson(*v, -1) : std::string("?");
    };
    const engine::Value* time = result.AsRecord().Find("time");
    const engine::Value* frames = time ? time->AsRecord().Find("frames") : nullptr;
    std::printf("demo: %s frames, %s s of play\n", frames ? engine::WriteJson(*frames, -1).c_str() : "?",
                time && time->AsRecord().Find("real") ? engine::WriteJson(*time->AsRecord().Find("real"), -1).c_str() : "?");
    std::printf("demo: kills %s (head shots %s), range complete: %s\n", get("end", "LevelManager.totalKilled").c_str(),
                get("end", "LevelManager.HeadSshots").c_str(), get("end", "CanvasControls.m_Panels[3].active").c_str());
    std::printf("demo: cash on the complete panel %s; badge popup: %s\n", get("end", "CanvasControls.m_Cash.text").c_str(),
                get("end", "BadgeReward.Status.text").c_str());
    // Steps that could not be played are listed but do not fail the demo: it still returns 0.
    const engine::Value* errors = result.AsRecord().Find("errors");
    if (errors && errors->GetKind() == engine::Value::Kind::List && !errors->AsList().empty())
        std::printf("demo: %zu step(s) could not be played: %s\n", errors->AsList().size(), engine::WriteJson(*errors, -1).c_str());
    return 0;
}

// Runs the start scene for a fixed length and prints a summary line. `demo` changes only the label
// and the default length. The scene is checked first, so a wrong name returns 2 before the saved
// game is opened.
int RunHeadless(engine::Engine& engine, const Options& o, bool demo) {
    int index = StartScene(engine, o);
    if (index < 0) return 2;
    // Has to come before the store is opened, so that the store can open in the chosen folder.
    if (!o.dataDir.empty()) engine::AppPaths::SetDataFolder(o.dataDir);
    std::string error;
    std::unique_ptr<engine::KeyValueStore> store = engine::GameStore::OpenAndInstall(error);
    if (!store) std::cerr << "sniper: saved state unavailable (" << error << "); playing without it\n";
    long long lines = 0;
    // The sink holds a reference to the local `lines`, so it must be removed before this function
    // returns. For that reason a scene that fails to load sets `code` and goes on to the cleanup
    // instead of returning.
    int sink = engine::Log::AddSink([&lines](engine::LogLevel, std::string_view) { lines++; });
    int code = 0;
    if (!engine.LoadSceneNow(index)) {
        std::cerr << "sniper: the scene " << engine.sceneList()[size_t(index)].name
                  << " could not be loaded\n";
        code = 1;
    } else {
        engine::HeadlessRunner runner(engine);
        // --frames wins when both lengths are given. Without either, the demo lasts 5 s and a
        // plain headless run 10 s.
        if (o.frames)
            runner.RunFrames(*o.frames);
        else
            runner.RunSeconds(o.seconds ? *o.seconds : (demo ? 5.0 : 10.0));
        std::printf("%s: scene %d \"%s\", %lld frames, %.2f s real, %.2f s game time, %lld log lines\n",
                    demo ? "demo" : "headless", engine.activeScene().buildIndex(),
                    engine.activeScene().name().c_str(), static_cast<long long>(runner.frames()),
                    runner.realTime(), engine::Time::time(), lines);
        // A signal outranks unsaved progress: the exit code then names the signal, and
        // ReportUnsaved is not asked.
        if (runner.stopped()) {
            std::fprintf(stderr, "sniper: stopped by a signal; the saved state was closed\n");
            code = StoppedExitCode();
        } else if (ReportUnsaved()) {
            code = engine::ScenarioRunner::kNotSaved;
        }
    }
    engine::Log::RemoveSink(sink);
    engine::GameStore::Uninstall();
    return code;
}

} // namespace

// With NDEBUG defined the --dev flag alone decides; without it the answer is always true. The
// calls inside pick the two-argument overload from the header, so this does not call itself.
bool DeveloperToolsAllowed(bool askedWithDev) {
#ifdef NDEBUG
    return DeveloperToolsAllowed(askedWithDev, false);
#else
    return DeveloperToolsAllowed(askedWithDev, true);
#endif
}

int RunSniper(int argc, char** argv, const AppSetup& setup) {
    Options o;
    std::string error;
    if (!ParseArgs(argc, argv, o, error)) {
        std::cerr << "sniper: " << error << "\n" << kUsage;
        return 2;
    }
    if (o.help) {
        std::cout << kUsage;
        return 0;
    }
    if (setup.registerTypes) setup.registerTypes();

    engine::Engine engine;
    const bool tryWindow =
        o.scenario.empty() && o.autoplay.empty() && !o.headless && !o.demo && setup.runWindowed;
    // One asset root for everything the run reads: --assets, else the folder of --scenes (or of
    // the build's own list), else the assets beside the program.
    std::string root, listName = "scenes.json";
    // --scenes replaces the build's own list. When --assets is given, only --scenes can change the
    // list name and the build's list is not used.
    const std::string listFile = o.scenes.empty() ? setup.sceneList : o.scenes;
    if (!o.assets.empty()) {
        root = o.assets;
        if (!o.scenes.empty()) listName = o.scenes;
    } else if (!listFile.empty()) {
        // "packs/a/list.json" gives the root "packs/a" and the list name "list.json"; a bare
        // "list.json" gives the root "." and keeps its name.
        const size_t slash = listFile.rfind('/');
        root = slash == std::string::npos ? "." : listFile.substr(0, slash);
        listName = slash == std::string::npos ? listFile : listFile.substr(slash + 1);
    } else if (std::optional<std::string> beside = engine::AssetReader::FindBesideProgram()) {
        root = *beside;
    } else {
        std::cerr << "sniper: no assets beside the program (a folder assets with " << engine::AssetReader::kIndexName
                  << " in its folder or the one above); name them with --assets PATH\n";
        return 1;
    }
    std::shared_ptr<const engine::AssetReader> assets = engine::AssetReader::Open(root, error);
    if (!assets) {
        std::cerr << "sniper: the assets cannot be read: " << error << "\n";
        return 1;
    }
    engine.SetAssets(assets);
    const std::string assetFolder = assets->root();
    std::vector<engine::SceneEntry> scenes;
    // A list that cannot be read is reported but does not end the run here: a scenario may go on
    // with an empty scene list, while every other mode stops at the check below.
    if (!engine::LoadSceneList(assets, listName, scenes, error)) std::cerr << "sniper: " << error << "\n";
    engine.SetSceneList(std::move(scenes));

    if (engine.sceneList().empty() && o.scenario.empty()) {
        std::cerr << "sniper: no scenes to play\n";
        return 1;
    }
    if (tryWindow) {
        int start = StartScene(engine, o);
        if (start < 0) return 2;
        if (!o.dataDir.empty()) engine::AppPaths::SetDataFolder(o.dataDir);
        std::unique_ptr<engine::KeyValueStore> store = engine::GameStore::OpenAndInstall(error);
        if (!store) std::cerr << "sniper: saved state unavailable (" << error << "); playing without it\n";
        // A negative code means no window was opened, and the run carries on below, where services
        // are installed into this same engine. A runWindowed that answers -1 must therefore not
        // have installed any itself; RunWindowed keeps to this by opening its window first.
        int code = setup.runWindowed(engine, start, DeveloperToolsAllowed(o.dev));
        if (code >= 0) {
            engine::GameStore::Uninstall();
            return code;
        }
        std::cerr << "sniper: no window could be opened; playing the headless demo\n";
        // Closes this attempt's store before the fallback, since RunHeadless opens and installs
        // one of its own.
        engine::GameStore::Uninstall();
    }
    // The demo speaks for itself: the log shows only what went wrong.
    if (o.scenario.empty() && !o.headless) engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    // A plain headless run captures nothing: it makes no GL context, pictures or meshes.
    const bool draws = !(o.headless && o.scenario.empty());
    // `draws` is false only for --headless without a scenario. A scenario, the bot or the demo
    // without --headless passes true.
    if (setup.installServices) setup.installServices(engine, true, draws);
    // After the services: SDL's own handlers would turn the signals into quit events nobody reads.
    engine::StopSignal::Install();
    // The order of these checks sets the priority: a scenario wins over --autoplay, which wins
    // over the demo and the plain headless run.
    if (!o.scenario.empty()) return RunScenario(engine, o, assetFolder, setup);
    if (!o.autoplay.empty()) {
        if (!setup.runAutoplay) {
            std::cerr << "sniper: this build has no bot\n";
            return 2;
        }
        // Only options that were given are added after "what", so the bot can tell an absent one
        // from a chosen value. Numbers travel as text: --seconds 90 arrives as "90.000000".
        std::vector<std::pair<std::string, std::string>> options{{"what", o.autoplay}};
        if (!o.style.empty()) options.emplace_back("style", o.style);
        if (!o.seed.empty()) options.emplace_back("seed", o.seed);
        if (o.seconds) options.emplace_back("seconds", std::to_string(*o.seconds));
        if (!o.dataDir.empty()) options.emplace_back("data-dir", o.dataDir);
        if (o.verbose) options.emplace_back("verbose", "1");
        return setup.runAutoplay(engine, options);
    }
    const std::string demo = "demo/training.json";
    // --headless skips the demo script even when --demo is also given. If the assets have no
    // script, the start scene runs instead under the demo label.
    if (!o.headless && assets->Exists(demo)) return RunDemo(engine, demo, assetFolder, setup);
    return RunHeadless(engine, o, !o.headless);
}

} // namespace sniper
