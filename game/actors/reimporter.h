#pragma once
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

/// Replaces a person once: 6 s after start the person falls ("Death"), 2 s later a copy of Import
/// appears at postionstart and runs to StopPos, and this component removes itself (its object
/// stays).
class reimporter : public engine::Component {
    ENGINE_COMPONENT(reimporter)
public:
    engine::Handle<engine::Animator> Anim;           ///< controller of the person to be replaced
    engine::Handle<engine::GameObject> Import;       ///< template person that takes its place
    engine::Handle<engine::GameObject> postionstart; ///< where the newcomer appears
    engine::Handle<engine::GameObject> StopPos;      ///< where the newcomer runs to

    /// The replaced person falls; the newcomer follows 2 s later.
    void before();
    /// The newcomer appears and runs; this component goes. Without a usable template or spawn point
    /// nobody appears (logged), and the component goes all the same.
    void DestroyandApper();

protected:
    void Start() override;

private:
    bool m_logged = false;
};

} // namespace game
