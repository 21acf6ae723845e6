#pragma once
#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

namespace game {

/// One row of the options panels (the menu's and the pause panel's): shows an option's caption
/// and its chosen entry, and steps through the entries with the row's arrows. The change is saved
/// at once; a row that is open while the option changes elsewhere shows the new entry.
class OptionRow : public engine::Component {
    ENGINE_COMPONENT(OptionRow)
public:
    std::string m_Key;                     ///< the option's saved key ("OptKillCam", ...)
    engine::Handle<engine::Text> m_Caption; ///< filled with the option's caption
    engine::Handle<engine::Text> m_Value;   ///< filled with the chosen entry's label

    void Next();
    void Previous();
    /// Shows the saved entry.
    void Refresh();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Step(int step);
    uint32_t m_shown = 0;
    bool m_warned = false;
};

} // namespace game
