/*
 * Keeps the table of declared menu pages and works out from it which page lies under an overlay
 * and where a back step leads, with two null-tolerant helpers for labels and pictures.
 */
#include "game/menu/MenuPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <map>

namespace game {

namespace {
std::map<int, MenuPage>& Declared() {
    // Built on the first call, so a page can register before this file's own globals are
    // initialised.
    static std::map<int, MenuPage> pages;
    return pages;
}
} // namespace

bool MenuPages::Register(const MenuPage& page) {
    // The first page to declare an index keeps it; emplace leaves the existing entry alone.
    if (!Declared().emplace(page.index, page).second) {
        engine::Log::Error(engine::Str("menu: two pages declare index ", page.index, " (", page.name, ")"));
        return false;
    }
    return true;
}

const MenuPage* MenuPages::Find(int index) {
    auto it = Declared().find(index);
    return it == Declared().end() ? nullptr : &it->second;
}

void MenuPageStack::Open(int page) {
    const MenuPage* top = MenuPages::Find(m_top);
    // Overlays are not recorded: going 2, 6, 7 with 6 an overlay leaves m_under at 2, so back
    // skips 6.
    if (!top || !top->overlay) m_under = m_top;
    m_top = page;
}

int MenuPageStack::BackTarget() const {
    const MenuPage* page = MenuPages::Find(m_top);
    // An undeclared page steps back to the index before it; page 0 gives -1, no step.
    if (!page) return m_top - 1;
    switch (page->back) {
    case MenuPage::Back::ToPage:
        return page->backTo;
    case MenuPage::Back::ToPageUnder:
        return m_under;
    case MenuPage::Back::Nothing:
        break;
    }
    return -1;
}

void SetMenuText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void ShowMenuImage(const engine::Handle<engine::Image>& image, bool shown) {
    // Switches the image's whole object, so its children go with it.
    if (image) image->gameObject().SetActive(shown);
}

} // namespace game
