#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <string>

namespace sniper::bot {

/// Reads a component's fields by name through its field table: how the bot sees the people and the
/// cars of a scene without depending on their classes. A field that is missing or of another type
/// reads as the fallback.
class ComponentFields {
public:
    explicit ComponentFields(const engine::Component& c) : m_c(c) {}

    bool Has(const char* name) const { return Find(name) != nullptr; }
    bool Bool(const char* name, bool fallback = false) const;
    int Int(const char* name, int fallback = 0) const; ///< also an enum's number
    float Float(const char* name, float fallback = 0) const;
    /// A reference field: the object it names (a component's own object for a component).
    engine::GameObject* Object(const char* name) const;
    /// True when the field is a reference that is set but names nothing any more.
    bool RefGone(const char* name) const;

private:
    const engine::Component& m_c;
    const engine::FieldInfo* Find(const char* name) const { return m_c.Type().Fields().Find(name); }
};

/// The first component of the named type (or a subclass) on `object`, or nullptr (also when the
/// type is not in this build).
engine::Component* ComponentNamed(const engine::GameObject& object, const char* type);

} // namespace sniper::bot
