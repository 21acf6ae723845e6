#include "engine/app/GameStore.h"

#include "engine/platform/AppPaths.h"

namespace engine {

std::unique_ptr<KeyValueStore> GameStore::OpenAndInstall(std::string& error) {
    std::string file = AppPaths::StoreFile();
    if (file.empty()) {
        error = "no data folder for the saved state";
        return nullptr;
    }
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(file, kTable, error);
    if (store) PlayerPrefs::Install(store.get());
    return store;
}

void GameStore::Uninstall() {
    PlayerPrefs::Install(nullptr);
}

} // namespace engine
