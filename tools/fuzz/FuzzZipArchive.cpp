// libFuzzer target: zip archive bytes opened as an asset root's archive, and every entry read.
#include "engine/assets/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto zip = engine::ZipArchive::Open(
        std::make_unique<engine::MemoryBytes>(std::string(reinterpret_cast<const char*>(data), size)), "fuzz.zip", error);
    if (!zip) return 0;
    std::string bytes;
    for (const std::string& name : zip->Names())
        zip->Read(name, bytes, error, 1 << 20);
    zip->Read("asset-index.txt", bytes, error);
    return 0;
}
