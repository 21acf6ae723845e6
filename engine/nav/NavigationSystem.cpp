/*
 * Runs the registered agents as one Detour crowd over the loaded mesh. Installing a mesh rebuilds
 * the crowd and joins the agents to it. Each step then copies component settings into the crowd,
 * advances it in bounded substeps and writes positions and facing back to the transforms. An
 * agent's crowd index links the two sides: -1 means it has no slot, and the step keeps trying to
 * get it one. Destinations live in the component, so they outlast a lost slot or a changed mesh
 * and are submitted again on joining.
 */
#include "engine/nav/NavigationSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kAvoidanceType = 1;      // medium quality; see the table set up in Install
constexpr int kCheapAvoidanceType = 0; // low quality, for agents that look small
/// Screen shares (DetailView::ScreenFraction of a sphere around the agent) below which an agent
/// gets the cheaper avoidance, and below which it steers by separation alone.
constexpr float kFullDetailShare = 0.06f, kSomeDetailShare = 0.025f;

// True while the crowd has a target but no finished path for it yet; the corridor does not yet
// answer for the new destination.
bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Compares exactly, which is enough because unchanged settings give identical values from
// MakeParams. userData is left out since MakeParams sets it to null every time; a field that
// starts to vary there must be added here, or its changes never reach the crowd.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
           a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
           a.queryFilterType == b.queryFilterType;
}

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

/// `evenCosts`: every area the agent may use costs 1 a metre. Only then may it cut corners along
/// lines of sight: the shortcut looks at what ground is walkable, not at what it costs.
dtCrowdAgentParams MakeParams(const NavMeshAgent& agent, float maxRadius, float maxSpeed, int filter,
                              bool evenCosts, int detail) {
    // The constructor keeps maxRadius at 0.1 or more, so the clamp's bounds stay in order. The
    // ranges below scale with the result: a radius of 0.5 looks 6 m around for neighbours and up
    // to 15 m ahead for shortcuts.
    const float radius = std::clamp(Finite(agent.radius, 0.5f), 0.05f, maxRadius);
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = std::max(0.1f, Finite(agent.height, 2.0f));
    p.maxAcceleration = std::max(0.0f, Finite(agent.acceleration, 8.0f));
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = radius * 12.0f;
    p.pathOptimizationRange = radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // An agent that looks small keeps to its corridor's corners and steers around the others by
    // separation alone: the shortcuts along lines of sight and the sampled avoidance are most of
    // the crowd's cost, and from afar nobody sees the difference.
    if (evenCosts && detail < 2) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    // A standing agent is still avoided by the others; it just does not steer itself.
    if (agent.obstacleAvoidance && maxSpeed > 0 && detail < 2) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = detail == 0 ? kAvoidanceType : kCheapAvoidanceType;
    // Fits the narrow type because FilterFor returns a slot below DT_CROWD_MAX_QUERY_FILTER_TYPE.
    p.queryFilterType = static_cast<unsigned char>(filter);
    p.userData = nullptr;
    return p;
}

} // namespace

NavigationSystem::NavigationSystem() : NavigationSystem(Settings{}) {}

// Raises settings to values the rest can rely on. maxStep is a divisor in Step, and its floor of
// 0.005 also bounds the work: a one second frame takes at most about 200 substeps. With the floor
// as first argument, std::max also turns a NaN into the floor.
NavigationSystem::NavigationSystem(const Settings& settings) : m_settings(settings) {
    m_settings.maxAgents = std::max(1, m_settings.maxAgents);
    m_settings.maxAgentRadius = std::max(0.1f, m_settings.maxAgentRadius);
    m_settings.maxStep = std::max(0.005f, m_settings.maxStep);
}

// Agents may outlive the service, so their link back to it is cut here. The crowd is freed in the
// body, before the members go, because it refers to the mesh.
NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : m_agents) {
        a->m_crowdIndex = -1;
        a->m_registered = false;
        a->m_system = nullptr;
    }
    dtFreeCrowd(m_crowd);
}

bool NavigationSystem::LoadNavMesh(const std::string& path) {
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMesh::LoadFile(path, error);
    if (!mesh) {
        Log::Error("navigation mesh refused: " + error);
        return false;
    }
    Install(std::move(mesh));
    return true;
}

