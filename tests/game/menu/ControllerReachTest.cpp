// Every control of every menu page can be reached with the controller's directions alone: from the
// control a page's focus starts on, the nearest-control-that-way steps visit them all.
#include "FocusReach.h"
#include "MenuFixture.h"

#include "engine/render/Screen.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/OptionsPages.h"

namespace {

using gametest::UnreachedByFocus;
using menutest::MenuTest;

// Adds nothing to MenuTest. The separate type only gives the test a suite name of its own.
class ControllerReach : public MenuTest {};

TEST_F(ControllerReach, EveryControlOfEveryMenuPageIsReachedByDirections) {
    menutest::Returning();
    menutest::PlayerPrefs::SetInt("PrivacyAccepted", 1);
    Start();
    Frames(3);
    // A 16:9 and a 20:9 screen are both tried, because the nearest control in a direction depends
    // on where the layout puts the controls.
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Screen::SetSize(width, height);
        int pagesWithControls = 0;
        for (int page = 0; page < int(menu->m_panels.size()); ++page) {
            // A slot in the panel list may be empty, so the index alone does not promise a page.
            if (!menu->m_panels[size_t(page)]) continue;
            menu->OpenSpecificPanel(page);
            Frames(2);
            const engine::GameObject* root = menu->m_panels[size_t(page)].Get();
            if (!root->activeInHierarchy()) continue;
            std::vector<engine::UiElement*> controls;
            engine::UiFocus::Collect(*m_engine->GetSystem<engine::UiSystem>(), root, controls);
            if (!controls.empty()) ++pagesWithControls;
            for (const std::string& path : UnreachedByFocus(*m_engine, root))
                ADD_FAILURE() << "page " << page << " (" << root->name() << "): " << path << " is out of the focus's reach";
            // The settings panel's options page too.
            for (game::OptionsPages* pages : m_engine->FindObjectsOfType<game::OptionsPages>())
                if (pages->m_Options && pages->gameObject().activeInHierarchy()) {
                    // The options sit under the same root as the main page, so the reach check is
                    // repeated with them showing. ShowMain then puts the panel back before the
                    // next page is opened.
                    pages->ShowOptions();
                    Frames(2);
                    for (const std::string& path : UnreachedByFocus(*m_engine, root))
                        ADD_FAILURE() << "page " << page << "'s options: " << path << " is out of the focus's reach";
                    pages->ShowMain();
                    Frames(1);
                }
        }
        // Pages that are empty or do not open are skipped above without failing. This floor keeps
        // the test from passing when hardly any page was checked.
        EXPECT_GE(pagesWithControls, 8);
    }
    // The size is set through a static call, not on this test's engine, so it is put back for
    // whatever runs next.
    engine::Screen::SetSize(1280, 720);
}

} // namespace
