// The menu's pages drawn headless at a desktop's 1280x720 and a phone's 2400x1080: every label of
// the open page lies on the screen, is not too small to read, and no two controls overlap; the
// loading screen's bar fills while a scene builds. With SNIPER_SCREENSHOT_DIR set, each page is
// also written there as a PNG (docs/screenshots holds the committed ones).
#include "RenderHarness.h"
#include "GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/LoadingScreen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "engine/input/InputSystem.h"
#include "game/menu/MainMenuManager.h"

#include "RecordingStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <set>

namespace {

using engine::PlayerPrefs;

// The size under test. Each value runs the whole set of tests once, and its suffix keeps the two
// sizes' pictures from overwriting each other.
struct Size {
    // GoogleTest finds this through argument-dependent lookup and prints a failing parameter as
    // 1280x720 instead of as raw bytes.
    friend void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }
    int w, h;
    const char* suffix; ///< file name suffix of the screenshots
    float shotFactor;   ///< screenshot size as a share of the screen
};

// Each test gets a fresh fixture and so its own engine. A test stores its prefs, calls Start(),
// moves between pages with Press() or the menu's own methods, and measures the open page with
// CheckPage().
class MenuRender : public testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        sniper::ServiceOptions options = rendertest::DrawingOptions(GetParam().w, GetParam().h);
        // CheckPage() and Shot() read back whatever was drawn last, so every frame has to be
        // drawn, not just a final one.
        options.drawEveryFrame = true;
        std::string error;
        m_engine = sniper::MakeGameEngine(options, error);
        ASSERT_NE(m_engine, nullptr) << error;
        m_render = m_engine->GetSystem<engine::RenderSystem>();
        // A skip or a fatal failure in SetUp keeps the test body from running, which is why the
        // tests use m_render without checking it again.
        if (!m_render || !m_render->hasContext()) GTEST_SKIP() << "no headless GL on this machine";
        if (const char* dir = std::getenv("SNIPER_SCREENSHOT_DIR")) m_shots = dir;
    }
    // Loads the menu and lets it run three frames before looking it up. Prefs that decide which
    // page opens first have to be stored before this call.
    game::MainMenuManager& Start() {
        EXPECT_TRUE(m_engine->LoadSceneNow(0));
        Frames(3);
        m_menu = m_engine->FindObjectOfType<game::MainMenuManager>();
        return *m_menu;
    }
    // Steps the game by a fixed 1/30 s, so a count means the same game time on any machine:
    // Frames(10) is a third of a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            m_engine->Frame(1.0 / 30);
    }
    // Takes a path below MenuCanvas/Panels. The frame at the end lets the press take effect and be
    // drawn before the caller measures the page.
    void Press(const std::string& path) {
        engine::GameObject* o = m_engine->Find("MenuCanvas/Panels/" + path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_TRUE(o->GetComponent<engine::Button>()->Press()) << path;
        Frames(1);
    }
    // Does nothing without a screenshot folder. On the phone size "menu-2-home" becomes
    // menu-2-home-phone.png, at 0.6 of 2400x1080, which is 1440x648.
    void Shot(const std::string& name) {
        if (!m_shots.empty())
            m_render->Capture(m_shots + "/" + name + GetParam().suffix + ".png", GetParam().shotFactor);
    }

    /// The page as drawn: on the screen, readable, controls apart.
    void CheckPage(const std::string& page) {
        // The checks below are shared by all pages, so the trace is what tells which page a
        // failure belongs to.
        SCOPED_TRACE(page);
        const float w = float(GetParam().w), h = float(GetParam().h);
        auto* canvas = m_engine->Find("MenuCanvas")->GetComponent<engine::Canvas>();
        const float scale = canvas->scaleFactor();
        // With a zero scale every font check below would fail too and bury the one real cause, so
        // the page's check ends here.
        ASSERT_GT(scale, 0.0f);
        // 14 px on a 720-line desktop; a phone's denser screen scales the same layout up.
        const float minPixels = 14.0f * h / 720.0f;
        // Holds the controls met so far. Each new one is compared with these and added afterwards,
        // so a pair is tested once and no control is tested against itself.
        std::vector<engine::UiRect> controls;
        for (engine::Component* c : m_engine->AllComponents()) {
            // The loop sees the components of closed pages too; this leaves just what is active
            // now.
            if (!c->isActiveAndEnabled()) continue;
            if (auto* t = dynamic_cast<engine::Text*>(c); t && !t->text().empty()) {
                const engine::UiRect r = t->screenRect();
                // One pixel of slack on each edge absorbs rounding in the layout.
                EXPECT_GE(r.x, -1.0f) << t->gameObject().name() << " \"" << t->text() << "\"";
                EXPECT_GE(r.y, -1.0f) << t->gameObject().name();
                EXPECT_LE(r.x + r.w, w + 1.0f) << t->gameObject().name() << " \"" << t->text() << "\"";
                EXPECT_LE(r.y + r.h, h + 1.0f) << t->gameObject().name();
                // The font size is in canvas units and the scale turns it into pixels. The least
                // allowed is 14 at 720 lines and 14 * 1080 / 720 = 21 at 1080.
                EXPECT_GE(t->m_fontSize * scale, minPixels)
                    << t->gameObject().name() << " \"" << t->text() << "\"";
            }
            if (dynamic_cast<engine::Button*>(c) || dynamic_cast<engine::Slider*>(c) ||
                dynamic_cast<engine::InputField*>(c)) {
                // The cast is unchecked; it holds because the test above let through only buttons,
                // sliders and input fields, which are all UI elements. A type added there must be
                // one as well.
                auto* e = static_cast<engine::UiElement*>(c);
                const engine::UiRect r = e->screenRect();
                EXPECT_GE(r.x, -1.0f) << c->gameObject().name();
                EXPECT_LE(r.x + r.w, w + 1.0f) << c->gameObject().name();
                for (const engine::UiRect& o : controls) {
                    // Two rectangles are apart if they are separated along either axis, with one
                    // pixel of overlap forgiven. A control ending at x = 200 passes beside one
                    // starting at 199, but beside one starting at 198 it needs to be clear
                    // vertically.
                    const bool apart = r.x + r.w <= o.x + 1 || o.x + o.w <= r.x + 1 || r.y + r.h <= o.y + 1 ||
                                       o.y + o.h <= r.y + 1;
                    EXPECT_TRUE(apart) << c->gameObject().name() << " overlaps another control";
                }
                controls.push_back(r);
            }
        }
        // Without a control on the page the overlap test would pass without having compared
        // anything.
        EXPECT_GT(controls.size(), 0u);
        // A real picture: many colours, not mostly one.
        std::vector<uint8_t> rgba;
        int pw = 0, ph = 0;
        ASSERT_TRUE(m_render->ReadPixels(rgba, pw, ph));
        std::set<uint32_t> colours;
        // Sixteen bytes are four RGBA pixels, so every fourth pixel is sampled. Its red, green and
        // blue are packed into one number and alpha is left out.
        for (size_t i = 0; i + 3 < rgba.size(); i += 16)
            colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
        EXPECT_GT(colours.size(), 150u);
    }

    // Declared before the engine and therefore destroyed after it, since members go in reverse
    // order.
    game::testing::RecordingStore m_store;
    std::unique_ptr<engine::Engine> m_engine;
    // Borrowed from the engine, which owns it.
    engine::RenderSystem* m_render = nullptr;
    game::MainMenuManager* m_menu = nullptr;
    std::string m_shots;
};

