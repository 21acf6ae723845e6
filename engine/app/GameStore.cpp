#include "engine/app/GameStore.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"

namespace engine {
namespace {
/// Whether this engine's player has been told that progress cannot be saved.
struct StoreNotice {
    bool pending = false;
    bool toldLog = false;
    bool newer = false; ///< the store was a newer game's: the notice asks for an update
};
StoreNotice& Process() {
    static StoreNotice process;
    return process;
}
/// The current engine's, or the process's when no engine runs.
StoreNotice& Notice() {
    if (StoreNotice* own = Engine::CurrentLocal<StoreNotice>()) return *own;
    return Process();
}
} // namespace

std::string GameStore::TakeNotice() {
    // A store that failed while no engine ran is told in the first engine that asks.
    StoreNotice& notice = Notice().pending ? Notice() : Process();
    if (!notice.pending) return {};
    notice.pending = false;
    return notice.newer ? kNewerNotice : kNotice;
}

std::unique_ptr<KeyValueStore> GameStore::OpenAndInstall(std::string& error) {
    std::string file = AppPaths::StoreFile();
    if (file.empty()) error = "no data folder for the saved state";
    std::unique_ptr<KeyValueStore> store = file.empty() ? nullptr : KeyValueStore::Open(file, kTable, error);
    PlayerPrefs::ClearUnsaved();
    if (store) PlayerPrefs::Install(store.get());
    if (store && store->writable()) {
        Notice().pending = false;
        return store;
    }
    // Said once, on screen and in the log; the next start that can write saves again.
    if (StoreNotice& notice = Notice(); !notice.toldLog) {
        notice.newer = store ? store->newerVersion() : error.find("update the game") != std::string::npos;
        if (store)
            Log::Error(Str("Saved state: progress cannot be saved (", store->readOnlyReason(), "); playing with the ",
                           "saved progress, without saving", notice.newer ? "; update the game to save again" : ""));
        else
            Log::Error(Str("Saved state: progress cannot be saved (", error, "); playing without saving"));
        notice.toldLog = true;
        notice.pending = true;
    }
    return store;
}

void GameStore::Uninstall() {
    PlayerPrefs::Install(nullptr);
}

void GameStoreKeeper::AppStateChanged(AppEvent event) {
    if (event != AppEvent::WillEnterBackground && event != AppEvent::DidEnterBackground &&
        event != AppEvent::Terminating)
        return;
    KeyValueStore* store = PlayerPrefs::Installed();
    if (!store) return;
    if (store->Commit()) Log::Info("Saved state: committed");
    if (event == AppEvent::Terminating) {
        GameStore::Uninstall();
        Log::Info("Saved state: closed for the end of the app");
    }
}

} // namespace engine
