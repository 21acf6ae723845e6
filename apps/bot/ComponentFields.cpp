/*
 * Looks a field up by name in the component's type table, reads its value through the getter and
 * converts it only if the kind fits. Nothing is cached, so each call sees the present value.
 */
#include "bot/ComponentFields.h"

#include "engine/core/GameObject.h"

namespace sniper::bot {

bool ComponentFields::Bool(const char* name, bool fallback) const {
    const engine::FieldInfo* f = Find(name);
    if (!f) return fallback;
    engine::Value v = f->get(&m_c);
    // Strict on kind: a number is not taken as true or false, it gives the fallback.
    return v.GetKind() == engine::Value::Kind::Bool ? v.AsBool() : fallback;
}

int ComponentFields::Int(const char* name, int fallback) const {
    const engine::FieldInfo* f = Find(name);
    if (!f) return fallback;
    engine::Value v = f->get(&m_c);
    // The conversion drops the fraction, so 2.7 reads as 2.
    return v.IsNumber() ? int(v.AsNumber()) : fallback;
}

float ComponentFields::Float(const char* name, float fallback) const {
    const engine::FieldInfo* f = Find(name);
    if (!f) return fallback;
    engine::Value v = f->get(&m_c);
    return v.IsNumber() ? float(v.AsNumber()) : fallback;
}

engine::GameObject* ComponentFields::Object(const char* name) const {
    const engine::FieldInfo* f = Find(name);
    if (!f) return nullptr;
    engine::ObjectId id;
    std::string error;
    // A field that is no reference and one that is set to nothing both end here as nullptr; the
    // error text is not passed on.
    if (!engine::detail::CheckRef(f->get(&m_c), id, error) || id.IsNull()) return nullptr;
    engine::Object* o = engine::detail::ResolveRef(id);
    if (auto* g = dynamic_cast<engine::GameObject*>(o)) return g;
    if (auto* c = dynamic_cast<engine::Component*>(o)) return &c->gameObject();
    return nullptr;
}

// Separates a reference whose object has gone from one that was never set, which Object() cannot
// do since it returns nullptr for both. The bot relies on this to tell that a car's passenger has
// boarded.
bool ComponentFields::RefGone(const char* name) const {
    const engine::FieldInfo* f = Find(name);
    if (!f) return false;
    engine::ObjectId id;
    std::string error;
    if (!engine::detail::CheckRef(f->get(&m_c), id, error) || id.IsNull()) return false;
    return engine::detail::ResolveRef(id) == nullptr;
}

engine::Component* ComponentNamed(const engine::GameObject& object, const char* type) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
    if (!info) return nullptr;
    // Follows the object's component order, so with several matches the earliest wins.
    for (const auto& c : object.components())
        if (c->Type().IsA(*info)) return c.get();
    return nullptr;
}

} // namespace sniper::bot
