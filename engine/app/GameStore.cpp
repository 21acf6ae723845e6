#include "engine/app/GameStore.h"

#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"

namespace engine {
namespace {
std::string g_notice;     ///< what the screen is still to say, "" when nothing
bool g_toldLog = false;   ///< the log said once that progress is not saved
} // namespace

std::string GameStore::TakeNotice() {
    std::string notice;
    notice.swap(g_notice);
    return notice;
}

std::unique_ptr<KeyValueStore> GameStore::OpenAndInstall(std::string& error) {
    std::string file = AppPaths::StoreFile();
    if (file.empty()) error = "no data folder for the saved state";
    std::unique_ptr<KeyValueStore> store = file.empty() ? nullptr : KeyValueStore::Open(file, kTable, error);
    PlayerPrefs::ClearUnsaved();
    const bool newer = store ? store->newerVersion() : error.find("update the game") != std::string::npos;
    if (store) PlayerPrefs::Install(store.get());
    if (store && store->writable()) {
        g_notice.clear();
        return store;
    }
    // Said once a run, on screen and in the log; the next start that can write saves again.
    if (!g_toldLog) {
        if (store)
            Log::Error(Str("Saved state: progress cannot be saved (", store->readOnlyReason(), "); playing with the ",
                           "saved progress, without saving", newer ? "; update the game to save again" : ""));
        else
            Log::Error(Str("Saved state: progress cannot be saved (", error, "); playing without saving"));
        g_toldLog = true;
        g_notice = newer ? kNewerNotice : kNotice;
    }
    return store;
}

void GameStore::Uninstall() {
    PlayerPrefs::Install(nullptr);
}

} // namespace engine
