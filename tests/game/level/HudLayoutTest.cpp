// The play scenes' screens laid out on a 16:9 and a wide phone screen: no two controls overlap
// unless one is meant to sit on the other.
//
// Meant to overlap: an element and its descendants (a button's label, a value's icon), the parts of
// one button or slider, and a plain backdrop (an image without a picture) with anything in its own
// group. Full-screen layers (shades, the fade, the scope overlay) lie under everything, and a
// modal panel (one with a shade that takes the pointers) covers what was drawn before it.
#include "FocusReach.h"
#include "ScenarioHarness.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/level/CanvasControls.h"
#include "game/level/TargetMarker.h"
#include "game/weapon/BallisticReadout.h"

#include <algorithm>
#include <functional>

namespace {

struct Element {
    engine::GameObject* object;
    engine::UiRect rect;
};

std::string PathOf(const engine::GameObject& o) {
    std::string path = o.name();
    for (const engine::Transform* p = o.transform().parent(); p; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

bool IsAncestor(const engine::GameObject& a, const engine::GameObject& b) {
    for (const engine::Transform* p = b.transform().parent(); p; p = p->parent())
        if (&p->gameObject() == &a) return true;
    return false;
}

/// The button or slider an element belongs to (itself included), or nullptr.
const engine::GameObject* ControlOf(const engine::GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<engine::Button>() || t->gameObject().GetComponent<engine::Slider>())
            return &t->gameObject();
    return nullptr;
}

bool IsBackdrop(const engine::GameObject& o) {
    const auto* image = o.GetComponent<engine::Image>();
    return image && image->picture().empty() && !o.GetComponent<engine::Button>();
}

/// The scope readout's hold-over marks sit where the round lands, over whatever is there.
bool IsReadoutMark(const engine::GameObject& o) {
    const engine::Transform* parent = o.transform().parent();
    const auto* readout = parent ? parent->gameObject().GetComponent<game::BallisticReadout>() : nullptr;
    if (!readout) return false;
    for (const auto* mark : {&readout->HoldMark, &readout->DropMark, &readout->DriftMark})
        if (*mark && &(*mark)->gameObject() == &o) return true;
    return false;
}

bool MeantToOverlap(const engine::GameObject& a, const engine::GameObject& b) {
    if (IsAncestor(a, b) || IsAncestor(b, a)) return true;
    // Target markers follow their people over the view: they may sit over anything, and over
    // each other when targets stand together.
    for (const engine::GameObject* o : {&a, &b})
        if (o->GetComponent<game::TargetMarker>() || IsReadoutMark(*o)) return true;
    const engine::GameObject* ca = ControlOf(a);
    if (ca && ca == ControlOf(b)) return true;
    for (const auto& [back, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        const engine::Transform* group = back->transform().parent();
        if (IsBackdrop(*back) && group && IsAncestor(group->gameObject(), *other)) return true;
    }
    return false;
}

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    const float eps = 0.5f; // touching edges are fine
    return a.x + a.w > b.x + eps && b.x + b.w > a.x + eps && a.y + a.h > b.y + eps && b.y + b.h > a.y + eps;
}

/// Every drawn element of the active canvases, as laid out now.
std::vector<Element> DrawnElements(engine::Engine& engine, int width, int height) {
    if (auto* ui = engine.GetSystem<engine::UiSystem>()) ui->UpdateLayout();
    std::vector<Element> out;
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        auto* rt = o.GetComponent<engine::RectTransform>();
        const bool drawn = o.GetComponent<engine::Text>() || o.GetComponent<engine::Image>() ||
                           o.GetComponent<engine::Button>() || o.GetComponent<engine::Slider>();
        if (rt && drawn) {
            const engine::UiRect r = rt->rect();
            const bool fullScreen = r.x <= 0.5f && r.y <= 0.5f && r.x + r.w >= width - 0.5f && r.y + r.h >= height - 0.5f;
            // A full-screen shade that takes the pointers makes a modal panel: what lies under it
            // is out of reach, and the panel is meant to cover it.
            const auto* image = o.GetComponent<engine::Image>();
            if (fullScreen && image && image->m_raycastTarget) out.clear();
            if (!fullScreen && r.w > 0 && r.h > 0) out.push_back({&o, r});
        }
        for (int i = 0; i < o.transform().childCount(); ++i)
            walk(o.transform().GetChild(i)->gameObject());
    };
    for (engine::GameObject* root : engine.activeScene().roots())
        if (root->GetComponent<engine::RectTransform>()) walk(*root);
    return out;
}

std::vector<std::string> Overlaps(const std::vector<Element>& elements) {
    std::vector<std::string> out;
    for (size_t i = 0; i < elements.size(); ++i)
        for (size_t j = i + 1; j < elements.size(); ++j)
            if (Overlap(elements[i].rect, elements[j].rect) &&
                !MeantToOverlap(*elements[i].object, *elements[j].object))
                out.push_back(PathOf(*elements[i].object) + " <> " + PathOf(*elements[j].object));
    return out;
}

struct Screen {
    std::string name, scene, prefs, steps;
};

} // namespace

