/*
 * Runs the play scene's canvas: panels, HUD labels, zoom sliders, fades, the pause and the result
 * screens. Controls call its methods by the names registered below, and panel changes go through
 * ActiveSpecificPanel, which remembers the open panel in m_currentPanel so that the next call can
 * close it. Pausing and the result panels stop the game by setting the engine's time scale to 0,
 * and the methods that resume or load a scene put it back to 1. Level figures come from
 * LevelManager, and saved choices from PlayerPrefs.
 */
#include "game/level/CanvasControls.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/LevelManager.h"
#include "game/level/BadgeReward.h"
#include "game/level/GameSettings.h"
#include "game/rules/Payouts.h"
#include "game/rules/Rules.h"
#include "game/state/SavedState.h"
#include "game/weapon/FPSInputController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/ZoomGesture.h"

namespace game {

engine::Handle<CanvasControls> CanvasControls::m_instance;
// Static, so the flag belongs to no single canvas and is not reset by Start; OnPointerEnter raises
// it and OnPointerExit lowers it.
bool CanvasControls::m_RotateNow = false;

// The fields marked "runtime" are filled by the code: the rifle by RefreshCurrentGun, the panel by
// ActiveSpecificPanel and the pause flag by PauseFuntion.
ENGINE_DEFINE_COMPONENT(CanvasControls, engine::Component) {
    b.Field("BadgeCanvas", &CanvasControls::BadgeCanvas, "badge popup template");
    b.Field("m_Player", &CanvasControls::m_Player, "the player object");
    b.Field("m_ZoomSlider", &CanvasControls::m_ZoomSlider, "right-hand zoom slider");
    b.Field("m_ZoomSlider2", &CanvasControls::m_ZoomSlider2, "left-hand zoom slider");
    b.Field("m_shootButton", &CanvasControls::m_shootButton, "fire button");
    b.Field("m_CrossImage", &CanvasControls::m_CrossImage, "scope overlay");
    b.Field("m_Panels", &CanvasControls::m_Panels, "panels by index");
    b.Field("m_PLayerCurrentGun", &CanvasControls::m_PLayerCurrentGun, "runtime: rifle in use");
    b.Field("m_currentPanel", &CanvasControls::m_currentPanel, "runtime: panel opened last");
    b.Field("Fadein", &CanvasControls::Fadein, "run the fade-in");
    b.Field("FadeOut", &CanvasControls::FadeOut, "run the fade-out");
    b.Field("m_FailedReason", &CanvasControls::m_FailedReason, "failed panel reason");
    b.Field("SpecialImageforFading", &CanvasControls::SpecialImageforFading, "full-screen fade image");
    b.Field("m_ScoreText", &CanvasControls::m_ScoreText, "HUD score label");
    b.Field("m_BulletText", &CanvasControls::m_BulletText, "shots left, right-hand layout");
    b.Field("m_BulletText2", &CanvasControls::m_BulletText2, "shots left, left-hand layout");
    b.Field("m_KillsText", &CanvasControls::m_KillsText, "kill count");
    b.Field("MissionStatement", &CanvasControls::MissionStatement, "statement text");
    b.Field("m_Minutes", &CanvasControls::m_Minutes, "countdown minutes");
    b.Field("m_Seconds", &CanvasControls::m_Seconds, "countdown seconds");
    b.Field("m_HeadShots", &CanvasControls::m_HeadShots, "complete panel head shots");
    b.Field("m_Scores", &CanvasControls::m_Scores, "complete panel score");
    b.Field("m_Time", &CanvasControls::m_Time, "complete panel time");
    b.Field("m_Cash", &CanvasControls::m_Cash, "complete panel cash");
    b.Field("m_Jems", &CanvasControls::m_Jems, "complete panel gems");
    b.Field("m_SaveStatus", &CanvasControls::m_SaveStatus, "complete panel: the result was not saved");
    b.Field("m_Left", &CanvasControls::m_Left, "left-hand layout");
    b.Field("m_Right", &CanvasControls::m_Right, "right-hand layout");
    b.Field("Scopes", &CanvasControls::Scopes, "scope overlay pictures by rifle");
    b.Field("m_SoundSlider", &CanvasControls::m_SoundSlider, "pause panel volume slider");
    b.Field("m_SenstivitySlider", &CanvasControls::m_SenstivitySlider, "pause panel sensitivity slider");
    b.Field("m_Accelerometer", &CanvasControls::m_Accelerometer, "tilt aiming switch");
    b.Field("m_GyroControl", &CanvasControls::m_GyroControl, "gyroscope aiming switch");
    b.Field("m_GestureControl", &CanvasControls::m_GestureControl, "pinch zoom switch");
    b.Field("m_nextCompletepanel", &CanvasControls::m_nextCompletepanel, "complete panel Next button");
    b.Field("paused", &CanvasControls::paused, "runtime: the game is paused");
    b.Method("OnShootButtonClick", &CanvasControls::OnShootButtonClick);
    b.Method("OnPointerEnter", &CanvasControls::OnPointerEnter);
    b.Method("OnPointerExit", &CanvasControls::OnPointerExit);
    b.Method("OnValueChangeinSlider", &CanvasControls::OnValueChangeinSlider);
    b.Method("PauseFuntion", &CanvasControls::PauseFuntion);
    b.Method("RestartButtonFuntion", &CanvasControls::RestartButtonFuntion);
    b.Method("HomeButtonFuntion", &CanvasControls::HomeButtonFuntion);
    b.Method("NextFuntion", &CanvasControls::NextFuntion);
    b.Method("OnSoundValueChnage", &CanvasControls::OnSoundValueChnage);
    b.Method("OnSenstivityValueChnage", &CanvasControls::OnSenstivityValueChnage);
    b.Method("OnAccelerometerButn", &CanvasControls::OnAccelerometerButn);
    b.Method("OnGyroButn", &CanvasControls::OnGyroButn);
    b.Method("OnGuestureButn", &CanvasControls::OnGuestureButn);
    b.Method("ActiveSpecificPanel", &CanvasControls::ActiveSpecificPanel);
    b.Method("LevelFailedPanelActivation", &CanvasControls::LevelFailedPanelActivation);
    b.Method("LevelCompletePanelActivation", &CanvasControls::LevelCompletePanelActivation);
    b.Method("TimmerShow", &CanvasControls::TimmerShow);
    b.Method("Hide", &CanvasControls::Hide);
    b.Method("UnHide", &CanvasControls::UnHide);
}

namespace {
using engine::PlayerPrefs;
// Lets callers write to labels that a scene may not have wired.
void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}
} // namespace

