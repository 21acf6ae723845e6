#pragma once
#include "engine/core/EngineSystem.h"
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
    /// store alive while the game runs and calls Uninstall before dropping it. A store that cannot
    /// be written now, or that a newer version of the game wrote, is installed read-only (see
    /// KeyValueStore::Open): play goes on with the saved progress, without saving. nullptr with a
    /// reason when the data folder holds no store that can be read at all; the game then plays
    /// without saving. Either way the log says so once a run with the reason, and TakeNotice has
    /// the short text for the screen. Clears PlayerPrefs' count of unsaved writes.
    static std::unique_ptr<KeyValueStore> OpenAndInstall(std::string& error);
    static void Uninstall();

    /// What the player is told, once, when progress cannot be saved: the short on-screen notice
    /// the first call after such an OpenAndInstall returns; later calls, and runs whose store
    /// opened for writing, get "".
    static std::string TakeNotice();
    /// The notice's texts: a store that cannot be written now, or none at all; a newer game's store.
    static constexpr const char* kNotice = "Progress cannot be saved on this device";
    static constexpr const char* kNewerNotice = "Saved by a newer version: update the game to keep saving";
};

/// Keeps the installed game store through the app's life: going to the background commits it
/// (KeyValueStore::Commit); terminating commits it and takes it out of use (GameStore::Uninstall),
/// so that nothing more is written while the process ends; its owner then closes it.
class GameStoreKeeper final : public EngineSystem {
public:
    const char* Name() const override { return "GameStoreKeeper"; }
    void AppStateChanged(AppEvent event) override;
};

} // namespace engine
