#pragma once
#include "engine/core/Component.h"

namespace game {

class KR_Environment;

/// Registers the scene's wind for the bullets: when its object is loaded it takes the first active
/// KR_Environment of the scene (or none) as the active environment.
class KR_SniperManager : public engine::Component {
    ENGINE_COMPONENT(KR_SniperManager)
public:
    /// The active environment; empty when the scene has none or once it is destroyed with its scene.
    static engine::Handle<KR_Environment> m_ActiveEnvironment;

protected:
    void Awake() override;
};

} // namespace game
