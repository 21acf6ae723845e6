/*
 * Makes an OpenGL ES 3.0 context through EGL with no window or surface behind it. The factory at
 * the end checks the size and runs Create, which opens the display, picks a config, then makes the
 * context, binds it and loads the GL entry points. Lose drops just the context and keeps the
 * display and config, so Restore can repeat the last part alone. The requested width and height
 * are only stored and reported; no EGL surface of that size is allocated.
 */
#include "engine/render/DriverLibraries.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlFunctions.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstring>

namespace engine {
namespace {

void* EglProc(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

class HeadlessGlContext final : public GlContext {
public:
    HeadlessGlContext(int w, int h) : m_width(w), m_height(h) {}
    // Unbinds first, because EGL defers destroying a context that is still current. A display that
    // never initialised is EGL_NO_DISPLAY here, so nothing is torn down for it.
    ~HeadlessGlContext() override {
        if (m_display != EGL_NO_DISPLAY) {
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
            eglTerminate(m_display);
        }
    }

    // The DriverLibraries object has to exist before the EGL work starts, and KeepNewOnesLoaded
    // runs after it whether or not the context was made.
    bool Create(std::string& error) {
        DriverLibraries driver;
        bool made = CreateContext(error);
        driver.KeepNewOnesLoaded();
        return made;
    }

    GlFlavor flavor() const override { return GlFlavor::Es30; }
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    bool HasSurface() const override { return false; }
    // With no draw or read surface bound, rendering has to go to framebuffer objects.
    bool MakeCurrent() override {
        if (m_context == EGL_NO_CONTEXT) return false;
        return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
    }
    // A second call does nothing, since the handle is cleared here. GL objects that belonged to
    // the context go with it.
    void Lose() override {
        if (m_display == EGL_NO_DISPLAY || m_context == EGL_NO_CONTEXT) return;
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
        m_context = EGL_NO_CONTEXT;
    }
    bool Restore(std::string& error) override {
        // A context that was not lost is only made current again, and the restore count stays as
        // it was.
        if (m_context != EGL_NO_CONTEXT) return MakeCurrent();
        if (m_display == EGL_NO_DISPLAY) {
            error = "the headless display is gone";
            return false;
        }
        DriverLibraries driver;
        const bool made = MakeContext(error);
        driver.KeepNewOnesLoaded();
        if (made) ++m_restores;
        return made;
    }
    int restoreCount() const override { return m_restores; }

private:
    bool CreateContext(std::string& error) {
        // Asking without a display returns the client extensions, or null where EGL does not
        // support that query, so null is tested before the search.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            error = "EGL has no surfaceless platform (Mesa's EGL_MESA_platform_surfaceless)";
            return false;
        }
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            error = "eglGetPlatformDisplayEXT is missing";
            return false;
        }
        m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, &major, &minor)) {
            // Cleared so that the destructor skips eglTerminate and Restore reports the display as
            // gone.
            m_display = EGL_NO_DISPLAY;
            error = "cannot initialise the surfaceless EGL display";
            return false;
        }
        // eglCreateContext makes a context for whichever API is bound on the thread, so this comes
        // before MakeContext.
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            error = "EGL cannot bind the OpenGL ES API";
            return false;
        }
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                        EGL_PBUFFER_BIT,
                                        EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES3_BIT,
                                        EGL_RED_SIZE,
                                        8,
                                        EGL_GREEN_SIZE,
                                        8,
                                        EGL_BLUE_SIZE,
                                        8,
                                        EGL_ALPHA_SIZE,
                                        8,
                                        EGL_NONE};
        // eglChooseConfig can succeed with zero matches, so the count is checked as well as the
        // result.
        EGLint count = 0;
        // Surfaceless needs no config at all; use one if the driver offers it, else none.
        if (!eglChooseConfig(m_display, configAttribs, &m_config, 1, &count) || count < 1) m_config = nullptr;
        return MakeContext(error);
    }

    /// The context on the initialised display (first made, or made again after a loss).
    bool MakeContext(std::string& error) {
        const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                         EGL_NONE};
        m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, contextAttribs);
        if (m_context == EGL_NO_CONTEXT) {
            error = "cannot create a GLES 3.0 context on the surfaceless display";
            return false;
        }
        if (!MakeCurrent()) {
            error = "cannot make the surfaceless context current";
            return false;
        }
        // Runs after the context is current, and again on every re-creation. On failure `missing`
        // may still be null, hence the "?".
        const char* missing = nullptr;
        if (!LoadGlFunctions(&EglProc, &missing)) {
            error = std::string("GL entry point missing: ") + (missing ? missing : "?");
            return false;
        }
        return true;
    }

    int m_width, m_height;
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLConfig m_config = nullptr;
    int m_restores = 0;
};

} // namespace

std::unique_ptr<GlContext> CreateHeadlessGlContext(int width, int height, std::string& error) {
    // Both ends are inclusive: 1 and 16384 pass, 0 and 16385 are refused.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        error = "headless screen size out of range";
        return nullptr;
    }
    auto context = std::make_unique<HeadlessGlContext>(width, height);
    // On failure the unique_ptr runs the destructor, which releases whatever part was already
    // created.
    if (!context->Create(error)) return nullptr;
    return context;
}

} // namespace engine
