#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace sniper {

struct ServiceOptions;

/// Plays in a desktop window: opens it, installs the services with the window's context, loads the
/// start scene and runs until the player closes the window. Returns the exit code, or -1 when no
/// window could be opened (nothing was installed; the caller may fall back to headless play).
int RunWindowed(engine::Engine& engine, const ServiceOptions& options, int startScene);

} // namespace sniper
