#pragma once
// What the UI asks the renderer to draw each frame: filled rectangles, pictures and text runs in
// screen pixels (origin bottom-left, y up), in back-to-front order. The retained widgets fill one
// list; the immediate-mode overlay fills another that is drawn last.
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace engine {

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0; ///< pixels; (x, y) is the bottom-left corner
    bool Contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A stretch of text with one look, as parsed from `<b>` and `<color=...>` markup.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
};

struct UiDrawCommand {
    enum class Kind { Rect, Image, Text };
    Kind kind = Kind::Rect;
    UiRect rect;
    Color color;         ///< fill or tint (multiplies the picture); text: the default colour
    std::string picture; ///< Image: a picture asset name; empty draws a plain filled rectangle
    float rotation = 0;  ///< degrees, counter-clockwise about the rectangle's centre
    std::vector<TextRun> runs;
    float fontSize = 24; ///< pixels
    /// Text: when above 0 and below fontSize, text that would overflow its rectangle at fontSize is
    /// drawn smaller, down to this size, until it fits (a label enlarged by the player's text size
    /// never spills out of the box its own size fitted in). 0: always fontSize.
    float minFontSize = 0;
    TextAnchor align = TextAnchor::MiddleCenter;
    bool wrap = true;
    UiRect clip; ///< w == 0: no clipping
};

struct UiDrawList {
    std::vector<UiDrawCommand> commands;
    void Clear() { commands.clear(); }
};

} // namespace engine
