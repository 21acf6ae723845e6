#include "engine/physics/RayShapes.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

constexpr btScalar kSurface = 1e-4f; ///< a start this far inside still counts as on the surface

/// Entry of o + t d (t in 0..1) into a sphere of radius r at c. Solved along the unit direction
/// from the point of closest approach, in double: a long ray to a small sphere keeps its precision.
bool SphereEntry(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar& t,
                 btVector3& n) {
    const double len = d.length();
    if (!(len > 0)) return false;
    const double ux = d.x() / len, uy = d.y() / len, uz = d.z() / len;
    const double mx = double(o.x()) - c.x(), my = double(o.y()) - c.y(), mz = double(o.z()) - c.z();
    const double rr = r;
    if (std::sqrt(mx * mx + my * my + mz * mz) < rr - kSurface) return false; // starts inside
    const double tca = -(mx * ux + my * uy + mz * uz);                          // closest approach
    const double px = mx + ux * tca, py = my + uy * tca, pz = mz + uz * tca;
    const double perp2 = px * px + py * py + pz * pz;
    if (perp2 > rr * rr) return false;
    const double s = std::max(0.0, tca - std::sqrt(rr * rr - perp2));
    if (s > len) return false;
    if (tca < 0 && std::sqrt(mx * mx + my * my + mz * mz) > rr + kSurface) return false; // moving away
    t = btScalar(s / len);
    n = btVector3(btScalar(mx + ux * s), btScalar(my + uy * s), btScalar(mz + uz * s));
    if (n.length2() > 0) n.normalize();
    return true;
}

bool CapsuleEntry(const btVector3& o, const btVector3& d, int axis, btScalar halfLength, btScalar r, btScalar& t,
                  btVector3& n) {
    // Inside: closer to the core segment than the radius.
    btVector3 onAxis(0, 0, 0);
    onAxis[axis] = std::clamp(o[axis], -halfLength, halfLength);
    if ((o - onAxis).length() < r - kSurface) return false;
    bool found = false;
    btScalar best = 2;
    btVector3 bestN;
    // The cylinder's side: the same closest-approach solution across the axis.
    btVector3 o2 = o, d2 = d;
    o2[axis] = 0;
    d2[axis] = 0;
    const double len2 = d2.length(), len = d.length();
    if (len2 > 1e-12 * len) {
        const double ux = d2.x() / len2, uy = d2.y() / len2, uz = d2.z() / len2;
        const double mx = o2.x(), my = o2.y(), mz = o2.z();
        const double tca = -(mx * ux + my * uy + mz * uz);
        const double px = mx + ux * tca, py = my + uy * tca, pz = mz + uz * tca;
        const double perp2 = px * px + py * py + pz * pz, rr = r;
        const double startOut = std::sqrt(mx * mx + my * my + mz * mz) - rr;
        if (perp2 <= rr * rr && (tca >= 0 || startOut <= kSurface)) {
            const double s = std::max(0.0, tca - std::sqrt(rr * rr - perp2)); // metres across the axis
            const double ts = s / len2;                                        // fraction of the ray
            const double along = o[axis] + d[axis] * ts;
            if (ts <= 1 && std::abs(along) <= halfLength) {
                found = true;
                best = btScalar(ts);
                bestN = btVector3(btScalar(mx + ux * s), btScalar(my + uy * s), btScalar(mz + uz * s));
            }
        }
    }
    // The two rounded ends.
    for (btScalar end : {-halfLength, halfLength}) {
        btVector3 centre(0, 0, 0);
        centre[axis] = end;
        btScalar ts;
        btVector3 ns;
        if (SphereEntry(o, d, centre, r, ts, ns) && ts < best) {
            // Only the half of the end sphere beyond the cylinder is surface.
            const btScalar along = o[axis] + d[axis] * ts;
            if (end < 0 ? along <= end + kSurface : along >= end - kSurface) {
                found = true;
                best = ts;
                bestN = ns;
            }
        }
    }
    if (!found) return false;
    t = best;
    n = bestN;
    if (n.length2() > 0) n.normalize();
    return true;
}

bool BoxEntry(const btVector3& o, const btVector3& d, const btVector3& h, btScalar& t, btVector3& n) {
    if (std::abs(o.x()) < h.x() - kSurface && std::abs(o.y()) < h.y() - kSurface &&
        std::abs(o.z()) < h.z() - kSurface)
        return false; // starts inside
    // Slabs: the ray enters through the face of the axis whose slab it enters last.
    btScalar tNear = -1e30f, tFar = 1e30f, sign = 0;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > h[i] + kSurface) return false;
            continue;
        }
        btScalar t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
        btScalar s = -1; // moving up the axis, it enters through the face at -h
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > tNear) {
            tNear = t0;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, t1);
    }
    if (axis < 0 || tNear > tFar || tFar < 0 || tNear > 1) return false;
    t = std::max<btScalar>(0, tNear);
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

} // namespace

const btCollisionShape* RayShapeOf(const btCollisionObject& object, int child) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || !shape->isCompound()) return shape;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
    return compound->getChildShape(child);
}

bool IsExactRayShape(const btCollisionShape* shape) {
    if (!shape) return false;
    const int type = shape->getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE;
}

RayEntry ExactRayEntry(const btCollisionObject& object, int child, const btVector3& from, const btVector3& to,
                       float& fraction, btVector3& normal) {
    const btCollisionShape* shape = object.getCollisionShape();
    btTransform xf = object.getWorldTransform();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (child < 0 || child >= compound->getNumChildShapes()) return RayEntry::Unknown;
        xf = xf * compound->getChildTransform(child);
        shape = compound->getChildShape(child);
    }
    const btTransform inv = xf.inverse();
    const btVector3 o = inv * from;
    const btVector3 d = inv * to - o;
    btScalar t = 0;
    btVector3 n;
    bool hit = false;
    switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
        hit = SphereEntry(o, d, btVector3(0, 0, 0), static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* c = static_cast<const btCapsuleShape*>(shape);
        hit = CapsuleEntry(o, d, c->getUpAxis(), c->getHalfHeight(), c->getRadius(), t, n);
        break;
    }
    case BOX_SHAPE_PROXYTYPE:
        hit = BoxEntry(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
        break;
    default:
        return RayEntry::Unknown;
    }
    if (!hit) return RayEntry::Miss;
    fraction = float(t);
    normal = xf.getBasis() * n;
    return RayEntry::Hit;
}

} // namespace engine::detail
