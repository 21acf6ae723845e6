#pragma once
// The text of every shader stage the renderer compiles, for checking them with an offline compiler
// (tools/shaders). No GL headers: nothing here needs a context.
#include "engine/render/GlFlavor.h"

#include <string>
#include <vector>

namespace engine {

struct ShaderStageSource {
    std::string name; ///< "standard.vert", "sky.frag", ...
    bool fragment = false;
    std::string text; ///< whole, with the #version line and precision the context gets
};

/// Every stage of the renderer's programs as a context of `flavor` compiles them.
std::vector<ShaderStageSource> RendererShaderSources(GlFlavor flavor);

} // namespace engine