// Ignores indices outside the list and empty slots, so callers can pass m_currentPanel or a fixed
// panel number without checking what this scene provides.
void CanvasControls::SetPanel(int index, bool active) {
    if (index < 0 || index >= int(m_Panels.size())) return;
    if (m_Panels[size_t(index)]) m_Panels[size_t(index)]->SetActive(active);
}

// Reads the rifle in use from the player's GunHanddle. If the index is out of range or its slot is
// empty, the rifle found earlier stays in m_PLayerCurrentGun.
void CanvasControls::RefreshCurrentGun() {
    if (!m_Player) return;
    auto* holder = m_Player->GetComponentInChildren<GunHanddle>(true);
    if (!holder) return;
    if (holder->GunIndex >= 0 && holder->GunIndex < int(holder->Guns.size()) &&
        holder->Guns[size_t(holder->GunIndex)])
        m_PLayerCurrentGun = holder->Guns[size_t(holder->GunIndex)];
}

// The order of the list is the priority: with both the statement and pause panels visible, the
// statement panel is returned. It looks at what is really visible, not at m_currentPanel, and
// falls back to the HUD even when the HUD is hidden.
int CanvasControls::TopPanel() const {
    for (int panel : {kStatementPanel, kCompletePanel, kFailedPanel, kPausePanel})
        if (panel < int(m_Panels.size()) && m_Panels[size_t(panel)] && m_Panels[size_t(panel)]->activeInHierarchy())
            return panel;
    return kHudPanel;
}

// A saved Controls value of 1 means the right-hand layout; every other value selects the left-hand
// slider, matching the choice of layout in Start.
engine::Slider* CanvasControls::ActiveZoomSlider() const {
    return PlayerPrefs::GetInt(SavedKeys::Controls) == 1 ? m_ZoomSlider.Get() : m_ZoomSlider2.Get();
}

