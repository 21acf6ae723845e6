#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsSystem.h"

#include <cmath>
#include <vector>

namespace engine {
using namespace detail;

ENGINE_DEFINE_COMPONENT(CharacterController, Collider) {
    b.Field("slopeLimit", &CharacterController::slopeLimit, "steepest walkable slope, degrees");
    b.Field("stepOffset", &CharacterController::stepOffset, "highest step climbed, units");
    b.Field("center", &CharacterController::center, "capsule centre relative to the position, units");
    b.Field("height", &CharacterController::height, "capsule length end to end, units");
    b.Field("radius", &CharacterController::radius, "capsule radius, units");
    b.Field("skinWidth", &CharacterController::skinWidth, "gap kept to what the capsule touches, units");
    b.Field("minMoveDistance", &CharacterController::minMoveDistance, "shorter moves do nothing, units");
}

namespace {

constexpr int kSlideIterations = 5;
constexpr int kDepenetrationIterations = 4;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Sweeps skip the controller's own object, triggers and anything on the controller's object.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self = nullptr;
    const GameObject* selfObject = nullptr;
    Collider* collider = nullptr;
    btVector3 normal, point;

    bool Skip(const Collider* c) const { return !c || c->isTrigger || &c->gameObject() == selfObject; }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self) return false;
        auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
        if (!owner) return false;
        if (owner->collider) return !Skip(owner->collider);
        return owner->body != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = ResolveCollider(r.m_hitCollisionObject,
                                      r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (Skip(c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() > 0) normal.normalize();
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

/// Collects how far the capsule must move to stand free of what it overlaps.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    const GameObject* selfObject = nullptr;
    btVector3 push{0, 0, 0};
    float deepest = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self) return false;
        auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
        if (!owner) return false;
        if (owner->collider)
            return !owner->collider->isTrigger && &owner->collider->gameObject() != selfObject;
        return owner->body != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const float d = float(cp.getDistance());
        if (d >= -1e-4f) return 0;
        // The normal points from B to A; whichever side we are, move away from the other.
        btVector3 n = cp.m_normalWorldOnB;
        if (b->getCollisionObject() == self) n = -n;
        (void)a;
        if (-d > deepest) {
            deepest = -d;
            push = n * (-d);
        }
        return 0;
    }
};

/// A sphere meeting the edge of a step gets a tilted normal just like one meeting a slope. Probing
/// the surface right at the contact tells them apart: a slope answers with the same normal there.
bool OnSlope(PhysicsSystem& sys, const Vec3& point, const Vec3& normal) {
    Vec3 into(-normal.x, 0, -normal.z);
    float len = glm::length(into);
    if (len < 1e-6f) return true;
    into /= len;
    RaycastHit probe;
    const Vec3 from = point + into * 0.01f + Vec3(0, 0.05f, 0);
    if (!sys.Raycast(from, Vec3(0, -1, 0), probe, 0.1f, kAllLayers, false)) return false;
    return glm::dot(probe.normal, normal) > 0.995f;
}

struct Contact {
    Collider* collider;
    Vec3 point, normal;
    Vec3 capsuleCentre; ///< where the capsule's centre was when it touched
    float travelled;
    int phase; ///< 0 up, 1 across, 2 down
};

/// One move of the capsule through the world: where its centre is, how far it has gone and what
/// it touched on the way. The passes run in order: stand free, then up, across and down.
struct CapsuleMove {
    PhysicsSystem& sys;
    btCollisionWorld& world;
    btCollisionObject* self;
    const GameObject* selfObject;
    float r, halfSegment, skin, cosLimit;
    btCapsuleShape shape;
    Vec3 c{0};  ///< the capsule's centre
    Vec3 c0{0}; ///< the centre once stood free, where every attempt starts
    float startFeet = 0;
    std::vector<Contact> contacts;
    float travelled = 0;

    CapsuleMove(PhysicsSystem& system, btCollisionWorld& bullet, btCollisionObject* object, const GameObject& owner,
                float radius, float half, float skinWidth, float slopeCos)
        : sys(system), world(bullet), self(object), selfObject(&owner), r(radius),
          halfSegment(half), skin(skinWidth), cosLimit(slopeCos), shape(radius, 2 * half) {}

    bool Sweep(const Vec3& from, const Vec3& delta, SweepCallback& cb) {
        cb.self = self;
        cb.selfObject = selfObject;
        cb.collider = nullptr;
        cb.m_closestHitFraction = 1;
        btTransform a(btQuaternion::getIdentity(), ToBt(from));
        btTransform b(btQuaternion::getIdentity(), ToBt(from + delta));
        world.convexSweepTest(&shape, a, b, cb, 0);
        return cb.collider != nullptr;
    }

