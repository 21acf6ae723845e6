/*
 * Plays one level with the bot and without a player's input, then prints a result line and hands
 * back an exit code. The request is checked first, then a private data folder and saved state are
 * set up, because the scene should start with the player, loadout and random seed already in
 * place. A loop then alternates the bot's decision with one fixed 1/60 s engine frame until there
 * is a result, a limit is reached or a signal arrives. Once the store has been opened, the exits
 * go through one clean-up step that closes it and removes a temporary folder.
 */
#include "bot/Autoplay.h"

#include "bot/SniperBot.h"

#include "engine/app/GameStore.h"
#include "engine/app/StopSignal.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/KeyValueStore.h"
#include "game/level/LevelManager.h"
#include "game/rules/Rules.h"
#include "game/state/SavedKeys.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace sniper::bot {
namespace {

constexpr double kFps = 60.0;

/// What the menu leaves in the store for a player who has named himself and chosen a loadout: the
/// first-run settings, the rifle and scope, and the mission.
void WritePlayer(engine::KeyValueStore& store, const AutoplayOptions& o, int mission) {
    using game::SavedKeys;
    // The keys are spelled as the game spells them, odd names included; a corrected spelling here
    // would write a key that nobody reads.
    store.SetFloat(SavedKeys::Sound, 0.0f);
    store.SetInt(SavedKeys::Graphics, 2);
    store.SetInt(SavedKeys::Controls, 1);
    store.SetFloat(SavedKeys::Senstivity, 0.3f);
    store.SetInt("BuyedSniper0", 1);
    store.SetInt("BuyedSniperZoom0", 1);
    // Writes 28 keys, four for each n from 1 to 7, with n itself as the value: "Sniper3Ammo" gets
    // 3.
    for (int n = 1; n < 8; ++n)
        for (const char* p : {"Stablity", "Ammo", "KickBack", "ReloadTime"})
            store.SetInt("Sniper" + std::to_string(n) + p, n);
    store.SetString(SavedKeys::PlayerName, "Bot");
    store.SetInt(SavedKeys::FirstTime, 1);
    // Rifle 0 and scope 0 were marked as bought above, so with the default loadout these two lines
    // only repeat that.
    store.SetInt("BuyedSniper" + std::to_string(o.rifle), 1);
    store.SetInt("BuyedSniperZoom" + std::to_string(o.scope), 1);
    store.SetInt(SavedKeys::Sniper, o.rifle);
    store.SetInt(SavedKeys::SniperZoom, o.scope);
    store.SetInt(SavedKeys::CurrentLevel, mission);
}

// Matches the exact lower-case word. On an unknown word `out` is left untouched, so the caller
// must not read it after a false return.
bool ParseStyle(const std::string& s, SniperBot::Style& out) {
    if (s == "win") out = SniperBot::Style::Win;
    else if (s == "hold-fire") out = SniperBot::Style::HoldFire;
    else if (s == "shoot-innocent") out = SniperBot::Style::ShootInnocent;
    else if (s == "shoot-car") out = SniperBot::Style::ShootCar;
    else return false;
    return true;
}

} // namespace