bool NavigationSystem::LoadNavMeshFromMemory(std::vector<uint8_t> bytes, const std::string& name) {
    std::string error;
    // A refused mesh returns before Install, so the mesh and crowd already in place carry on
    // unchanged.
    std::unique_ptr<NavMesh> mesh = NavMesh::LoadMemory(std::move(bytes), error);
    if (!mesh) {
        Log::Error("navigation mesh refused: " + (name.empty() ? error : name + ": " + error));
        return false;
    }
    Install(std::move(mesh));
    return true;
}

void NavigationSystem::UnloadNavMesh() {
    Install(nullptr);
}

// Replaces mesh and crowd together; null just unloads. The order matters: agents forget their
// slots first, since those indices mean nothing in another crowd, and the old crowd goes before
// the mesh it points into. Filter masks are cleared because the filters they describe live inside
// the crowd. If the crowd cannot be created the mesh stays, so point queries still work while
// agents stay without a slot.
void NavigationSystem::Install(std::unique_ptr<NavMesh> mesh) {
    for (NavMeshAgent* a : m_agents) {
        a->m_crowdIndex = -1;
        a->m_targetSubmitted = false;
    }
    dtFreeCrowd(m_crowd);
    m_crowd = nullptr;
    m_filterMasks.clear();
    m_mesh = std::move(mesh);
    if (!m_mesh) return;

    m_crowd = dtAllocCrowd();
    if (!m_crowd || !m_crowd->init(m_settings.maxAgents, m_settings.maxAgentRadius, m_mesh->detour())) {
        Log::Error("navigation: cannot create the crowd");
        dtFreeCrowd(m_crowd);
        m_crowd = nullptr;
        return;
    }
    // Four avoidance qualities, low to high; agents use kAvoidanceType.
    dtObstacleAvoidanceParams p = *m_crowd->getObstacleAvoidanceParams(0);
    // The copy taken from slot 0 keeps the library's values for fields not set in the loop.
    // MakeParams picks only slots 0 and 1, which share 5 divisions and 2 rings and differ in
    // depth, 1 against 2.
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        m_crowd->setObstacleAvoidanceParams(i, &p);
    }
    // Must be the first filter made, because FilterFor falls back to slot 0 when the table is
    // full.
    FilterFor(kNavAllAreas); // slot 0: every area
    for (NavMeshAgent* a : m_agents)
        Join(*a);
}

// Maps an area mask to a crowd filter slot, making one the first time a mask is seen. Agents with
// equal masks share a slot, and slots are not given back until Install clears the table. Index i
// in m_filterMasks always describes filter i of the crowd. Needs a crowd.
int NavigationSystem::FilterFor(uint16_t mask) {
    for (size_t i = 0; i < m_filterMasks.size(); ++i)
        if (m_filterMasks[i] == mask) return int(i);
    if (m_filterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        Log::Warning(Str("navigation: more than ", DT_CROWD_MAX_QUERY_FILTER_TYPE,
                         " different area masks; an agent uses every area"));
        return 0;
    }
    dtQueryFilter* f = m_crowd->getEditableFilter(int(m_filterMasks.size()));
    // Detour lets a polygon through when its flags share a bit with the include flags, so the mask
    // decides where an agent may walk and the area costs only weigh the ways left.
    f->setIncludeFlags(mask);
    f->setExcludeFlags(0);
    for (NavArea a = kNavFirstArea; a <= kNavLastArea; ++a)
        f->setAreaCost(a, m_costs.Of(a));
    m_filterMasks.push_back(mask);
    return int(m_filterMasks.size() - 1);
}

// Looks only at areas in the mask: a cost of 3 on area 5 does not matter to an agent limited to
// areas 1 and 2, which may still cut corners.
bool NavigationSystem::EvenCosts(uint16_t mask) const {
    for (NavArea a = kNavFirstArea; a <= kNavLastArea; ++a)
        if ((mask & NavAreaBit(a)) && m_costs.Of(a) != 1.0f) return false;
    return true;
}

// Stores the cost for filters made later, including those of the next mesh, and updates the
// filters in use. The validity test also guards the array index. Agents pick up a changed
// EvenCosts answer at their next SyncParams; nothing here asks for paths to be planned again.
bool NavigationSystem::SetAreaCost(NavArea area, float cost) {
    if (!NavAreaCostValid(area, cost)) {
        Log::Warning(Str("navigation: refused cost ", cost, " for area ", area, " (walkable areas are 1 to ",
                         kNavLastArea, ", costs at least 1)"));
        return false;
    }
    m_costs.perMetre[size_t(area)] = cost;
    if (m_crowd)
        for (size_t i = 0; i < m_filterMasks.size(); ++i)
            m_crowd->getEditableFilter(int(i))->setAreaCost(area, cost);
    return true;
}

