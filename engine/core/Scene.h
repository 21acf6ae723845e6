#pragma once
#include <cstdint>
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// The objects of one loaded scene. Owns every object in it; the hierarchy order of the roots and
/// of each object's children is the order of its lists.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }

    /// A live scene runs its objects' lifecycle; a scene being built, or the template store, does not.
    bool live() const { return m_live; }

    /// Creates an empty object at the root (or under `parent`, which must be in this scene).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<GameObject*>& roots() const { return m_roots; }
    size_t objectCount() const { return m_owned.size(); }

    /// Finds an object by path from the roots ("Canvas/Panels/Pause"), active or not.
    GameObject* FindByPath(std::string_view path) const;

    /// Every component in hierarchy order (roots in order, each subtree depth first), cached until
    /// the structure changes.
    const std::vector<Component*>& ComponentsInOrder();
    void MarkStructureChanged() { m_structureDirty = true; }
    /// Changes each time ComponentsInOrder is made again, and is never the same for two scenes, so
    /// a list derived from it is current while the version it was made from is.
    uint64_t orderVersion() const { return m_orderVersion; }

    /// Takes ownership of an object moved from another scene.
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;

    std::string m_name;
    int m_buildIndex;
    bool m_live = false;
    std::vector<std::unique_ptr<GameObject>> m_owned;
    std::vector<GameObject*> m_roots;
    std::vector<Component*> m_ordered;
    bool m_structureDirty = true;
    uint64_t m_orderVersion = 0;

    void AddRoot(GameObject* g);
    void RemoveRoot(GameObject* g);
    void MoveRoot(GameObject* g, int index);
    void CollectOrdered(GameObject* g);
};

} // namespace engine
