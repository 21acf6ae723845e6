#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GlContext;
class GlRenderer;
struct UiDrawList;

/// Counters of the last drawn frame.
struct RenderStats {
    int drawCalls = 0;       ///< every call, the sun's shadow pass included
    int shadowDrawCalls = 0; ///< of which drew into the sun's shadow map
    int64_t triangles = 0;
    int instances = 0; ///< mesh instances drawn (after culling)
    int cameras = 0;
    int sceneWidth = 0, sceneHeight = 0; ///< pixels of the 3D view before it is scaled up to the screen
};

/// Sky, ambient light and fog of the world.
struct RenderEnvironment {
    Color skyTop{0.22f, 0.42f, 0.78f, 1};
    Color skyHorizon{0.70f, 0.80f, 0.90f, 1};
    Color groundColor{0.36f, 0.34f, 0.30f, 1}; ///< the sky below the horizon
    Color ambientSky{0.42f, 0.46f, 0.52f, 1};  ///< light from above on surfaces
    Color ambientGround{0.22f, 0.20f, 0.18f, 1};
    bool fog = true;
    float fogDensity = 0.0025f; ///< per metre; fog also closes in at the quality level's draw distance
};

/// Draws the world and the interface (Render phase of the frame): every enabled camera on an active
/// object in order of depth, each with its clear flags, culling mask and view rectangle; then the UI
/// draw list; then the overlay list. Objects that share a mesh and a material are instanced. When
/// the quality level has shadows and the sun's `shadows` is on, one shadow map is drawn first from
/// the sun (one instanced call per caster mesh) and the lit shader reads it.
///
/// Without a context (headless runs) it draws nothing and keeps Screen's size as it is.
class RenderSystem final : public EngineSystem {
public:
    /// `context` may be null. A context whose resources cannot be made is logged and dropped.
    explicit RenderSystem(std::unique_ptr<GlContext> context);
    ~RenderSystem() override;
    const char* Name() const override { return "Render"; }
    void Render() override;
    /// Going to the background lets go of the graphics (ReleaseGraphics), coming back rebuilds them
    /// (RestoreGraphics), low memory drops the uploads (DropUploads).
    void AppStateChanged(AppEvent event) override;

    /// Deletes every GL object (programs, meshes, pictures, framebuffers, fonts) and loses the
    /// context where the platform allows it; nothing is drawn or captured until RestoreGraphics.
    /// Does nothing without a context or when already released.
    void ReleaseGraphics();
    /// Makes the context again if it was lost and rebuilds every GL object; the next frame draws
    /// as before. False (logged; still released, so a later call may try again) when the context or
    /// the renderer cannot be made. True when nothing was released.
    bool RestoreGraphics();
    bool graphicsReleased() const { return m_released; }
    /// Deletes the uploaded meshes and pictures; they are uploaded again when next drawn.
    void DropUploads();

    /// The interface lists drawn each frame over the world (either may be null). The app owns them;
    /// they must outlive this system or be reset to null.
    void SetUiLists(const UiDrawList* ui, const UiDrawList* overlay) {
        m_ui = ui;
        m_overlay = overlay;
    }

    /// Draws and shows a frame that holds only `list` over black (a loading screen between scenes),
    /// outside the frame loop. False without a context. Capture() then writes this frame.
    bool DrawOverlayFrame(const UiDrawList& list);

    /// Writes the last drawn frame as a PNG of (screen size × sizeFactor) pixels. False, with a log
    /// line, when there is no frame or context, the factor is not in (0, 8], or the file cannot be
    /// written.
    bool Capture(const std::string& path, float sizeFactor = 1.0f);
    /// The last drawn frame as RGBA, rows from the bottom up (screen coordinates). False without one.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    /// Headless runs draw only the frames asked for: with `everyFrame` off, Render() draws only when
    /// a capture is pending. On by default.
    void SetDrawEveryFrame(bool everyFrame) { m_drawEveryFrame = everyFrame; }
    /// Draws this frame (even when not drawing every frame) and writes it as a PNG right after.
    void CaptureAfterFrame(const std::string& path, float sizeFactor = 1.0f) {
        m_pendingCaptures.push_back({path, sizeFactor});
    }

    /// Drawing works here (also while the graphics are released in the background).
    bool hasContext() const { return m_renderer != nullptr || m_released; }
    GlContext* context() const { return m_context.get(); }
    const RenderStats& stats() const { return m_stats; }
    RenderEnvironment& environment() { return m_environment; }

private:
    std::unique_ptr<GlContext> m_context;
    std::unique_ptr<GlRenderer> m_renderer;
    const UiDrawList* m_ui = nullptr;
    const UiDrawList* m_overlay = nullptr;
    RenderStats m_stats;
    RenderEnvironment m_environment;
    bool m_drawEveryFrame = true;
    bool m_released = false;
    struct PendingCapture {
        std::string path;
        float sizeFactor;
    };
    std::vector<PendingCapture> m_pendingCaptures;
};

} // namespace engine
