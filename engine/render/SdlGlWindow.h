#pragma once
#include "engine/render/GlContext.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

/// The desktop player's window with a GL 3.3 core context (GLES 3.0 on platforms that only have
/// ES). SDL must be initialised with its video subsystem before Create.
class SdlGlWindow final : public GlContext {
public:
    /// Opens a window of `width` x `height` pixels. nullptr with a reason on failure.
    static std::unique_ptr<SdlGlWindow> Create(const std::string& title, int width, int height,
                                               std::string& error);
    ~SdlGlWindow() override;

    GlFlavor flavor() const override { return m_flavor; }
    int width() const override;
    int height() const override;
    bool HasSurface() const override { return true; }
    bool MakeCurrent() override;
    void Present() override;
    SDL_Window* window() const { return m_window; }

private:
    SdlGlWindow() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    GlFlavor m_flavor = GlFlavor::Core33;
};

} // namespace engine
