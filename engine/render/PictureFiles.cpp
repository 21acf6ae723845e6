/*
 * Loads pictures from disk into the TextureLibrary: the folder function picks the files and passes
 * each to the single-file function, which decodes, flips and registers it.
 */
#include "engine/render/PictureFiles.h"

#include "engine/core/Log.h"
#include "engine/render/TextureLibrary.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {

bool LoadPictureFile(const std::string& path, const std::string& name) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the stride below is four bytes per
    // pixel.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Warning("picture " + path + " cannot be read: " + std::string(stbi_failure_reason()));
        return false;
    }
    // The library keeps rows from the bottom up; a file has them from the top down.
    const size_t stride = size_t(w) * 4;
    // With three rows, file row 0 lands in row 2 and row 1 stays put. The copy also lets stb's
    // buffer be freed before registering.
    std::vector<uint8_t> rgba(stride * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + size_t(h - 1 - y) * stride, pixels + size_t(y) * stride, stride);
    stbi_image_free(pixels);
    return TextureLibrary::Register(name, w, h, std::move(rgba), false);
}

int LoadPictureFolder(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return 0;
    std::vector<std::filesystem::path> files;
    // Subfolders are not entered, and the match is case-sensitive, so ".PNG" is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the registration order repeatable.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& file : files)
        if (LoadPictureFile(file.string(), file.stem().string())) ++loaded;
    return loaded;
}

} // namespace engine
