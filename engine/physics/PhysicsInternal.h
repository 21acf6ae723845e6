#pragma once
// Bullet-side state of colliders, bodies and the world. Private to engine/physics.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {
class Transform;

namespace detail {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

/// Who a Bullet object stands for; stored in btCollisionObject::getUserPointer().
struct ObjectOwner {
    Collider* collider = nullptr; ///< a standalone collider (static, trigger or controller)
    Rigidbody* body = nullptr;    ///< or a body, whose compound children are its colliders
};

struct ColliderState {
    int index = -1; ///< position in the world's collider list; -1 when out
    std::unique_ptr<btCollisionShape> shape;
    Vec3 scale{0};                             ///< world scale the shape was built for
    std::unique_ptr<btCollisionObject> object; ///< when standalone
    ObjectOwner owner;
    Rigidbody* body = nullptr; ///< the body whose compound holds this collider
    int childIndex = -1;       ///< index in that compound
    bool wantsBody = true;     ///< owner body must be re-evaluated
};

struct BodyState {
    int index = -1;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> fallbackShape; ///< a body without colliders
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children; ///< by compound child index
    ObjectOwner owner;
    uint64_t syncedVersion = 0; ///< transform version after the last write-back or teleport
    bool shapeDirty = true;
    bool boundsDirty = false; ///< moved in this sync: its bounds go to the broadphase once at the end
    Vec3 builtScale{0};       ///< the object's world scale when the compound was built
    float appliedMass = -1;
    bool appliedKinematic = false;
    bool appliedFreeze = false;
    btVector3 preStepLinear{0, 0, 0};  ///< velocities before the last step: the impact speed of
    btVector3 preStepAngular{0, 0, 0}; ///< a new contact (the solver has removed it afterwards)
};

/// The collider fields the world was built from; a full sync compares them with the collider's.
struct FieldSnapshot {
    std::array<float, 8> params{}; ///< ShapeParams the shape was built from
    Vec3 center{0};                ///< ShapeCenter the pose was last pushed with
    bool trigger = false;          ///< trigger flag as last applied
};

/// One entry of the transform scan, and of the full sync's field check: kept side by side in one
/// array so that the checks touch the colliders and nothing else.
struct SyncRecord {
    const Transform* transform;
    uint64_t version;
    Collider* collider;
    FieldSnapshot fields;
    /// Part of the shape of a body on the same object: the body's own move carries it, so the
    /// scan only takes its version.
    bool movesWithBody = false;
};

/// The dynamics world, with one change to its step: kinematic objects keep the bounds the sync gave
/// them. They move only by a sync, which pushes their bounds at once (queries need them before any
/// step), so the step's own refresh would repeat that work for every moving hit zone.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (o->isKinematicObject()) continue;
            if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
        }
    }
};

struct WorldState {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<Collider*> colliders;
    std::vector<SyncRecord> records; ///< parallel to colliders
    std::vector<Rigidbody*> bodies;
    bool structureDirty = false; ///< some collider must find its body again

    struct Pair {
        ObjectId a, b; ///< a < b
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const = default;
    };
    std::vector<Pair> touching;     ///< pairs in contact after the last step, sorted
    std::vector<Pair> touchingNext; ///< being built

    WorldState() {}
};

/// Reaches the Bullet-side state of components from the helpers of this folder.
struct Access {
    static ColliderState& Of(Collider& c) { return *c.m_state; }
    static BodyState& Of(Rigidbody& r) { return *r.m_state; }
};

/// The collider a Bullet hit stands for; `child` is the compound child index Bullet reports.
Collider* ResolveCollider(const btCollisionObject* object, int child);

/// Collision filter groups: static and kinematic objects only pair with dynamic ones, so that the
/// town's boxes and the moving hit zones never cost a narrow-phase test against each other.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;

} // namespace detail
} // namespace engine
