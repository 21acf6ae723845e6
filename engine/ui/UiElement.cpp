/*
 * Turns the enters and leaves of single fingers into one enter and one exit per hover, ignoring
 * surplus leaves.
 */
#include "engine/ui/UiElement.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(UiElement, Component) {}

void UiElement::PointerEntered(const PointerEvent& e) {
    if (++m_hoverCount == 1) OnPointerEnter(e);
}

void UiElement::PointerLeft(const PointerEvent& e) {
    if (m_hoverCount <= 0) return;
    if (--m_hoverCount == 0) OnPointerExit(e);
}

} // namespace engine
