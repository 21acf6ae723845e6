#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

/// A practice target that stands itself back up: once its Target has been turned (knocked over by a
/// shot), it is put back in its starting pose 5 s × the time scale later (sooner in scene time
/// while bullet time runs).
class DummyTarget : public engine::Component {
    ENGINE_COMPONENT(DummyTarget)
public:
    engine::Handle<engine::GameObject> Target; ///< the object that can be knocked over

    // --- runtime ---
    engine::Vec3 positionTemp{0};          ///< Target's starting world position
    engine::Quat rotationTemp{1, 0, 0, 0}; ///< Target's starting world rotation
    double timeTemp = 0;                   ///< game-clock s when it was knocked over
    bool hited = false;                    ///< knocked over and waiting to stand up

protected:
    void Start() override;
    void Update() override;
};

} // namespace game
