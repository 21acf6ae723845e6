#pragma once
#include "engine/core/Component.h"

namespace game {

/// Turns its object slowly about the vertical axis, as a rifle on a shop's stand: a full turn, or a
/// swing back and forth about a resting angle. Runs on real time, so a paused game still turns it.
class Turntable : public engine::Component {
    ENGINE_COMPONENT(Turntable)
public:
    float degreesPerSecond = 20; ///< turning speed
    float swing = 0;             ///< degrees either side of baseYaw; 0: full turns
    float baseYaw = 0;           ///< degrees, the resting angle

protected:
    void OnEnable() override;
    void Update() override;

private:
    double m_since = 0; ///< real time when it was last enabled
};

} // namespace game
