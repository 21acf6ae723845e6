#pragma once

namespace engine {

/// SIGINT and SIGTERM for runs without a window (headless, scenarios): once installed, either
/// signal asks the running loop to stop at the start of its next frame, so that the store is
/// closed cleanly and the program can say it was stopped. Installed after the audio and video
/// layers, whose own handlers would otherwise swallow the signals. The windowed player keeps its
/// own handling (a quit event).
class StopSignal {
public:
    /// Installs the handlers (again, over any other) and clears an earlier request.
    static void Install();
    /// Puts back the handlers there were before Install.
    static void Uninstall();
    /// True once a signal came (or Request was called).
    static bool Requested();
    /// The signal that asked, 0 for none (or a request in code).
    static int Signal();
    /// Asks as a signal would (tests, a stop button).
    static void Request(int signal = 0);
    static void Clear();
};

} // namespace engine
