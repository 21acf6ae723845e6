#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

/// The scene's weather for bullets: one per scene. It only carries the wind; KR_SniperManager
/// registers it and every bullet created afterwards takes its wind.
class KR_Environment : public engine::Component {
    ENGINE_COMPONENT(KR_Environment)
public:
    engine::Vec3 WindSpeed{0, 0, 0}; ///< units/s²: wind acceleration added to every bullet in flight
};

} // namespace game