    /// Stands free of anything that moved into the capsule since the last move.
    void StandFree(const Vec3& centre) {
        c = centre;
        for (int i = 0; i < kDepenetrationIterations; ++i) {
            self->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(c)));
            PenetrationCallback pc;
            pc.self = self;
            pc.selfObject = selfObject;
            world.contactTest(self, pc);
            if (pc.deepest <= 0) break;
            c += FromBt(pc.push) * 1.001f + FromBt(pc.push.safeNormalize()) * skin * 0.5f;
        }
        c0 = c;
        startFeet = c0.y - halfSegment - r;
    }

    void AddContact(const SweepCallback& cb, const Vec3& centre, int phase) {
        contacts.push_back({cb.collider, FromBt(cb.point), FromBt(cb.normal), centre, travelled, phase});
    }

    /// Moves along `delta`, sliding along what it meets. Surfaces steeper than the slope limit are
    /// walls: the slide keeps only their horizontal part, so it never climbs them.
    void Slide(Vec3 delta) {
        const Vec3 intended = delta;
        for (int iter = 0; iter < kSlideIterations; ++iter) {
            float len = glm::length(delta);
            if (len < 1e-6f) break;
            SweepCallback cb;
            if (!Sweep(c, delta, cb)) {
                c += delta;
                travelled += len;
                break;
            }
            const Vec3 dir = delta / len;
            const float safe = std::max(0.0f, float(cb.m_closestHitFraction) * len - skin);
            c += dir * safe;
            travelled += safe;
            AddContact(cb, c, 1);
            Vec3 n = FromBt(cb.normal);
            if (n.y >= cosLimit && n.y < 0.999f && !OnSlope(sys, FromBt(cb.point), n)) n.y = 0; // a corner
            if (n.y < cosLimit) {
                n.y = 0;
                float nl = glm::length(n);
                if (nl < 1e-6f) break;
                n /= nl;
            }
            Vec3 left = delta - dir * safe;
            delta = left - n * glm::dot(left, n);
            if (glm::dot(delta, intended) <= 0) break;
        }
    }

    /// Up by the step height (only when walking) and any rise asked for; returns how far it rose.
    float Rise(float upWanted) {
        const Vec3 up(0, 1, 0);
        float raised = 0;
        if (upWanted > 0) {
            SweepCallback cb;
            if (Sweep(c, up * upWanted, cb)) {
                raised = std::max(0.0f, float(cb.m_closestHitFraction) * upWanted - skin);
                AddContact(cb, c + up * raised, 0);
            } else {
                raised = upWanted;
            }
            c += up * raised;
            travelled += raised;
        }
        return raised;
    }

    /// Down by the step height taken and any fall asked for; true when it lands on ground too steep
    /// to stand on.
    bool Descend(float downWanted, float step) {
        const Vec3 up(0, 1, 0);
        bool landedSteep = false;
        if (downWanted > 0) {
            SweepCallback cb;
            if (Sweep(c, -up * downWanted, cb)) {
                float safe = std::max(0.0f, float(cb.m_closestHitFraction) * downWanted - skin);
                c -= up * safe;
                travelled += safe;
                AddContact(cb, c, 2);
                if (cb.normal.y() < cosLimit) {
                    // Too steep to stand on: either a slope (never climbed) or the rounded edge of a
                    // step, which is fine while the edge is no higher than the step offset.
                    const Vec3 point = FromBt(cb.point);
                    landedSteep =
                        OnSlope(sys, point, FromBt(cb.normal)) || point.y - startFeet > step + skin;
                }
            } else {
                c -= up * downWanted;
                travelled += downWanted;
            }
        }
        return landedSteep;
    }

    /// Up, across and down. False when stepping up reached a slope too steep to walk, which would
    /// climb it a step at a time.
    bool Run(const Vec3& horizontal, float vertical, float step) {
        const bool walking = glm::length(horizontal) > 0;
        const float raised = Rise((walking ? step : 0) + std::max(vertical, 0.0f));
        const float stepRaised = std::min(raised, walking ? step : 0.0f);
        Slide(horizontal);
        const bool landedSteep = Descend(stepRaised + std::max(-vertical, 0.0f), step);
        return !(step > 0 && landedSteep && c.y > c0.y + 1e-4f);
    }

    /// Starts over from where the capsule stood free.
    void Restart() {
        c = c0;
        contacts.clear();
        travelled = 0;
    }

    /// Below: what the capsule's bottom rests on (while moving across, only ground it could walk
    /// on: a wall's foot or a step's edge is a side). Above: what its top meets. The rest: sides.
    int Flags() const {
        int flags = CollisionNone;
        for (const Contact& k : contacts) {
            const float bottom = k.capsuleCentre.y - halfSegment;
            const float top = k.capsuleCentre.y + halfSegment;
            const bool underFoot = k.normal.y > 1e-3f && k.point.y <= bottom + 1e-3f;
            if (underFoot && (k.phase == 2 || k.normal.y >= cosLimit))
                flags |= CollisionBelow;
            else if (k.normal.y < -1e-3f && k.point.y >= top - 1e-3f)
                flags |= CollisionAbove;
            else
                flags |= CollisionSides;
        }
        return flags;
    }
};

} // namespace

