#pragma once
#include "engine/core/Component.h"
#include "engine/nav/NavArea.h"

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace engine {

class NavigationSystem;

/// How far the current path gets toward the destination.
enum class NavPathStatus { Complete, Partial, Invalid };
std::span<const EnumEntry> EnumEntries(NavPathStatus*);

/// Moves its object over the navigation mesh of the NavigationSystem toward a destination,
/// avoiding other agents. The object's transform follows the agent after every frame's
/// navigation step; the agent turns the object to face where it moves.
///
/// The agent takes part only while this component is enabled and its object active. When either
/// goes off the agent leaves the crowd; when both are on again it rejoins at its object's position
/// and plans again toward the destination it had. Moving the object's transform from outside
/// places the agent there (as Warp does).
///
/// Paths are planned during the navigation step, so right after SetDestination the path is
/// pending and remainingDistance reads +infinity until the next step has planned it.
class NavMeshAgent : public Component {
    ENGINE_COMPONENT(NavMeshAgent)
public:
    float speed = 3.5f;            ///< m/s, top speed along the path; 0 stands
    float acceleration = 8.0f;     ///< m/s², how fast speed is gained and lost
    float angularSpeed = 120.0f;   ///< degrees/s, how fast the object turns to face its motion
    float stoppingDistance = 0.0f; ///< metres; the agent stops this far before the destination
    float radius = 0.5f;           ///< metres, for avoiding other agents
    float height = 2.0f;           ///< metres
    bool isStopped = false;        ///< holds the agent where it is; its path is kept
    bool obstacleAvoidance = true; ///< steer around other agents
    /// Numbers of the areas (1 to 15) the agent may walk on; numbers outside that are left out,
    /// with a warning when the agent joins. Every walkable area unless set.
    std::vector<NavArea> areas = NavAreasOf(kNavAllAreas);

    /// Plans a path to the nearest point of the mesh (in this agent's areas) near `target`.
    /// When there is none the path is dropped and pathStatus reads Invalid.
    void SetDestination(Vec3 target);
    /// The destination last asked for (not its nearest mesh point).
    const Vec3& destination() const { return m_destination; }
    /// Drops the path; the agent slows to a halt.
    void ResetPath();
    /// Moves the agent (and its object) at once to the mesh point nearest `position`, keeping its
    /// destination. Refused with a log line when no mesh is near.
    void Warp(Vec3 position);

    void SetSpeed(float v) { speed = v; }
    void SetStopped(bool v) { isStopped = v; }
    uint16_t areaMask() const { return NavAreaMask(areas); }
    void SetAreaMask(uint16_t mask) { areas = NavAreasOf(mask); }

    /// Metres left along the path to its end; +infinity while it cannot be known (no path, path
    /// pending, off the mesh, not in the crowd). Exact over the last four corners of the path;
    /// further away the part beyond the fourth corner counts as a straight line (a lower bound).
    float remainingDistance() const;
    NavPathStatus pathStatus() const;
    bool hasPath() const;
    bool pathPending() const;
    /// m/s, world space; zero when not in the crowd.
    Vec3 velocity() const;
    /// In the crowd and standing on the mesh.
    bool isOnNavMesh() const;

    static constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();

    NavMeshAgent() = default;
    ~NavMeshAgent() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;

    Vec3 m_destination{0};
    bool m_hasDestination = false;    ///< SetDestination was called and not reset
    bool m_destinationOnMesh = false; ///< the destination has a mesh point
    bool m_targetSubmitted = false;   ///< the crowd has been given the target
    uint64_t m_targetRef = 0;         ///< polygon of the destination's mesh point
    Vec3 m_targetPoint{0};            ///< the destination's mesh point
    int m_crowdIndex = -1;            ///< slot in the crowd, -1 when not in it
    Vec3 m_lastWritten{0};            ///< where the navigation step last put the transform
    NavPathStatus m_lastStatus = NavPathStatus::Invalid;
    mutable uint64_t m_distanceTick = 0; ///< navigation step of the cached distance, 0 for none
    mutable float m_distance = kUnknownDistance;
    bool m_registered = false;
    /// The service this agent is registered with; it clears this when it goes first.
    NavigationSystem* m_system = nullptr;
    bool m_crowdFullLogged = false;
    /// How much steering the crowd spends on it, by its size on the screen: 0 full, 1 cheaper
    /// avoidance, 2 (small or out of sight) separation only and no shortcuts along lines of sight.
    uint8_t m_detail = 0;

    NavigationSystem* System() const;
};

} // namespace engine
