/*
 * Turns one Escape press into at most one action. BeginFrame detects the press and hands the
 * current engine to Route, which tests the layers from front to back and returns at the first it
 * acts on. The order of the tests is thus the priority.
 */
#include "BackKey.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/OnlineServices.h"
#include "game/level/CanvasControls.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/OptionsPages.h"
#include "game/weapon/KillReplay.h"

namespace sniper {

void BackKey::BeginFrame() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || !engine::Engine::HasCurrent()) return;
    Route(engine::Engine::Current());
}

const char* BackKey::Route(engine::Engine& engine) {
    if (auto* ads = engine.GetSystem<engine::LocalAdvertising>();
        ads && (ads->IsInterstitialShowing() || ads->IsRewardedVideoShowing())) {
        ads->CloseCard();
        return "advert";
    }
    if (auto* online = engine.GetSystem<engine::LocalOnlineServices>();
        online && online->screen() != engine::LocalOnlineServices::Screen::None) {
        online->CloseScreen();
        return "online screen";
    }
    if (game::KillReplay* replay = game::KillReplay::m_Instance.Get(); replay && replay->playing) {
        replay->Stop();
        return "replay";
    }
    // Pages whose m_Options is unset or inactive are passed over, so the press falls through to
    // the menu.
    for (game::OptionsPages* pages : engine.FindObjectsOfType<game::OptionsPages>())
        if (pages->m_Options && pages->m_Options->activeInHierarchy()) {
            pages->ShowMain();
            return "options page";
        }
    // Finding a menu manager ends the search whatever BackButton does; the pause code below needs
    // there to be none.
    if (auto* menu = engine.FindObjectOfType<game::MainMenuManager>()) {
        menu->BackButton();
        return "menu page";
    }
    game::CanvasControls* canvas = game::CanvasControls::m_instance.Get();
    if (!canvas || !canvas->isActiveAndEnabled()) return "";
    // Kept from before the call, which serves both directions: kHudPanel gives "paused",
    // kPausePanel "resumed".
    const int top = canvas->TopPanel();
    if (top != game::CanvasControls::kHudPanel && top != game::CanvasControls::kPausePanel) return "";
    canvas->PauseFuntion();
    return top == game::CanvasControls::kHudPanel ? "paused" : "resumed";
}

} // namespace sniper
