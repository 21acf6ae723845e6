#pragma once
// The developer overlay of the windowed player (F1): an inspector of the live object tree with
// editable fields, and a frame-time graph with counters. Desktop only; headless runs never make
// one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

union SDL_Event;

namespace engine {

class DesktopWindow;
class GameObject;
class ImGuiGlesRenderer;
class RenderSystem;

class DevOverlay {
public:
    DevOverlay();
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    /// Hooks into the window: its events (F1 toggles; while shown, the overlay takes the mouse and
    /// keys over its own windows) and its frame (drawn over the game before each swap). The window
    /// must be open. Destroying the overlay unhooks it; a window destroyed first is noticed. False
    /// with a log line if ImGui cannot start.
    bool Attach(DesktopWindow& window);
    /// The render system whose counters are shown (may be null).
    void SetRenderSystem(RenderSystem* render) { m_render = render; }
    /// Adds a counter line ("rigid bodies", "agents", ...) read each frame it is shown.
    void AddCounter(std::string name, std::function<double()> read);

    bool visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    /// Records one frame's real duration for the graph (the app calls it every frame).
    void RecordFrame(double seconds);

    /// Both are wired by Attach; public for the app's own loop when it pumps events itself.
    bool HandleEvent(const SDL_Event& event);
    void Draw();

private:
    struct Counter {
        std::string name;
        std::function<double()> read;
    };
    std::shared_ptr<DesktopWindow* const> m_window; ///< null inside once the window is gone
    std::unique_ptr<ImGuiGlesRenderer> m_renderer;
    int m_drawId = 0;
    RenderSystem* m_render = nullptr;
    std::vector<Counter> m_counters;
    std::vector<float> m_frameMs;
    size_t m_frameHead = 0;
    size_t m_frameCount = 0; ///< frames recorded so far, up to the graph's length
    bool m_visible = false;
    bool m_started = false;
    Handle<GameObject> m_selected;

    void DrawStats();
    void DrawInspector();
    void DrawTree(GameObject& object);
    void DrawComponents(GameObject& object);
};

} // namespace engine
