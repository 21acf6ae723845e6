#pragma once
#include "engine/core/Component.h"

#include <span>
#include <vector>

namespace engine {
class Animator;
class NavMeshAgent;
} // namespace engine

namespace game {

class CarScript;

/// A person of a play scene, innocent passer-by or mission target: walks, runs or stands along a
/// fixed route on its navigation agent, waits at its stop, escapes, answers a car's call, runs on
/// at the alarm, and turns its death or escape into what the level rules demand.
///
/// Route indices are checked everywhere: a step that would read past the route (or a route that is
/// empty) sets no destination and schedules nothing, and says so in the log.
class PedistrinSystem : public engine::Component {
    ENGINE_COMPONENT(PedistrinSystem)
public:
    enum class PersonType : int32_t { Normal = 0, Target = 1 };

    PersonType m_PersonType = PersonType::Normal;          ///< innocent or target
    float m_WalkSpeed = 0;                                 ///< m/s, agent speed while walking
    float m_RunSpeed = 0;                                  ///< m/s, agent speed while running
    engine::Handle<engine::NavMeshAgent> m_Agent;          ///< the person's agent
    std::vector<engine::Handle<engine::GameObject>> m_postions; ///< the route; 0 is also the meeting point
    engine::Handle<engine::Animator> m_Anim;               ///< takes "Walk", "Run", "Idle", "Death"
    bool Run = false;                 ///< start running; set by the alarm; a runner skips his stop
    bool Walk = false;                ///< start walking
    bool Idle = false;                ///< start standing; a standing person ignores the alarm
    bool Died = false;                ///< set by the DamageManager at zero hit points
    bool OutSources = false;          ///< called by a car: hand back to it at the next arrival
    bool OutSources2 = false;         ///< stop and stand at the next arrival (target-based levels)
    int currentpos = 0;               ///< route index now headed for
    int StopOnSpecficNumber = 0;      ///< route index where a target waits
    int TimeToWait = 0;               ///< s a target waits there
    bool FailIfReachedEnable = false; ///< the escape point is in use
    int FailIfReached = 0;            ///< route index where a target has escaped
    float dist = 0;                   ///< m, last remaining distance read from the agent
    bool once = false;                ///< the target's kill has been reported
    bool wait = false;                ///< arrival handling waits for the scheduled "Wait"
    engine::Handle<CarScript> TargetCalled; ///< the car that called this person

    void StartRunning();
    void CalledBYCar(engine::Handle<CarScript> value);
    void GothierforSpecifc();
    void NextDestinationNormal();
    void NextDestinationTarget();
    void Wait();
    void WaitingforTarget();
    void ReturnCall();
    void InnocentKilled();
    void TargetKilled();
    void MissedTarget();

    /// Arrival distance of people and cars, metres.
    static constexpr float kArrivalDistance = 1.0f;

protected:
    void Start() override;
    void Update() override;

private:
    void Trigger(const char* name);
    /// Heads for route point `index`; false (logged) when there is no such point.
    bool HeadFor(int index, const char* step);
    void Fail(const char* reason);
};

std::span<const engine::EnumEntry> EnumEntries(PedistrinSystem::PersonType*);

} // namespace game
