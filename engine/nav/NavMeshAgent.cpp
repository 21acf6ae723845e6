/*
 * Keeps an agent's wishes and tuning, and leaves planning and steering to the NavigationSystem.
 * OnEnable registers the agent there; OnDisable, OnDestroy and the destructor unregister it
 * through m_system. SetDestination and ResetPath first record the request in the agent's own
 * fields and pass it on only while the agent holds a crowd slot (m_crowdIndex of 0 or more). The
 * queries make the same slot test and answer with a neutral value when it fails.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

std::span<const EnumEntry> EnumEntries(NavPathStatus*) {
    // The numbers repeat the declaration order of NavPathStatus, so a change to the enum has to be
    // made here as well. The array is static because the returned span only points at it.
    static const EnumEntry entries[] = {{"Complete", 0}, {"Partial", 1}, {"Invalid", 2}};
    return entries;
}

ENGINE_DEFINE_COMPONENT(NavMeshAgent, Component) {
    b.Field("speed", &NavMeshAgent::speed, "m/s, top speed; 0 stands");
    b.Field("acceleration", &NavMeshAgent::acceleration, "m/s², speed gained or lost per second");
    b.Field("angularSpeed", &NavMeshAgent::angularSpeed, "degrees/s, turning toward the motion");
    b.Field("stoppingDistance", &NavMeshAgent::stoppingDistance, "metres before the destination to stop");
    b.Field("radius", &NavMeshAgent::radius, "metres, for avoiding other agents");
    b.Field("height", &NavMeshAgent::height, "metres");
    b.Field("isStopped", &NavMeshAgent::isStopped, "holds the agent where it is, keeping its path");
    b.Field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance, "steer around other agents");
    b.Field("areas", &NavMeshAgent::areas, "numbers of the areas (1 to 15) the agent may walk on");
    b.Method("SetDestination", &NavMeshAgent::SetDestination);
    b.Method("Warp", &NavMeshAgent::Warp);
    b.Method("ResetPath", &NavMeshAgent::ResetPath);
}

NavMeshAgent::~NavMeshAgent() {
    // A scene torn down with the engine may delete its components without disabling them first.
    if (m_system) m_system->Unregister(*this);
}

NavigationSystem* NavMeshAgent::System() const {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<NavigationSystem>() : nullptr;
}

void NavMeshAgent::OnEnable() {
    for (NavArea a : areas)
        if (!NavAreaWalkable(a)) {
            Log::Warning(Str("NavMeshAgent on ", gameObject().name(), ": area ", a,
                             " is no walkable area (1 to ", kNavLastArea, "); it is left out"));
            // One warning per enable is enough: with areas {20, 30} only 20 is named.
            break;
        }
    if (NavigationSystem* s = System())
        s->Register(*this);
    else
        Log::Warning(
            Str("NavMeshAgent on ", gameObject().name(), ": no navigation system; it will not move"));
}

void NavMeshAgent::OnDisable() {
    if (m_system) m_system->Unregister(*this);
}

void NavMeshAgent::OnDestroy() {
    if (m_system) m_system->Unregister(*this);
}

void NavMeshAgent::SetDestination(Vec3 target) {
    m_destination = target;
    m_hasDestination = true;
    // The mesh point and the cached distance belong to the previous destination. Clearing the flag
    // and setting the tick to 0 (none) keeps them from being taken for the new one.
    m_destinationOnMesh = false;
    m_distanceTick = 0;
    if (m_system && m_crowdIndex >= 0)
        m_system->Submit(*this);
    else
        m_targetSubmitted = false; // handed over when the agent joins the crowd
}

void NavMeshAgent::ResetPath() {
    // m_destination keeps its value, so destination() still returns the last point asked for after
    // a reset.
    m_hasDestination = false;
    m_destinationOnMesh = false;
    m_targetSubmitted = false;
    m_lastStatus = NavPathStatus::Invalid;
    if (m_system && m_crowdIndex >= 0) m_system->DropTarget(*this);
}

void NavMeshAgent::Warp(Vec3 position) {
    NavigationSystem* s = System();
    NavMeshHit hit;
    // The tests run from left to right, so the search is reached only with a system and a mesh,
    // and hit is read only after a search that succeeded.
    if (!s || !s->navMesh() ||
        !s->navMesh()->FindNearest(position, s->settings().destinationSearch, areaMask(), hit)) {
        Log::Warning(Str("NavMeshAgent on ", gameObject().name(), ": cannot warp to (", position.x, ", ",
                         position.y, ", ", position.z, "), no navigation mesh there"));
        return;
    }
    transform().SetPosition(hit.position);
    // Read back from the transform, so that it matches what position() reports after the move.
    m_lastWritten = transform().position();
    if (m_crowdIndex >= 0) s->Rejoin(*this);
}

float NavMeshAgent::remainingDistance() const {
    const NavigationSystem* s = m_crowdIndex >= 0 ? m_system : nullptr;
    return s ? s->RemainingDistance(*this) : kUnknownDistance;
}

NavPathStatus NavMeshAgent::pathStatus() const {
    const NavigationSystem* s = m_crowdIndex >= 0 ? m_system : nullptr;
    return s ? s->PathStatus(*this) : NavPathStatus::Invalid;
}

bool NavMeshAgent::hasPath() const {
    // Outside the crowd pathStatus gives Invalid, which settles the answer at the first test.
    return pathStatus() != NavPathStatus::Invalid && !pathPending() &&
           remainingDistance() != kUnknownDistance;
}

bool NavMeshAgent::pathPending() const {
    const NavigationSystem* s = m_crowdIndex >= 0 ? m_system : nullptr;
    return s && s->PathPending(*this);
}

Vec3 NavMeshAgent::velocity() const {
    const NavigationSystem* s = m_crowdIndex >= 0 ? m_system : nullptr;
    return s ? s->Velocity(*this) : Vec3(0);
}

bool NavMeshAgent::isOnNavMesh() const {
    const NavigationSystem* s = m_crowdIndex >= 0 ? m_system : nullptr;
    return s && s->OnMesh(*this);
}

} // namespace engine
