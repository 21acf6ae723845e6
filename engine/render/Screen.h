#pragma once

namespace engine {

/// Size of the game's screen in pixels. The render system keeps it equal to its context's size;
/// without a renderer (headless runs) it keeps what SetSize was last given (1280 x 720 at first).
/// Each engine has its own screen, 1280 x 720 until it is set; outside any engine there is one for
/// the process.
class Screen {
public:
    static int width();
    static int height();
    /// Sizes below 1 are refused.
    static void SetSize(int width, int height);
};

} // namespace engine
