/*
 * Turns changes of an object's own flag, parent or components into lifecycle calls on the current
 * engine, and reports structure changes to the owning scene. SetActive and OnParentChanged both
 * end in RefreshActive, which compares the stored hierarchy state with a fresh one and walks down
 * the tree only where it differs. Messages by name and scene moves first collect their targets,
 * then act on them.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    m_components.clear();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning(Str("layer ", layer, " of ", m_name, " is outside 0-31"));
        layer = std::clamp(layer, 0, 31);
    }
    m_layer = layer;
}

void GameObject::SetActive(bool value) {
    if (m_activeSelf == value) return;
    m_activeSelf = value;
    RefreshActive();
}

void GameObject::RefreshActive() {
    // A root has no parent to inherit from, so it follows its scene's live flag; outside a scene
    // it counts as inactive.
    bool parentActive = m_transform.parent() ? m_transform.parent()->gameObject().m_activeInHierarchy
                                             : (m_scene && m_scene->live());
    bool now = m_activeSelf && parentActive;
    // Children depend on this object only through this flag, so if it is unchanged the whole
    // subtree can be skipped.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    if (now) {
        // Indexed with the size read again each pass, because activation may add components and
        // reallocate the vector.
        for (size_t i = 0; i < m_components.size(); ++i) {
            Engine::Current().ActivateComponent(*m_components[i]);
            // The nested call has already deactivated the components and refreshed the children;
            // going on would activate the rest on an inactive object.
            if (!m_activeInHierarchy) return; // a component switched its own object off
        }
    } else {
        for (size_t i = 0; i < m_components.size(); ++i)
            Engine::Current().DeactivateComponent(*m_components[i]);
        Engine::Current().StopRoutinesOfObject(Id());
    }
    // Walks a copy, since lifecycle calls on a child may reparent it and change the original list.
    std::vector<Transform*> children = m_transform.children();
    for (Transform* child : children)
        child->gameObject().RefreshActive();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->m_gameObject = this;
    m_components.push_back(std::move(component));
    MarkStructureChanged();
    // On an inactive object, activation waits until RefreshActive turns the object on.
    if (m_activeInHierarchy) Engine::Current().ActivateComponent(*c);
    return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> c = type.Create();
    if (!c) return nullptr;
    return AddComponent(std::move(c));
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : m_components)
        if (!c->m_destroyed && c->Type().IsA(type)) return c.get();
    return nullptr;
}

void GameObject::SendMessage(const std::string& method, const Args& args) {
    // Handles rather than pointers, so a receiver that an earlier call removed is skipped.
    std::vector<Handle<Component>> receivers;
    for (auto& c : m_components)
        if (!c->m_destroyed && c->Type().FindMethod(method)) receivers.emplace_back(c.get());
    for (auto& h : receivers)
        if (Component* c = h.Get()) c->CallMethod(method, args);
}

void GameObject::SendMessageUpwards(const std::string& method, const Args& args) {
    // The chain is fixed before the first call, so a receiver that reparents the object does not
    // change who is told.
    std::vector<Handle<GameObject>> chain;
    for (Transform* t = &m_transform; t; t = t->parent())
        chain.emplace_back(&t->gameObject());
    for (auto& h : chain)
        if (GameObject* g = h.Get()) g->SendMessage(method, args);
}

void GameObject::DontDestroyOnLoad() {
    // The whole tree moves, even when called on a child, and only the root carries the flag.
    GameObject& root = m_transform.root().gameObject();
    root.m_survivesLoad = true;
    if (Engine::HasCurrent() && root.m_scene != &Engine::Current().persistentScene())
        root.MoveToScene(&Engine::Current().persistentScene());
}

void GameObject::OnParentChanged() {
    MarkStructureChanged();
    RefreshActive();
}

void GameObject::MarkStructureChanged() {
    if (m_scene) m_scene->MarkStructureChanged();
}

void GameObject::MoveToScene(Scene* target) {
    if (m_scene == target || !m_scene || !target) return;
    bool isRoot = m_transform.parent() == nullptr;
    if (isRoot) m_scene->RemoveRoot(this);
    // Gathers the subtree before any ownership changes hands; only a root touches the scenes' root
    // lists.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        for (Transform* c : g->m_transform.children())
            stack.push_back(&c->gameObject());
    }
    for (GameObject* g : subtree) {
        Scene* from = g->m_scene;
        target->Adopt(from->Release(g));
    }
    if (isRoot) target->AddRoot(this);
}

} // namespace engine
