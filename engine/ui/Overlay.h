#pragma once
// Immediate-mode drawing over everything else: call each frame what should show this frame.
// Rectangles are screen pixels (origin bottom-left). Without a UiSystem the calls do nothing.
#include "engine/ui/UiDrawList.h"

#include <string_view>

namespace engine {

class Overlay {
public:
    /// A text label; `<b>` and `<color=...>` markup is rendered.
    static void Label(const UiRect& rect, std::string_view text, float fontSize = 24, const Color& color = {},
                      TextAnchor align = TextAnchor::UpperLeft);
    static void Box(const UiRect& rect, const Color& color);
    static void Picture(const UiRect& rect, std::string_view picture, const Color& tint = {});
};

} // namespace engine