// Registering twice is harmless. The agent is listed even when Join fails, so Step can try again
// once there is a mesh or a free slot.
void NavigationSystem::Register(NavMeshAgent& agent) {
    if (agent.m_registered) return;
    agent.m_registered = true;
    agent.m_system = this;
    m_agents.push_back(&agent);
    Join(agent);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    if (!agent.m_registered) return;
    Leave(agent);
    agent.m_registered = false;
    agent.m_system = nullptr;
    std::erase(m_agents, &agent);
}

// Gives the agent a crowd slot at its object's position; true also when it already had one. Detour
// accepts an agent with no mesh near it but marks its state invalid, so a slot alone does not mean
// standing on the mesh.
bool NavigationSystem::Join(NavMeshAgent& agent) {
    if (!m_crowd || agent.m_crowdIndex >= 0) return agent.m_crowdIndex >= 0;
    const Vec3 pos = agent.transform().position();
    const dtCrowdAgentParams params = MakeParams(agent, m_settings.maxAgentRadius, MaxSpeed(agent),
                                                 FilterFor(agent.areaMask()), EvenCosts(agent.areaMask()),
                                                 agent.m_detail);
    const int idx = m_crowd->addAgent(&pos.x, &params);
    if (idx < 0) {
        // Step retries on every call, so the flag limits this to one warning until the agent gets
        // a slot.
        if (!agent.m_crowdFullLogged)
            Log::Warning(Str("navigation: crowd full, ", agent.gameObject().name(), " stays put"));
        agent.m_crowdFullLogged = true;
        return false;
    }
    agent.m_crowdFullLogged = false;
    agent.m_crowdIndex = idx;
    // Without this, Step would take the object's present position for an outside move and rejoin
    // the agent.
    agent.m_lastWritten = pos;
    agent.m_distanceTick = 0;
    agent.m_targetSubmitted = false;
    if (agent.m_hasDestination) Submit(agent);
    return true;
}

// Keeps m_destination and m_hasDestination, which is what lets a later Join resume the journey.
void NavigationSystem::Leave(NavMeshAgent& agent) {
    if (m_crowd && agent.m_crowdIndex >= 0) m_crowd->removeAgent(agent.m_crowdIndex);
    agent.m_crowdIndex = -1;
    agent.m_targetSubmitted = false;
    agent.m_distanceTick = 0;
}

// Finds the destination's mesh point and asks the crowd for a path to it. The request is only
// queued; planning happens in the crowd's update, so the path stays pending until a later step.
// With no mesh point the old target is reset, or the agent would keep walking to its former
// destination.
bool NavigationSystem::Submit(NavMeshAgent& agent) {
    if (!m_crowd || agent.m_crowdIndex < 0) return false;
    agent.m_targetSubmitted = true;
    agent.m_distanceTick = 0;
    NavMeshHit hit;
    agent.m_destinationOnMesh =
        m_mesh->FindNearest(agent.m_destination, m_settings.destinationSearch, agent.areaMask(), hit);
    if (!agent.m_destinationOnMesh) {
        m_crowd->resetMoveTarget(agent.m_crowdIndex);
        agent.m_lastStatus = NavPathStatus::Invalid;
        return false;
    }
    agent.m_targetRef = hit.polygon;
    agent.m_targetPoint = hit.position;
    return m_crowd->requestMoveTarget(agent.m_crowdIndex, dtPolyRef(hit.polygon), &hit.position.x);
}

void NavigationSystem::DropTarget(NavMeshAgent& agent) {
    if (m_crowd && agent.m_crowdIndex >= 0) m_crowd->resetMoveTarget(agent.m_crowdIndex);
    agent.m_distanceTick = 0;
}

// Leaving first frees the slot, so the agent can return even to a full crowd. It starts again from
// the transform's position, at rest, with its destination submitted anew.
void NavigationSystem::Rejoin(NavMeshAgent& agent) {
    Leave(agent);
    Join(agent);
}

float NavigationSystem::MaxSpeed(const NavMeshAgent& agent) const {
    if (agent.isStopped) return 0;
    // With a stopping distance of 2, an agent with 1.5 m left gets top speed 0. An unknown
    // distance is infinite and fails the test, so a pending path does not hold the agent back.
    if (agent.stoppingDistance > 0 && agent.m_crowdIndex >= 0 &&
        RemainingDistance(agent) <= agent.stoppingDistance)
        return 0;
    return std::max(0.0f, Finite(agent.speed, 0.0f));
}

