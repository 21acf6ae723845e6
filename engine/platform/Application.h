#pragma once

namespace engine {

/// The application's own life: quitting. Main thread only.
class Application {
public:
    /// Asks the player program to close at the end of the frame (the window closes, a headless or
    /// scripted run stops). Logged.
    static void Quit();
    static bool quitRequested();
    /// Forgets a request (a new run in the same process).
    static void ResetQuit();
};

} // namespace engine
