/*
 * Opens an SDL window with a GL context and serves it through the GlContext interface. Create
 * tries each GL version in turn with a window of its own, keeps the first pair that works, then
 * loads the GL entry points. The other methods pass straight through to SDL and need the window
 * and context that a successful Create leaves behind.
 */
#include "engine/render/SdlGlWindow.h"

#include "engine/render/DriverLibraries.h"
#include "engine/render/GlFunctions.h"

#include <SDL.h>

namespace engine {
namespace {
void* SdlProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}
} // namespace

std::unique_ptr<SdlGlWindow> SdlGlWindow::Create(const std::string& title, int width, int height,
                                                 std::string& error) {
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO)) {
        error = "SDL video is not initialised";
        return nullptr;
    }
    // Owns the window and context from the start, so every failing return below frees whatever
    // exists through the destructor.
    std::unique_ptr<SdlGlWindow> self(new SdlGlWindow());
    // Desktop GL 3.3 core first; fall back to GLES 3.0 (phones, some drivers).
    struct Attempt {
        int profile, major, minor;
        GlFlavor flavor;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, GlFlavor::Core33},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, GlFlavor::Es30}};
    // SNIPER_GL=es asks for GLES 3.0 alone, as a phone has it (the GLES test runs use it).
    const char* only = SDL_getenv("SNIPER_GL");
    const bool esOnly = only && SDL_strcmp(only, "es") == 0;
#ifdef __ANDROID__
    // A phone's window is the whole screen.
    const Uint32 shape = SDL_WINDOW_FULLSCREEN;
#else
    const Uint32 shape = SDL_WINDOW_RESIZABLE;
#endif
    DriverLibraries driver;
    for (const Attempt& a : attempts) {
        if (esOnly && a.flavor != GlFlavor::Es30) continue;
        // SDL reads these attributes when the window and context are created, so they must be set
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // With high DPI allowed, the drawable can have more pixels than the size asked for: 1280
        // wide at a scale of 2 gives 2560. That is why width() and height() ask for the drawable
        // size.
        self->m_window =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | shape | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!self->m_window) continue;
        self->m_context = SDL_GL_CreateContext(self->m_window);
        if (self->m_context) {
            self->m_flavor = a.flavor;
            break;
        }
        // The window was made for this attempt's attributes, so the next attempt needs a new one.
        // The null also tells the check after the loop that nothing is left.
        SDL_DestroyWindow(self->m_window);
        self->m_window = nullptr;
    }
    driver.KeepNewOnesLoaded();
    if (!self->m_window || !self->m_context) {
        error = std::string("cannot create a GL window: ") + SDL_GetError();
        return nullptr;
    }
    // Asks for buffer swaps in step with the display. This and the loading below need a current
    // context, which SDL_GL_CreateContext has just made it.
    SDL_GL_SetSwapInterval(1);
    const char* missing = nullptr;
    if (!LoadGlFunctions(&SdlProc, &missing)) {
        error = std::string("GL entry point missing: ") + (missing ? missing : "?");
        return nullptr;
    }
    return self;
}

SdlGlWindow::~SdlGlWindow() {
    // The context goes before the window it was created for.
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(m_window);
}

int SdlGlWindow::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return w;
}

int SdlGlWindow::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return h;
}

bool SdlGlWindow::MakeCurrent() {
    return SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)) == 0;
}

void SdlGlWindow::Present() {
    SDL_GL_SwapWindow(m_window);
}

} // namespace engine