// One continuous walk through the menu: each press relies on the page the previous step left open,
// so steps can't be reordered or dropped on their own.
TEST_P(MenuRender, EveryPageFitsTheScreenAndReads) {
    PlayerPrefs::SetInt("TotalCash", 12450);
    PlayerPrefs::SetInt("TotalJems", 7);
    // The privacy notice sits over every page until it is accepted; it has pictures of its own.
    PlayerPrefs::SetInt("PrivacyAccepted", 1);
    auto& m = Start();
    m.Name->TypeText("Viktor");
    Frames(1);
    CheckPage("name entry");
    Shot("menu-0-name");
    Press("NamePanel/Frame/Continue");
    CheckPage("home");
    Shot("menu-2-home");
    // Stored after the home page is checked and before Play is pressed, so the pages from the
    // mission list on run with this progress.
    PlayerPrefs::SetInt("LevelCompleted", 3);
    PlayerPrefs::SetInt("Training", 1);
    Press("HomePanel/Modes/Play");
    CheckPage("mission list");
    Shot("menu-3-missions");
    Press("MissionPanel/Next");
    Press("MissionPanel/Next");
    CheckPage("a locked mission");
    Shot("menu-3-locked");
    // Undoes the two steps forward, so the play button is pressed on the mission the list opened
    // with and not on the locked one.
    Press("MissionPanel/Previous");
    Press("MissionPanel/Previous");
    Press("MissionPanel/Card/PlayButton");
    Frames(10);
    CheckPage("rifle 0");
    Shot("menu-4-rifle0");
    for (int i = 0; i < 5; ++i)
        Press("ShopPanel/NextGun");
    Press("ShopPanel/Scope/NextScope");
    Press("ShopPanel/Scope/NextScope");
    Frames(20);
    CheckPage("rifle 5, locked, with an unbought scope");
    Shot("menu-4-rifle5");
    Press("ShopPanel/Back");
    Press("MissionPanel/Settings");
    CheckPage("settings");
    Shot("menu-6-settings");
    Press("SettingsPanel/Frame/Options");
    CheckPage("options");
    Shot("menu-6-options");
    Press("SettingsPanel/Options/Back");
    Press("SettingsPanel/Frame/Close");
    Press("MissionPanel/Back");
    // Calling the menu directly skips the frame that Press() would run, so it is asked for here;
    // the same goes for the direct calls below.
    m.BackButton();
    Frames(1);
    CheckPage("quit question");
    Shot("menu-8-quit");
    // The record, the store's offers and the daily rewards.
    m.QuitNoBtn();
    Frames(1);
    Press("HomePanel/Buttons/Status");
    CheckPage("record");
    Press("StatusPanel/Back");
    Press("HomePanel/Buttons/Store");
    CheckPage("store");
    Press("StorePanel/Frame/Close");
    m.OpenSpecificPanel(10);
    Frames(1);
    CheckPage("daily rewards");
    Shot("menu-10-rewards");
}

