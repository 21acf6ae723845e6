#pragma once
// Rich-text markup of labels: <b>...</b> and <color=...>...</color>, nested in any depth.
//
// Colours: #rrggbb, #rrggbbaa, #rgb, #rgba, or a name (red, green, blue, white, black, yellow, cyan,
// magenta, grey/gray, orange, clear), optionally in quotes; names and tags ignore case. A tag
// counts only when it is well formed and closed in the right order; anything else (an unclosed
// <b>, a </color> without its opening, <color=nonsense>, an unknown tag) is shown as plain text.
#include "engine/ui/UiDrawList.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

/// Parses a colour value as written inside a colour tag; nullopt when it is not one.
std::optional<Color> ParseMarkupColor(std::string_view value);

/// Splits `text` into runs of one look. Adjacent runs with the same look are merged; empty text
/// gives no runs. `out` is reused (its capacity kept).
void ParseMarkup(std::string_view text, const Color& baseColor, bool baseBold, std::vector<TextRun>& out);
std::vector<TextRun> ParseMarkup(std::string_view text, const Color& baseColor = {}, bool baseBold = false);

/// The text without its recognised tags (what a reader sees).
std::string StripMarkup(std::string_view text);

} // namespace engine