void NavigationSystem::SyncParams(NavMeshAgent& agent) {
    const float maxSpeed = MaxSpeed(agent);
    const dtCrowdAgentParams p = MakeParams(agent, m_settings.maxAgentRadius, maxSpeed,
                                            FilterFor(agent.areaMask()), EvenCosts(agent.areaMask()),
                                            agent.m_detail);
    dtCrowdAgent* ag = m_crowd->getEditableAgent(agent.m_crowdIndex);
    if (!SameParams(ag->params, p)) m_crowd->updateAgentParameters(agent.m_crowdIndex, &p);
    // The top speed is a hard limit: a stopped agent or one set to speed 0 halts at once instead
    // of sliding to a stop.
    const float v = std::sqrt(ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2]);
    // Lowering the parameter alone would let the agent brake gradually, so the velocities are
    // scaled too. Moving at 3 with a new limit of 1.5 gives k = 0.5; a limit of 0 gives k = 0.
    // Speed is measured on the ground plane, but all three components shrink.
    if (v > maxSpeed) {
        const float k = v > 0 ? maxSpeed / v : 0.0f;
        for (float* vec : {ag->vel, ag->nvel, ag->dvel})
            for (int i = 0; i < 3; ++i)
                vec[i] *= k;
    }
}

void NavigationSystem::AfterUpdate() {
    Step(Time::deltaTime());
}

void NavigationSystem::Step(float dt) {
    if (!m_crowd) return;
    const DetailView* view = Engine::HasCurrent() ? Engine::Current().detailView() : nullptr;
    for (NavMeshAgent* a : m_agents) {
        // Set before Join and SyncParams, which pass it to MakeParams. Without a view every agent
        // gets full detail. The sphere spans the agent's height, centred halfway up; a share of
        // 0.04 falls between the two limits and gives detail 1.
        a->m_detail = 0;
        if (view) {
            const float radius = std::max(Finite(a->height, 2.0f), 0.1f) * 0.5f;
            const float share =
                view->ScreenFraction(a->transform().position() + Vec3(0.0f, radius, 0.0f), radius);
            a->m_detail = share >= kFullDetailShare ? 0 : share >= kSomeDetailShare ? 1 : 2;
        }
        if (a->m_crowdIndex < 0) {
            Join(*a);
            if (a->m_crowdIndex < 0) continue;
        } else if (math::Distance(a->transform().position(), a->m_lastWritten) > 1e-4f) {
            // Someone moved the object: the agent goes where the object now is.
            Rejoin(*a);
        }
        SyncParams(*a);
    }
    if (dt > 0 && std::isfinite(dt)) {
        // Splits a long frame into equal parts no longer than maxStep: 0.05 s with a maxStep of
        // 0.02 becomes 3 updates of about 0.0167 s. A dt of 0 skips the update, but settings are
        // still synced and results written back.
        const int steps = std::max(1, int(std::ceil(dt / m_settings.maxStep)));
        for (int i = 0; i < steps; ++i)
            m_crowd->update(dt / float(steps), nullptr);
    }
    // Makes every cached distance stale; it has to follow the update, or distances measured before
    // the move would pass as current.
    m_tick++;
    for (NavMeshAgent* a : m_agents)
        if (a->m_crowdIndex >= 0) WriteBack(*a, dt);
}

void NavigationSystem::WriteBack(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = m_crowd->getAgent(agent.m_crowdIndex);
    if (!ag || !ag->active) return;
    // Saved only once planning has settled, so PathStatus can go on reporting the previous answer
    // while a new path is pending.
    if (!Pending(ag->targetState)) agent.m_lastStatus = PathStatus(agent);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) return;
    Transform& t = agent.transform();
    const Vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
    if (pos != agent.m_lastWritten || math::Distance(t.position(), pos) > 1e-5f) t.SetPosition(pos);
    // Reads the position back instead of storing pos, so rounding inside the transform is not
    // mistaken for an outside move at the next step.
    agent.m_lastWritten = t.position();

    const Vec3 flat(ag->vel[0], 0, ag->vel[2]);
    // Below 0.1 m/s (0.01 squared) the facing is kept, since a tiny velocity has no steady
    // direction and a zero one cannot be normalized. At 120 degrees/s and a dt of 0.02 the object
    // turns at most 2.4 degrees.
    if (dt > 0 && agent.angularSpeed > 0 && math::SqrMagnitude(flat) > 0.01f) {
        const Quat target = math::LookRotation(math::Normalized(flat));
        t.SetRotation(math::RotateTowards(t.rotation(), target, agent.angularSpeed * dt));
    }
}

