#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Animator;
class NavMeshAgent;
} // namespace engine

namespace game {

/// An armed person. It stands until its animation controller first plays the "Attack" clip (also
/// under a library prefix, as "Person.Attack"), then
/// alternates between firing from a marker for timetoStop seconds (muzzle flash on, facing as the
/// marker faces) and running at speed 4 to one of the first four markers chosen at random, until
/// its person dies: then every pending call is dropped and it freezes as it is, flash and all.
///
/// Enabled by its person's ReturnCall, or from the start in scene data. The markers must number
/// at least four; a choice that finds no marker is skipped with a log line.
class SpecailAI : public engine::Component {
    ENGINE_COMPONENT(SpecailAI)
public:
    engine::Handle<engine::Animator> Anim;                          ///< the person's controller
    engine::Handle<engine::GameObject> GunFlash;                    ///< muzzle flash, on while firing
    engine::Handle<engine::GameObject> BloodEffect;                 ///< not used
    std::vector<engine::Handle<engine::GameObject>> PostionstoMove; ///< cover markers; the first four are used
    int timetoStop = 0;                                             ///< s spent firing at a marker
    engine::Handle<engine::NavMeshAgent> Agent;                     ///< the person's agent
    bool once = false;    ///< the "Attack" clip has been seen: the fire-and-move cycle runs
    bool waiting = false; ///< at a marker (or just off it): arrival is not tested
    float dist = 0;       ///< m, last remaining distance read from the agent
    int a = 0;            ///< index of the current marker

    /// Fires from marker `a`: stands, flash on, turns as the marker, moves on after timetoStop s.
    void StartTheWork();
    /// Flash off and runs to a random one of the first four markers; arrival counts 0.5 s later.
    void NextPos();
    /// Arrival at the next marker is tested again.
    void wait();

    /// Within this many metres of the marker it counts as arrived.
    static constexpr float kArrivalDistance = 2.0f;
    static constexpr float kRunSpeed = 4.0f;

protected:
    void Start() override;
    void Update() override;

private:
    void Trigger(const char* name);
    bool m_shortListLogged = false;
};

} // namespace game
