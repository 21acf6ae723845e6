/*
 * Shows one option's caption and chosen entry and lets the player step through the entries. Next
 * and Previous go through Step to GameOptions, which holds the choice. Update compares its
 * revision with the one last drawn, so a change made elsewhere redraws the row.
 */
#include "game/menu/OptionRow.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/state/GameOptions.h"

namespace game {

ENGINE_DEFINE_COMPONENT(OptionRow, engine::Component) {
    b.Field("m_Key", &OptionRow::m_Key, "the option's saved key");
    b.Field("m_Caption", &OptionRow::m_Caption, "text showing the option's caption");
    b.Field("m_Value", &OptionRow::m_Value, "text showing the chosen entry");
    b.Method("Next", &OptionRow::Next);
    b.Method("Previous", &OptionRow::Previous);
}

void OptionRow::OnEnable() {
    Refresh();
}

void OptionRow::Update() {
    if (m_shown != GameOptions::Revision()) Refresh();
}

void OptionRow::Refresh() {
    // Noted before the lookup, so Update does not retry an unknown key every frame, only when the
    // revision changes.
    m_shown = GameOptions::Revision();
    const OptionInfo* info = GameOptions::Find(m_Key);
    if (!info) {
        if (!m_warned) engine::Log::Error("options: a row names the unknown option \"" + m_Key + "\"");
        m_warned = true;
        return;
    }
    if (engine::Text* caption = m_Caption.Get()) caption->SetText(info->caption);
    if (engine::Text* value = m_Value.Get()) value->SetText(GameOptions::Label(info->id));
}

void OptionRow::Step(int step) {
    if (const OptionInfo* info = GameOptions::Find(m_Key)) GameOptions::Cycle(info->id, step);
    Refresh();
}

void OptionRow::Next() {
    Step(1);
}

void OptionRow::Previous() {
    Step(-1);
}

} // namespace game
