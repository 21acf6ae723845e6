#pragma once
#include "engine/math/Math.h"

#include <map>
#include <string>

namespace engine {

/// How a surface is drawn: a shader by name, a colour, an optional picture and named float
/// parameters that shaders read (the shine effect reads "_Width" and "_TimeController").
///
/// Shaders: "Standard" (lit, fogged), "Unlit" (colour × picture, no light), "UI/Shine" (a picture
/// with a bright band at "_TimeController" of width "_Width", for interface images).
struct Material {
    std::string shader = "Standard";
    Color color;          ///< multiplies the picture
    std::string texture;  ///< picture by name (TextureLibrary); empty: plain colour
    Vec2 textureScale{1}; ///< uv repeat
    std::map<std::string, float> floats;

    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    /// 0 when the parameter was never set.
    float GetFloat(const std::string& name) const {
        auto it = floats.find(name);
        return it == floats.end() ? 0.0f : it->second;
    }
    bool HasFloat(const std::string& name) const { return floats.count(name) != 0; }
};

} // namespace engine
