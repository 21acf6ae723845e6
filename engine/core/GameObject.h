#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

/// A named node of a scene with a transform and components.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    /// 0-31; values outside are clamped and logged.
    int layer() const { return m_layer; }
    void SetLayer(int layer);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    bool activeSelf() const { return m_activeSelf; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool value);

    Scene* scene() const { return m_scene; }
    /// Destroy has been asked for; the object goes at the end of the frame.
    bool IsDestroying() const { return m_destroying; }

    // --- components ---
    template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(std::make_unique<T>())); }
    Component* AddComponent(std::unique_ptr<Component> component);
    /// Adds a component of a registered type by its name; nullptr if unknown or abstract.
    Component* AddComponent(const TypeInfo& type);

    template <class T> T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) return t;
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // --- messages by name ---
    /// Calls the named method on every component of this object that has it. No receiver needed.
    void SendMessage(const std::string& method, const Args& args = {});
    /// The same on this object and then each ancestor.
    void SendMessageUpwards(const std::string& method, const Args& args = {});

    /// Kept across scene loads (moved to the engine's persistent scene).
    void DontDestroyOnLoad();
    bool survivesSceneLoad() const { return m_survivesLoad; }

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false; ///< false until the object is in a live scene
    bool m_destroying = false;
    bool m_survivesLoad = false;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    Scene* m_scene = nullptr;
    size_t m_ownedIndex = 0; ///< position in the owning scene's list

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) out.push_back(t);
        for (Transform* child : m_transform.children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    void OnParentChanged();
    void MoveToScene(Scene* scene);
    void MarkStructureChanged();
    /// Recomputes the hierarchy state of this subtree and runs the lifecycle calls it implies.
    void RefreshActive();
};

} // namespace engine
