/*
 * Keeps named RGBA pictures in two layers, one per engine and one for the process. Registering
 * writes to the running engine's layer, or to the process's when there is none; Find looks in the
 * engine's first, so an engine can replace a built-in picture for itself alone. A deferred picture
 * is stored as a maker function, and the first Find runs it and keeps the pixels.
 */
#include "engine/render/TextureLibrary.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

// The limits are tested before the multiplication, so a negative size never reaches the casts.
// Four bytes per pixel are required: 64 x 64 needs exactly 16384.
bool Valid(const std::string& name, int width, int height, size_t bytes) {
    if (name.empty() || width < 1 || height < 1 || width > 8192 || height > 8192 ||
        bytes != size_t(width) * size_t(height) * 4) {
        Log::Error(Str("picture '", name, "' refused: size ", width, "x", height, " with ", bytes, " bytes"));
        return false;
    }
    return true;
}

/// Pictures of one layer: an engine's own, or the process's.
struct TextureStore {
    std::map<std::string, TextureLibrary::Entry, std::less<>> textures;
};

/// The process's layer: the built-in pictures, and what is registered while no engine runs.
struct ProcessTextures : TextureStore {
    uint64_t revision = 0; ///< counts for both layers, so a name's revision never repeats
    ProcessTextures();
};
ProcessTextures& Process() {
    static ProcessTextures process;
    return process;
}

/// Where a registration goes: the current engine's layer, or the process's when none runs.
TextureStore& Layer() {
    if (TextureStore* own = Engine::CurrentLocal<TextureStore>()) return *own;
    return Process();
}

// Sets every field, so nothing of an earlier picture or maker under this name remains. Map entries
// do not move, so a pointer that Find gave out before now shows the new picture.
void Put(TextureStore& layer, uint64_t revision, const std::string& name, int w, int h, std::vector<uint8_t> rgba,
         bool repeat) {
    auto& e = layer.textures[name];
    e.make = nullptr;
    e.width = w;
    e.height = h;
    e.rgba = std::move(rgba);
    e.repeat = repeat;
    e.revision = revision;
}

ProcessTextures::ProcessTextures() {
    // Writes to `this` and its own counter because Process() is still constructing its static
    // here; calling it again, as Register does, would re-enter that initialisation.
    auto Put = [this](const char* name, int w, int h, std::vector<uint8_t> rgba, bool repeat) {
        engine::Put(*this, ++revision, name, w, h, std::move(rgba), repeat);
    };
    Put("white", 1, 1, {255, 255, 255, 255}, true);
    std::vector<uint8_t> checker(64 * 64 * 4);
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i) {
            // Squares of 8 pixels: (0,0) sums to 0 and is dark at 90, (8,0) sums to 1 and is light
            // at 200, (8,8) sums to 2 and is dark again.
            uint8_t v = ((i / 8 + j / 8) % 2) ? 200 : 90;
            uint8_t* p = &checker[size_t(j * 64 + i) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    Put("checker", 64, 64, std::move(checker), true);
    std::vector<uint8_t> spot(32 * 32 * 4);
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            // Pixel centres map to -1..1, so column 0 gives -0.96875 and column 15 gives -0.03125.
            // Squaring the falloff softens the rim: halfway out, a is 0.5 and the alpha is 63.
            float dx = (float(i) + 0.5f) / 16.0f - 1.0f, dy = (float(j) + 0.5f) / 16.0f - 1.0f;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &spot[size_t(j * 32 + i) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(255.0f * a * a);
        }
    Put("particle", 32, 32, std::move(spot), false);
    Put("building_windows", 32, 32, procedural::WindowBay(32), true);
}

} // namespace

bool TextureLibrary::Register(const std::string& name, int width, int height, std::vector<uint8_t> rgba,
                              bool repeat) {
    // Checked before the counter grows, so a refused picture uses up no revision and leaves an
    // existing one of that name untouched.
    if (!Valid(name, width, height, rgba.size())) return false;
    Put(Layer(), ++Process().revision, name, width, height, std::move(rgba), repeat);
    return true;
}

void TextureLibrary::RegisterDeferred(const std::string& name, std::function<Made()> make, bool repeat) {
    if (name.empty() || !make) {
        Log::Error("deferred picture refused: no name or no maker");
        return;
    }
    TextureStore& layer = Layer();
    Put(layer, ++Process().revision, name, 0, 0, {}, repeat);
    // Must follow Put, which clears the maker. The entry stays 0 x 0 until Find makes it.
    layer.textures[name].make = std::move(make);
}

const TextureLibrary::Entry* TextureLibrary::Find(const std::string& name) {
    TextureStore* own = Engine::CurrentLocal<TextureStore>();
    // The choice is made per name: an engine whose layer lacks this one reads the process's.
    if (!own || !own->textures.count(name)) own = &Process();
    auto& textures = own->textures;
    auto it = textures.find(name);
    if (it == textures.end()) return nullptr;
    Entry& e = it->second;
    if (e.make) {
        // Made once; the maker goes first so that a maker that looks itself up cannot recurse.
        std::function<Made()> make = std::move(e.make);
        // A moved-from std::function has no specified state, so it is emptied explicitly. A maker
        // that looks up its own name now gets the 0 x 0 entry.
        e.make = nullptr;
        Made m = make();
        auto again = textures.find(name); // the maker may have registered pictures of its own
        if (again == textures.end()) return nullptr;
        if (!Valid(name, m.width, m.height, m.rgba.size())) {
            // A refused result removes the name, so the maker is not run again. If this was the
            // engine's layer, the next Find falls back to the process's picture of that name, if
            // there is one.
            textures.erase(again);
            return nullptr;
        }
        // Only size and pixels are filled in; the revision and repeat flag stay as they were
        // registered.
        again->second.width = m.width;
        again->second.height = m.height;
        again->second.rgba = std::move(m.rgba);
        return &again->second;
    }
    return &e;
}

} // namespace engine
