/*
 * Turns finger events into clicks and keeps an image's picture in step with the button's state.
 * The first finger down is remembered by id, and others are ignored until it lifts or the press is
 * dropped. State changes go through ApplyLook, which asks displayedPicture and passes the result
 * to the image. Nothing is applied before Awake has run.
 */
#include "engine/ui/Button.h"

namespace engine {

namespace {
const EnumEntry kStates[] = {{"Normal", int(ButtonState::Normal)},
                             {"Pressed", int(ButtonState::Pressed)},
                             {"Disabled", int(ButtonState::Disabled)}};
} // namespace

std::span<const EnumEntry> EnumEntries(ButtonState*) {
    return kStates;
}

ENGINE_DEFINE_COMPONENT(Button, UiElement) {
    b.Field("m_interactable", &Button::m_interactable, "reacts to fingers and Press");
    b.Field("m_targetImage", &Button::m_targetImage, "image showing the state; default own object's");
    b.Field("m_normalPicture", &Button::m_normalPicture, "resting picture; empty: the image's own");
    b.Field("m_pressedPicture", &Button::m_pressedPicture, "while held; a switch's on look");
    b.Field("m_disabledPicture", &Button::m_disabledPicture, "while not interactable; a switch's off look");
    b.Field("m_onClick", &Button::m_onClick, "calls made on a click");
    // Unlike the raw field above, writing this property goes through the setter, so the look
    // changes at once instead of at the next PrepareLayout.
    b.Property<bool>(
        "interactable", [](const Button& x) { return x.interactable(); },
        [](Button& x, const bool& v) { x.SetInteractable(v); }, "reacts to fingers and Press");
    b.Method("Press", &Button::PressForTable);
    b.Method("SetShownState", &Button::SetShownState);
    b.Method("SetInteractable", &Button::SetInteractable);
}

void Button::Awake() {
    // The look is applied from here on: before, the image's own picture is still the normal one.
    m_awake = true;
    if (Image* img = TargetImage(); img && m_normalPicture.empty()) m_normalPicture = img->picture();
    ApplyLook();
}

void Button::OnDisable() {
    // The finger's later lift no longer matches, so a press cut short by disabling cannot click.
    m_pressFinger = -1;
    m_pointerInside = false;
    ApplyLook();
}

Image* Button::TargetImage() {
    if (!m_targetImage) m_targetImage = gameObject().GetComponent<Image>();
    return m_targetImage.Get();
}

void Button::SetInteractable(bool value) {
    if (m_interactable == value) return;
    m_interactable = value;
    // Forgets the finger, so lifting it does not click even if the button is interactable again by
    // then.
    if (!value) m_pressFinger = -1;
    ApplyLook();
}

bool Button::Press() {
    if (!isActiveAndEnabled() || !m_interactable) return false;
    Click();
    return true;
}

void Button::SetShownState(ButtonState state) {
    m_shown = state;
    ApplyLook();
}

std::string Button::displayedPicture() const {
    auto orNormal = [this](const std::string& p) -> const std::string& {
        return p.empty() ? m_normalPicture : p;
    };
    // Not interactable outranks held, and held outranks the state chosen with SetShownState.
    if (!m_interactable) return orNormal(m_disabledPicture);
    if (isHeld()) return orNormal(m_pressedPicture);
    switch (m_shown) {
    case ButtonState::Pressed:
        return orNormal(m_pressedPicture);
    case ButtonState::Disabled:
        return orNormal(m_disabledPicture);
    case ButtonState::Normal:
        break;
    }
    return m_normalPicture;
}

void Button::PrepareLayout() {
    // Fields written straight through the field table (scene data, scripts) show from here on.
    if (m_interactable != m_lookInteractable) {
        if (!m_interactable) m_pressFinger = -1;
        ApplyLook();
    }
}

void Button::ApplyLook() {
    if (!m_awake) return;
    // Recorded even when no image is found, or PrepareLayout would apply the look again on each
    // call.
    m_lookInteractable = m_interactable;
    Image* img = TargetImage();
    if (!img) return;
    std::string picture = displayedPicture();
    // With no picture for the state and no normal one, the image keeps what it has.
    if (!picture.empty()) img->SetPicture(std::move(picture));
}

void Button::Click() {
    InvokeListeners(m_onClick, nullptr, gameObject().name());
    onClick.Emit();
}

void Button::OnPointerDown(const PointerEvent& e) {
    if (!m_interactable || m_pressFinger >= 0) return;
    m_pressFinger = e.fingerId;
    m_pointerInside = true;
    ApplyLook();
}

void Button::OnPointerDrag(const PointerEvent& e) {
    if (e.fingerId != m_pressFinger || e.inside == m_pointerInside) return;
    m_pointerInside = e.inside;
    ApplyLook();
}

void Button::OnPointerUp(const PointerEvent& e) {
    if (e.fingerId != m_pressFinger) return;
    // Decided before the press is cleared. The click itself comes last, so listeners find the
    // button released and can change its state without this method undoing it.
    const bool click = e.inside && !e.canceled && m_interactable && isActiveAndEnabled();
    m_pressFinger = -1;
    m_pointerInside = false;
    ApplyLook();
    if (click) Click();
}

} // namespace engine
