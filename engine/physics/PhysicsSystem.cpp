/*
 * Keeps a Bullet world in step with the scene, steps it, reports new contacts and answers ray
 * casts. Registered colliders become standalone Bullet objects or children of a body's compound
 * shape, and a record per collider remembers the transform version and field values last applied.
 * Sync compares those records with the scene and moves or rebuilds what differs, so it has to run
 * before a step or a query. FixedStep then runs in a fixed order: full sync, drag and gravity, one
 * Bullet step, poses written back to the transforms, contact messages. Ray casts go through one
 * collector that solves simple shapes itself and leaves the rest to Bullet.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RayShapes.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine {
using namespace detail;

namespace {

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

btTransform MakeTransform(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Positions are compared by squared length against the squared tolerance, which avoids a root. The
// outer abs on the quaternion dot is needed because q and -q are the same rotation: their dot is
// -1, yet the pose has not changed.
bool SamePose(const btTransform& a, const btTransform& b) {
    constexpr float kTolerance = 1e-6f;
    return (a.getOrigin() - b.getOrigin()).length2() <= kTolerance * kTolerance &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) <= kTolerance;
}

// The tolerance is relative for scales above 1 and absolute below: a scale of 100 may drift by
// 0.001, a scale of 0.5 by 0.00001. Rounding in a parent chain therefore does not trigger shape
// rebuilds.
bool SameScale(const Vec3& a, const Vec3& b) {
    return std::abs(a.x - b.x) <= 1e-5f * std::max(1.0f, std::abs(a.x)) &&
           std::abs(a.y - b.y) <= 1e-5f * std::max(1.0f, std::abs(a.y)) &&
           std::abs(a.z - b.z) <= 1e-5f * std::max(1.0f, std::abs(a.z));
}

} // namespace

// A standalone object answers with its one collider whatever the child index is. For a body the
// index picks from `children`, which RebuildBody keeps in the compound's order. An index outside
// that list, such as -1, is only unambiguous when the body has a single collider; otherwise the
// result is nullptr.
Collider* detail::ResolveCollider(const btCollisionObject* object, int child) {
    auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
    if (!owner) return nullptr;
    if (owner->collider) return owner->collider;
    if (!owner->body) return nullptr;
    const auto& children = Access::Of(*owner->body).children;
    if (child >= 0 && child < int(children.size())) return children[size_t(child)];
    return children.size() == 1 ? children[0] : nullptr;
}

namespace {

/// Back faces of meshes are not hit. A convex shape the collector does not solve itself is tested
/// with GJK: the default sub-simplex test misses when a short ray starts within a few millimetres
/// of the surface, and the bullet prediction's 1 m steps start there often enough.
constexpr unsigned kRayFlags =
    btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

/// Collects ray hits straight into our own buffers: Bullet's all-hits callback allocates per call.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    // The ray is cast over castLength, slightly more than maxDistance, and Add drops what lies
    // beyond maxDistance. Bullet's fractions refer to castLength, so distances must be computed
    // from it.
    float castLength = 0, maxDistance = 0;
    LayerMask mask = kAllLayers;
    bool triggers = true;
    bool closestOnly = false;
    // Filled only when closestOnly is false, and must be set in that case. A closest-only cast
    // leaves it null and reads `best`, whose collider stays null when nothing was hit.
    std::vector<RaycastHit>* out = nullptr;
    RaycastHit best;

    bool Accept(const Collider* c) const {
        if (!c) return false;
        if (c->isTrigger && !triggers) return false;
        // One mask bit per layer: layer 3 tests bit value 8, so a mask of 9 accepts layers 0 and
        // 3.
        return (mask & (LayerMask(1) << c->gameObject().layer())) != 0;
    }
    // Boxes, spheres and capsules are met exactly here, as the broadphase finds them: the world's
    // own convex tests miss a short ray that starts a hair outside a capsule, and GJK loses hits
    // on long thin boxes. Only the other shapes (meshes) go on to the world's test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Bullet asks this for each object whose bounds the ray may cross, and a false answer
        // skips its own narrow test. This override does not look at the collision filter groups,
        // so static and kinematic objects are found as well; layers and the trigger flag decide
        // instead.
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
        if (!owner) return false;
        // The base signature is const, but exact hits are recorded during this call. The cast
        // holds because the collectors are created as non-const locals.
        auto* self = const_cast<RayCollector*>(this);
        if (owner->collider) return Accept(owner->collider) && self->TestExactly(*object, -1, *owner->collider);
        if (!owner->body) return false;
        // The loop must not stop at the first true: TestExactly also records hits as it goes, so
        // every accepted child needs its turn. One child that needs Bullet sends the whole
        // compound there, and addSingleResult then ignores the children already solved here.
        bool worldTest = false;
        const auto& children = Access::Of(*owner->body).children;
        for (size_t i = 0; i < children.size(); ++i)
            if (Accept(children[i]) && self->TestExactly(*object, int(i), *children[i])) worldTest = true;
        return worldTest;
    }
    /// True when the world's test must look at this shape.
    bool TestExactly(const btCollisionObject& object, int child, Collider& c) {
        const btCollisionShape* shape = RayShapeOf(object, child);
        if (!shape) return false;
        // Empty shapes stand in for degenerate children of a body. They have no surface, so they
        // are not worth a test by the world.
        if (!IsExactRayShape(shape)) return shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE;
        float fraction = 1;
        btVector3 n;
        if (ExactRayEntry(object, child, from, to, fraction, n) == RayEntry::Hit) Add(c, object, fraction, n);
        return false;
    }
    // The returned fraction tells Bullet how far it still has to look. With closestOnly it shrinks
    // with each nearer hit, so farther shapes are cut off; when collecting all hits Add leaves it
    // alone and the whole ray stays open.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ResolveCollider(r.m_collisionObject, child);
        if (!Accept(c)) return m_closestHitFraction;
        const btCollisionShape* shape = RayShapeOf(*r.m_collisionObject, child);
        if (IsExactRayShape(shape)) return m_closestHitFraction; // already met in needsCollision
        // A local normal is turned by the object's basis only. It is a direction, so the object's
        // position must not be added.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        Add(*c, *r.m_collisionObject, float(r.m_hitFraction), n);
        return m_closestHitFraction;
    }
    void Add(Collider& c, const btCollisionObject& object, float fraction, const btVector3& n) {
        // For example, with maxDistance 100 the callers set castLength to 100.002 and this limit
        // to 100.001. A surface at exactly 100 has fraction 0.99998 and is kept, while one at
        // 100.0015 is dropped.
        float distance = fraction * castLength;
        if (distance > maxDistance) return;
        RaycastHit hit;
        hit.collider = &c;
        hit.gameObject = &c.gameObject();
        hit.rigidbody = c.attachedRigidbody();
        hit.point = FromBt(from.lerp(to, fraction));
        hit.normal = FromBt(n);
        hit.distance = distance;
        if (closestOnly) {
            // The comparison is strict, so of two hits at the same fraction the first one found
            // stays. Lowering the base class's fraction is what lets Bullet skip everything behind
            // this hit.
            if (fraction < m_closestHitFraction) {
                m_closestHitFraction = fraction;
                m_collisionObject = &object;
                best = hit;
            }
            return;
        }
        // A mesh crossed on several triangles is one collider: keep its nearest hit.
        for (RaycastHit& h : *out)
            if (h.collider == &c) {
                if (distance < h.distance) h = hit;
                return;
            }
        out->push_back(hit);
        m_collisionObject = &object;
    }
};

} // namespace

PhysicsSystem::PhysicsSystem() : m_world(std::make_unique<WorldState>()) {
    // Only moving objects need their bounds refreshed each step; static ones are refreshed when
    // their transform moves.
    m_world->world.setForceUpdateAllAabbs(false);
    // Bodies carry BT_DISABLE_WORLD_GRAVITY, so this value does not reach them through the world.
    // RebuildBody and FixedStep hand m_gravity to each body according to its useGravity.
    m_world->world.setGravity(ToBt(m_gravity));
}

PhysicsSystem::~PhysicsSystem() {
    // Components outlive the system only during engine teardown: detach them cleanly.
    while (!m_world->colliders.empty())
        Unregister(*m_world->colliders.back());
    // Bodies go after the colliders. Their child lists are empty by then, so unregistering them
    // does not attach colliders again to a world that is going away.
    while (!m_world->bodies.empty())
        Unregister(*m_world->bodies.back());
}

PhysicsSystem* PhysicsSystem::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().GetSystem<PhysicsSystem>();
}

size_t PhysicsSystem::colliderCount() const {
    return m_world->colliders.size();
}
size_t PhysicsSystem::bodyCount() const {
    return m_world->bodies.size();
}

void PhysicsSystem::SetGravity(const Vec3& g) {
    // A single NaN or infinity would spread into every falling body's velocity and pose, so the
    // old gravity is kept instead.
    if (!Finite(g)) {
        Log::Warning("Physics: refused a non-finite gravity");
        return;
    }
    m_gravity = g;
    m_world->world.setGravity(ToBt(g));
    // A body that came to rest under the old gravity is asleep and would hang there under the new
    // one, so all of them are woken.
    for (Rigidbody* r : m_world->bodies)
        if (r->m_state->body) r->m_state->body->activate(true);
}

PhysicsSystem::QueryBatch::QueryBatch(PhysicsSystem& system) : m_system(system) {
    // The depth is read before it is raised, so only the outermost batch notifies the listener and
    // syncs; nested batches just count. That sync takes moves, including the postponed ones, but
    // no field changes.
    if (m_system.m_batchDepth++ == 0) {
        if (m_system.m_queryListener) m_system.m_queryListener(Vec3(0.0f), Vec3(0.0f), true);
        m_system.Sync(false, true);
    }
}
PhysicsSystem::QueryBatch::~QueryBatch() {
    m_system.m_batchDepth--;
}

void PhysicsSystem::BeginFrame() {
    // Moves only: fields are checked once per step, by its full sync.
    Sync(false);
}

void PhysicsSystem::SyncTransforms() {
    // Full, so that changed fields are taken, and for a query, so that no moved collider is left
    // waiting.
    Sync(true, true);
}

namespace {
// Tests whether p lies within `reach` of the segment by projecting it onto the line and clamping
// to the ends. From (0,0,0) to (10,0,0) with p at (12,1,0), t is 1.2, clamped to 1, and the
// squared distance is 5: inside a reach of 3, outside a reach of 2. A zero-length segment is
// measured from its start.
bool NearTo(const Vec3& from, const Vec3& to, float reach, const Vec3& p) {
    const Vec3 ab = to - from;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - from, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec3 d = p - (from + ab * t);
    return glm::dot(d, d) <= reach * reach;
}
} // namespace

bool PhysicsSystem::AnySimulatedBodyAwake() const {
    for (const Rigidbody* r : m_world->bodies) {
        const btRigidBody* b = r->m_state->body.get();
        // Kinematic bodies must be left out: they never deactivate, so a single one would count as
        // awake forever and Sync would never postpone anything.
        if (b && !r->isKinematic && b->isActive()) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------------------------

namespace {

/// The nearest enabled body at or above the collider's object.
Rigidbody* FindOwnerBody(const Collider& c) {
    if (c.isTrigger) return nullptr;
    // The walk starts at the collider's own object, so a body there wins over one on an ancestor.
    // A body that is not in the world is passed over and the search goes on upwards.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->inWorld()) return r;
    return nullptr;
}

} // namespace

void PhysicsSystem::Register(Collider& c) {
    ColliderState& s = *c.m_state;
    if (s.index >= 0) return;
    // The index and the record have to exist before AttachCollider runs, because it writes its
    // field snapshot into the record at that index. The record keeps the transform's address,
    // which must stay valid until Unregister.
    s.index = int(m_world->colliders.size());
    m_world->colliders.push_back(&c);
    m_world->records.push_back({&c.transform(), 0, &c, {}, false});
    s.owner.collider = &c;
    AttachCollider(c);
}

void PhysicsSystem::Unregister(Collider& c) {
    ColliderState& s = *c.m_state;
    if (s.index < 0) return;
    DetachCollider(c);
    // Swap-remove keeps both lists dense for the scan.
    int i = s.index;
    // Removing B from [A, B, C, D] moves D into slot 1 and gives it index 1, leaving [A, D, C]. If
    // c is itself the last entry it is copied onto itself, which is why its index is set to -1
    // only after the move.
    Collider* last = m_world->colliders.back();
    m_world->colliders[size_t(i)] = last;
    m_world->records[size_t(i)] = m_world->records.back();
    last->m_state->index = i;
    m_world->colliders.pop_back();
    m_world->records.pop_back();
    s.index = -1;
    // Freed last: until DetachCollider has run, a Bullet object or a body's compound still points
    // at this shape.
    s.shape.reset();
}

void PhysicsSystem::AttachCollider(Collider& c) {
    ColliderState& s = *c.m_state;
    Rigidbody* body = nullptr;
    // A collider that cannot join a body ends up standalone. The warning is only for those that
    // would be expected to move with a dynamic body; triggers and character controllers are
    // standalone by design and stay silent.
    if (c.CanJoinBody())
        body = FindOwnerBody(c);
    else if (Rigidbody* above = FindOwnerBody(c);
             above && !above->isKinematic && !c.isTrigger && !dynamic_cast<CharacterController*>(&c))
        Log::Warning(Str("Physics: mesh collider on ", c.transform().Path(),
                         " cannot move with a dynamic body; it stays static"));
    FieldSnapshot& f = m_world->records[size_t(s.index)].fields;
    // RebuildBody refreshes params and centre but not this flag. Without recording it here, the
    // next full sync would see a changed trigger flag and attach the collider again.
    f.trigger = c.isTrigger;
    f.params = c.ShapeParams();
    f.center = c.ShapeCenter();
    if (body) {
        s.body = body;
        body->m_state->children.push_back(&c);
        body->m_state->shapeDirty = true;
        RebuildBody(*body);
        return;
    }
    BuildStandalone(c);
}

void PhysicsSystem::DetachCollider(Collider& c) {
    ColliderState& s = *c.m_state;
    if (s.body) {
        Rigidbody* body = s.body;
        auto& ch = body->m_state->children;
        ch.erase(std::remove(ch.begin(), ch.end(), &c), ch.end());
        s.body = nullptr;
        s.childIndex = -1;
        body->m_state->shapeDirty = true;
        // The rebuild cannot wait for the next sync: the old compound holds a raw pointer to this
        // collider's shape, which the callers go on to free or replace. It also renumbers the
        // remaining children, whose indices have shifted.
        RebuildBody(*body);
    }
    if (s.object) {
        m_world->world.removeCollisionObject(s.object.get());
        s.object.reset();
    }
}

void PhysicsSystem::BuildStandalone(Collider& c) {
    ColliderState& s = *c.m_state;
    // The old object points at the old shape, so it has to leave the world before that shape is
    // replaced below.
    if (s.object) {
        m_world->world.removeCollisionObject(s.object.get());
        s.object.reset();
    }
    // The scale is stored even when the shape turns out null. PushPose then tries again only when
    // the scale differs, not on every move.
    s.scale = c.WorldShapeScale();
    s.shape = c.CreateShape(s.scale);
    FieldSnapshot& f = m_world->records[size_t(s.index)].fields;
    f.params = c.ShapeParams();
    f.center = c.ShapeCenter();
    f.trigger = c.isTrigger;
    m_world->records[size_t(s.index)].version = c.transform().worldVersion();
    m_world->records[size_t(s.index)].movesWithBody = false;
    if (!s.shape) return; // degenerate: stays out until its fields change
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.shape.get());
    // The owner lives in the same heap-allocated state as the object, so the pointer stays good
    // for as long as the object exists.
    object->setUserPointer(&s.owner);
    Vec3 p;
    Quat q;
    c.WorldShapePose(p, q);
    object->setWorldTransform(MakeTransform(p, q));
    const bool controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    int flags = controller ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static objects sleep, so that the step does not refresh their bounds; a move pushes them.
    object->setActivationState(controller ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Bullet pairs two objects only if each one's group is in the other's mask. Static (2, mask 1)
    // meets dynamic (1, mask -1) both ways, but static against kinematic gives 4 & 1 = 0 and is
    // never tested.
    m_world->world.addCollisionObject(object.get(), controller ? kGroupKinematic : kGroupStatic,
                                      kGroupDynamic);
    s.object = std::move(object);
}

void PhysicsSystem::Register(Rigidbody& r) {
    BodyState& s = *r.m_state;
    if (s.index >= 0) return;
    s.index = int(m_world->bodies.size());
    m_world->bodies.push_back(&r);
    s.owner.body = &r;
    s.shapeDirty = true;
    // The body first enters without children and uses the fallback sphere; each collider attached
    // below then rebuilds it.
    RebuildBody(r);
    // Colliders below that now belong to this body move into its shape.
    for (Collider* c : r.gameObject().GetComponentsInChildren<Collider>(true)) {
        if (!c->inWorld() || c->m_state->body == &r) continue;
        // The owner is searched for again because a nearer body may sit between the collider and
        // r. A collider that qualifies may so far have been static or part of a body further up,
        // and DetachCollider handles both.
        if (c->CanJoinBody() && FindOwnerBody(*c) == &r) {
            DetachCollider(*c);
            AttachCollider(*c);
        }
    }
}

void PhysicsSystem::Unregister(Rigidbody& r) {
    BodyState& s = *r.m_state;
    if (s.index < 0) return;
    if (s.body) {
        // The velocities are kept in the component because the Bullet body is destroyed here.
        // RebuildBody starts from them if the body is registered again.
        r.m_velocity = FromBt(s.body->getLinearVelocity());
        r.m_angularVelocity = FromBt(s.body->getAngularVelocity());
        m_world->world.removeRigidBody(s.body.get());
    }
    int i = s.index;
    Rigidbody* last = m_world->bodies.back();
    m_world->bodies[size_t(i)] = last;
    last->m_state->index = i;
    m_world->bodies.pop_back();
    s.index = -1;
    // Its colliders become static, or join a body further up.
    std::vector<Collider*> children;
    // The list is emptied first and a local copy walked, so this body no longer claims children
    // that AttachCollider is handing to another body or making static.
    children.swap(s.children);
    for (Collider* c : children) {
        c->m_state->body = nullptr;
        c->m_state->childIndex = -1;
        AttachCollider(*c);
    }
    // Freed in order of use: the body points at the compound or the fallback sphere, so it goes
    // first.
    s.body.reset();
    s.compound.reset();
    s.fallbackShape.reset();
}

void PhysicsSystem::RebuildBody(Rigidbody& r) {
    BodyState& s = *r.m_state;
    if (s.index < 0) return;
    const Transform& bt = r.transform();
    const Vec3 bodyPos = bt.position();
    const Quat bodyRot = bt.rotation();
    const Quat invRot = glm::inverse(bodyRot);

    Vec3 velocity = r.m_velocity, angular = r.m_angularVelocity;
    // Once a Bullet body exists its velocities are the current ones, since the solver changes them
    // each step; the component's values only seed a new body. It leaves the world before shape,
    // mass and flags change because Bullet sorts bodies by group and kind when they are added.
    if (s.body) {
        velocity = FromBt(s.body->getLinearVelocity());
        angular = FromBt(s.body->getAngularVelocity());
        m_world->world.removeRigidBody(s.body.get());
    }
    auto compound = std::make_unique<btCompoundShape>(true, int(s.children.size()));
    for (size_t i = 0; i < s.children.size(); ++i) {
        Collider* c = s.children[i];
        ColliderState& cs = *c->m_state;
        cs.scale = c->WorldShapeScale();
        // This frees the child's previous shape while the old compound still points at it. That is
        // acceptable only because the body is out of the world and the compound is replaced before
        // it returns.
        cs.shape = c->CreateShape(cs.scale);
        FieldSnapshot& f = m_world->records[size_t(cs.index)].fields;
        f.params = c->ShapeParams();
        f.center = c->ShapeCenter();
        cs.childIndex = int(i);
        m_world->records[size_t(cs.index)].version = c->transform().worldVersion();
        m_world->records[size_t(cs.index)].movesWithBody = &c->transform() == &bt;
        Vec3 p;
        Quat q;
        c->WorldShapePose(p, q);
        // The pose relative to the body, in world units because the shape already contains the
        // scale. With the body at (10,0,0) turned 90 degrees about Z, a collider at (10,2,0) has
        // offset (0,2,0) and lands at local (2,0,0).
        btTransform local = MakeTransform(invRot * (p - bodyPos), invRot * q);
        // A degenerate child keeps its index with an empty stand-in so indices stay aligned.
        if (!cs.shape) cs.shape = std::make_unique<btEmptyShape>();
        compound->addChildShape(local, cs.shape.get());
    }
    s.compound = std::move(compound);
    s.builtScale = bt.lossyScale();
    btCollisionShape* shape = s.compound.get();
    if (s.children.empty()) {
        if (!s.fallbackShape) s.fallbackShape = std::make_unique<btSphereShape>(0.05f);
        shape = s.fallbackShape.get();
    }

    float mass = r.mass;
    // Written as a negated comparison so that NaN is caught along with zero and negatives. The
    // corrected value goes back into the component because a NaN never equals appliedMass and
    // would force a rebuild at every full sync; a mass of 0 would make Bullet treat the body as
    // immovable.
    if (!(mass >= 1e-7f)) {
        Log::Warning(Str("Physics: mass ", r.mass, " on ", bt.Path(), " raised to 1e-7"));
        mass = 1e-7f;
        r.mass = mass;
    }
    const bool kinematic = r.isKinematic;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) shape->calculateLocalInertia(mass, inertia);
    if (!s.body) {
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, shape, inertia);
        s.body = std::make_unique<btRigidBody>(info);
        s.body->setUserPointer(&s.owner);
    } else {
        s.body->setCollisionShape(shape);
        s.body->setMassProps(kinematic ? 0 : mass, inertia);
    }
    btRigidBody& b = *s.body;
    b.setWorldTransform(MakeTransform(bodyPos, bodyRot));
    // Both transforms are set together so that Bullet does not read the jump to this pose as
    // motion between two poses.
    b.setInterpolationWorldTransform(b.getWorldTransform());
    b.setDamping(0, 0); // drag is applied by FixedStep
    // Must be set before addRigidBody, which would otherwise overwrite the body's own gravity with
    // the world's.
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The body object is reused across rebuilds, so flags of its earlier state are cleared first.
    // Setting a mass of 0 also marks a body static, which must not stay on a kinematic one.
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // A body without colliders of its own is a moving point (a bullet finds its hits by rays): it
    // pushes nothing and nothing stops it.
    if (s.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.setCollisionFlags(flags);
    b.setAngularFactor(r.freezeRotation ? 0.0f : 1.0f);
    // Depends on both the rotation and the mass properties, so it comes after them.
    b.updateInertiaTensor();
    b.setGravity(r.useGravity && !kinematic ? ToBt(m_gravity) : btVector3(0, 0, 0));
    // The forced variant is needed because a plain state change does not replace
    // DISABLE_DEACTIVATION, and a body switched from kinematic to dynamic could never fall asleep.
    b.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.setDeactivationTime(0);
    if (!kinematic) {
        b.setLinearVelocity(ToBt(velocity));
        b.setAngularVelocity(ToBt(angular));
    }
    if (kinematic)
        m_world->world.addRigidBody(&b, kGroupKinematic, kGroupDynamic);
    else
        m_world->world.addRigidBody(&b, kGroupDynamic, -1);
    s.syncedVersion = bt.worldVersion();
    s.appliedMass = r.mass;
    s.appliedKinematic = kinematic;
    s.appliedFreeze = r.freezeRotation;
    s.shapeDirty = false;
}

// ---------------------------------------------------------------------------------------------
// Sync
// ---------------------------------------------------------------------------------------------

void PhysicsSystem::PushPose(Collider& c) {
    ColliderState& s = *c.m_state;
    Vec3 scale = c.WorldShapeScale();
    // A shape is built for one scale, so a new scale needs a new shape, not a new pose. A
    // standalone collider is rebuilt here; a child only marks its body, which a sync rebuilds.
    if (!SameScale(scale, s.scale)) {
        if (s.body) {
            s.body->m_state->shapeDirty = true;
        } else {
            BuildStandalone(c);
        }
        return;
    }
    Vec3 p;
    Quat q;
    c.WorldShapePose(p, q);
    if (s.object) {
        s.object->setWorldTransform(MakeTransform(p, q));
        m_world->world.updateSingleAabb(s.object.get());
    } else if (s.body && s.childIndex >= 0) {
        BodyState& bs = *s.body->m_state;
        // With a rebuild pending, the compound and its child indices may be out of date, and the
        // rebuild places every child anyway.
        if (bs.shapeDirty || !bs.compound || s.childIndex >= bs.compound->getNumChildShapes()) return;
        const Transform& bt = s.body->transform();
        Quat invRot = glm::inverse(bt.rotation());
        const btTransform local = MakeTransform(invRot * (p - bt.position()), invRot * q);
        // A collider that moved with its body (on the body's own object, or a child that was not
        // moved on its own) keeps its place in the compound: nothing to update.
        const btTransform& was = bs.compound->getChildTransform(s.childIndex);
        if (SamePose(was, local)) return;
        bs.compound->updateChildTransform(s.childIndex, local, true);
        bs.boundsDirty = true;
        // Inside a Sync several children of one body may move, and Sync pushes the body's bounds
        // once at the end. Outside it nobody would, so it happens here.
        if (!m_syncing) m_world->world.updateSingleAabb(bs.body.get());
    }
}

void PhysicsSystem::Sync(bool full, bool forQuery, const NearSegment* near) {
    WorldState& w = *m_world;
    const uint64_t changes = Transform::changeCount();
    // An unchanged change counter means no transform moved, so the whole scan can be skipped. The
    // exceptions are a full sync, which looks at fields too, and a query while postponed moves are
    // still waiting.
    if (!full && changes == m_syncedChanges && !((forQuery || near) && m_deferred)) {
        m_lastSynced = 0; // nothing has moved since the last sync
        return;
    }
    m_syncedChanges = changes;
    // The people's hit zones move every frame and are solid colliders without a body: only a
    // query or an awake simulated body can meet them, so without either they wait.
    const bool defer = !forQuery && !AnySimulatedBodyAwake();
    // This scan will take everything that was postponed. With `defer` set the flag stays up,
    // because colliders far from the query may remain behind.
    if (!defer) m_deferred = false;
    if (full) {
        // Field changes: shapes, trigger flags, body settings.
        for (size_t i = 0; i < w.records.size(); ++i) {
            Collider& c = *w.records[i].collider;
            const FieldSnapshot& f = w.records[i].fields;
            // A trigger may not be part of a body, so changing the flag can move the collider
            // between compound and standalone. Attaching again also takes the new params and
            // centre, hence the continue.
            if (c.isTrigger != f.trigger) {
                DetachCollider(c);
                AttachCollider(c);
                continue;
            }
            if (c.ShapeParams() == f.params && c.ShapeCenter() == f.center) continue;
            ColliderState& s = *c.m_state;
            if (c.ShapeParams() != f.params) {
                if (s.body)
                    s.body->m_state->shapeDirty = true;
                else
                    BuildStandalone(c);
            } else {
                // PushPose moves the shape but does not touch the snapshot, so the centre is
                // recorded here; otherwise each full sync would push it again.
                w.records[i].fields.center = c.ShapeCenter();
                if (s.body)
                    s.body->m_state->shapeDirty = true;
                else
                    PushPose(c);
            }
        }
        for (Rigidbody* r : w.bodies) {
            BodyState& s = *r->m_state;
            // Only settings built into the Bullet body are compared. FixedStep reads useGravity
            // and both drags afresh each step, so they need no rebuild.
            if (r->mass != s.appliedMass || r->isKinematic != s.appliedKinematic ||
                r->freezeRotation != s.appliedFreeze)
                s.shapeDirty = true;
        }
    }
    size_t synced = 0;
    // Bodies moved by code are teleported there.
    for (Rigidbody* r : w.bodies) {
        BodyState& s = *r->m_state;
        if (s.shapeDirty) {
            RebuildBody(*r);
            synced++;
            continue;
        }
        uint64_t v = r->transform().worldVersion();
        // WriteBackBodies stores the version its own write produced, so a difference here means
        // that something else moved the transform.
        if (v == s.syncedVersion) continue;
        s.syncedVersion = v;
        btTransform t = MakeTransform(r->transform().position(), r->transform().rotation());
        s.body->setWorldTransform(t);
        s.body->setInterpolationWorldTransform(t);
        s.body->activate(true);
        s.boundsDirty = true;
        // Colliders on the body's own object are skipped by the scan below: a new scale of the
        // object reshapes them.
        if (!SameScale(r->transform().lossyScale(), s.builtScale)) s.shapeDirty = true;
        synced++;
    }
    // The hot loop: one version compare per collider.
    m_syncing = true;
    SyncRecord* records = w.records.data();
    const size_t n = w.records.size();
    for (size_t i = 0; i < n; ++i) {
        SyncRecord& rec = records[i];
        uint64_t v = rec.transform->worldVersion();
        if (v == rec.version) continue;
        // Only solid standalone colliders that already have an object may wait, and not those near
        // the query segment. Their recorded version is left alone, so they still count as moved in
        // a later scan.
        if (defer && !rec.collider->isTrigger && rec.collider->m_state->body == nullptr &&
            rec.collider->m_state->object && !(near && NearTo(near->from, near->to, near->reach, rec.transform->position()))) {
            m_deferred = true;
            continue;
        }
        rec.version = v;
        if (rec.movesWithBody) continue;
        PushPose(*rec.collider);
        synced++;
    }
    m_syncing = false;
    // Each moved body's bounds go to the broadphase once; a scale change inside a body needs its
    // compound rebuilt (which places it afresh).
    for (Rigidbody* r : w.bodies) {
        BodyState& s = *r->m_state;
        if (s.shapeDirty) {
            RebuildBody(*r);
        } else if (s.boundsDirty && s.body) {
            w.world.updateSingleAabb(s.body.get());
        }
        s.boundsDirty = false;
    }
    m_lastSynced = synced;
}

void PhysicsSystem::PushNow(Collider& c) {
    ColliderState& s = *c.m_state;
    if (s.index < 0) return;
    // Taking the version first keeps the next scan from pushing the same move a second time.
    m_world->records[size_t(s.index)].version = c.transform().worldVersion();
    PushPose(c);
}

// ---------------------------------------------------------------------------------------------
// Step
// ---------------------------------------------------------------------------------------------

void PhysicsSystem::FixedStep(float dt) {
    // Rejects zero, negative and NaN time steps alike.
    if (!(dt > 0)) return;
    Sync(true);
    for (Rigidbody* r : m_world->bodies) {
        btRigidBody* b = r->m_state->body.get();
        if (!b || r->isKinematic) continue;
        b->setGravity(r->useGravity ? ToBt(m_gravity) : btVector3(0, 0, 0));
        // With drag 2 and dt 0.02 the velocity keeps 0.96 of its value. With drag 100 the factor
        // would be -1, so it is held at 0 and the body stops instead of flying backwards.
        if (r->drag > 0) b->setLinearVelocity(b->getLinearVelocity() * std::max(0.0f, 1.0f - r->drag * dt));
        if (r->angularDrag > 0)
            b->setAngularVelocity(b->getAngularVelocity() * std::max(0.0f, 1.0f - r->angularDrag * dt));
        // Gravity of this step included, as the body arrives with it.
        r->m_state->preStepLinear = b->getLinearVelocity() + b->getGravity() * dt;
        r->m_state->preStepAngular = b->getAngularVelocity();
    }
    // Zero substeps turns off Bullet's own time splitting: it advances once by exactly dt. Poses
    // are written back before contacts go out, so handlers see the transforms as they are after
    // the step.
    m_world->world.stepSimulation(dt, 0, dt);
    WriteBackBodies();
    DeliverContacts();
}

void PhysicsSystem::WriteBackBodies() {
    for (Rigidbody* r : m_world->bodies) {
        BodyState& s = *r->m_state;
        if (!s.body || r->isKinematic || !s.body->isActive()) continue;
        const btTransform& t = s.body->getWorldTransform();
        r->transform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        // Read after the write, so that the next Sync does not mistake this step's own result for
        // a teleport.
        s.syncedVersion = r->transform().worldVersion();
        // The children moved with the body: their shapes inside the compound are unchanged.
        for (Collider* c : s.children)
            m_world->records[size_t(c->m_state->index)].version = c->transform().worldVersion();
    }
}

namespace {
struct ContactEvent {
    WorldState::Pair pair;
    Handle<Collider> a, b;
    Vec3 point, normalOnB; ///< normal points from b to a
    Vec3 velocityA, velocityB;
    bool trigger;
};

/// Velocity of a point of a body as it was before the step.
Vec3 PointVelocity(const btCollisionObject* o, const btVector3& point) {
    const btRigidBody* b = btRigidBody::upcast(o);
    auto* owner = static_cast<const ObjectOwner*>(o->getUserPointer());
    // Anything without a Rigidbody counts as standing still, so the relative velocity is then the
    // other side's alone.
    if (!b || !owner || !owner->body) return Vec3(0);
    const BodyState& s = Access::Of(*owner->body);
    // Linear velocity plus spin crossed with the arm to the point: a spin of (0,0,2) at an arm of
    // (1,0,0) adds (0,2,0).
    return FromBt(s.preStepLinear + s.preStepAngular.cross(point - b->getCenterOfMassPosition()));
}

void CallOn(GameObject& target, const char* method, const Args& args) {
    // Handlers may add or remove components while they run, which would upset a loop over the live
    // list. The receivers are gathered first as handles and checked again before each call, so one
    // that an earlier handler destroyed or disabled is passed over.
    std::vector<Handle<Component>> receivers;
    for (auto& comp : target.components())
        if (comp->Type().FindMethod(method)) receivers.emplace_back(comp.get());
    for (auto& h : receivers)
        if (Component* comp = h.Get(); comp && comp->isActiveAndEnabled()) comp->CallMethod(method, args);
}

void DeliverSide(Collider& self, Collider& other, const Vec3& point, const Vec3& normal, const Vec3& relVel,
                 bool trigger) {
    Collision record;
    record.collider = &other;
    record.gameObject = &other.gameObject();
    record.rigidbody = other.attachedRigidbody();
    record.point = point;
    record.normal = normal;
    record.relativeVelocity = relVel;
    const char* method = trigger ? "OnTriggerEnter" : "OnCollisionEnter";
    Args args{Codec<Collision>::To(record)};
    // Taken as a handle before the first call, because a handler on the collider's object may
    // destroy the body's object. It stays empty when both are the same object, so that one is
    // called only once.
    Handle<GameObject> bodyObject;
    if (Rigidbody* r = self.attachedRigidbody(); r && &r->gameObject() != &self.gameObject())
        bodyObject = &r->gameObject();
    CallOn(self.gameObject(), method, args);
    if (GameObject* g = bodyObject.Get()) CallOn(*g, method, args);
}
} // namespace

void PhysicsSystem::DeliverContacts() {
    WorldState& w = *m_world;
    std::vector<ContactEvent> found;
    w.touchingNext.clear();
    btDispatcher& d = w.dispatcher;
    const int manifolds = d.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* pm = d.getManifoldByIndexInternal(m);
        const int points = pm->getNumContacts();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = pm->getContactPoint(p);
            if (pt.getDistance() > 0.005f) continue; // kept by Bullet, but not touching
            Collider* a = ResolveCollider(pm->getBody0(), pt.m_index0);
            Collider* b = ResolveCollider(pm->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            Vec3 normal = FromBt(pt.m_normalWorldOnB);
            Vec3 va = PointVelocity(pm->getBody0(), pt.getPositionWorldOnA());
            Vec3 vb = PointVelocity(pm->getBody1(), pt.getPositionWorldOnB());
            WorldState::Pair pair{a->Id(), b->Id()};
            // Bullet may report a pair in either order, so the smaller id is put first to give one
            // key per pair. Ids 7 and 3 become {3, 7}; normal and velocities are swapped along, so
            // the normal still points from b to a.
            if (pair.b < pair.a) {
                std::swap(pair.a, pair.b);
                std::swap(a, b);
                normal = -normal;
                std::swap(va, vb);
            }
            found.push_back(
                {pair, a, b, FromBt(pt.getPositionWorldOnB()), normal, va, vb, a->isTrigger || b->isTrigger});
            break; // one point per manifold is enough to know the pair touches
        }
    }
    // Two colliders can share several manifolds. Sorting brings these together and unique keeps
    // the first one found. The order also carries over into `touching`, which the binary search of
    // the next step relies on.
    std::stable_sort(found.begin(), found.end(),
                     [](const ContactEvent& x, const ContactEvent& y) { return x.pair < y.pair; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const ContactEvent& x, const ContactEvent& y) { return x.pair == y.pair; }),
                found.end());
    std::vector<ContactEvent*> entered;
    for (ContactEvent& e : found) {
        w.touchingNext.push_back(e.pair);
        // Only pairs that were not touching after the previous step are reported. A lasting
        // contact stays quiet, and one that separates and meets again counts as new.
        if (!std::binary_search(w.touching.begin(), w.touching.end(), e.pair)) entered.push_back(&e);
    }
    // Swapped before any handler runs, so the contact list is already complete when user code gets
    // control. The old list's memory serves the next step.
    w.touching.swap(w.touchingNext);
    // Handlers may disable, destroy or create anything: every side is looked up again by handle.
    for (ContactEvent* e : entered) {
        // Each side sees the contact from its own view: the normal points towards the receiver and
        // the velocity is its own minus the other's. Both handles are checked before each delivery
        // because the first one may have destroyed either collider.
        if (Collider* a = e->a.Get(); a && e->b.Get())
            DeliverSide(*a, *e->b.Get(), e->point, e->normalOnB, e->velocityA - e->velocityB, e->trigger);
        if (Collider* b = e->b.Get(); b && e->a.Get())
            DeliverSide(*b, *e->a.Get(), e->point, -e->normalOnB, e->velocityB - e->velocityA, e->trigger);
    }
}

// ---------------------------------------------------------------------------------------------
// Ray casts
// ---------------------------------------------------------------------------------------------

bool PhysicsSystem::ValidRay(const Vec3& origin, const Vec3& direction, float& maxDistance,
                             Vec3& unitDir) const {
    // An infinite maxDistance passes and is cut to 1e6 below, which keeps the end point finite.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0)) return false;
    float len = glm::length(direction);
    if (!(len > 1e-12f)) return false;
    // Distances are in world units whatever the length of the direction: (0,0,5) becomes (0,0,1).
    // A direction of nearly zero length has been refused above, as it could not be divided.
    unitDir = direction / len;
    maxDistance = std::min(maxDistance, 1e6f);
    return true;
}

void PhysicsSystem::CastAll(const Vec3& origin, const Vec3& unitDir, float maxDistance, LayerMask mask,
                            bool triggers, std::vector<RaycastHit>& out) {
    // Old hits are cleared but the capacity stays, so a reused vector soon stops allocating.
    // Nothing is synced here; the caller has to do that first.
    out.clear();
    // The cast runs a little past the end so that a surface exactly at maxDistance is found.
    const float tolerance = 1e-5f * std::max(1.0f, maxDistance);
    RayCollector cb;
    cb.castLength = maxDistance + 2 * tolerance;
    cb.maxDistance = maxDistance + tolerance;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + unitDir * cb.castLength);
    cb.mask = mask;
    cb.triggers = triggers;
    cb.out = &out;
    cb.m_flags = kRayFlags;
    m_world->world.rayTest(cb.from, cb.to, cb);
}

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                            LayerMask layerMask, bool queryTriggers) {
    Vec3 dir;
    // Checked before the sync, so an unusable ray costs no scan. On any false return `hit` keeps
    // its old contents.
    if (!ValidRay(origin, direction, maxDistance, dir)) return false;
    SyncForQuery(origin, dir, maxDistance);
    const float tolerance = 1e-5f * std::max(1.0f, maxDistance);
    RayCollector cb;
    cb.castLength = maxDistance + 2 * tolerance;
    cb.maxDistance = maxDistance + tolerance;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * cb.castLength);
    cb.mask = layerMask;
    cb.triggers = queryTriggers;
    cb.closestOnly = true;
    cb.m_flags = kRayFlags;
    m_world->world.rayTest(cb.from, cb.to, cb);
    if (!cb.best.collider) return false;
    hit = cb.best;
    return true;
}

std::span<const RaycastHit> PhysicsSystem::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                      float maxDistance, LayerMask layerMask,
                                                      bool queryTriggers) {
    // The span points into m_hits, which every call of this overload overwrites; the overload
    // below fills a vector of the caller's own.
    RaycastAll(origin, direction, m_hits, maxDistance, layerMask, queryTriggers);
    return m_hits;
}

size_t PhysicsSystem::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                                 float maxDistance, LayerMask layerMask, bool queryTriggers) {
    // Cleared before the ray is checked, so a refused ray leaves an empty list and not the
    // previous hits.
    out.clear();
    Vec3 dir;
    if (!ValidRay(origin, direction, maxDistance, dir)) return 0;
    SyncForQuery(origin, dir, maxDistance);
    CastAll(origin, dir, maxDistance, layerMask, queryTriggers, out);
    return out.size();
}

btCollisionWorld& PhysicsSystem::BulletWorld() {
    return m_world->world;
}

} // namespace engine
