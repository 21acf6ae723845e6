#pragma once
#include "engine/ui/UiDrawList.h"

namespace engine {

/// Writes a frame's commands into a draw list, reusing the commands (and their strings) left from the
/// previous frame so that a steady screen allocates nothing.
class UiDrawContext {
public:
    explicit UiDrawContext(UiDrawList& list) : m_list(list) {}
    ~UiDrawContext() { m_list.commands.resize(m_count); }
    UiDrawContext(const UiDrawContext&) = delete;
    UiDrawContext& operator=(const UiDrawContext&) = delete;

    /// A command with every field at its default except the strings' and lists' capacity.
    UiDrawCommand& Add(UiDrawCommand::Kind kind) {
        if (m_count == m_list.commands.size()) m_list.commands.emplace_back();
        UiDrawCommand& c = m_list.commands[m_count++];
        c.kind = kind;
        c.rect = {};
        c.color = {};
        c.picture.clear();
        c.rotation = 0;
        c.runs.clear();
        c.fontSize = 24;
        c.minFontSize = 0;
        c.align = TextAnchor::MiddleCenter;
        c.wrap = true;
        c.clip = {};
        return c;
    }

    /// Pixels per canvas unit of the element being drawn (font sizes scale with it).
    float scale = 1;
    /// The player's text size: labels draw their font size times this, shrinking back toward their
    /// own size where the larger text would not fit their box.
    float textScale = 1;
    /// Degrees, counter-clockwise, of the element being drawn.
    float rotation = 0;

private:
    UiDrawList& m_list;
    size_t m_count = 0;
};

} // namespace engine
