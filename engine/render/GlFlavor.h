#pragma once
// Which OpenGL a context speaks. Kept apart from the GL headers, which only the renderer includes.
namespace engine {

/// Desktop GL 3.3 core and GLES 3.0 differ only in the shader preamble; the context says which.
enum class GlFlavor { Es30, Core33 };

} // namespace engine
