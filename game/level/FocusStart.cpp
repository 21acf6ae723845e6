/*
 * Finds the control that a page names for its first focus: it looks up the page's FocusStart, then
 * a button or slider on the object named there.
 */
#include "game/level/FocusStart.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace game {

ENGINE_DEFINE_COMPONENT(FocusStart, engine::Component) {
    b.Field("control", &FocusStart::control, "the control the focus starts on");
}

const engine::UiElement* FocusStart::Of(const engine::GameObject* page) {
    if (!page) return nullptr;
    const FocusStart* start = page->GetComponent<FocusStart>();
    if (!start || !start->control) return nullptr;
    // When the object carries both, the button wins.
    if (auto* button = start->control->GetComponent<engine::Button>()) return button;
    return start->control->GetComponent<engine::Slider>();
}

} // namespace game