void CanvasControls::Start() {
    // The first canvas to start takes the shared handle; a later one does not replace it while it
    // is set.
    if (!m_instance) m_instance = this;
    RefreshCurrentGun();
    // This also closes whatever panel m_currentPanel held before the start.
    ActiveSpecificPanel(kHudPanel);
    bool right = PlayerPrefs::GetInt(SavedKeys::Controls) == 1;
    // Only the chosen layout is switched on; the other keeps the state the scene gave it.
    if (right && m_Right) m_Right->SetActive(true);
    if (!right && m_Left) m_Left->SetActive(true);
    int rifle = PlayerPrefs::GetInt(SavedKeys::Sniper);
    // A saved rifle number with no matching overlay leaves the picture set in the scene.
    if (m_CrossImage && rifle >= 0 && rifle < int(Scopes.size()))
        if (auto* img = m_CrossImage->GetComponent<engine::Image>()) img->SetPicture(Scopes[size_t(rifle)]);
    if (m_SoundSlider) m_SoundSlider->SetValue(PlayerPrefs::GetFloat(SavedKeys::Sound));
    if (m_SenstivitySlider) m_SenstivitySlider->SetValue(PlayerPrefs::GetFloat(SavedKeys::Senstivity));
    GameSettings::ShowSwitches(m_Accelerometer.Get(), m_GyroControl.Get(), m_GestureControl.Get());
    // The endless scene reuses the score label for missed targets, so its caption is changed too.
    // The caption is found by position, as the first child of the label's parent, so reordering
    // those children would put the text on another object.
    if (ActiveSceneIndex() == kEndlessScene && m_ScoreText) {
        if (engine::Transform* parent = m_ScoreText->transform().parent())
            if (engine::Transform* caption = parent->GetChild(0))
                if (auto* text = caption->gameObject().GetComponent<engine::Text>()) text->SetText("Missed:");
    }
}

// Advances both fades and rewrites the score label on every step. Fading in takes 0.5 of alpha per
// second, so 2 seconds from opaque, while fading out adds 1.0 per second, so 1 second from clear.
// If both flags are up, the two changes add up to +0.5 per second and the fade-out prevails.
void CanvasControls::FixedUpdate() {
    const float dt = engine::Time::deltaTime();
    if (Fadein && SpecialImageforFading) {
        abc = SpecialImageforFading->color();
        abc.a -= 0.5f * dt;
        // The fade-in ends once the image is fully clear: hidden, flag cleared.
        if (abc.a <= 0.0f) {
            // Clamped because the last step usually overshoots: alpha 0.005 less 0.01 would give
            // -0.005.
            abc.a = 0.0f;
            Fadein = false;
            SpecialImageforFading->gameObject().SetActive(false);
        }
        SpecialImageforFading->SetColor(abc);
    }
    if (FadeOut && SpecialImageforFading) {
        // A finished fade-in has hidden the image, so it must be made active again before it can
        // cover the screen.
        SpecialImageforFading->gameObject().SetActive(true);
        abc = SpecialImageforFading->color();
        abc.a += 1.0f * dt;
        if (abc.a >= 1.0f) { // fully covered: the fade-out is over
            abc.a = 1.0f;
            FadeOut = false;
        }
        SpecialImageforFading->SetColor(abc);
    }
    if (m_ScoreText) {
        // The endless scene counts misses from the level controller, and without one the label
        // keeps its text. Other scenes show the saved total score.
        if (ActiveSceneIndex() == kEndlessScene) {
            if (LevelManager::m_Instance)
                m_ScoreText->SetText(std::to_string(LevelManager::m_Instance->MissedCounter));
        } else {
            m_ScoreText->SetText(std::to_string(PlayerPrefs::GetInt(SavedKeys::TotalScores)));
        }
    }
}

// Writes the slider's value into zoom step 0 of the rifle and selects that step. The rifle is
// looked up again first, since the player may have changed it since the last move. A value of 30
// is the resting position: moving to 12 stores 12, sets Zooming and shows the scope overlay, and
// returning to 30 clears both.
void CanvasControls::OnValueChangeinSlider() {
    RefreshCurrentGun();
    Gun* gun = m_PLayerCurrentGun.Get();
    engine::Slider* slider = ActiveZoomSlider();
    if (!gun || !slider) return;
    gun->IndexZoom = 0;
    // Step 0 must exist before it is assigned below.
    if (gun->ZoomFOVLists.empty()) gun->ZoomFOVLists.push_back(30.0f);
    gun->ZoomFOVLists[0] = slider->value();
    // The comparison is exact, so even 29.9 counts as zoomed; only a slider that comes back to
    // precisely 30 ends the zoom.
    bool zoomed = slider->value() != 30.0f;
    gun->Zooming = zoomed;
    if (m_CrossImage) m_CrossImage->SetActive(zoomed);
}

