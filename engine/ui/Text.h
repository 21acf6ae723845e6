#pragma once
#include "engine/ui/UiElement.h"

#include <span>
#include <string>
#include <vector>

namespace engine {

std::span<const EnumEntry> EnumEntries(TextAnchor*);

/// A text label. With rich text on, `<b>` and `<color=...>` markup is rendered (see TextMarkup.h);
/// malformed markup shows as typed.
class Text : public UiElement {
    ENGINE_COMPONENT(Text)
public:
    std::string m_text;                                ///< the label's text, markup included
    float m_fontSize = 24;                             ///< canvas units (pixels at scale 1)
    Color m_color{1, 1, 1, 1};                         ///< colour of text outside colour tags
    TextAnchor m_alignment = TextAnchor::MiddleCenter; ///< where the text sits in the rectangle
    bool m_bold = false;                               ///< the whole label bold
    bool m_richText = true;                            ///< interpret markup
    bool m_wrap = true;                                ///< wrap at the rectangle's width

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    void SetColor(const Color& c) { m_color = c; }
    /// The runs as drawn (parsed markup), up to date with the fields.
    const std::vector<TextRun>& runs() const;

    void Draw(UiDrawContext& ctx, const UiRect& rect) override;

private:
    mutable std::vector<TextRun> m_runs;
    mutable std::string m_parsedText;
    mutable Color m_parsedColor;
    mutable bool m_parsedBold = false, m_parsedRich = true, m_parsed = false;
};

} // namespace engine
