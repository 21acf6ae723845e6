// libFuzzer target: damaged store files. The input is a store file set: the first two bytes say
// where the main file ends and the journal ("-wal") begins. Opening it must always give a store
// that takes writes (a damaged file set is set aside), but for a newer game's file, which is read
// only or left in place; and never crash.
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
std::string g_folder;

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // Memory-backed when the machine has it: the store syncs every write.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/sniper-fuzz-store-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    g_folder = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(g_folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    if (size < 2) return 0;
    size_t split = std::min(size - 2, size_t(data[0] << 8 | data[1]) * 64);
    const std::string path = g_folder + "/saved-state.db";
    WriteFile(path, data + 2, split);
    if (split < size - 2) WriteFile(path + "-wal", data + 2 + split, size - 2 - split);

    std::string error;
    std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::Open(path, "PlayerPrefs", error);
    // On a working disk in a writable folder a store always takes writes, but for a newer game's
    // file: that one is read only, or left in place when this version cannot read it.
    if (!store) {
        if (error.find("update the game") != std::string::npos) return 0;
        std::fprintf(stderr, "store not opened: %s\n", error.c_str());
        std::abort();
    }
    for (const engine::StoredEntry& e : store->All())
        (void)store->GetString(e.key);
    if (!store->writable()) {
        if (!store->newerVersion()) {
            std::fprintf(stderr, "store opened read-only: %s\n", store->readOnlyReason().c_str());
            std::abort();
        }
        if (store->SetInt("TotalCash", 1234)) std::abort(); // a newer game's file is never written
        return 0;
    }
    if (!store->SetInt("TotalCash", 1234) || store->GetInt("TotalCash") != 1234) std::abort();
    return 0;
}