void CanvasControls::OnShootButtonClick() {
    if (!m_Player) return;
    if (auto* holder = m_Player->GetComponentInChildren<GunHanddle>(true)) holder->Shoot();
}

void CanvasControls::OnPointerEnter() {
    m_RotateNow = true;
}
void CanvasControls::OnPointerExit() {
    m_RotateNow = false;
}

// One control both pauses and resumes, with `paused` deciding which. The ad banner is hidden
// during the pause and requested again on resuming, each only if its current state calls for it.
void CanvasControls::PauseFuntion() {
    engine::Advertising& ads = engine::Advertising::Get();
    if (!paused) {
        paused = true;
        engine::Time::SetTimeScale(0.0f);
        ActiveSpecificPanel(kPausePanel);
        if (ads.IsBannerShown()) ads.HideBanner();
    } else {
        paused = false;
        engine::Time::SetTimeScale(1.0f);
        ActiveSpecificPanel(kHudPanel);
        if (!ads.IsBannerShown()) ads.RequestBanner();
    }
}

void CanvasControls::RestartButtonFuntion() {
    // Pause and result panels leave the time scale at 0, so it goes back to 1 before the scene is
    // loaded again; HomeButtonFuntion and NextFuntion do the same.
    engine::Time::SetTimeScale(1.0f);
    engine::Engine::Current().LoadScene(ActiveSceneIndex());
}

void CanvasControls::HomeButtonFuntion() {
    engine::Time::SetTimeScale(1.0f);
    engine::Engine::Current().LoadScene(kMenuScene);
}

void CanvasControls::NextFuntion() {
    engine::Time::SetTimeScale(1.0f);
    // The mission that was played (the level controller's mended index), not the raw saved value.
    const int played = LevelManager::m_Instance ? LevelManager::m_CurrentLevel
                                                : PlayerPrefs::GetInt(SavedKeys::CurrentLevel);
    // The next mission is chosen through the saved index, and the same scene is then loaded again:
    // after mission 4 the saved value becomes 5. The save must come before the load so that the
    // new scene can read it.
    PlayerPrefs::SetInt(SavedKeys::CurrentLevel, SavedState::Sum(played, 1));
    engine::Engine::Current().LoadScene(ActiveSceneIndex());
}

void CanvasControls::OnSoundValueChnage() {
    if (m_SoundSlider) GameSettings::SaveSound(m_SoundSlider->value());
}

void CanvasControls::OnSenstivityValueChnage() {
    if (m_SenstivitySlider) GameSettings::SaveSensitivity(m_SenstivitySlider->value());
}

void CanvasControls::OnAccelerometerButn() {
    GameSettings::ToggleSwitch(SavedKeys::Accelerometer, m_Accelerometer.Get());
}

void CanvasControls::OnGyroButn() {
    GameSettings::ToggleSwitch(SavedKeys::gyro, m_GyroControl.Get());
}

// Pinch zoom and the zoom sliders replace each other: switching the gesture on enables the
// player's ZoomConl and hides the sliders, and switching it off does the reverse.
void CanvasControls::OnGuestureButn() {
    const int now = GameSettings::ToggleSwitch(SavedKeys::Gesture, m_GestureControl.Get());
    if (now < 0) return; // an inert switch changes nothing
    const bool on = now == 1;
    if (m_Player)
        if (auto* input = m_Player->GetComponentInChildren<FPSInputController>(true);
            input && input->ZoomConl)
            input->ZoomConl->SetEnabled(on);
    // Both sliders are set, whichever layout is in use, so they stay in step with the switch.
    if (m_ZoomSlider) m_ZoomSlider->gameObject().SetActive(!on);
    if (m_ZoomSlider2) m_ZoomSlider2->gameObject().SetActive(!on);
}

// The old panel closes before the new one opens, so asking for the panel already open leaves it
// open. A number with no panel closes the old one and opens nothing.
void CanvasControls::ActiveSpecificPanel(int number) {
    SetPanel(m_currentPanel, false);
    m_currentPanel = number;
    SetPanel(number, true);
}

