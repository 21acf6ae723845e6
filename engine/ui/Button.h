#pragma once
#include "engine/ui/Image.h"
#include "engine/ui/UiListener.h"
#include "engine/ui/UiSignal.h"

#include <span>
#include <string>
#include <vector>

namespace engine {

/// The picture a button rests on.
enum class ButtonState { Normal, Pressed, Disabled };
std::span<const EnumEntry> EnumEntries(ButtonState*);

/// A control that clicks when a finger goes down on it and lifts on it again. Sliding off before
/// lifting cancels the click; sliding back on re-arms it. It shows its state through its image:
/// the pressed picture while a finger holds it, the disabled picture while not interactable, else
/// the resting picture, which SetShownState chooses (the control-scheme switches show "on" with the
/// pressed picture and "off" with the disabled one). A state without a picture shows the normal one.
class Button : public UiElement {
    ENGINE_COMPONENT(Button)
public:
    bool m_interactable = true;        ///< reacts to fingers and Press
    Handle<Image> m_targetImage;       ///< the image whose picture shows the state; default: own object's
    std::string m_normalPicture;       ///< resting picture; empty: the image's picture when loaded
    std::string m_pressedPicture;      ///< while held; also the "on" look of a switch
    std::string m_disabledPicture;     ///< while not interactable; also the "off" look of a switch
    std::vector<UiListener> m_onClick; ///< calls made on a click, in order

    UiSignal<> onClick; ///< code listeners, called after m_onClick

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    /// Clicks as a player would: only when the button is active, enabled and interactable.
    /// Returns whether it clicked.
    bool Press();
    /// Press for the method table and persistent listeners (the result is dropped).
    void PressForTable() { Press(); }
    /// Chooses the resting picture: Normal, Pressed or Disabled.
    void SetShownState(ButtonState state);
    ButtonState shownState() const { return m_shown; }
    /// The picture the button shows now (empty when it has none).
    std::string displayedPicture() const;
    /// A finger is holding it down and is over it.
    bool isHeld() const { return m_pressFinger >= 0 && m_pointerInside; }

    PointerRole pointerRole() const override { return PointerRole::Control; }
    void PrepareLayout() override;
    void Draw(UiDrawContext&, const UiRect&) override {}
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    ButtonState m_shown = ButtonState::Normal;
    int m_pressFinger = -1;
    bool m_pointerInside = false;
    bool m_lookInteractable = true; ///< m_interactable when the look was last applied
    bool m_awake = false;

    void Click();
    void ApplyLook();
    Image* TargetImage();
};

} // namespace engine
