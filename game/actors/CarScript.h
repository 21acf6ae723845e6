#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class NavMeshAgent;
} // namespace engine

namespace game {

class PedistrinSystem;

/// A getaway car: drives its route, stops at its pickup point and calls its person over, removes
/// him when he arrives (he has boarded) and drives on; setting off for the last point of the route
/// means he got away. Shot to pieces it counts as the kill once he is aboard, and fails the mission
/// while he is still on foot. If he dies on foot the car halts where it is.
///
/// The route does not wrap around and is never read past its end: a step that would is logged and
/// sets no destination.
class CarScript : public engine::Component {
    ENGINE_COMPONENT(CarScript)
public:
    engine::Handle<engine::GameObject> Explostion;               ///< explosion effect, shown on destruction
    std::vector<engine::Handle<engine::GameObject>> m_postions;  ///< the car's route
    engine::Handle<engine::NavMeshAgent> m_agent;                ///< the car's agent
    bool Died = false;             ///< standing at the pickup point waiting for the person
    bool StopSpecficPoint = false; ///< the car has a pickup point
    int SpecficStopNumber = 0;     ///< route index of the pickup point
    engine::Handle<engine::GameObject> Target;   ///< the person it calls and removes on boarding
    engine::Handle<PedistrinSystem> KeyObject;   ///< the person whose state decides what destruction means
    int currentpos = 0;            ///< route index now headed for
    float dist = 0;                ///< m, remaining distance read from the agent each frame
    bool wait = false;             ///< arrival handling waits for the scheduled "Wait"

    void CallTarget();
    void ReturnCall();
    void CarDestroy();
    void StopCarNow();
    void NextDestinationNormal();
    void MissedTarget();
    void Wait();

protected:
    void Start() override;
    void Update() override;

private:
    bool HeadFor(int index, const char* step);
};

} // namespace game
