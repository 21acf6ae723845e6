#pragma once
#include "engine/core/AppLifecycle.h"

namespace engine {

class Scene;

/// A service the frame loop drives (physics, navigation, animation, audio, rendering, input).
/// Each hook runs at its phase of the frame; the default does nothing.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual const char* Name() const = 0;
    /// Before anything else in the frame: read devices.
    virtual void BeginFrame() {}
    /// After the per-physics-step calls of one step: advance the simulation by `dt`, deliver contacts.
    virtual void FixedStep(float dt) { (void)dt; }
    /// After per-frame calls, delayed calls and routines: animation, navigation.
    virtual void AfterUpdate() {}
    /// After the late per-frame calls.
    virtual void LateFrame() {}
    /// Draw the frame.
    virtual void Render() {}
    /// After the end-of-frame routines and removals.
    virtual void EndFrame() {}
    /// The current scene is about to be replaced.
    virtual void SceneUnloading(Scene& scene) { (void)scene; }
    /// The app went to the background, came back, is ending or is short of memory
    /// (Engine::PostAppEvent), outside the frame. Systems are told in the order they were added.
    virtual void AppStateChanged(AppEvent event) { (void)event; }
};

} // namespace engine
