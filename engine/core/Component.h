#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

#include <string>

/// The name of one of this component class's own methods, checked by the compiler: inside a class
/// that declares ENGINE_COMPONENT, Invoke(ENGINE_METHOD(GeneralWait), 1.0f) schedules "GeneralWait",
/// and a misspelt method is a compile error instead of a delayed call that never happens. The
/// method must also be in the class's method table (b.Method), under the same name.
#define ENGINE_METHOD(Method) (static_cast<void>(&EngineSelf::Method), #Method)

namespace engine {

class GameObject;
class Transform;

/// A behaviour attached to one game object.
///
/// Lifecycle: Awake (once, when its object is first active in a loaded scene or copy) → OnEnable →
/// Start (once, before its first per-frame call) → Update / FixedUpdate / LateUpdate while it is
/// enabled and its object active → OnDisable → OnDestroy. All calls happen on the main thread.
class Component : public Object {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }

    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // --- Delayed calls by method name, on the scaled game clock ---------------------------------
    /// Calls the named method after `delay` seconds of game time. The method must be in the
    /// class's method table; an unknown name is logged and ignored.
    void Invoke(const std::string& method, float delay);
    /// Calls it after `delay`, then every `rate` seconds.
    void InvokeRepeating(const std::string& method, float delay, float rate);
    /// Cancels every pending call of the named method on this component.
    void CancelInvoke(const std::string& method);
    /// Cancels every pending call on this component.
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;

    // --- Routines -------------------------------------------------------------------------------
    /// Starts a routine owned by this component; it runs at once until its first wait.
    /// It is stopped when this component is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle routine);
    void StopAllCoroutines();

    /// Calls a method of the table by name now; false (with a log line) if it is not there.
    bool CallMethod(const std::string& method, const Args& args = {});

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A type that keeps these as they are is told to the engine the first time one runs, and the
    // frame loop stops calling that type (the lists of what to call are per type).
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false; ///< OnEnable ran without a matching OnDisable
    bool m_destroyed = false;

    void SyncEnabledState(); ///< calls OnEnable/OnDisable when the effective state changed
};

} // namespace engine

// Components are always used with their object; field tables need it complete.
#include "engine/core/GameObject.h"