// Besides the codes named in the header, this returns 4 when the level was played but some writes
// were not kept, and 128 plus the signal number when a signal ended the run.
int RunAutoplay(engine::Engine& engine, const AutoplayOptions& o) {
    // What to play: a mission as the menu numbers it, the endless mode or the range.
    int scene = -1, mission = 0;
    std::string title;
    if (o.what == "endless") {
        scene = engine.FindSceneIndex("ENDLESS");
        title = "endless";
    } else if (o.what == "training") {
        scene = engine.FindSceneIndex("Training");
        title = "training";
    } else {
        char* end = nullptr;
        // The whole text must be a number: "12x" leaves `end` on the x and is refused, and a
        // number too large for a long comes back as LONG_MAX and fails the upper bound.
        long n = std::strtol(o.what.c_str(), &end, 10);
        if (o.what.empty() || *end || n < 1 || n > game::rules::kMissionCount) {
            std::fprintf(stderr, "sniper: --autoplay needs a mission 1-%d, endless or training (not %s)\n",
                         game::rules::kMissionCount, o.what.c_str());
            return 2;
        }
        scene = engine.FindSceneIndex("Kestrova 1");
        // The store counts missions from 0, so "3" is saved as 2. Every mission loads the same
        // scene; the saved number is what tells them apart.
        mission = int(n) - 1;
        title = "mission " + std::to_string(n);
    }
    SniperBot::Style style;
    if (!ParseStyle(o.style, style)) {
        std::fprintf(stderr, "sniper: unknown bot style %s (win, hold-fire, shoot-innocent, shoot-car)\n",
                     o.style.c_str());
        return 2;
    }
    if (scene < 0) {
        std::fprintf(stderr, "sniper: the game has no scene for %s\n", title.c_str());
        return 1;
    }

    // A saved state of its own, as a player's phone would have.
    std::error_code ec;
    std::string folder = o.dataDir;
    bool temporary = false;
    if (folder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "sniper-autoplay-XXXXXX").string();
        // mkdtemp replaces the six X characters inside `pattern` itself, so the folder name is
        // taken from it only after the call has succeeded.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "sniper: cannot make a data folder\n");
            return 1;
        }
        folder = pattern;
        temporary = true;
    }
    engine::AppPaths::SetDataFolder(folder);
    std::string error;
    std::unique_ptr<engine::KeyValueStore> store = engine::GameStore::OpenAndInstall(error);
    // The order matters: the store is uninstalled before it is destroyed, and the folder goes
    // last, when nothing holds it open. It also works when opening failed and `store` is null. A
    // folder named by the caller is kept.
    auto cleanUp = [&] {
        engine::GameStore::Uninstall();
        store.reset();
        if (temporary) std::filesystem::remove_all(folder, ec);
    };
    if (!store) {
        std::fprintf(stderr, "sniper: saved state unavailable: %s\n", error.c_str());
        cleanUp();
        return 1;
    }
    WritePlayer(*store, o, mission);
    // Seeding comes before the scene load, so random choices made while the level starts follow
    // the seed too.
    engine::Random::Seed(uint64_t(o.seed));

    if (!engine.LoadSceneNow(scene)) {
        std::fprintf(stderr, "sniper: the scene for %s could not be loaded\n", title.c_str());
        cleanUp();
        return 1;
    }
    const bool endless = o.what == "endless";
    // In game seconds. The bot counts them from the closing of the statement, so time spent on
    // that panel does not use up the limit.
    const double limit = o.seconds > 0 ? o.seconds : (endless ? 120.0 : 600.0);

    SniperBot bot(style, o.verbose);
    const auto wallStart = std::chrono::steady_clock::now();
    int64_t frames = 0;
    // Real seconds: a level that never leaves its statement or stalls still ends.
    const int64_t maxFrames = int64_t((limit + 60.0) * kFps * 4);
    bool stopped = false;
    while (frames < maxFrames) {
        // SIGINT or SIGTERM: stop at this frame, with the store closed below.
        if (engine::StopSignal::Requested()) {
            stopped = true;
            break;
        }
        // The bot thinks before the frame, so the touches and keys it queues are there for the
        // frame that follows.
        bot.Think();
        if (bot.finished()) break;
        if (bot.playing() && bot.report().seconds >= limit) break;
        engine.Frame(1.0 / kFps);
        ++frames;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const BotReport& r = bot.report();

    std::string statement;
    if (auto* lm = game::LevelManager::m_Instance.Get())
        if (auto* record = lm->CurrentRecord(); record && !endless && o.what != "training")
            statement = " \"" + record->MissionStatement + "\"";
    char tail[256];
    std::snprintf(tail, sizeof tail, "%.1f s, shots %d, kills %d, head shots %d", r.seconds, r.shots, r.kills,
                  r.headShots);
    std::string line;
    // The cases go from certain to open: a result panel first, then an endless run still going,
    // then a level cut off by a limit. The line goes unused when a signal stopped the run.
    if (r.finished && r.won) {
        line = title + statement + ": won in " + tail;
    } else if (r.finished) {
        line = title + statement + ": lost after " + tail + " (" + r.reason + ")";
    } else if (endless && bot.playing()) {
        // Endless has no winning panel: outlasting the time limit is the bot's win.
        line = title + ": won (still in the run at the " + std::to_string(int(limit)) + " s limit), " + tail +
               ", escaped " + std::to_string(r.escaped);
    } else {
        line = title + statement + ": lost, not finished after " + tail;
    }
    if (stopped) {
        std::printf("%s: stopped by a signal after %lld frames [%.1f s wall]\n", title.c_str(),
                    static_cast<long long>(frames), wall);
        cleanUp();
        std::fprintf(stderr, "sniper: stopped by a signal; the saved state was closed\n");
        // Follows the shell's convention for a process ended by a signal: SIGINT, number 2, gives
        // 130.
        const int signal = engine::StopSignal::Signal();
        return signal > 0 ? 128 + signal : 1;
    }
    std::printf("%s [%lld frames, %.1f s wall]\n", line.c_str(), static_cast<long long>(frames), wall);
    cleanUp();
    // Asked after the clean-up, so a write that fails while the store closes can still be counted.
    // The result line is already out by then, so code 4 comes with a normal result.
    if (engine::PlayerPrefs::UnsavedWrites() > 0) {
        std::fprintf(stderr, "sniper: progress was not saved: %s (%d writes or events not kept)\n",
                     engine::PlayerPrefs::FirstUnsaved().c_str(), engine::PlayerPrefs::UnsavedWrites());
        return 4;
    }
    return 0;
}

} // namespace sniper::bot