TEST(HudLayout, NoControlsOverlapOnEitherScreen) {
    // A mission with a countdown, so that the countdown box is up beside the HUD and the panels.
    const std::string countdown = R"({"at": 0, "set": "LevelManager.m_levels[4].TimmerNumber", "value": 90},
        {"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}})";
    const std::string mission = R"("CurrentLevel": 4, "LevelCompleted": 9)";
    const std::vector<Screen> screens = {
        {"HUD, right hand", "Kestrova 1", mission + R"(, "Controls": 1)", countdown},
        {"HUD, left hand", "Kestrova 1", mission + R"(, "Controls": 0)", countdown},
        // Two captions up at the largest text (the subtitle box at its tallest), low on the HUD,
        // and moved up over the scope's readout on either hand.
        {"HUD, largest text, subtitles", "Kestrova 1", mission + R"(, "Controls": 1, "OptTextSize": 2, "OptSubtitles": 1)",
         countdown + R"(, {"at": 6, "call": "Subtitles.Show", "args": ["[Car engine]"]},
                         {"at": 6, "call": "Subtitles.Show", "args": ["[Screaming]"]})"},
        {"scope, readout, largest text, subtitles, right hand", "Kestrova 1",
         mission + R"(, "Controls": 1, "OptTextSize": 2, "OptSubtitles": 1, "OptReadout": 1)",
         countdown + R"(, {"at": 2, "slide": "CanvasControls.m_ZoomSlider", "value": 20},
                         {"at": 6, "read": "BallisticReadout.shown"},
                         {"at": 6, "call": "Subtitles.Show", "args": ["[Car engine]"]},
                         {"at": 6, "call": "Subtitles.Show", "args": ["[Screaming]"]})"},
        {"scope, readout, largest text, subtitles, left hand", "Kestrova 1",
         mission + R"(, "Controls": 0, "OptTextSize": 2, "OptSubtitles": 1, "OptReadout": 1)",
         countdown + R"(, {"at": 2, "slide": "CanvasControls.m_ZoomSlider2", "value": 20},
                         {"at": 6, "read": "BallisticReadout.shown"},
                         {"at": 6, "call": "Subtitles.Show", "args": ["[Car engine]"]},
                         {"at": 6, "call": "Subtitles.Show", "args": ["[Screaming]"]})"},
        {"scope with the readout, right hand", "Kestrova 1", mission + R"(, "Controls": 1, "OptReadout": 1)",
         countdown + R"(, {"at": 2, "slide": "CanvasControls.m_ZoomSlider", "value": 20},
                        {"at": 6, "read": "BallisticReadout.shown"})"},
        {"scope with the readout, left hand", "Kestrova 1", mission + R"(, "Controls": 0, "OptReadout": 1)",
         countdown + R"(, {"at": 2, "slide": "CanvasControls.m_ZoomSlider2", "value": 20},
                        {"at": 6, "read": "BallisticReadout.shown"})"},
        {"HUD, endless", "ENDLESS", R"("Controls": 1)", R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}})"},
        {"statement", "Kestrova 1", mission, R"({"at": 1.9, "read": "LevelManager.totalKilled"})"},
        {"pause", "Kestrova 1", mission, countdown + R"(, {"at": 2, "call": "CanvasControls.PauseFuntion"})"},
        {"pause, options", "Kestrova 1", mission,
         countdown + R"(, {"at": 2, "call": "CanvasControls.PauseFuntion"},
                         {"at": 2.1, "press": "Button", "on": {"path": "Canvas/Panels/Pause/Frame/Buttons/Options"}})"},
        {"failed", "Kestrova 1", mission, countdown + R"(, {"at": 2, "call": "LevelManager.MissionFailed"})"},
        {"complete", "Kestrova 1", mission,
         countdown + R"(, {"at": 2, "call": "LevelManager.TargetEliminated"},
                         {"at": 2.1, "call": "LevelManager.TargetEliminated"},
                         {"at": 2.2, "call": "LevelManager.TargetEliminated"})"},
        {"complete, training", "Training", "", R"({"at": 2, "call": "CanvasControls.LevelCompletePanelActivation"})"},
        // A real kill, so that the panel offers its replay.
        {"complete with a replay", "Training", R"("Controls": 1)",
         R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
            {"at": 2, "aim": {"path": "Targets/Dummy 1"}, "part": "Head"},
            {"at": 2, "press": "CanvasControls.m_shootButton"},
            {"at": 6, "call": "CanvasControls.LevelCompletePanelActivation"})"},
    };
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.name + " at " + std::to_string(width) + "x" + std::to_string(height));
            const std::string json = R"({"scene": ")" + s.scene + R"(", "prefs": {)" + s.prefs +
                                     R"(}, "fps": 20, "duration": 6.5, "steps": [)" + s.steps + "]}";
            gametest::Session session;
            auto engine = gametest::PlayKeeping(json, session, width, height);
            ASSERT_TRUE(engine) << session.error;
            ASSERT_EQ(session.code, 0) << session.error;
            if (s.name.find("readout") != std::string::npos) {
                EXPECT_EQ(session.At("readings"), R"({"steps[3]":{"BallisticReadout.shown":true}})");
            }
            const std::vector<Element> elements = DrawnElements(*engine, width, height);
            EXPECT_GE(elements.size(), 4u);
            if (s.name == "complete with a replay") {
                engine::GameObject* canvas = engine->Find("Canvas");
                engine::Transform* replay = canvas ? canvas->transform().Find("Panels/Complete/Frame/Replay") : nullptr;
                EXPECT_TRUE(replay && replay->gameObject().activeInHierarchy()) << "the Replay button is up";
            }
            // A panel on top is driven by the controller's focus: every control on it is reached.
            if (const game::CanvasControls* hud = game::CanvasControls::m_instance.Get()) {
                const int top = hud->TopPanel();
                if (top != game::CanvasControls::kHudPanel && top >= 0 && top < int(hud->m_Panels.size()))
                    for (const std::string& path : gametest::UnreachedByFocus(*engine, hud->m_Panels[size_t(top)].Get()))
                        ADD_FAILURE() << path << " is out of the controller focus's reach";
            }
            const std::vector<std::string> overlaps = Overlaps(elements);
            std::string list;
            for (const std::string& o : overlaps)
                list += "\n  " + o;
            EXPECT_TRUE(overlaps.empty()) << list;
        }
    }
}
