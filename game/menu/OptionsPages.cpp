/*
 * Switches a panel between two pages from a single flag, activating one and deactivating the
 * other.
 */
#include "game/menu/OptionsPages.h"

#include "engine/core/GameObject.h"

namespace game {

ENGINE_DEFINE_COMPONENT(OptionsPages, engine::Component) {
    b.Field("m_Main", &OptionsPages::m_Main, "the panel's own page");
    b.Field("m_Options", &OptionsPages::m_Options, "the options page");
    b.Method("ShowOptions", &OptionsPages::ShowOptions);
    b.Method("ShowMain", &OptionsPages::ShowMain);
}

void OptionsPages::Show(bool options) {
    // A missing page is skipped, and the other one is still switched.
    if (engine::GameObject* main = m_Main.Get()) main->SetActive(!options);
    if (engine::GameObject* page = m_Options.Get()) page->SetActive(options);
}

} // namespace game
