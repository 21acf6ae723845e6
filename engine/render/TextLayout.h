#pragma once
#include "engine/ui/UiDrawList.h"

#include <vector>

namespace engine {

class FontAtlas;

/// One glyph (or a box standing in for it) placed on the screen.
struct GlyphQuad {
    UiRect rect;         ///< screen pixels
    Vec2 uv0{0}, uv1{0}; ///< atlas uvs of the top-left and bottom-right corner
    Color color;
    bool bold = false;
    bool box = false; ///< no font: draw a filled box
};

/// Lays out a text command's runs inside its rectangle: words wrap at the rectangle's width when
/// `wrap` is set, '\n' breaks a line, lines are aligned as `align` says. A word wider than the
/// rectangle stays whole on its own line. Without fonts (nullptr or not loaded) every visible
/// character becomes a box of about the glyph's size. Text that asks to fit (`minFontSize`) is laid
/// out at FittedFontSize(). Appends to `out`.
void LayoutText(const UiDrawCommand& text, const FontAtlas* regular, const FontAtlas* bold,
                std::vector<GlyphQuad>& out);

/// The size a text command is drawn at: its fontSize, unless it has a minFontSize below that and
/// would overflow its rectangle (a line wider, or the lines taller): then the largest size down to
/// minFontSize at which it fits (minFontSize when even that overflows).
float FittedFontSize(const UiDrawCommand& text, const FontAtlas* regular, const FontAtlas* bold);

} // namespace engine
