#include "engine/app/GameStore.h"

#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"

namespace engine {
namespace {
bool g_noticePending = false;
bool g_toldLog = false;
} // namespace

std::string GameStore::TakeNotice() {
    if (!g_noticePending) return {};
    g_noticePending = false;
    return kNotice;
}

std::unique_ptr<KeyValueStore> GameStore::OpenAndInstall(std::string& error) {
    std::string file = AppPaths::StoreFile();
    if (file.empty()) error = "no data folder for the saved state";
    std::unique_ptr<KeyValueStore> store = file.empty() ? nullptr : KeyValueStore::Open(file, kTable, error);
    if (store) {
        PlayerPrefs::Install(store.get());
        g_noticePending = false;
        return store;
    }
    if (!g_toldLog) {
        Log::Error(Str("Saved state: progress cannot be saved (", error, "); playing without saving"));
        g_toldLog = true;
        g_noticePending = true;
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
