#pragma once
#include "engine/math/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space { World, Self };

/// Position, rotation and scale of a game object relative to its parent, with world values derived
/// on demand and cached. Children are ordered.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_owner; }

    // --- local values ---
    const Vec3& localPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return math::EulerAngles(m_localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }
    const Vec3& localScale() const { return m_localScale; }
    void SetLocalScale(const Vec3& s);

    // --- world values ---
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * math::Forward(); }
    Vec3 right() const { return rotation() * math::Right(); }
    Vec3 up() const { return rotation() * math::Up(); }
    /// Turns the object so that its forward axis points along `direction`.
    void SetForward(const Vec3& direction) { SetRotation(math::LookRotation(direction)); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;

    void Translate(const Vec3& offset, Space relativeTo = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

    // --- hierarchy ---
    Transform* parent() const { return m_parent; }
    /// Moves this object under `newParent` (nullptr: to the scene root), as the last child.
    /// With worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return int(m_children.size()); }
    /// nullptr when the index is out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    /// Finds a descendant by a path of names separated by '/', active or not.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform& root();
    bool IsChildOf(const Transform& other) const;
    /// Slash-separated names from the scene root to this object.
    std::string Path() const;

    /// Grows whenever the world pose of this object changes (also through an ancestor), so that
    /// services can sync only what moved.
    uint64_t worldVersion() const { return m_worldVersion; }
    /// Grows whenever any transform's world pose changes: a service that finds it unchanged since
    /// its last sync knows nothing moved without looking at each object. Main thread only.
    static uint64_t changeCount() { return s_changeCount; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;

    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{0};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1};
    mutable Mat4 m_world{1};
    mutable Quat m_worldRotation{1, 0, 0, 0};
    mutable bool m_dirty = true;
    uint64_t m_worldVersion = 1;
    static inline uint64_t s_changeCount = 0;

    void Invalidate();
    void UpdateWorld() const;
    void DetachFromParentList();
};

} // namespace engine
