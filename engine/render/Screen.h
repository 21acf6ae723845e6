#pragma once

namespace engine {

/// Size of the game's screen in pixels. The render system keeps it equal to its context's size;
/// without a renderer (headless runs) it keeps what SetSize was last given (1280 x 720 at first).
/// Each engine has its own screen once SetSize is called while it runs; until then it reads the
/// process's, which is what SetSize set while no engine ran.
class Screen {
public:
    static int width();
    static int height();
    /// Sizes below 1 are refused.
    static void SetSize(int width, int height);
};

} // namespace engine
