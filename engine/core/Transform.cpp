/*
 * Stores each object's pose relative to its parent and derives the world matrix and rotation from
 * it lazily. Setters write local values, converting world input through the parent, and then
 * invalidate the whole subtree; the next world read recomputes what is dirty, ancestors first.
 * Hierarchy edits keep the parent pointer, the parent's child list and the scene's root list in
 * step.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::Invalidate() {
    // Children are invalidated even when this one is already dirty: each keeps its own version.
    m_dirty = true;
    ++m_worldVersion;
    // Counts transforms touched, not calls: moving an object with three childless children adds 4.
    ++s_changeCount;
    for (Transform* c : m_children)
        c->Invalidate();
}

void Transform::UpdateWorld() const {
    if (!m_dirty) return;
    // translate * rotate * scale, built directly: the same numbers without two matrix products.
    Mat4 local = glm::mat4_cast(m_localRotation);
    // Scaling the first three columns equals multiplying by a scale matrix on the right, so scale
    // applies before rotation.
    local[0] *= m_localScale.x;
    local[1] *= m_localScale.y;
    local[2] *= m_localScale.z;
    local[3] = Vec4(m_localPosition, 1);
    if (m_parent) {
        // Asking the parent for its matrix brings it up to date first, and so on up the chain to
        // the first clean ancestor.
        m_world = m_parent->localToWorldMatrix() * local;
        // Kept apart from the matrix, whose columns also carry scale. Normalising stops rounding
        // errors from building up down the hierarchy.
        m_worldRotation = glm::normalize(m_parent->rotation() * m_localRotation);
    } else {
        m_world = local;
        m_worldRotation = m_localRotation;
    }
    m_dirty = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    m_localPosition = p;
    Invalidate();
}
void Transform::SetLocalRotation(const Quat& q) {
    // The matrix built in UpdateWorld needs a unit quaternion, so every setter that stores a
    // rotation normalises it.
    m_localRotation = glm::normalize(q);
    Invalidate();
}
void Transform::SetLocalScale(const Vec3& s) {
    m_localScale = s;
    Invalidate();
}

const Mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return m_world;
}
Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vec3& p) {
    if (m_parent)
        m_localPosition = Vec3(m_parent->worldToLocalMatrix() * Vec4(p, 1));
    else
        m_localPosition = p;
    Invalidate();
}

Quat Transform::rotation() const {
    UpdateWorld();
    return m_worldRotation;
}

void Transform::SetRotation(const Quat& q) {
    if (m_parent)
        m_localRotation = glm::normalize(glm::inverse(m_parent->rotation()) * q);
    else
        m_localRotation = glm::normalize(q);
    Invalidate();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    // Both at once: one invalidation of the subtree instead of two.
    if (m_parent) {
        m_localRotation = glm::normalize(glm::inverse(m_parent->rotation()) * q);
        m_localPosition = Vec3(m_parent->worldToLocalMatrix() * Vec4(p, 1));
    } else {
        m_localRotation = glm::normalize(q);
        m_localPosition = p;
    }
    Invalidate();
}

// Multiplies scales axis by axis up the chain and ignores rotations, so under a rotated, unevenly
// scaled parent it is only an approximation.
Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (Transform* p = m_parent; p; p = p->m_parent)
        s *= p->m_localScale;
    return s;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1));
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    // Undoes rotation only, so the length of the direction is kept whatever the scale.
    return glm::inverse(rotation()) * d;
}
Vec3 Transform::TransformVector(const Vec3& v) const {
    // With w = 0 the translation drops out, while rotation and scale still apply; TransformPoint
    // uses w = 1 to include it.
    return Vec3(localToWorldMatrix() * Vec4(v, 0));
}

void Transform::Translate(const Vec3& offset, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(position() + TransformDirection(offset));
    else
        SetPosition(position() + offset);
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
    Quat q = math::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(m_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = math::AngleAxis(degrees, axis);
    Vec3 p = position();
    // Swings the offset from the pivot: with the pivot at the origin, (1, 0, 0) turned 180 degrees
    // about y lands at (-1, 0, 0). The rotation set next turns the object by the same angle.
    SetPosition(point + q * (p - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (math::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, worldUp));
}

// Relies on m_parent still naming the old parent and doesn't reset it; the caller does that
// afterwards. An object with neither parent nor scene is in no list.
void Transform::DetachFromParentList() {
    if (m_parent) {
        auto& list = m_parent->m_children;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    } else if (Scene* scene = m_owner->scene()) {
        scene->RemoveRoot(m_owner);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return; // would make a cycle
    // The world pose has to be read before the parent changes, since afterwards it would be
    // derived from the new one.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    DetachFromParentList();
    m_parent = newParent;
    if (m_parent) {
        m_parent->m_children.push_back(this);
        if (m_parent->m_owner->scene() != m_owner->scene()) m_owner->MoveToScene(m_parent->m_owner->scene());
    } else if (Scene* scene = m_owner->scene()) {
        scene->AddRoot(m_owner);
    }
    if (worldPositionStays) {
        Vec3 ps = m_parent ? m_parent->lossyScale() : Vec3(1);
        // Divides out the new parent's scale: a world scale of 6 under a parent scale of 2 becomes
        // a local 3. On an axis where the parent's scale is 0, the world scale is taken over
        // undivided.
        m_localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                            ps.z != 0 ? ws.z / ps.z : ws.z);
        m_dirty = true;
        SetRotation(wr);
        SetPosition(wp);
    } else {
        Invalidate();
    }
    m_owner->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(m_children.size())) return nullptr;
    return m_children[size_t(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->m_children)
            if (c->m_owner->name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path skips the loop and gives this transform itself.
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    // Scene roots are held as game objects, so their transforms are copied here to let one search
    // serve both cases.
    std::vector<Transform*> roots;
    if (m_parent) {
        list = &m_parent->m_children;
    } else if (Scene* scene = m_owner->scene()) {
        for (GameObject* g : scene->roots())
            roots.push_back(&g->transform());
        list = &roots;
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : int(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (m_parent) {
        auto& list = m_parent->m_children;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        // The index applies to the list without this object, and out-of-range values go to the
        // nearest end.
        index = std::clamp(index, 0, int(list.size()));
        list.insert(list.begin() + index, this);
    } else if (Scene* scene = m_owner->scene()) {
        scene->MoveRoot(m_owner, index);
    }
    // Sibling order decides component order, so the cached list can't be kept.
    m_owner->MarkStructureChanged();
}

void Transform::SetAsLastSibling() {
    // Any index past the end is clamped to it, so a huge one means last.
    SetSiblingIndex(1 << 30);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this object, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &other) return true;
    return false;
}

std::string Transform::Path() const {
    std::string path = m_owner->name();
    for (const Transform* t = m_parent; t; t = t->m_parent)
        path = t->m_owner->name() + "/" + path;
    return path;
}

} // namespace engine
