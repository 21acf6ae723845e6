/*
 * Passes each finger event on to two groups of listeners: first those set up in the component's
 * table, then the code signal of the same name. No finger is counted here; the handlers only
 * report.
 */
#include "engine/ui/PointerArea.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(PointerArea, UiElement) {
    b.Field("m_blocksGame", &PointerArea::m_blocksGame, "fingers that go down here are over the UI");
    b.Field("m_onPointerEnter", &PointerArea::m_onPointerEnter, "first finger in");
    b.Field("m_onPointerExit", &PointerArea::m_onPointerExit, "last finger out");
    b.Field("m_onPointerDown", &PointerArea::m_onPointerDown, "a finger went down on it");
    b.Field("m_onPointerUp", &PointerArea::m_onPointerUp, "a finger that went down on it lifted");
}

void PointerArea::OnPointerDown(const PointerEvent& e) {
    // Table listeners get no value, hence the null; code that needs the finger or its position
    // connects to the signal, which carries the whole event.
    InvokeListeners(m_onPointerDown, nullptr, gameObject().name());
    onPointerDown.Emit(e);
}

void PointerArea::OnPointerUp(const PointerEvent& e) {
    InvokeListeners(m_onPointerUp, nullptr, gameObject().name());
    onPointerUp.Emit(e);
}

void PointerArea::OnPointerEnter(const PointerEvent& e) {
    InvokeListeners(m_onPointerEnter, nullptr, gameObject().name());
    onPointerEnter.Emit(e);
}

void PointerArea::OnPointerExit(const PointerEvent& e) {
    InvokeListeners(m_onPointerExit, nullptr, gameObject().name());
    onPointerExit.Emit(e);
}

} // namespace engine
