#pragma once
// What the render tests share: the engine options of a game that draws at a given size, and the
// folder their pictures go to.
#include "GameServices.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace rendertest {

/// The options of a game engine that draws at `width` x `height` with the shipped assets; the sound
/// goes to SDL's dummy driver and the log shows errors only.
inline sniper::ServiceOptions DrawingOptions(int width, int height) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    sniper::ServiceOptions options;
    options.width = width;
    options.height = height;
    options.assetFolder = SNIPER_SOURCE_DIR "/assets";
    return options;
}

/// Where a test keeps its pictures: SNIPER_SCREENSHOT_DIR when it is set (how docs/screenshots is
/// drawn), else a folder `name` of its own under the temporary folder. Made when missing.
inline std::string PictureFolder(const char* name) {
    const char* keep = std::getenv("SNIPER_SCREENSHOT_DIR");
    const std::string folder = keep ? keep : (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace rendertest
