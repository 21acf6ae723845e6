// The soak: plays a scene headless for a stretch of wall-clock time, as fast as the machine allows,
// closing a mission's statement as a player does, restarting the level whenever it ends and firing
// the player's rifle every couple of seconds, and
// samples the resident memory and the live object counts at a fixed wall-clock interval.
//
//   soak [--seconds S] [--interval S] [--scene NAME] [--mission N] [--csv FILE]
//
// --mission picks the mission (1-20) the missions scene plays, each restart included: mission 20 has
// the largest crowd.
//
// It passes (exit 0) when, after the first minute (the warm-up: caches, pools, the first copies of
// every template), the resident memory never grows more than 5 % over its value at that minute and
// the live object count stays under a bound; otherwise it says which and exits 1.
#include "GameServices.h"
#include "engine/app/GameStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/AppPaths.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/level/CanvasControls.h"
#include "game/state/SavedKeys.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Sample {
    double wall;
    long rssKb;
    size_t objects, invokes, routines;
    long long frames, restarts;
};

// A mission waits behind its statement until the player closes it with its button.
void CloseStatement() {
    game::CanvasControls* hud = game::CanvasControls::m_instance.Get();
    const size_t index = game::CanvasControls::kStatementPanel;
    if (!hud || index >= hud->m_Panels.size()) return;
    engine::GameObject* panel = hud->m_Panels[index].Get();
    if (!panel || !panel->activeInHierarchy()) return;
    for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>())
        if (b->gameObject().name() == "Close") {
            b->Press();
            return;
        }
}

bool Number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out > 0 && out < 1e7;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 120, interval = 10, warmUp = 60;
    std::string scene = "ENDLESS", csvPath;
    double mission = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--seconds" && hasValue && Number(argv[i + 1], seconds)) {
            ++i;
        } else if (a == "--interval" && hasValue && Number(argv[i + 1], interval)) {
            ++i;
        } else if (a == "--scene" && hasValue) {
            scene = argv[++i];
        } else if (a == "--mission" && hasValue && Number(argv[i + 1], mission) && mission <= 20 &&
                   mission == double(int(mission))) {
            ++i;
        } else if (a == "--csv" && hasValue) {
            csvPath = argv[++i];
        } else {
            std::fprintf(stderr, "usage: soak [--seconds S] [--interval S] [--scene NAME] [--mission 1-20] [--csv FILE]\n");
            return 2;
        }
    }
    // A short soak still needs a warm-up and something after it.
    warmUp = std::min(warmUp, seconds / 2);

    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sniper::ServiceOptions options;
    options.render = false;
    options.assetFolder = SNIPER_ASSETS_DIR;
    std::string error;
    std::unique_ptr<engine::Engine> engine = sniper::MakeGameEngine(options, error);
    if (!engine) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return 1;
    }
    int index = engine->FindSceneIndex(scene);
    if (index < 0) {
        std::fprintf(stderr, "soak: there is no scene %s\n", scene.c_str());
        return 2;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "sniper-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "soak: cannot make a data folder\n");
        return 1;
    }
    engine::AppPaths::SetDataFolder(pattern);
    std::unique_ptr<engine::KeyValueStore> store = engine::GameStore::OpenAndInstall(error);
    if (!store) std::fprintf(stderr, "soak: playing without a store (%s)\n", error.c_str());
    // The missions scene plays the saved mission; a won one moves it on, so each load sets it again.
    auto chooseMission = [&] {
        if (mission > 0) engine::PlayerPrefs::SetInt(game::SavedKeys::CurrentLevel, int(mission) - 1);
    };
    chooseMission();
    if (!engine->LoadSceneNow(index)) {
        std::fprintf(stderr, "soak: the scene %s did not load\n", scene.c_str());
        return 1;
    }

    FILE* csv = csvPath.empty() ? nullptr : std::fopen(csvPath.c_str(), "w");
    if (csv) std::fprintf(csv, "wall_s,rss_kb,objects,delayed_calls,routines,frames,restarts\n");
    std::vector<Sample> samples;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    long long frames = 0, restarts = 0, stoppedFrames = 0;
    double nextSample = 0;
    const int framesPerShot = 120;
    for (;;) {
        double now = elapsed();
        if (now >= nextSample) {
            Sample s{now,
                     ResidentKb(),
                     engine->activeScene().objectCount() + engine->persistentScene().objectCount(),
                     engine->pendingInvokeCount(),
                     engine->routineCount(),
                     frames,
                     restarts};
            samples.push_back(s);
            std::printf("soak: %6.0f s  rss %7ld kB  objects %5zu  delayed %4zu  routines %3zu  frames %lld  restarts %lld\n",
                        s.wall, s.rssKb, s.objects, s.invokes, s.routines, s.frames, s.restarts);
            std::fflush(stdout);
            if (csv) {
                std::fprintf(csv, "%.0f,%ld,%zu,%zu,%zu,%lld,%lld\n", s.wall, s.rssKb, s.objects, s.invokes,
                             s.routines, s.frames, s.restarts);
                std::fflush(csv);
            }
            if (now >= seconds) break;
            nextSample += interval;
        }
        CloseStatement();
        for (int i = 0; i < 60; ++i) {
            engine->Frame(1.0 / 60);
            frames++;
            if (frames % framesPerShot == 0)
                if (game::CanvasControls* hud = game::CanvasControls::m_instance.Get()) hud->OnShootButtonClick();
            // A level that ended stops the game's time behind its result panel: play it again, as
            // the panel's restart button does.
            stoppedFrames = engine::Time::timeScale() == 0.0f ? stoppedFrames + 1 : 0;
            if (stoppedFrames > 30) {
                engine::Time::SetTimeScale(1.0f);
                chooseMission();
                engine->LoadScene(index);
                restarts++;
                stoppedFrames = 0;
            }
        }
    }
    if (csv) std::fclose(csv);
    engine::GameStore::Uninstall();
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);

    // The warm-up sample: the first one at or after the warm-up time.
    const Sample* base = nullptr;
    for (const Sample& s : samples)
        if (s.wall >= warmUp - 1e-6) {
            base = &s;
            break;
        }
    if (!base) {
        std::fprintf(stderr, "soak: too short to judge\n");
        return 1;
    }
    long peak = base->rssKb;
    size_t maxObjects = 0, baseObjects = base->objects;
    for (const Sample& s : samples) {
        if (s.wall >= base->wall) peak = std::max(peak, s.rssKb);
        maxObjects = std::max(maxObjects, s.objects);
    }
    const double growth = 100.0 * double(peak - base->rssKb) / double(base->rssKb);
    // The level's own objects, plus the bullets, casings, effects and spawned people alive at once.
    const size_t objectBound = 2 * baseObjects + 500;
    std::printf("soak: %lld frames (%.1f h of game time), %lld restarts; rss at %.0f s %ld kB, peak after it %ld kB "
                "(%+.2f %%); objects at most %zu (bound %zu)\n",
                frames, double(frames) / 60 / 3600, restarts, base->wall, base->rssKb, peak, growth, maxObjects,
                objectBound);
    bool ok = true;
    if (growth >= 5.0) {
        std::printf("soak: FAILED: memory grew %.2f %% after the warm-up\n", growth);
        ok = false;
    }
    if (maxObjects > objectBound) {
        std::printf("soak: FAILED: %zu live objects, more than %zu\n", maxObjects, objectBound);
        ok = false;
    }
    if (ok) std::printf("soak: passed\n");
    return ok ? 0 : 1;
}
