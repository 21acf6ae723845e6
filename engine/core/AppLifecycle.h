#pragma once
// What the operating system does to the running app: sends it to the background (another app,
// the home screen, a call), brings it back, ends it, or asks it to give memory back. The platform
// layer (SDL's application events, or a scripted session) posts these to the engine, whose systems
// each take their part (EngineSystem::AppStateChanged).

namespace engine {

enum class AppEvent {
    WillEnterBackground, ///< about to be hidden: pause, save, let go of the GPU
    DidEnterBackground,  ///< hidden; on a phone the GL context may be lost from here on
    WillEnterForeground, ///< about to be shown again
    DidEnterForeground,  ///< shown and interactive: rebuild what was let go
    Terminating,         ///< the system ends the app: save and close the store
    LowMemory,           ///< the system is short of memory: drop what can be rebuilt
};

/// "will_enter_background", "did_enter_background", ... for logs.
const char* AppEventName(AppEvent event);

/// The app's side of the events as they came: hidden or not.
class AppLifecycleState {
public:
    /// Between an enter-background and the next enter-foreground event.
    bool inBackground() const { return m_background; }
    bool terminating() const { return m_terminating; }
    void Note(AppEvent event);

private:
    bool m_background = false;
    bool m_terminating = false;
};

} // namespace engine
