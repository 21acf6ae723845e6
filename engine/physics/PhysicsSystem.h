#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/physics/PhysicsTypes.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;
} // namespace engine
class btCollisionWorld;
namespace engine {
namespace detail {
struct WorldState;
}

/// The physics world (Bullet underneath): colliders, rigid bodies, ray casts, contacts.
///
/// Frame hooks: BeginFrame and every FixedStep first bring the world up to date with the transforms
/// (only colliders whose Transform::worldVersion() changed are touched, each moved body's bounds
/// go to the broadphase once, and nothing is scanned when no transform changed at all); FixedStep
/// also applies changed collider and body fields (one such full sync per step), then advances
/// the simulation by one step under `gravity`, writes the bodies' poses back to their transforms
/// and delivers collision-enter events.
///
/// Collision-enter events: when two colliders touch in a step and did not touch in the step
/// before, each side's object gets "OnCollisionEnter" with a Collision record describing the other
/// side, called on every component whose method table declares it (b.Method("OnCollisionEnter",
/// &T::OnCollisionEnter) with a `const Collision&` parameter). When the collider belongs to a body
/// on another object (a child collider), the body's object is called as well. A trigger collider
/// that a dynamic body enters gets "OnTriggerEnter" the same way, with the same record.
///
/// Queries sync the world first (a scan of the colliders' transform versions). For a burst of casts
/// between which nothing moves (a trajectory prediction), open a QueryBatch: it syncs once and the
/// casts inside it skip the scan.
///
/// All calls on the main thread.
class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    const char* Name() const override { return "Physics"; }

    /// The system of the current engine; nullptr when there is no engine or it has no physics.
    static PhysicsSystem* Current();

    void BeginFrame() override;
    void FixedStep(float dt) override;

    // --- world ---
    Vec3 gravity() const { return m_gravity; }
    void SetGravity(const Vec3& g);

    /// Brings every collider and body up to date with its transform and its fields now.
    void SyncTransforms();

    /// Told before a query reads the world: with the segment a ray covers, or with `everywhere`
    /// when a QueryBatch opens (its casts are not known yet). Whatever poses colliders lazily
    /// (the animated hit zones of people who were not posed this frame) brings them up to date
    /// there, and the query's sync then takes them in.
    using QueryListener = std::function<void(const Vec3& from, const Vec3& to, bool everywhere)>;
    void SetQueryListener(QueryListener listener) { m_queryListener = std::move(listener); }

    // --- ray casts ---
    /// Nearest hit of the ray within `maxDistance` on a layer of `layerMask`; false when none.
    /// A zero or non-finite direction, or a maxDistance that is not positive, finds nothing. An
    /// infinite maxDistance is cut at 1e6 units. A surface exactly at maxDistance is hit. A ray
    /// that starts inside a collider does not hit that collider. Trigger colliders are hit only
    /// with `queryTriggers`.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e6f,
                 LayerMask layerMask = kDefaultRaycastLayers, bool queryTriggers = true);
    /// Every hit along the ray, in the order the world finds them: NOT sorted by distance. Each
    /// collider appears at most once. The span points into a buffer of this system and stays valid
    /// until the next query.
    std::span<const RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                           float maxDistance = 1e6f,
                                           LayerMask layerMask = kDefaultRaycastLayers,
                                           bool queryTriggers = true);
    /// The same into the caller's buffer (cleared first); returns the number of hits.
    size_t RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                      float maxDistance = 1e6f, LayerMask layerMask = kDefaultRaycastLayers,
                      bool queryTriggers = true);

    /// While one is open, queries do not re-scan the transforms. Nesting is allowed.
    class QueryBatch {
    public:
        explicit QueryBatch(PhysicsSystem& system);
        ~QueryBatch();
        QueryBatch(const QueryBatch&) = delete;
        QueryBatch& operator=(const QueryBatch&) = delete;

    private:
        PhysicsSystem& m_system;
    };

    // --- meshes ---
    /// Finds the triangles of a named mesh for MeshCollider::mesh: fills vertices and three indices
    /// per triangle, false when the name is unknown.
    using MeshProvider =
        std::function<bool(const std::string& name, std::vector<Vec3>& vertices, std::vector<int>& indices)>;
    void SetMeshProvider(MeshProvider provider) { m_meshProvider = std::move(provider); }
    const MeshProvider& meshProvider() const { return m_meshProvider; }

    // --- counters for tests and benchmarks ---
    size_t colliderCount() const;
    size_t bodyCount() const;
    /// Colliders whose pose was pushed to the world by the most recent sync.
    size_t lastSyncedCount() const { return m_lastSynced; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    std::unique_ptr<detail::WorldState> m_world;
    Vec3 m_gravity{0, -9.81f, 0};
    MeshProvider m_meshProvider;
    std::vector<RaycastHit> m_hits; ///< reused by RaycastAll
    int m_batchDepth = 0;
    bool m_syncing = false;        ///< inside Sync's collider loop: body bounds are pushed at its end
    uint64_t m_syncedChanges = ~0ull; ///< Transform::changeCount() at the last sync
    size_t m_lastSynced = 0;

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& r);
    void Unregister(Rigidbody& r);

    /// `full` also checks shape fields, trigger flags and which body each collider belongs to.
    /// `forQuery` brings everything up to date; otherwise (the frame's and the step's syncs) a
    /// solid collider without a body that moved is left behind while no simulated body is awake to
    /// meet it: queries, which read every collider, take it in first.
    /// With `near`, a character's move: solid colliders without a body left behind by the frame's
    /// sync are taken in only within `near->reach` metres of the segment the move covers.
    struct NearSegment {
        Vec3 from, to;
        float reach;
    };
    void Sync(bool full, bool forQuery = false, const NearSegment* near = nullptr);
    void SyncForMove(const Vec3& from, const Vec3& to, float reach) {
        if (m_batchDepth != 0) return;
        if (m_queryListener) m_queryListener(from, to, false);
        const NearSegment near{from, to, reach};
        Sync(false, false, &near);
    }
    bool m_deferred = false; ///< some moved colliders were left behind by a sync that was not a query's
    bool AnySimulatedBodyAwake() const;
    QueryListener m_queryListener;
    void SyncForQuery(const Vec3& origin, const Vec3& unitDir, float maxDistance) {
        if (m_batchDepth != 0) return;
        if (m_queryListener) m_queryListener(origin, origin + unitDir * maxDistance, false);
        Sync(false, true);
    }
    bool ValidRay(const Vec3& origin, const Vec3& direction, float& maxDistance, Vec3& unitDir) const;
    void CastAll(const Vec3& origin, const Vec3& unitDir, float maxDistance, LayerMask mask, bool triggers,
                 std::vector<RaycastHit>& out);
    void DeliverContacts();
    void WriteBackBodies();
    void AttachCollider(Collider& c);
    void DetachCollider(Collider& c);
    void BuildStandalone(Collider& c);
    void RebuildBody(Rigidbody& r);
    void PushPose(Collider& c);
    /// Pushes one collider's pose now (the controller after its move).
    void PushNow(Collider& c);
    btCollisionWorld& BulletWorld();
};

} // namespace engine