// A damaged store: a name of 60,000 wide letters with line breaks and escapes in it, balances out of
// range. The top bar shows the name cut and clean, the balances as numbers, and no glyph of the name
// lands on another label's.
TEST_P(MenuRender, ADamagedNameAndBalancesStayInTheirPlaces) {
    // The hex escape ends at the bracket, which is no hex digit, so the string holds a line feed,
    // an escape character, the plain text [2J and a carriage return.
    std::string name = "Agent\n\x1b[2J\r";
    name += std::string(60000, 'W');
    PlayerPrefs::SetString("PlayerName", name);
    // Together with the stored name this opens the menu on the home page instead of the name
    // entry.
    PlayerPrefs::SetInt("FirstTime", 1);
    PlayerPrefs::SetInt("PrivacyAccepted", 1);
    PlayerPrefs::SetInt("TotalCash", -1);
    PlayerPrefs::SetInt("TotalJems", std::numeric_limits<int32_t>::max());
    auto& m = Start();
    Frames(2);
    // The three control characters are gone but the printable [2J stays. That makes 8 characters,
    // and 8 of the 60,000 letters bring the name to 16.
    EXPECT_EQ(m.PlayerNameText->text(), "Agent[2J" + std::string(8, 'W'));
    // A negative balance shows as zero, while the largest 32-bit value is shown in full.
    EXPECT_EQ(m.TotalCash->text(), "0");
    EXPECT_EQ(m.TotalJems->text(), "2147483647");
    CheckPage("home, damaged store");
    Shot("menu-2-home-damaged");
    const engine::UiDrawList& list = m_engine->GetSystem<engine::UiSystem>()->DrawList();
    std::vector<std::vector<engine::GlyphQuad>> labels;
    // SIZE_MAX stands for "not found" and is checked before it is used as an index.
    size_t nameIndex = SIZE_MAX;
    for (const engine::UiDrawCommand& c : list.commands) {
        if (c.kind != engine::UiDrawCommand::Kind::Text || c.runs.empty()) continue;
        std::string text;
        // A label's text may be split into several runs, so they are joined before the comparison.
        for (const engine::TextRun& r : c.runs)
            text += r.text;
        // Taken before the new entry is added, so the current size is the index that entry is
        // about to get.
        if (text == m.PlayerNameText->text()) nameIndex = labels.size();
        labels.emplace_back();
        engine::LayoutText(c, nullptr, nullptr, labels.back());
    }
    ASSERT_NE(nameIndex, SIZE_MAX) << "the name is drawn";
    for (const engine::GlyphQuad& g : labels[nameIndex]) {
        EXPECT_LE(g.rect.x + g.rect.w, float(GetParam().w));
        for (size_t i = 0; i < labels.size(); ++i) {
            if (i == nameIndex) continue;
            for (const engine::GlyphQuad& o : labels[i]) {
                // Stricter than the test for controls: edges may touch, but no overlap is
                // forgiven.
                const bool apart = g.rect.x + g.rect.w <= o.rect.x || o.rect.x + o.rect.w <= g.rect.x ||
                                   g.rect.y + g.rect.h <= o.rect.y || o.rect.y + o.rect.h <= g.rect.y;
                ASSERT_TRUE(apart) << "the name runs into another label";
            }
        }
    }
}