int NavigationSystem::crowdAgentCount() const {
    int n = 0;
    for (const NavMeshAgent* a : m_agents)
        n += a->m_crowdIndex >= 0 ? 1 : 0;
    return n;
}

bool NavigationSystem::SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit,
                                      uint16_t areaMask) const {
    return m_mesh && m_mesh->SamplePosition(point, maxDistance, areaMask, hit);
}

// Returns the point itself when there is no mesh or nothing near, so a caller that must tell the
// cases apart needs SamplePosition.
Vec3 NavigationSystem::NearestPoint(const Vec3& point, uint16_t areaMask) const {
    NavMeshHit hit;
    if (m_mesh && m_mesh->FindNearest(point, m_settings.destinationSearch, areaMask, hit))
        return hit.position;
    return point;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
    if (!m_crowd || agent.m_crowdIndex < 0 || !agent.m_hasDestination || !agent.m_destinationOnMesh)
        return NavMeshAgent::kUnknownDistance;
    const dtCrowdAgent* ag = m_crowd->getAgent(agent.m_crowdIndex);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getPathCount() == 0)
        return NavMeshAgent::kUnknownDistance;
    // Tested after the state checks, so a new pending target reads as unknown even when a distance
    // was cached in the same step.
    if (agent.m_distanceTick == m_tick) return agent.m_distance;

    // The crowd keeps the next few corners of the straight path; when the end is among them the
    // distance is exact, otherwise the rest is taken as the straight line from the last corner
    // (a lower bound). Walking the whole corridor every frame for every agent costs more than
    // the crowd step itself.
    const float* end = ag->corridor.getTarget();
    float d = 0;
    const float* from = ag->npos;
    bool reachedEnd = false;
    // Adds up the legs from the agent through its corners. Legs of 3 and 4 m with the end flag on
    // the second give 7; without the flag, and with the corridor's end 5 m further on, they give
    // 12. With no corners it is the straight line to the end.
    for (int i = 0; i < ag->ncorners; ++i) {
        const float* corner = &ag->cornerVerts[i * 3];
        d += dtVdist(from, corner);
        from = corner;
        if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) {
            reachedEnd = true;
            break;
        }
    }
    if (!reachedEnd) d += dtVdist(from, end);
    agent.m_distance = d;
    agent.m_distanceTick = m_tick;
    return d;
}

// Judges the path by where its corridor ends: Complete needs the last polygon to be the one Submit
// found for the destination. While a path is pending it repeats the status WriteBack last stored.
NavPathStatus NavigationSystem::PathStatus(const NavMeshAgent& agent) const {
    if (!m_crowd || agent.m_crowdIndex < 0 || !agent.m_hasDestination || !agent.m_destinationOnMesh)
        return NavPathStatus::Invalid;
    const dtCrowdAgent* ag = m_crowd->getAgent(agent.m_crowdIndex);
    if (Pending(ag->targetState)) return agent.m_lastStatus;
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getPathCount() == 0)
        return NavPathStatus::Invalid;
    // The crowd ends a path that cannot reach the target at the nearest polygon it can reach.
    if (ag->partial || ag->corridor.getLastPoly() != dtPolyRef(agent.m_targetRef))
        return NavPathStatus::Partial;
    return NavPathStatus::Complete;
}

// False also when the destination has no mesh point, since nothing is being planned then.
bool NavigationSystem::PathPending(const NavMeshAgent& agent) const {
    if (!m_crowd || agent.m_crowdIndex < 0 || !agent.m_hasDestination || !agent.m_destinationOnMesh)
        return false;
    return Pending(m_crowd->getAgent(agent.m_crowdIndex)->targetState);
}

Vec3 NavigationSystem::Velocity(const NavMeshAgent& agent) const {
    if (!m_crowd || agent.m_crowdIndex < 0) return Vec3(0);
    const float* v = m_crowd->getAgent(agent.m_crowdIndex)->vel;
    return Vec3(v[0], v[1], v[2]);
}

// Holding a slot is not enough, because the crowd also keeps agents it could not place on a
// polygon.
bool NavigationSystem::OnMesh(const NavMeshAgent& agent) const {
    if (!m_crowd || agent.m_crowdIndex < 0) return false;
    return m_crowd->getAgent(agent.m_crowdIndex)->state != DT_CROWDAGENT_STATE_INVALID;
}

} // namespace engine
