#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
class ScenarioRunner;
} // namespace engine

namespace sniper {

/// What a build of the player brings: its component types, its scene list and the verb handlers its
/// modules give the scenario runner.
struct AppSetup {
    std::function<void()> registerTypes; ///< makes every component class known by name
    /// A build's own scene list file, whose folder is then the asset root (--assets and --scenes
    /// override it); empty: the game's assets beside the program.
    std::string sceneList;
    std::function<void(engine::ScenarioRunner&)> wireScenario; ///< registers verb handlers
    /// Adds the engine's services to a new engine; `scenario` runs draw only captured frames, and
    /// a run that never draws (`draws` false: a plain headless run) needs no pictures or meshes.
    std::function<void(engine::Engine&, bool scenario, bool draws)> installServices;
    /// Plays `startScene` in a window; returns the exit code, or -1 when no window can be had (the
    /// player then falls back to the headless demo). `developerTools`: the F1 overlay may open
    /// (see DeveloperToolsAllowed). Unset: no windowed play.
    std::function<int(engine::Engine&, int startScene, bool developerTools)> runWindowed;
    /// Plays a level headless with the bot (--autoplay WHAT and its options, already split into
    /// name/value pairs); returns the exit code. Unset: no bot in this build.
    std::function<int(engine::Engine&, const std::vector<std::pair<std::string, std::string>>& options)>
        runAutoplay;
};

/// Whether the developer overlay (F1: a live inspector that edits any field, cash and hit points
/// included) may open: only when the player started the game with --dev, or in a debug build.
constexpr bool DeveloperToolsAllowed(bool askedWithDev, bool debugBuild) {
    return askedWithDev || debugBuild;
}
/// This build's answer: DeveloperToolsAllowed with whether this is a debug build.
bool DeveloperToolsAllowed(bool askedWithDev);

/// The `sniper` command line:
///   --scenario FILE.json [--out RESULT.json]   play a scripted session (exit 0 ran, 2 bad file, 1 failed)
///   --headless [--frames N | --seconds S]     run the start scene without a window and say what happened
///   --demo                                     headless demo: the first scene for a few seconds
///   --autoplay MISSION|endless|training [--style S] [--seconds S] [--seed N] [--verbose]
///                                              the bot plays a level headless and says how it went
///   --scene NAME|INDEX   --data-dir DIR   --assets FOLDER|FILE.zip   --scenes FILE.json   --dev (the F1 overlay)
int RunSniper(int argc, char** argv, const AppSetup& setup);

} // namespace sniper
