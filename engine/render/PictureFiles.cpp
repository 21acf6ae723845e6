/*
 * Turns PNG files into pictures of the TextureLibrary. The folder loader reads each listed file
 * and hands its bytes to the byte loader, which decodes them, turns the rows over and registers
 * the result. A file that fails at any of these steps is left out of the count, and the rest still
 * load.
 */
#include "engine/render/PictureFiles.h"

#include "engine/assets/AssetReader.h"
#include "engine/core/Log.h"
#include "engine/render/TextureLibrary.h"

#include <stb_image.h>

#include <climits>
#include <cstring>
#include <vector>

namespace engine {

bool LoadPictureBytes(const std::string& bytes, const std::string& name, const std::string& label) {
    int w = 0, h = 0, channels = 0;
    // stb_image takes the length as an int, so a longer buffer is turned away before the cast. The
    // final 4 forces RGBA output whatever the file holds, which the stride below relies on.
    stbi_uc* pixels = bytes.size() > size_t(INT_MAX)
                          ? nullptr
                          : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w,
                                                  &h, &channels, 4);
    if (!pixels) {
        Log::Warning("picture " + label + " cannot be read: " +
                     std::string(bytes.size() > size_t(INT_MAX) ? "too large" : stbi_failure_reason()));
        return false;
    }
    // The library keeps rows from the bottom up; a file has them from the top down.
    const size_t stride = size_t(w) * 4;
    std::vector<uint8_t> rgba(stride * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + size_t(h - 1 - y) * stride, pixels + size_t(y) * stride, stride);
    stbi_image_free(pixels);
    return TextureLibrary::Register(name, w, h, std::move(rgba), false);
}

int LoadPictureFolder(const AssetReader& assets, std::string_view folder) {
    int loaded = 0;
    for (const std::string& file : assets.List(folder, ".png")) {
        std::string bytes, error;
        if (!assets.Read(file, bytes, error)) {
            Log::Warning("picture " + error);
            continue;
        }
        const size_t slash = file.rfind('/');
        // For "pictures/mission_3.png" the slash is at 8 and the size is 22, which leaves 9
        // characters, "mission_3". Without a slash, npos + 1 wraps to 0 and the name starts at the
        // first character.
        const std::string stem = file.substr(slash + 1, file.size() - slash - 1 - 4);
        if (LoadPictureBytes(bytes, stem, assets.Describe(file))) ++loaded;
    }
    return loaded;
}

} // namespace engine
