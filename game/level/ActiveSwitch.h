#pragma once
#include "engine/core/Component.h"

namespace game {

/// Scene wiring for controls that show or hide a panel: a control calls Activate, Deactivate or
/// Toggle on the object that carries this component (the statement panel's close control uses it).
class ActiveSwitch : public engine::Component {
    ENGINE_COMPONENT(ActiveSwitch)
public:
    void Activate() { gameObject().SetActive(true); }
    void Deactivate() { gameObject().SetActive(false); }
    void Toggle() { gameObject().SetActive(!gameObject().activeSelf()); }
};

} // namespace game
