#include "game/menu/ControllerNavigation.h"

#include "engine/core/Engine.h"
#include "engine/core/SystemRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/LoadingScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/level/CanvasControls.h"
#include "game/level/FocusStart.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/OptionsPages.h"
#include "game/menu/PrivacyPolicyDailog.h"

#include <cmath>

namespace game {

ENGINE_REGISTER_SYSTEM(ControllerNavigation);

using engine::ControllerAxis;
using engine::ControllerButton;
using engine::FocusDirection;

namespace {} // namespace

int ControllerNavigation::Direction(const engine::GameController& pad, float dt) {
    if (pad.GetButtonDown(ControllerButton::DPadUp)) return int(FocusDirection::Up);
    if (pad.GetButtonDown(ControllerButton::DPadDown)) return int(FocusDirection::Down);
    if (pad.GetButtonDown(ControllerButton::DPadLeft)) return int(FocusDirection::Left);
    if (pad.GetButtonDown(ControllerButton::DPadRight)) return int(FocusDirection::Right);

    const float x = pad.GetAxis(ControllerAxis::LeftX), y = pad.GetAxis(ControllerAxis::LeftY);
    int held = -1;
    if (std::max(std::abs(x), std::abs(y)) >= kStickStep) {
        if (std::abs(x) > std::abs(y))
            held = int(x > 0 ? FocusDirection::Right : FocusDirection::Left);
        else
            held = int(y > 0 ? FocusDirection::Up : FocusDirection::Down);
    }
    if (held != m_stickDirection) {
        m_stickDirection = held;
        m_repeatIn = kRepeatDelaySeconds;
        return held;
    }
    if (held < 0) return -1;
    m_repeatIn -= dt;
    if (m_repeatIn > 0) return -1;
    m_repeatIn += kRepeatSeconds;
    return held;
}

void ControllerNavigation::BeginFrame() {
    if (!engine::Engine::HasCurrent()) return;
    engine::Engine& engine = engine::Engine::Current();
    auto* input = engine::Input::System();
    auto* ui = engine.GetSystem<engine::UiSystem>();
    if (!input || !ui) return;
    const engine::GameController& pad = input->controller();

    // A finger or the mouse takes over: the focus goes until the controller is used again.
    for (const engine::Touch& t : input->touches())
        if (t.phase == engine::TouchPhase::Began) {
            m_inUse = false;
            ui->SetNavigationFocus(nullptr);
        }
    if (!pad.connected()) {
        if (pad.disconnectedNow()) ui->SetNavigationFocus(nullptr);
        m_inUse = false;
        m_stickDirection = -1;
        return;
    }
    const int direction = Direction(pad, engine::Time::unscaledDeltaTime());
    const bool press = pad.GetButtonDown(ControllerButton::A);
    const bool back = pad.GetButtonDown(ControllerButton::B);
    const bool start = pad.GetButtonDown(ControllerButton::Start);
    // The first direction pressed shows where the focus is; the next ones move it.
    const bool revealing = !m_inUse && direction >= 0;
    if (direction >= 0 || press || back || start) m_inUse = true;
    if (engine::LoadingScreen::Get().isLoading()) return;
    // A screen drawn over everything (an advert, the services' screens) takes the controller
    // itself: its A and B close it.
    const engine::Vec2 centre(float(input->screenWidth()) * 0.5f, float(input->screenHeight()) * 0.5f);
    if (ui->IsOverlayBlocked(centre)) return;

    // Which page or panel is on top, and what B does there.
    const engine::GameObject* root = nullptr;
    const engine::UiElement* first = nullptr;
    MainMenuManager* menu = engine.FindObjectOfType<MainMenuManager>();
    CanvasControls* hud = menu ? nullptr : CanvasControls::m_instance.Get();
    bool pausePanel = false;
    if (menu) {
        // The menu shows one page at a time (the top bar beside it has no controls), and its
        // dialogs cover what lies under them: the whole screen is the page.
        if (m_inUse && menu->m_currentPanel == MainMenuManager::kNamePanel && menu->Name &&
            menu->Name->text().empty())
            menu->Name->SetText(kDefaultName);
        const int page = menu->m_currentPanel;
        if (page >= 0 && page < int(menu->m_panels.size()))
            first = FocusStart::Of(menu->m_panels[size_t(page)].Get());
        // The privacy notice covers every page until it is accepted.
        if (auto* notice = engine.FindObjectOfType<PrivacyPolicyDailog>())
            first = FocusStart::Of(&notice->gameObject());
    } else if (hud && hud->isActiveAndEnabled()) {
        const int top = hud->TopPanel();
        if (start && (top == CanvasControls::kHudPanel || top == CanvasControls::kPausePanel)) {
            hud->PauseFuntion();
            return;
        }
        if (top == CanvasControls::kHudPanel) {
            ui->SetNavigationFocus(nullptr); // the controller plays
            return;
        }
        pausePanel = top == CanvasControls::kPausePanel;
        root = hud->m_Panels[size_t(top)].Get();
        first = FocusStart::Of(root);
    } else {
        return;
    }
    if (!m_inUse) return;

    engine::UiFocus::Ensure(*ui, root, first);
    if (direction >= 0 && !revealing) engine::UiFocus::Move(*ui, root, FocusDirection(direction));
    if (press) engine::UiFocus::Activate(*ui);
    if (back) {
        // On an options page, B goes back to the panel's own page first.
        for (OptionsPages* pages : engine.FindObjectsOfType<OptionsPages>())
            if (pages->m_Options && pages->m_Options->activeInHierarchy()) {
                pages->ShowMain();
                return;
            }
        if (menu)
            menu->BackButton();
        else if (hud && pausePanel)
            hud->PauseFuntion();
    }
}

} // namespace game
