#pragma once
// The windowed player's window: SDL video, a resizable GL window, the event pump that feeds the
// input system, and steady frame pacing. The only place of the desktop build that talks to SDL's
// window and event functions.
//
// The windowed player's loop:
//
//   DesktopWindow window;
//   if (!window.Open("Sniper")) return 1;
//   auto& input = engine.AddSystem<InputSystem>();
//   window.SetInput(&input);
//   auto& render = engine.AddSystem<RenderSystem>(window.CreateRenderContext());
//   DevOverlay overlay;                    // engine/devtools: F1
//   overlay.Attach(window);
//   overlay.SetRenderSystem(&render);
//   while (window.PumpEvents()) {
//       const double dt = window.FrameSeconds();
//       overlay.RecordFrame(dt);
//       engine.Frame(dt);                  // the render system shows the frame in the window
//       window.Present();                  // shows it if nothing did, then paces the frame
//   }
#include "engine/platform/desktop/SdlEventTranslator.h"
#include "engine/render/GlContext.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class InputSystem;
class SdlGlWindow;

class DesktopWindow {
public:
    /// Sees each SDL event before the game; returns true to keep it from the game (the developer
    /// overlay takes the mouse while it is over one of its windows).
    using EventFilter = std::function<bool(const SDL_Event&)>;
    /// Draws over the finished frame just before it is shown.
    using OverlayDraw = std::function<void()>;

    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Starts SDL video and opens a resizable window (landscape 1280 x 720 by default; a phone's
    /// is full screen, landscape) with vsync. Sets the phone hints (SetPhoneHints) first, and opens
    /// the device's accelerometer and gyroscope when it has them. False with a log line when SDL or
    /// GL cannot start.
    bool Open(const std::string& title, int width = 1280, int height = 720);
    bool isOpen() const { return m_window != nullptr; }

    /// A context for the RenderSystem that draws into this window; its Present runs the overlay
    /// draws and swaps. Close the render system first: once the window is gone the context only
    /// refuses (MakeCurrent false, size 0). nullptr before Open.
    std::unique_ptr<GlContext> CreateRenderContext();

    /// The input system events go to (may be null); its screen size is set at once.
    void SetInput(InputSystem* input);
    void SetEventFilter(EventFilter filter) { m_filter = std::move(filter); }
    /// Returns an id for RemoveOverlayDraw.
    int AddOverlayDraw(OverlayDraw draw);
    void RemoveOverlayDraw(int id);
    /// Reads as this window while it exists and as null once it is destroyed, for helpers that may
    /// outlive it.
    std::shared_ptr<DesktopWindow* const> liveness() const { return m_self; }

    /// What the game needs of SDL on a phone: touches as fingers and never as a mouse (and no
    /// touches made up from the mouse), landscape either way round, the back button as a key.
    static void SetPhoneHints();

    /// Handles every pending event. Before that, turns text input (a phone's on-screen keyboard)
    /// on or off as the input system's textEntryWanted says. False once the player closed the
    /// window.
    bool PumpEvents();
    /// Shows the frame if the renderer has not already done so since the last call, then waits out
    /// the rest of the frame when vsync is not pacing us.
    void Present();
    /// Real seconds since the previous call (1/60 on the first), capped at maxFrameSeconds so a
    /// stall (window drag, breakpoint) does not fling the game forward.
    double FrameSeconds();

    void SetTargetFrameRate(double fps) { m_targetFps = fps > 1 ? fps : 60; }
    void SetMaxFrameSeconds(double seconds) { m_maxFrame = seconds > 0 ? seconds : 0.1; }
    bool vsync() const { return m_vsync; }
    SDL_Window* sdlWindow() const;
    SdlGlWindow* glWindow() const { return m_window.get(); }
    /// The translator of this window's events (its sensor and controller adapters).
    SdlEventTranslator& translator() { return m_translator; }

private:
    friend class DesktopRenderContext;
    std::shared_ptr<DesktopWindow*> m_self; ///< cleared on destruction; render contexts check it
    std::unique_ptr<SdlGlWindow> m_window;
    SdlEventTranslator m_translator;
    InputSystem* m_input = nullptr;
    EventFilter m_filter;
    std::vector<std::pair<int, OverlayDraw>> m_overlays;
    int m_nextOverlay = 1;
    bool m_presented = false;
    bool m_vsync = false;
    bool m_ownsSdl = false;
    bool m_ownsControllers = false;
    bool m_ownsSensors = false;
    bool m_textInput = false; ///< SDL's text input is on

    double m_targetFps = 60, m_maxFrame = 0.1;
    uint64_t m_lastCounter = 0, m_frameStart = 0;

    void SwapNow();
    void FollowTextEntry();
};

} // namespace engine