TEST_P(MenuRender, TheLoadingScreenFillsWhileTheSceneBuilds) {
    auto& m = Start();
    auto* loading = m_engine->GetSystem<engine::LocalLoadingScreen>();
    ASSERT_NE(loading, nullptr);
    std::vector<float> progress;
    std::vector<float> filled; // share of the bar's row in the accent colour
    bool shot = false;
    // Called with the progress while the scene is being built. Each call draws the loading screen
    // itself and reads it back at once, so every reported step leaves one entry in both lists.
    loading->SetPresenter([&](float p) {
        engine::UiDrawList list;
        loading->AppendScreen(list, float(GetParam().w), float(GetParam().h), p);
        ASSERT_TRUE(m_render->DrawOverlayFrame(list));
        progress.push_back(p);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(m_render->ReadPixels(rgba, w, h));
        // The bar's middle row, 28 % of the height up from the bottom.
        const int row = int(float(h) * 0.28f) + 6;
        int accent = 0;
        for (int x = 0; x < w; ++x) {
            const uint8_t* px = &rgba[(size_t(row) * size_t(w) + size_t(x)) * 4];
            if (px[0] > 200 && px[1] > 120 && px[1] < 190 && px[2] < 80) accent++;
        }
        filled.push_back(float(accent) / float(w));
        // Steps need not land on a given value, so the picture is taken once, at the first one
        // that reaches 0.55.
        if (!shot && p >= 0.55f) {
            shot = true;
            if (!m_shots.empty())
                m_render->Capture(m_shots + "/loading" + GetParam().suffix + ".png", GetParam().shotFactor);
        }
    });
    m.ModeTrainingBtn();
    Frames(1);
    m.GunsSelectBtn();
    Frames(2);
    EXPECT_EQ(m_engine->activeScene().name(), "Training");
    // Also guards the front() and back() calls below, which need a list that isn't empty.
    ASSERT_GE(progress.size(), 6u) << "a frame before the build and one per stage";
    RecordProperty("loading_frames", int(progress.size()));
    EXPECT_FLOAT_EQ(progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(filled.front(), 0.0f);
    // The share is of the whole picture's width, not of the bar's: at 1280 pixels it asks for more
    // than 512 in the accent colour.
    EXPECT_GT(filled.back(), 0.4f);
    // The slack of 0.002 is about 2.5 pixels at 1280 and 4.8 at 2400, enough for a soft edge but
    // not for a bar that runs backwards.
    for (size_t i = 1; i < filled.size(); ++i)
        EXPECT_GE(filled[i] + 0.002f, filled[i - 1]) << "the bar moves on";
}

/// Pixels in the controller's highlight colour (a warm yellow no page uses).
int HighlightPixels(engine::RenderSystem& render) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // -1 tells a failed read from a picture without any highlight, which gives 0.
    if (!render.ReadPixels(rgba, w, h)) return -1;
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i] > 240 && rgba[i + 1] > 185 && rgba[i + 1] < 215 && rgba[i + 2] > 30 && rgba[i + 2] < 60) ++n;
    return n;
}

