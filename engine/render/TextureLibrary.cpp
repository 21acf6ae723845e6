/*
 * Keeps named pictures in one map and hands them out by pointer. Register stores pixels at once,
 * while RegisterDeferred stores only a maker, which the first Find runs and whose result it checks
 * as Register would. Each public call first makes sure the built-in pictures exist, so a caller's
 * own picture under a built-in name replaces it rather than being overwritten later.
 */
#include "engine/render/TextureLibrary.h"

#include "engine/core/Log.h"
#include "engine/render/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

// Map nodes do not move, so a pointer from Find stays good when other names are added.
std::map<std::string, TextureLibrary::Entry, std::less<>>& Textures() {
    static std::map<std::string, TextureLibrary::Entry, std::less<>> textures;
    return textures;
}
uint64_t g_revision = 0;

bool Valid(const std::string& name, int width, int height, size_t bytes) {
    if (name.empty() || width < 1 || height < 1 || width > 8192 || height > 8192 ||
        bytes != size_t(width) * size_t(height) * 4) {
        Log::Error(Str("picture '", name, "' refused: size ", width, "x", height, " with ", bytes, " bytes"));
        return false;
    }
    return true;
}

void Put(const std::string& name, int w, int h, std::vector<uint8_t> rgba, bool repeat) {
    auto& e = Textures()[name];
    // Dropping an old maker keeps a later Find from overwriting the new pixels.
    e.make = nullptr;
    e.width = w;
    e.height = h;
    e.rgba = std::move(rgba);
    e.repeat = repeat;
    // One counter serves all names, so a name that was erased and added again cannot repeat an old
    // revision.
    e.revision = ++g_revision;
}

void EnsureBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    Put("white", 1, 1, {255, 255, 255, 255}, true);
    std::vector<uint8_t> checker(64 * 64 * 4);
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i) {
            // Squares of 8 pixels: (0, 0) gives 90 and (8, 0) gives 200. Eight squares a side is
            // an even number, so repeats join without a seam.
            uint8_t v = ((i / 8 + j / 8) % 2) ? 200 : 90;
            uint8_t* p = &checker[size_t(j * 64 + i) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    Put("checker", 64, 64, std::move(checker), true);
    std::vector<uint8_t> spot(32 * 32 * 4);
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            float dx = (float(i) + 0.5f) / 16.0f - 1.0f, dy = (float(j) + 0.5f) / 16.0f - 1.0f;
            // Falls from 1 at the centre to 0 at the rim, and is squared below for a softer edge.
            // Pixel (16, 16) has a = 0.956 and alpha 232; the corners clamp to 0.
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
    EnsureBuiltins();
    if (!Valid(name, width, height, rgba.size())) return false;
    Put(name, width, height, std::move(rgba), repeat);
    return true;
}

void TextureLibrary::RegisterDeferred(const std::string& name, std::function<Made()> make, bool repeat) {
    EnsureBuiltins();
    if (name.empty() || !make) {
        Log::Error("deferred picture refused: no name or no maker");
        return;
    }
    Put(name, 0, 0, {}, repeat);
    // Set after Put, which clears the maker.
    Textures()[name].make = std::move(make);
}

const TextureLibrary::Entry* TextureLibrary::Find(const std::string& name) {
    EnsureBuiltins();
    auto it = Textures().find(name);
    if (it == Textures().end()) return nullptr;
    Entry& e = it->second;
    if (e.make) {
        // Made once; the maker goes first so that a maker that looks itself up cannot recurse.
        std::function<Made()> make = std::move(e.make);
        e.make = nullptr;
        Made m = make();
        auto again = Textures().find(name); // the maker may have registered pictures of its own
        if (!Valid(name, m.width, m.height, m.rgba.size())) {
            Textures().erase(again);
            return nullptr;
        }
        again->second.width = m.width;
        again->second.height = m.height;
        again->second.rgba = std::move(m.rgba);
        return &again->second;
    }
    return &e;
}

} // namespace engine
