#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

#include <span>

namespace engine {

enum class TouchPhase {
    Began,      ///< the finger touched the screen this frame
    Moved,      ///< it moved since the last frame
    Stationary, ///< it is down and did not move since the last frame
    Ended,      ///< it left the screen this frame (last frame it is listed)
    Canceled    ///< the system took it away this frame (last frame it is listed)
};

std::span<const EnumEntry> EnumEntries(TouchPhase*);

/// One finger on the screen as seen in the current frame.
struct Touch {
    int fingerId = -1;     ///< stable while the finger stays down; the desktop mouse is finger 0
    Vec2 position{0};      ///< pixels, origin bottom-left, y up
    Vec2 deltaPosition{0}; ///< pixels moved since the last frame (0 in the frame it began)
    TouchPhase phase = TouchPhase::Canceled;
    /// The finger went down on a user-interface element that takes pointers (a button, a slider, a
    /// text field, a blocking image or area). The game's look and pinch input should skip such
    /// fingers; a finger on a pass-through area (the look area) is not over the UI.
    bool overUi = false;
};

} // namespace engine
