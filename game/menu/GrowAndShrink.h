#pragma once
#include "engine/core/Component.h"

namespace game {

/// Makes an object breathe: its scale grows to growthBound and shrinks to shrinkBound at
/// approachSpeed per second, over and over while keepGoing holds and the object is enabled.
class GrowAndShrink : public engine::Component {
    ENGINE_COMPONENT(GrowAndShrink)
public:
    float approachSpeed = 0.02f; ///< scale change per second
    float growthBound = 2.0f;    ///< largest scale factor
    float shrinkBound = 0.5f;    ///< smallest scale factor
    float currentRatio = 1.0f;   ///< scale factor now
    bool keepGoing = true;       ///< the pulse goes on after the current grow and shrink while set
    engine::Handle<engine::GameObject> obj; ///< the object scaled (its own)

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine Pulse();
};

} // namespace game
