/*
 * Holds the one global table of OpenGL functions and fills it by name.
 */
#include "engine/render/GlFunctions.h"

namespace engine {

GlFunctions gl;

bool LoadGlFunctions(GlProcLoader loader, const char** missing) {
    // Filled aside and copied at the end, so a failed load leaves `gl` as it was.
    GlFunctions loaded;
// For GetError the macro asks the loader for "glGetError".
#define ENGINE_GL_LOAD(type, name)                                                                           \
    loaded.name = reinterpret_cast<type>(loader("gl" #name));                                                \
    if (!loaded.name) {                                                                                      \
        if (missing) *missing = "gl" #name;                                                                  \
        return false;                                                                                        \
    }
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    gl = loaded;
    return true;
}

} // namespace engine
