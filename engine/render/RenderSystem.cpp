/*
 * Draws the frames of the running engine and carries the graphics across a loss of the GL context.
 * Each Render sorts the enabled components into a FrameScene, has the GlRenderer draw it with the
 * interface lists, shows the result and then writes the captures that were waiting. A non-null
 * m_renderer is the sign that drawing works: methods test it first, then make the context current
 * before GL work. Releasing destroys the renderer but keeps the context object, so that restoring
 * can build a new renderer on it.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <stb_image_write.h>

namespace engine {

// Ends with both the context and the renderer set, or with neither. Later code can therefore use
// m_context without a null test once it has seen m_renderer or m_released set.
RenderSystem::RenderSystem(std::unique_ptr<GlContext> context) : m_context(std::move(context)) {
    if (!m_context) return;
    std::string error;
    if (!m_context->MakeCurrent()) {
        Log::Error("render: the GL context cannot be made current; drawing nothing");
        m_context.reset();
        return;
    }
    auto renderer = std::make_unique<GlRenderer>(m_context->flavor());
    if (!renderer->Init(error)) {
        Log::Error("render: " + error + "; drawing nothing");
        // Reset by hand because the local would otherwise outlive the context that its GL objects
        // belong to.
        renderer.reset();
        m_context.reset();
        return;
    }
    m_renderer = std::move(renderer);
    Screen::SetSize(m_context->width(), m_context->height());
}

RenderSystem::~RenderSystem() {
    // GL objects go while their context is still current.
    if (m_context) m_context->MakeCurrent();
    m_renderer.reset();
}

void RenderSystem::Render() {
    if (!m_renderer || !Engine::HasCurrent()) return;
    if (!m_drawEveryFrame && m_pendingCaptures.empty()) return;
    if (!m_context->MakeCurrent()) return;
    const int w = m_context->width(), h = m_context->height();
    // Requests in m_pendingCaptures survive these early returns and are served after the next
    // frame that is really drawn.
    if (w < 1 || h < 1) return; // minimised window
    Screen::SetSize(w, h);

    FrameScene scene;
    for (Component* c : Engine::Current().AllComponents()) {
        if (!c->isActiveAndEnabled()) continue;
        // The chain puts a component into at most one list; types that match none are not drawn.
        if (auto* cam = dynamic_cast<Camera*>(c))
            scene.cameras.push_back(cam);
        else if (auto* r = dynamic_cast<MeshRenderer*>(c))
            scene.renderers.push_back(r);
        else if (auto* l = dynamic_cast<Light*>(c))
            scene.lights.push_back(l);
        else if (auto* p = dynamic_cast<ParticleEffect*>(c))
            scene.particles.push_back(p);
        else if (auto* line = dynamic_cast<LineRenderer*>(c))
            scene.lines.push_back(line);
    }
    // Equal depths keep hierarchy order.
    std::stable_sort(scene.cameras.begin(), scene.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    m_renderer->DrawFrame(w, h, scene, m_environment, m_ui, m_overlay, m_stats);
    // Without a surface the frame stays in the renderer's output, where ReadPixels and Capture
    // still find it.
    if (m_context->HasSurface()) {
        m_renderer->BlitToDefault(w, h);
        m_context->Present();
    }
    std::vector<PendingCapture> captures;
    // The queue is emptied before writing, so each request is tried once, and a capture that fails
    // is not repeated on the next frame.
    captures.swap(m_pendingCaptures);
    for (const PendingCapture& c : captures)
        Capture(c.path, c.sizeFactor);
}

// Both events of a pair may arrive. The second release finds no renderer and returns; the second
// restore returns at once if the first worked, and is another try if it failed.
void RenderSystem::AppStateChanged(AppEvent event) {
    switch (event) {
    case AppEvent::WillEnterBackground:
    case AppEvent::DidEnterBackground:
        ReleaseGraphics();
        break;
    case AppEvent::WillEnterForeground:
    case AppEvent::DidEnterForeground:
        RestoreGraphics();
        break;
    case AppEvent::LowMemory:
        DropUploads();
        break;
    case AppEvent::Terminating:
        break;
    }
}

void RenderSystem::ReleaseGraphics() {
    if (!m_renderer) return;
    // GL objects go while their context is still current; then the context itself.
    m_context->MakeCurrent();
    m_renderer.reset();
    m_context->Lose();
    // Set only after a live renderer was let go, so RestoreGraphics never tries to build graphics
    // for a system that had none. It also keeps hasContext() true while in the background.
    m_released = true;
    Log::Info("render: graphics released");
}

bool RenderSystem::RestoreGraphics() {
    if (!m_released) return true;
    std::string error;
    if (!m_context->Restore(error) || !m_context->MakeCurrent()) {
        // An empty error here means that Restore worked and MakeCurrent failed.
        Log::Error("render: the GL context cannot be made again: " + (error.empty() ? "not current" : error));
        return false;
    }
    // Built in a local first: if Init fails, m_renderer stays null and m_released stays true, so a
    // later call starts over.
    auto renderer = std::make_unique<GlRenderer>(m_context->flavor());
    if (!renderer->Init(error)) {
        Log::Error("render: the renderer cannot be rebuilt: " + error);
        return false;
    }
    m_renderer = std::move(renderer);
    m_released = false;
    Log::Info("render: graphics rebuilt");
    return true;
}

void RenderSystem::DropUploads() {
    if (!m_renderer || !m_context->MakeCurrent()) return;
    m_renderer->DropUploads();
    Log::Info("render: uploaded meshes and pictures dropped");
}

// Uses the normal frame path with an empty scene and `list` in the overlay's place. The lists from
// SetUiLists are left alone, while m_stats is handed over to be filled for this frame.
bool RenderSystem::DrawOverlayFrame(const UiDrawList& list) {
    if (!m_renderer || !m_context->MakeCurrent()) return false;
    const int w = m_context->width(), h = m_context->height();
    if (w < 1 || h < 1) return false;
    FrameScene empty;
    m_renderer->DrawFrame(w, h, empty, m_environment, nullptr, &list, m_stats);
    if (m_context->HasSurface()) {
        m_renderer->BlitToDefault(w, h);
        m_context->Present();
    }
    return true;
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!m_renderer || !m_context->MakeCurrent()) return false;
    return m_renderer->ReadOutput(1.0f, rgba, width, height);
}

bool RenderSystem::Capture(const std::string& path, float sizeFactor) {
    if (!m_renderer) {
        Log::Warning("screen capture: no renderer, nothing captured");
        return false;
    }
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(sizeFactor > 0.0f && sizeFactor <= 8.0f) || path.empty()) {
        Log::Error(Str("screen capture: refused size factor ", sizeFactor, " or empty path"));
        return false;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!m_context->MakeCurrent() || !m_renderer->ReadOutput(sizeFactor, rgba, w, h)) {
        Log::Warning("screen capture: no frame has been drawn yet");
        return false;
    }
    // PNG rows run top-down; ours bottom-up.
    const int stride = w * 4;
    // Starting at the last row with a negative stride makes the writer walk backwards, with no
    // flipped copy: for h = 720 it begins at row 719 and ends at row 0.
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data() + size_t(stride) * size_t(h - 1), -stride)) {
        Log::Error("screen capture: cannot write " + path);
        return false;
    }
    Log::Info(Str("screen capture ", w, "x", h, " written to ", path));
    return true;
}

} // namespace engine