// Splits whole seconds over two labels: 125 gives "2 : " and "5".
void CanvasControls::TimmerShow(int n) {
    SetText(m_Minutes, std::to_string(n / 60) + " : ");
    SetText(m_Seconds, std::to_string(n % 60));
}

void CanvasControls::LevelFailedPanelActivation() {
    ActiveSpecificPanel(kFailedPanel);
    if (m_Player) m_Player->SetActive(false);
    engine::Time::SetTimeScale(0.0f);
}

// Pays for the mission first, because the labels below show the amounts PayMission returns, then
// fills the complete panel. Without a badge popup it ends like the failed panel, with the player
// switched off and time stopped.
void CanvasControls::LevelCompletePanelActivation() {
    LevelManager* level = LevelManager::m_Instance.Get();
    rules::MissionResult result;
    // With no level controller the result has no kills and no head shots, but the panel still
    // opens.
    result.kills = level ? level->totalKilled : 0;
    result.headShots = level ? level->HeadSshots : 0;
    // The mission played is the level controller's index, mended at its start; the raw saved value
    // may be out of range.
    result.mission = level ? LevelManager::m_CurrentLevel : PlayerPrefs::GetInt(SavedKeys::CurrentLevel);
    // Only the mission scene sets this flag; a result from any other scene is passed on with it
    // false.
    result.counts = ActiveSceneIndex() == kMissionScene;
    const rules::MissionPayout pay = rules::PayMission(result);

    ActiveSpecificPanel(kCompletePanel);
    SetText(m_HeadShots, std::to_string(result.headShots));
    Levels* record = level ? level->CurrentRecord() : nullptr;
    // Only a timed mission has a time to show. Otherwise the row is hidden by position, as the
    // second child of the panel's second child, along with the first child of the time label, so
    // the panel's child order matters here.
    if (record && record->IsTimmer) {
        SetText(m_Time, std::to_string(level->totalTimer));
    } else {
        if (m_Panels.size() > kCompletePanel && m_Panels[kCompletePanel])
            if (engine::Transform* second = m_Panels[kCompletePanel]->transform().GetChild(1))
                if (engine::Transform* row = second->GetChild(1)) row->gameObject().SetActive(false);
        if (m_Time) {
            m_Time->SetText("");
            if (engine::Transform* first = m_Time->transform().GetChild(0))
                first->gameObject().SetActive(false);
        }
    }
    SetText(m_Scores, std::to_string(rules::kKillScore) + " * " + std::to_string(result.kills) + " = " +
                          std::to_string(pay.score));
    SetText(m_Cash, std::to_string(pay.cash));
    // A first completion spells out the sum, so 10 gems before and an award of 5 would read "10 +
    // 5 = 15"; a repeat shows "0".
    SetText(m_Jems, pay.firstCompletion ? std::to_string(pay.gemsBefore) + " + " +
                                              std::to_string(rules::kFirstCompletionGems) + " = " +
                                              std::to_string(pay.gemsAfter)
                                        : std::string("0"));
    // The reward stays on screen; the player is told it was not kept (the store kept none of it).
    if (m_SaveStatus) {
        m_SaveStatus->SetText(pay.saved ? "" : kNotSavedMessage);
        m_SaveStatus->gameObject().SetActive(!pay.saved);
    }
    if (!pay.saved) engine::Log::Error("Mission result not saved: the device refused the write, twice");
    // The popup uses ShowBadge, not FunctionForCallingReward, because PayMission has already paid
    // and the other call would pay again. A badge number of 0 or below takes the ordinary ending.
    if (pay.badge > 0) {
        if (BadgeCanvas) {
            engine::GameObject* popup = engine::Instantiate(*BadgeCanvas);
            if (auto* reward = popup->GetComponentInChildren<BadgeReward>(true)) reward->ShowBadge(pay.badge);
        }
        return; // the popup is up: player and time are left as they are
    }
    if (m_Player) m_Player->SetActive(false);
    engine::Time::SetTimeScale(0.0f);
}

// Hide and UnHide switch the HUD directly and leave m_currentPanel alone, so the next
// ActiveSpecificPanel still closes the panel that was opened last.
void CanvasControls::Hide() {
    SetPanel(kHudPanel, false);
}
void CanvasControls::UnHide() {
    SetPanel(kHudPanel, true);
}

} // namespace game
