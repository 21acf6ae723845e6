#include "engine/platform/desktop/DesktopWindow.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Browser.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlGlWindow.h"

namespace engine {

/// Hands the renderer the window's context; showing the frame goes through the window so that the
/// overlays draw on top and Present() knows the frame is out. If the window goes first (teardown in
/// the wrong order), the context turns inert instead of reaching into a dead window.
class DesktopRenderContext final : public GlContext {
public:
    explicit DesktopRenderContext(std::shared_ptr<DesktopWindow*> owner) : m_owner(std::move(owner)) {}
    GlFlavor flavor() const override { return Window() ? Window()->flavor() : GlFlavor::Core33; }
    int width() const override { return Window() ? Window()->width() : 0; }
    int height() const override { return Window() ? Window()->height() : 0; }
    bool HasSurface() const override { return true; }
    bool MakeCurrent() override { return Window() && Window()->MakeCurrent(); }
    void Present() override {
        if (*m_owner) (*m_owner)->SwapNow();
    }

private:
    std::shared_ptr<DesktopWindow*> m_owner;
    SdlGlWindow* Window() const { return *m_owner ? (*m_owner)->m_window.get() : nullptr; }
};

DesktopWindow::DesktopWindow() : m_self(std::make_shared<DesktopWindow*>(this)) {}

DesktopWindow::~DesktopWindow() {
    *m_self = nullptr;
    m_window.reset();
    m_translator.controllers().Shutdown(); // the controller closes before its subsystem
    m_translator.sensors().Shutdown();
    if (m_ownsSensors) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (m_ownsControllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m_ownsSdl) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::SetPhoneHints() {
    // Fingers come as fingers: no made-up mouse from the first finger (aiming while firing needs
    // two), and no made-up touches from the mouse either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The game is played held sideways, either way round.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // The back button reaches the game as a key instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

bool DesktopWindow::Open(const std::string& title, int width, int height) {
    if (m_window) return true;
    SetPhoneHints();
    // Addresses the browser service has checked open through SDL (on a phone, its browser app).
    Browser::SetSystemOpener([](const std::string& address) {
        if (SDL_OpenURL(address.c_str()) == 0) return true;
        Log::Warning(Str("browser: cannot open ", address, ": ", SDL_GetError()));
        return false;
    });
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(Str("desktop: SDL video does not start: ", SDL_GetError()));
            return false;
        }
        m_ownsSdl = true;
    }
    // Controllers are welcome but not needed: without the subsystem the game plays as before.
    if (!(SDL_WasInit(SDL_INIT_GAMECONTROLLER) & SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            m_ownsControllers = true;
        else
            Log::Info(Str("desktop: no game controllers: ", SDL_GetError()));
    }
    // The accelerometer and gyroscope are for the look schemes; without them the player drags.
    if (!(SDL_WasInit(SDL_INIT_SENSOR) & SDL_INIT_SENSOR)) {
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0)
            m_ownsSensors = true;
        else
            Log::Info(Str("desktop: no sensors: ", SDL_GetError()));
    }
    m_translator.sensors().OpenAll(m_input);
    std::string error;
    m_window = SdlGlWindow::Create(title, width > 0 ? width : 1280, height > 0 ? height : 720, error);
    if (!m_window) {
        Log::Error("desktop: " + error);
        return false;
    }
    // Adaptive vsync first (tears a late frame rather than halving the rate), then plain vsync.
    m_vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    if (!m_vsync) Log::Info("desktop: no vsync; frames are paced by the clock");
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window->window(), &ww, &wh);
    m_translator.SetSizes(ww, wh, m_window->width(), m_window->height());
    Screen::SetSize(m_translator.drawableWidth(), m_translator.drawableHeight());
    if (m_input) m_input->SetScreenSize(m_translator.drawableWidth(), m_translator.drawableHeight());
    // Text input (and a phone's on-screen keyboard) is on only while a text field has the focus.
    SDL_StopTextInput();
    m_textInput = false;
    m_lastCounter = 0; // the first frame counts as one frame at the target rate
    m_frameStart = SDL_GetPerformanceCounter();
    return true;
}

std::unique_ptr<GlContext> DesktopWindow::CreateRenderContext() {
    if (!m_window) return nullptr;
    return std::make_unique<DesktopRenderContext>(m_self);
}

SDL_Window* DesktopWindow::sdlWindow() const {
    return m_window ? m_window->window() : nullptr;
}

void DesktopWindow::SetInput(InputSystem* input) {
    m_input = input;
    if (m_input && m_window) {
        m_input->SetScreenSize(m_translator.drawableWidth(), m_translator.drawableHeight());
        m_input->SetGyroscopeSupported(m_translator.sensors().hasGyroscope());
    }
}

void DesktopWindow::FollowTextEntry() {
    const bool wanted = m_input && m_input->textEntryWanted();
    if (wanted == m_textInput) return;
    m_textInput = wanted;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool DesktopWindow::PumpEvents() {
    FollowTextEntry();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (m_filter && m_filter(e)) {
            // Still keep quit and size bookkeeping when the overlay swallows an event.
            m_translator.Translate(e, nullptr);
            continue;
        }
        m_translator.Translate(e, m_input);
    }
    return !m_translator.quitRequested();
}

int DesktopWindow::AddOverlayDraw(OverlayDraw draw) {
    m_overlays.emplace_back(m_nextOverlay, std::move(draw));
    return m_nextOverlay++;
}

void DesktopWindow::RemoveOverlayDraw(int id) {
    std::erase_if(m_overlays, [id](const auto& entry) { return entry.first == id; });
}

void DesktopWindow::SwapNow() {
    if (!m_window) return;
    for (auto& [id, draw] : m_overlays)
        draw();
    m_window->Present();
    m_presented = true;
}

void DesktopWindow::Present() {
    if (!m_presented) SwapNow();
    m_presented = false;
    if (m_vsync) return;
    // Without vsync, sleep most of what is left of the frame and spin the last millisecond.
    const double freq = double(SDL_GetPerformanceFrequency());
    const double target = 1.0 / m_targetFps;
    for (;;) {
        const double elapsed = double(SDL_GetPerformanceCounter() - m_frameStart) / freq;
        if (elapsed >= target) break;
        const double left = target - elapsed;
        if (left > 0.002) SDL_Delay(Uint32((left - 0.001) * 1000.0));
    }
    m_frameStart = SDL_GetPerformanceCounter();
}

double DesktopWindow::FrameSeconds() {
    const uint64_t now = SDL_GetPerformanceCounter();
    if (m_lastCounter == 0) {
        m_lastCounter = now;
        return 1.0 / m_targetFps;
    }
    double dt = double(now - m_lastCounter) / double(SDL_GetPerformanceFrequency());
    m_lastCounter = now;
    if (!(dt > 0)) dt = 1.0 / m_targetFps;
    return dt > m_maxFrame ? m_maxFrame : dt;
}

} // namespace engine
