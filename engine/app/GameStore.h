#pragma once
#include "engine/platform/KeyValueStore.h"

#include <memory>
#include <string>

namespace engine {

/// The game's own table of the saved-state file, opened and installed for PlayerPrefs.
class GameStore {
public:
    /// The table the game's keys live in (the services keep theirs beside it).
    static constexpr const char* kTable = "PlayerPrefs";

    /// Opens the store in the current data folder (AppPaths) and installs it; the caller keeps the
    /// store alive while the game runs and calls Uninstall before dropping it. nullptr with a reason.
    static std::unique_ptr<KeyValueStore> OpenAndInstall(std::string& error);
    static void Uninstall();
};

} // namespace engine
