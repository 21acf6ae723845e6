#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Pictures by name, as 8-bit RGBA rows from the bottom row up (GL order). Built in: "white"
/// (1 x 1), "checker", "particle" (a soft round spot) and "building_windows" (one bay of a facade:
/// wall with a window, repeated by the building mesh's uvs).
///
/// Each engine has a library of its own, which dies with it: what is registered while an engine
/// runs is that engine's alone. Under it lies the process's library, with the built-in pictures and
/// what is registered while no engine runs; every engine finds those too, its own first. Main
/// thread only.
class TextureLibrary {
public:
    /// What a picture maker returns: the same as Register takes.
    struct Made {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    struct Entry {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        bool repeat = true;    ///< wrap uvs (facades) or clamp them (interface pictures)
        uint64_t revision = 0; ///< grows whenever the name is registered again
        std::function<Made()> make; ///< set while the picture is deferred and not yet made
    };
    /// Adds or replaces a picture. A size outside 1..8192 or data that is not width × height × 4
    /// bytes is logged and refused.
    static bool Register(const std::string& name, int width, int height, std::vector<uint8_t> rgba,
                         bool repeat = true);
    /// Adds or replaces a picture that is made the first time it is looked up, so that a run that
    /// never draws it (headless) never pays for it. A made picture that Register would refuse is
    /// logged and the name is forgotten.
    static void RegisterDeferred(const std::string& name, std::function<Made()> make, bool repeat = true);
    /// The picture of that name, made now when it was deferred; nullptr when there is none.
    static const Entry* Find(const std::string& name);
};

} // namespace engine
