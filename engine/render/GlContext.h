#pragma once
#include "engine/render/GlFlavor.h"

#include <memory>
#include <string>

namespace engine {

/// An OpenGL context the renderer draws with. This header names no GL type: programs that hand a
/// context to the renderer do not see OpenGL. The renderer always draws into framebuffers of its own;
/// a context with a visible surface then shows the finished frame with Present().
class GlContext {
public:
    virtual ~GlContext() = default;
    virtual GlFlavor flavor() const = 0;
    /// Size of the screen the game sees, in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Makes this context current on the calling thread and points `gl` at its functions.
    virtual bool MakeCurrent() = 0;
    /// The framebuffer that Present() shows (0 for a window); headless contexts have none.
    virtual bool HasSurface() const = 0;
    /// Shows the default framebuffer (swap); does nothing headless.
    virtual void Present() {}

    /// The app goes to the background: destroys the context itself where the platform allows it
    /// (headless EGL), as a phone may take it away. Every GL object is gone with it: the renderer
    /// lets go of its own first. A context that cannot be destroyed and made again keeps itself.
    virtual void Lose() {}
    /// Makes a lost context again and makes it current; true when the context is usable (a context
    /// never lost is). False with a reason when it cannot be made.
    virtual bool Restore(std::string& error) {
        (void)error;
        return true;
    }
    /// How many times the context was made again after a loss.
    virtual int restoreCount() const { return 0; }
};

/// A context with no window or display: EGL on Mesa's surfaceless platform, GLES 3.0.
/// Returns nullptr with a reason when EGL or the platform is not available.
std::unique_ptr<GlContext> CreateHeadlessGlContext(int width, int height, std::string& error);

} // namespace engine