std::unique_ptr<btCollisionShape> CharacterController::CreateShape(const Vec3&) {
    const float r = radius;
    if (!(r > 0)) return nullptr;
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, height - 2 * r));
}

void CharacterController::WorldShapePose(Vec3& position, Quat& rotation) const {
    position = transform().position() + center;
    rotation = math::Identity();
}

int CharacterController::Move(const Vec3& offset) {
    if (!Finite(offset)) {
        Log::Warning(Str("Physics: refused a non-finite move of ", transform().Path()));
        return CollisionNone;
    }
    const Vec3 startPos = transform().position();
    const float dt = Time::deltaTime();
    PhysicsSystem* sys = PhysicsSystem::Current();
    if (glm::length(offset) < minMoveDistance) {
        m_velocity = Vec3(0);
        return m_flags = CollisionNone;
    }
    if (!sys || !inWorld() || !Access::Of(*this).object) {
        // Out of the world: nothing to collide with.
        transform().SetPosition(startPos + offset);
        m_velocity = dt > 0 ? offset / dt : Vec3(0);
        return m_flags = CollisionNone;
    }
    // What the capsule can meet on this move: within its size and the move's length, with room
    // for the largest collider that is placed by its middle.
    sys->SyncForMove(startPos + center, startPos + center + offset,
                     std::max(height, 2 * radius) + glm::length(offset) + 4.0f);

    const float r = std::max(radius, 1e-3f);
    const float h = std::max(height, 2 * r);
    const float maxStep = math::Clamp(stepOffset, 0.0f, h);
    const float cosLimit = std::cos(math::Clamp(slopeLimit, 0.0f, 90.0f) * math::kDeg2Rad);
    CapsuleMove move(*sys, sys->BulletWorld(), Access::Of(*this).object.get(), gameObject(), r, h * 0.5f - r,
                     std::max(skinWidth, 1e-4f), cosLimit);
    move.StandFree(startPos + center);

    const Vec3 horizontal(offset.x, 0, offset.z);
    if (!move.Run(horizontal, offset.y, maxStep)) {
        move.Restart();
        move.Run(horizontal, offset.y, 0);
    }
    const int flags = m_flags = move.Flags();

    transform().SetPosition(move.c - center);
    sys->PushNow(*this);
    const Vec3 moved = transform().position() - startPos;
    m_velocity = dt > 0 ? moved / dt : Vec3(0);

    // Contacts last: a handler may move, disable or destroy anything, this controller included.
    if (!move.contacts.empty()) {
        std::vector<ControllerColliderHit> hits;
        hits.reserve(move.contacts.size());
        const float len = glm::length(offset);
        const Vec3 moveDir = len > 0 ? offset / len : Vec3(0);
        for (const Contact& k : move.contacts)
            hits.push_back(
                {this, k.collider, &k.collider->gameObject(), k.point, k.normal, moveDir, k.travelled});
        DeliverHits(hits);
    }
    return flags;
}

void CharacterController::DeliverHits(const std::vector<ControllerColliderHit>& hits) {
    Handle<CharacterController> me(this);
    for (const ControllerColliderHit& hit : hits) {
        if (!me) break;
        if (onColliderHit) onColliderHit(hit);
        if (!me) break;
        Args args{Codec<ControllerColliderHit>::To(hit)};
        std::vector<Handle<Component>> receivers;
        for (auto& comp : gameObject().components())
            if (comp->Type().FindMethod("OnControllerColliderHit")) receivers.emplace_back(comp.get());
        for (auto& rh : receivers)
            if (Component* comp = rh.Get(); comp && comp->isActiveAndEnabled())
                comp->CallMethod("OnControllerColliderHit", args);
    }
}

} // namespace engine