TEST_P(MenuRender, TheControllersFocusIsDrawnOnTheFocusedControl) {
    PlayerPrefs::SetInt("PrivacyAccepted", 1);
    auto& m = Start();
    auto* input = m_engine->GetSystem<engine::InputSystem>();
    auto* ui = m_engine->GetSystem<engine::UiSystem>();
    ASSERT_TRUE(input && ui);
    // Queues the press and its release together, then runs two frames so the result is in place
    // before the next step.
    auto pad = [&](engine::ControllerButton b) {
        input->QueueControllerButton(b, true);
        input->QueueControllerButton(b, false);
        Frames(2);
    };
    Frames(1);
    // The baseline comes from the name entry page, while the later count is taken on the options
    // page. They can be compared because no page uses this colour itself.
    const int before = HighlightPixels(*m_render);
    EXPECT_EQ(ui->navigationFocus(), nullptr) << "no focus until the controller is used";

    input->QueueControllerConnected(true);
    pad(engine::ControllerButton::A); // the offered name, accepted
    EXPECT_EQ(m.m_currentPanel, 2);
    EXPECT_EQ(m.Name->text(), "Agent");
    Shot("menu-2-home-focus");
    ASSERT_NE(ui->navigationFocus(), nullptr);
    EXPECT_EQ(ui->navigationFocus()->gameObject().name(), "Play");

    // The options page of the settings, the focus two rows down.
    Press("HomePanel/Buttons/Settings");
    Press("SettingsPanel/Frame/Options");
    pad(engine::ControllerButton::DPadDown);
    pad(engine::ControllerButton::DPadDown);
    Frames(1);
    CheckPage("options with the controller's focus");
    engine::UiElement* focus = ui->navigationFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->transform().Path().find("SettingsPanel/Options") != std::string::npos)
        << focus->transform().Path();
    const int after = HighlightPixels(*m_render);
    // The frame's four bars: at least the control's outline in pixels.
    const engine::UiRect r = focus->screenRect();
    // The outline's length is the least a frame one pixel thick would add: a control of 300x40 has
    // to bring more than 680 highlighted pixels.
    EXPECT_GT(after - before, int(2 * (r.w + r.h)));
    Shot("menu-6-options-focus");

    // B leaves the options page for the settings' own page, then closes the settings.
    pad(engine::ControllerButton::B);
    // The options page is a child of the settings panel, not a panel of its own. The first B
    // therefore hides the child while the panel number stays 6, and only the second returns to 2.
    engine::Transform* options = m.m_panels[6]->transform().Find("Options");
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->gameObject().activeInHierarchy());
    EXPECT_EQ(m.m_currentPanel, 6);
    pad(engine::ControllerButton::B);
    EXPECT_EQ(m.m_currentPanel, 2);
}

// GoogleTest allows only letters, digits and underscores in these names, and they must differ
// within the suite, hence the plain "x" between the numbers.
std::string SizeName(const testing::TestParamInfo<Size>& p) {
    return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuRender,
                         testing::Values(Size{1280, 720, "", 1.0f}, Size{2400, 1080, "-phone", 0.6f}), SizeName);

} // namespace
