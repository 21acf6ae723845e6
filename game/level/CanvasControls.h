#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Slider;
class Text;
} // namespace engine

namespace game {

class Gun;

/// The screen of a play scene: the head-up display, the pause panel, the failed and complete panels,
/// the mission statement and the countdown. It turns the zoom slider into the rifle's field of view,
/// passes the fire button to the weapon holder, tells the aim input whether a finger is on the look
/// area, and on the complete panel computes the level's rewards and saves them.
///
/// Panels (m_Panels): 0 HUD, 1 pause, 2 failed, 3 complete, 4 statement, 5 countdown.
class CanvasControls : public engine::Component {
    ENGINE_COMPONENT(CanvasControls)
public:
    engine::Handle<engine::GameObject> BadgeCanvas;  ///< badge popup template (carries a BadgeReward)
    engine::Handle<engine::GameObject> m_Player;     ///< the player: weapon holder and input reader
    engine::Handle<engine::Slider> m_ZoomSlider;     ///< zoom slider of the right-hand layout
    engine::Handle<engine::Slider> m_ZoomSlider2;    ///< zoom slider of the left-hand layout
    engine::Handle<engine::Button> m_shootButton;    ///< the fire button
    engine::Handle<engine::GameObject> m_CrossImage; ///< the scope overlay, shown while zoomed
    /// The indices of m_Panels.
    enum Panel : int {
        kHudPanel = 0,
        kPausePanel = 1,
        kFailedPanel = 2,
        kCompletePanel = 3,
        kStatementPanel = 4,
        kCountdownPanel = 5
    };
    std::vector<engine::Handle<engine::GameObject>> m_Panels; ///< the panels by index
    engine::Handle<Gun> m_PLayerCurrentGun;                   ///< runtime: the rifle in use
    int m_currentPanel = 0;                      ///< runtime: panel opened last by ActiveSpecificPanel
    bool Fadein = false;                         ///< run the fade-in of SpecialImageforFading
    bool FadeOut = false;                        ///< run the fade-out of SpecialImageforFading
    engine::Handle<engine::Text> m_FailedReason; ///< reason shown on the failed panel
    engine::Handle<engine::Image> SpecialImageforFading; ///< full-screen image used by the fades
    engine::Handle<engine::Text> m_ScoreText;            ///< HUD score (missed targets in endless)
    engine::Handle<engine::Text> m_BulletText;           ///< shots left, right-hand layout
    engine::Handle<engine::Text> m_BulletText2;          ///< shots left, left-hand layout
    engine::Handle<engine::Text> m_KillsText;            ///< kill count
    engine::Handle<engine::Text> MissionStatement;       ///< statement text on panel 4
    engine::Handle<engine::Text> m_Minutes;              ///< countdown minutes on panel 5
    engine::Handle<engine::Text> m_Seconds;              ///< countdown seconds on panel 5
    engine::Handle<engine::Text> m_HeadShots;            ///< complete panel: head shots
    engine::Handle<engine::Text> m_Scores;               ///< complete panel: score calculation
    engine::Handle<engine::Text> m_Time;                 ///< complete panel: countdown ticks
    engine::Handle<engine::Text> m_Cash;                 ///< complete panel: cash earned
    engine::Handle<engine::Text> m_Jems;                 ///< complete panel: gems
    engine::Handle<engine::Text> m_SaveStatus;           ///< complete panel: shown when the result was not saved
    /// What m_SaveStatus says when the result could not be saved.
    static constexpr const char* kNotSavedMessage = "NOT SAVED: the device refused to store this result.";
    engine::Handle<engine::GameObject> m_Left;           ///< left-hand control layout
    engine::Handle<engine::GameObject> m_Right;          ///< right-hand control layout
    std::vector<std::string> Scopes;                     ///< scope overlay pictures by rifle 0-7
    engine::Handle<engine::Slider> m_SoundSlider;        ///< pause panel: master volume
    engine::Handle<engine::Slider> m_SenstivitySlider;   ///< pause panel: look sensitivity
    engine::Handle<engine::Button> m_Accelerometer;      ///< pause panel: tilt aiming switch
    engine::Handle<engine::Button> m_GyroControl;        ///< pause panel: gyroscope aiming switch
    engine::Handle<engine::Button> m_GestureControl;     ///< pause panel: pinch zoom switch
    engine::Handle<engine::Button> m_nextCompletepanel;  ///< complete panel's Next button
    engine::Color abc;                                   ///< runtime: working colour of the fade
    bool paused = false;                                 ///< runtime: the game is paused

    /// The current screen; empty once it is destroyed.
    static engine::Handle<CanvasControls> m_instance;
    /// A finger is on the look area (entered and not yet left).
    static bool m_RotateNow;

    void OnShootButtonClick();
    void OnPointerEnter();
    void OnPointerExit();
    void OnValueChangeinSlider();
    void PauseFuntion();
    void RestartButtonFuntion();
    void HomeButtonFuntion();
    void NextFuntion();
    void OnSoundValueChnage();
    void OnSenstivityValueChnage();
    void OnAccelerometerButn();
    void OnGyroButn();
    void OnGuestureButn();
    void ActiveSpecificPanel(int number);
    void LevelFailedPanelActivation();
    void LevelCompletePanelActivation();
    void TimmerShow(int seconds);
    void Hide();
    void UnHide();

    /// The zoom slider of the layout the saved "Controls" selects.
    engine::Slider* ActiveZoomSlider() const;
    /// The panel over the HUD that takes the player's input now: the statement, complete, failed
    /// or pause panel, whichever is shown (the statement is shown without becoming m_currentPanel,
    /// and comes first); kHudPanel while none of them is.
    int TopPanel() const;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void RefreshCurrentGun();
    void SetPanel(int index, bool active);
};

} // namespace game
