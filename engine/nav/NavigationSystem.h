#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

#include <memory>
#include <string>
#include <vector>

class dtCrowd;

namespace engine {

/// The navigation service: the scene's navigation mesh, the crowd that moves every NavMeshAgent
/// over it, and queries on the mesh. Add it with Engine::AddSystem<NavigationSystem>() and load a
/// baked mesh with LoadNavMesh.
///
/// Each frame, after the per-frame calls, delayed calls and routines, it hands the agents' new
/// settings and destinations to the crowd, steps the crowd by the scaled frame time (nothing moves
/// at time scale 0) and writes the agents' positions and headings to their transforms.
class NavigationSystem : public EngineSystem {
public:
    struct Settings {
        int maxAgents = 512;                      ///< agents beyond this are refused (logged) and stay put
        float maxAgentRadius = 2.5f;              ///< largest agent radius the crowd plans for, metres
        Vec3 destinationSearch{2.0f, 3.0f, 2.0f}; ///< half size of the box a destination is looked for in
        float maxStep = 0.05f;                    ///< seconds; a longer frame is stepped in pieces
    };

    NavigationSystem();
    explicit NavigationSystem(const Settings& settings);
    ~NavigationSystem() override;
    const char* Name() const override { return "Navigation"; }

    /// Replaces the mesh with a baked file. On failure (logged, with the reason) the mesh that was
    /// loaded stays, and false is returned. Agents move over to the new mesh at their positions
    /// and plan again toward their destinations.
    bool LoadNavMesh(const std::string& path);
    bool LoadNavMeshFromMemory(std::vector<uint8_t> bytes, const std::string& name = "");
    void UnloadNavMesh();
    const NavMesh* navMesh() const { return m_mesh.get(); }

    /// The nearest point of the mesh within `maxDistance` metres of `point`, on ground of the
    /// areas in `areaMask`. False when there is none or no mesh is loaded.
    bool SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit,
                        uint16_t areaMask = kNavAllAreas) const;
    /// The nearest mesh point around `point` within the destination search box; `point` itself
    /// when there is none.
    Vec3 NearestPoint(const Vec3& point, uint16_t areaMask = kNavAllAreas) const;
    /// The corners of the shortest way from `from` to `to` over the mesh (NavMesh::CalculatePath),
    /// ends looked for within the destination search box. Invalid when no mesh is loaded.
    NavPathStatus CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                                uint16_t areaMask = kNavAllAreas) const;

    /// What a metre over `area` counts for when paths are planned, for the crowd and for
    /// CalculatePath (1 for every area until set). Refused, logged, for an area that is not walkable
    /// or a cost that is not a finite number of at least 1. Paths planned already are kept. An agent
    /// whose areas do not all cost 1 keeps to its planned way instead of cutting corners along lines
    /// of sight (which would cross dear ground as if it were cheap).
    bool SetAreaCost(NavArea area, float cost);
    float areaCost(NavArea area) const { return m_costs.Of(area); }
    const NavAreaCosts& areaCosts() const { return m_costs; }

    /// Steps the crowd by `dt` seconds and syncs the transforms (what AfterUpdate does with the
    /// frame time). For benchmarks and tools that drive navigation without the frame loop.
    void Step(float dt);
    void AfterUpdate() override;

    /// Agents now in the crowd.
    int crowdAgentCount() const;
    const Settings& settings() const { return m_settings; }

private:
    friend class NavMeshAgent;

    Settings m_settings;
    std::unique_ptr<NavMesh> m_mesh;
    dtCrowd* m_crowd = nullptr;
    std::vector<NavMeshAgent*> m_agents; ///< every enabled agent on an active object
    std::vector<uint16_t> m_filterMasks; ///< area mask of each crowd query filter in use
    NavAreaCosts m_costs;
    uint64_t m_tick = 1;                 ///< grows with every crowd step

    void Install(std::unique_ptr<NavMesh> mesh);
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);
    bool Submit(NavMeshAgent& agent);
    void DropTarget(NavMeshAgent& agent);
    void Rejoin(NavMeshAgent& agent);
    float MaxSpeed(const NavMeshAgent& agent) const;
    void SyncParams(NavMeshAgent& agent);
    int FilterFor(uint16_t mask);
    bool EvenCosts(uint16_t mask) const;
    void WriteBack(NavMeshAgent& agent, float dt);

    // Reads for NavMeshAgent.
    float RemainingDistance(const NavMeshAgent& agent) const;
    NavPathStatus PathStatus(const NavMeshAgent& agent) const;
    bool PathPending(const NavMeshAgent& agent) const;
    Vec3 Velocity(const NavMeshAgent& agent) const;
    bool OnMesh(const NavMeshAgent& agent) const;
};

} // namespace engine
