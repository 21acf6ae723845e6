#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

/// One page of the menu: its index in MainMenuManager::m_panels (the scene's page objects), what the
/// back step opens from it and the backdrop behind it (the controller's focus starts on the control
/// the page's FocusStart names, in the scene). Each page's own file declares it with GAME_MENU_PAGE,
/// beside the MainMenuManager operations of that page.
struct MenuPage {
    /// What the back step does from the page.
    enum class Back {
        Nothing,    ///< the page has nothing before it
        ToPage,     ///< opens `backTo`
        ToPageUnder ///< returns to the page it was opened over (an overlay's back step)
    };
    int index = -1;
    const char* name = "";
    /// Opened over another page: that page stays the one under it (m_LastPanel).
    bool overlay = false;
    Back back = Back::Nothing;
    int backTo = -1;
    /// The home backdrop shows behind the page (the dimmed one behind every other page).
    bool homePicture = false;

    /// A page file's declaration, read as a sentence:
    /// MenuPage::At(kHomePanel, "home").BackTo(kQuitPanel).ShowingHome().
    static constexpr MenuPage At(int index, const char* name) {
        MenuPage page;
        page.index = index;
        page.name = name;
        return page;
    }
    constexpr MenuPage BackTo(int target) const {
        MenuPage page = *this;
        page.back = Back::ToPage;
        page.backTo = target;
        return page;
    }
    /// An overlay; its back step returns to the page under it unless BackTo says otherwise.
    constexpr MenuPage Overlay() const {
        MenuPage page = *this;
        page.overlay = true;
        page.back = Back::ToPageUnder;
        return page;
    }
    constexpr MenuPage ShowingHome() const {
        MenuPage page = *this;
        page.homePicture = true;
        return page;
    }
};

/// The pages the page files declared, by index.
class MenuPages {
public:
    /// Adds `page`; false (logged) when its index is taken.
    static bool Register(const MenuPage& page);
    /// The page at `index`, or nullptr when no page file declares one there.
    static const MenuPage* Find(int index);
};

/// The open pages, as MainMenuManager keeps them in its fields: the page on top (m_currentPanel)
/// and the page under it (m_LastPanel: the one an overlay returns to, else the page opened before).
class MenuPageStack {
public:
    MenuPageStack(int& top, int& under) : m_top(top), m_under(under) {}
    /// Puts `page` on top: the page that was on top goes under it, unless that was an overlay
    /// (an overlay opened from an overlay returns to the page under both).
    void Open(int page);
    /// The page the back step opens from the top page, or -1 for none. A page no file declares
    /// steps back to the index before it.
    int BackTarget() const;

private:
    int& m_top;
    int& m_under;
};

/// Helpers of the page files: set a label's text, show or hide an image's object; both skip an
/// empty handle.
void SetMenuText(const engine::Handle<engine::Text>& label, const std::string& text);
void ShowMenuImage(const engine::Handle<engine::Image>& image, bool shown);

} // namespace game

/// In a page's source file: GAME_MENU_PAGE(Home, MenuPage::At(MainMenuManager::kHomePanel, "home")...).
#define GAME_MENU_PAGE(Id, page)                                                                             \
    namespace {                                                                                              \
    [[maybe_unused]] const bool kMenuPageDeclared##Id = ::game::MenuPages::Register(page);                   \
    }
