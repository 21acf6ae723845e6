/*
 * Keeps a component's lifecycle flags in step with its callbacks and passes its delayed calls and
 * routines to the current Engine. Enabling and activation meet in SyncEnabledState, which compares
 * the wanted state with m_enabledCalled and calls OnEnable or OnDisable only on a difference. The
 * scheduling calls need a running engine; the per-frame defaults check for one first.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

const TypeInfo& Component::StaticType() {
    static const TypeInfo& info = []() -> const TypeInfo& {
        static TypeInfo made("Component", nullptr, nullptr);
        FieldBuilder<Component, Component> b(made.MutableFields());
        b.Property<bool>(
            "enabled", [](const Component& c) { return c.enabled(); },
            [](Component& c, const bool& v) { c.SetEnabled(v); }, "whether the component runs");
        TypeRegistry::Register(made);
        return made;
    }();
    return info;
}

Component::~Component() = default;

Transform& Component::transform() const {
    return m_gameObject->transform();
}

void Component::SetEnabled(bool value) {
    if (m_enabled == value) return;
    m_enabled = value;
    // Before Awake only the flag is stored; ActivateComponent runs the first sync later.
    if (m_awoken) SyncEnabledState();
}

// Reached when a type has no override, or when an override calls up to it. Either way the engine
// stops calling that type in this phase, so an override must not call the base version.
void Component::Update() {
    if (Engine::HasCurrent()) Engine::Current().NoteNothingToCall(*this, Engine::kUpdatePhase);
}

void Component::FixedUpdate() {
    if (Engine::HasCurrent()) Engine::Current().NoteNothingToCall(*this, Engine::kFixedUpdatePhase);
}

void Component::LateUpdate() {
    if (Engine::HasCurrent()) Engine::Current().NoteNothingToCall(*this, Engine::kLateUpdatePhase);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_gameObject && m_gameObject->activeInHierarchy();
}

void Component::SyncEnabledState() {
    bool should = m_enabled && !m_destroyed && m_gameObject->activeInHierarchy();
    if (should && !m_enabledCalled) {
        // Set before OnEnable, so that a SetEnabled(false) inside the callback finds an open pair
        // and runs OnDisable at once.
        m_enabledCalled = true;
        OnEnable();
        if (!m_started && Engine::HasCurrent()) Engine::Current().ScheduleStart(*this);
    } else if (!should && m_enabledCalled) {
        m_enabledCalled = false;
        OnDisable();
    }
}

void Component::Invoke(const std::string& method, float delay) {
    Engine::Current().ScheduleInvoke(*this, method, delay, 0.0f);
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    // The negated test refuses NaN too; a rate of 0 would reach ScheduleInvoke as a one-time call.
    if (!(rate > 0.0f)) {
        Log::Warning(Str(Type().Name(), ": repeating call ", method, " needs a positive rate, got ", rate));
        return;
    }
    Engine::Current().ScheduleInvoke(*this, method, delay, rate);
}

void Component::CancelInvoke(const std::string& method) {
    Engine::Current().CancelInvokes(Id(), &method);
}
void Component::CancelInvoke() {
    Engine::Current().CancelInvokes(Id(), nullptr);
}
bool Component::IsInvoking(const std::string& method) const {
    return Engine::Current().HasInvoke(Id(), method);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle routine) {
    Engine::Current().StopRoutine(routine);
}
void Component::StopAllCoroutines() {
    Engine::Current().StopRoutinesOf(Id());
}

bool Component::CallMethod(const std::string& method, const Args& args) {
    const MethodInfo* m = Type().FindMethod(method);
    if (!m) {
        Log::Warning(Str(Type().Name(), " has no operation ", method));
        return false;
    }
    std::string error;
    if (!m->invoke(*this, args, error)) {
        Log::Warning(Str(Type().Name(), ".", method, ": ", error));
        return false;
    }
    return true;
}

} // namespace engine
