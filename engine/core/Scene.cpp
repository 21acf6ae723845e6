/*
 * Keeps a scene's objects in an ownership list and, apart from it, the tree of roots and children
 * that gives their order. A new object is first adopted into the list, then linked into the tree.
 * Adopting, releasing and changing the roots only mark the structure dirty; the component list is
 * rebuilt from the tree when next asked for.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

namespace engine {

Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() {
    // Children before parents is not needed: objects only point at each other through the hierarchy
    // lists, which die with them. Clear the lists first so no destructor walks a freed neighbour.
    for (auto& g : m_owned) {
        g->m_transform.m_children.clear();
        g->m_transform.m_parent = nullptr;
    }
    m_roots.clear();
    m_owned.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* g = owned.get();
    Adopt(std::move(owned));
    if (parent) {
        assert(parent->gameObject().scene() == this);
        g->m_transform.m_parent = parent;
        parent->m_children.push_back(&g->m_transform);
    } else {
        AddRoot(g);
    }
    // Runs last, so the object already has its scene and parent when its active state is worked
    // out.
    if (m_live) g->RefreshActive();
    return g;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->m_scene = this;
    object->m_ownedIndex = m_owned.size();
    m_owned.push_back(std::move(object));
    m_structureDirty = true;
}

// Fills the gap with the last object, so removal takes constant time but ownership order is not
// kept: releasing index 1 of 4 puts the object from index 3 there. The root and child lists are
// left alone.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    size_t i = object->m_ownedIndex;
    assert(i < m_owned.size() && m_owned[i].get() == object);
    std::unique_ptr<GameObject> out = std::move(m_owned[i]);
    if (i + 1 != m_owned.size()) {
        m_owned[i] = std::move(m_owned.back());
        m_owned[i]->m_ownedIndex = i;
    }
    m_owned.pop_back();
    out->m_scene = nullptr;
    m_structureDirty = true;
    return out;
}

void Scene::AddRoot(GameObject* g) {
    m_roots.push_back(g);
    m_structureDirty = true;
}

void Scene::RemoveRoot(GameObject* g) {
    m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), g), m_roots.end());
    m_structureDirty = true;
}

void Scene::MoveRoot(GameObject* g, int index) {
    RemoveRoot(g);
    // Clamped after the removal, so the index counts positions without g: moving A to 1 in A, B, C
    // gives B, A, C.
    index = std::clamp(index, 0, int(m_roots.size()));
    m_roots.insert(m_roots.begin() + index, g);
}

GameObject* Scene::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : m_roots) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        // Roots may share a name, so a failed search below one goes on to the next.
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::CollectOrdered(GameObject* g) {
    for (auto& c : g->m_components)
        m_ordered.push_back(c.get());
    for (Transform* child : g->m_transform.children())
        CollectOrdered(&child->gameObject());
}

// The returned list is refilled in place by a later rebuild, so don't change the structure while
// iterating over it.
const std::vector<Component*>& Scene::ComponentsInOrder() {
    if (m_structureDirty) {
        m_ordered.clear();
        for (GameObject* root : m_roots)
            CollectOrdered(root);
        m_structureDirty = false;
        static uint64_t lastVersion = 0; // shared by every scene: no two lists have the same version
        m_orderVersion = ++lastVersion;
    }
    return m_ordered;
}

} // namespace engine
