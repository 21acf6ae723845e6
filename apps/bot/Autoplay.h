#pragma once
#include <string>

namespace engine {
class Engine;
} // namespace engine

namespace sniper::bot {

/// `sniper --autoplay WHAT`: WHAT is a mission number 1-20 as the menu shows it, "endless" or
/// "training".
struct AutoplayOptions {
    std::string what;
    std::string dataDir;      ///< keep the saved state here (default: a fresh folder, removed after)
    std::string style = "win"; ///< win, hold-fire, shoot-innocent, shoot-car
    double seconds = 0;       ///< endless: game seconds to play (0: 120); missions: a cap (0: 600)
    long long seed = 1;
    int rifle = 0, scope = 0; ///< the loadout (saved "Sniper" and "SniperZoom")
    bool verbose = false;
};

/// Plays one level headless with the bot from its statement panel to its result panel and prints
/// one line per level: won or lost, the time taken, shots, kills and head shots. Returns 0 once the
/// level has been played (won or lost), 2 for a bad request, 1 when the level could not start.
int RunAutoplay(engine::Engine& engine, const AutoplayOptions& options);

} // namespace sniper::bot
