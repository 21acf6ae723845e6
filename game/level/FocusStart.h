#pragma once
#include "engine/core/Component.h"

namespace engine {
class UiElement;
}

namespace game {

/// On a menu page or a play scene's panel: the control the game controller's focus starts on when
/// the page comes up (its main button). The scene names it; without one the focus starts on the
/// page's first control.
class FocusStart : public engine::Component {
    ENGINE_COMPONENT(FocusStart)
public:
    engine::Handle<engine::GameObject> control; ///< the control's object (a button or a slider)

    /// The button or slider of `page`'s FocusStart, or nullptr when it has none.
    static const engine::UiElement* Of(const engine::GameObject* page);
};

} // namespace game
