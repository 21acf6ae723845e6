/*
 * Turns a label's text and style into runs, each with its own colour and boldness, and hands them
 * to the renderer as one draw command. Draw takes the runs from runs(), which keeps the last
 * result together with the inputs it came from.
 */
#include "engine/ui/Text.h"

#include "engine/ui/TextMarkup.h"

namespace engine {

namespace {
const EnumEntry kAnchors[] = {
    {"UpperLeft", int(TextAnchor::UpperLeft)},       {"UpperCenter", int(TextAnchor::UpperCenter)},
    {"UpperRight", int(TextAnchor::UpperRight)},     {"MiddleLeft", int(TextAnchor::MiddleLeft)},
    {"MiddleCenter", int(TextAnchor::MiddleCenter)}, {"MiddleRight", int(TextAnchor::MiddleRight)},
    {"LowerLeft", int(TextAnchor::LowerLeft)},       {"LowerCenter", int(TextAnchor::LowerCenter)},
    {"LowerRight", int(TextAnchor::LowerRight)}};
}

// As with other enums, the argument only selects the overload by type.
std::span<const EnumEntry> EnumEntries(TextAnchor*) {
    return kAnchors;
}

ENGINE_DEFINE_COMPONENT(Text, UiElement) {
    b.Field("m_text", &Text::m_text, "text with <b> and <color=...> markup");
    b.Field("m_fontSize", &Text::m_fontSize, "canvas units");
    b.Field("m_color", &Text::m_color, "colour outside colour tags");
    b.Field("m_alignment", &Text::m_alignment, "anchor of the text in its rectangle");
    b.Field("m_bold", &Text::m_bold, "whole label bold");
    b.Field("m_richText", &Text::m_richText, "interpret markup");
    b.Field("m_wrap", &Text::m_wrap, "wrap at the rectangle's width");
    // The names scripts and tools read and write a label by.
    b.Property<std::string>(
        "text", [](const Text& t) { return t.text(); }, [](Text& t, const std::string& v) { t.SetText(v); },
        "the label's text");
    b.Method("SetText", &Text::SetText);
    b.Method("SetColor", &Text::SetColor);
}

const std::vector<TextRun>& Text::runs() const {
    // Parsed again only when something that shapes the runs changed; labels that stay the same
    // cost one comparison a frame.
    if (!m_parsed || m_parsedText != m_text || !(m_parsedColor == m_color) || m_parsedBold != m_bold ||
        m_parsedRich != m_richText) {
        // Without this flag, a first call whose fields happen to equal the remembered ones would
        // skip the parsing.
        m_parsed = true;
        // The inputs are remembered and compared because the field table is bound straight to the
        // members, so a write there calls no setter that could mark the runs as stale.
        m_parsedText = m_text;
        m_parsedColor = m_color;
        m_parsedBold = m_bold;
        m_parsedRich = m_richText;
        if (m_richText) {
            // The label's own colour and boldness go in as well, so a change of either needs a new
            // parse even when the text is the same.
            ParseMarkup(m_text, m_color, m_bold, m_runs);
        } else {
            // Without markup the whole text is one run, tags shown as typed; empty text gives no
            // runs, and Draw then adds no command.
            m_runs.resize(m_text.empty() ? 0 : 1);
            if (!m_text.empty()) m_runs[0] = {m_text, m_color, m_bold};
        }
    }
    return m_runs;
}

void Text::Draw(UiDrawContext& ctx, const UiRect& rect) {
    const std::vector<TextRun>& r = runs();
    if (r.empty()) return;
    UiDrawCommand& c = ctx.Add(UiDrawCommand::Kind::Text);
    c.rect = rect;
    c.color = m_color;
    // The command gets its own copy, so a later parse cannot alter what was queued.
    c.runs = r;
    // Canvas units become pixels through ctx.scale, and textScale enlarges text on top: 20 at
    // scale 2 and text scale 1.25 is 50.
    c.fontSize = m_fontSize * ctx.scale * ctx.textScale;
    // Only enlarged text gets a minimum, its size before enlarging: 40 in that example.
    if (ctx.textScale > 1) c.minFontSize = m_fontSize * ctx.scale;
    c.align = m_alignment;
    c.wrap = m_wrap;
    c.rotation = ctx.rotation;
}

} // namespace engine
