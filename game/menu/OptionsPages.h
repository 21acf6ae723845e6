#pragma once
#include "engine/core/Component.h"

namespace game {

/// The two pages of a settings panel (the menu's settings, the level's pause panel): the panel's
/// own page and the options page. The options page opens from the panel's "Options" control and
/// goes back from its own; the panel always opens on its own page.
class OptionsPages : public engine::Component {
    ENGINE_COMPONENT(OptionsPages)
public:
    engine::Handle<engine::GameObject> m_Main;    ///< the panel's own page
    engine::Handle<engine::GameObject> m_Options; ///< the options page

    void ShowOptions() { Show(true); }
    void ShowMain() { Show(false); }

protected:
    void OnEnable() override { Show(false); }

private:
    void Show(bool options);
};

} // namespace game
