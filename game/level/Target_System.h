#pragma once
#include "engine/core/Component.h"

namespace game {

class TargetMarker;

/// Makes the on-screen markers that follow target people. One per scene.
class Target_System : public engine::Component {
    ENGINE_COMPONENT(Target_System)
public:
    engine::Handle<engine::GameObject> MarkerTemplate; ///< marker template: an image with a TargetMarker
    engine::Handle<engine::GameObject> Holder;         ///< parent of all markers on the screen overlay
    engine::Handle<TargetMarker> mark;                 ///< the marker created last

    /// The factory in use; empty once it is destroyed.
    static engine::Handle<Target_System> Instance;

    /// Gives `target` a marker (a person of type target calls it once when it starts).
    void AddMarker(engine::Handle<engine::GameObject> target);

protected:
    void Start() override;
};

} // namespace game
