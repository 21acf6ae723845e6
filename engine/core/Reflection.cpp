/*
 * Implements the checked conversions from Value to C++ types, the lookups in field, method and
 * enum tables, and the registry of component classes by name. Each From here writes its output
 * only once its checks have passed. Field setters rely on that, because they convert straight into
 * the live member and promise to leave it unchanged on refusal. Errors are plain text, to which
 * list and record codecs add the index or key on the way out.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

const EnumEntry* TypeDesc::FindEnum(const std::string& entryName) const {
    for (const EnumEntry& e : enumEntries)
        if (entryName == e.name) return &e;
    return nullptr;
}
// When several names share a value, the first one listed is returned.
const EnumEntry* TypeDesc::FindEnum(int value) const {
    for (const EnumEntry& e : enumEntries)
        if (e.value == value) return &e;
    return nullptr;
}

// The first match wins. MakeTypeInfo copies base fields in first, so a derived field that repeats
// a base field's name is not reached from here.
const FieldInfo* FieldList::Find(std::string_view name) const {
    for (const FieldInfo& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

namespace detail {

bool ReadNumberList(const Value& v, float* out, int count, std::string& error) {
    if (v.GetKind() != Value::Kind::List || int(v.AsList().size()) != count) {
        error = "expected a list of " + std::to_string(count) + " numbers, got " + v.Describe();
        return false;
    }
    // Values are gathered here first, so a bad third number cannot leave a vector half changed.
    // The buffer limits count to 4.
    float tmp[4];
    for (int i = 0; i < count; ++i) {
        const Value& e = v.AsList()[size_t(i)];
        if (!e.IsNumber()) {
            error = "expected a number at [" + std::to_string(i) + "], got " + KindName(e.GetKind());
            return false;
        }
        tmp[i] = float(e.AsNumber());
        // Tested after narrowing, since 1e39 is finite as a double but becomes infinity as a
        // float.
        if (!std::isfinite(tmp[i])) {
            error = "number at [" + std::to_string(i) + "] is not finite";
            return false;
        }
    }
    for (int i = 0; i < count; ++i)
        out[i] = tmp[i];
    return true;
}

Value MakeNumberList(const float* in, int count) {
    Value::List l;
    for (int i = 0; i < count; ++i)
        l.push_back(Value(in[i]));
    return Value(std::move(l));
}

// A null value succeeds with an empty id, so callers must test for null before resolving. Success
// proves only that the object is alive, not that it has the wanted type.
bool CheckRef(const Value& v, ObjectId& id, std::string& error) {
    if (v.IsNull()) {
        id = {};
        return true;
    }
    if (v.GetKind() != Value::Kind::Ref) {
        error = std::string("expected a reference, got ") + KindName(v.GetKind());
        return false;
    }
    id = v.AsRef().id;
    if (!id.IsNull() && !Object::Resolve(id)) {
        error = "reference to an object that no longer exists";
        return false;
    }
    return true;
}

Object* ResolveRef(ObjectId id) {
    return Object::Resolve(id);
}

// Nested lists add their prefix from the inside out, so a fault in element 0 of element 2 reads
// "[2] [0] ...". The buffer has room for the 20 digits of the largest 64-bit index.
void PrefixIndex(std::string& error, size_t index) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "[%zu] ", index);
    error.insert(0, prefix);
}

} // namespace detail

// Each description is a static inside its function, so component tables built during static
// initialisation can ask for it whatever the order of source files.
#define SIMPLE_DESC(T, KIND, NAME)                                                                           \
    const TypeDesc& Codec<T>::Desc() {                                                                       \
        static const TypeDesc d{KIND, NAME};                                                                 \
        return d;                                                                                            \
    }
SIMPLE_DESC(bool, FieldKind::Bool, "bool")
SIMPLE_DESC(int, FieldKind::Int, "int")
SIMPLE_DESC(int64_t, FieldKind::Int, "int64")
SIMPLE_DESC(float, FieldKind::Float, "float")
SIMPLE_DESC(double, FieldKind::Float, "double")
SIMPLE_DESC(std::string, FieldKind::Text, "text")
SIMPLE_DESC(Vec2, FieldKind::Vec2, "vector2")
SIMPLE_DESC(Vec3, FieldKind::Vec3, "vector3")
SIMPLE_DESC(Vec4, FieldKind::Vec4, "vector4")
SIMPLE_DESC(Quat, FieldKind::Quat, "rotation")
SIMPLE_DESC(Color, FieldKind::Color, "colour")
SIMPLE_DESC(Handle<GameObject>, FieldKind::ObjectRef, "object")
#undef SIMPLE_DESC

bool Codec<bool>::From(bool& out, const Value& v, std::string& error) {
    if (v.GetKind() == Value::Kind::Bool) {
        out = v.AsBool();
        return true;
    }
    // 0 and 1 are accepted as booleans: saved flags and scripts often use them.
    if (v.GetKind() == Value::Kind::Int && (v.AsInt() == 0 || v.AsInt() == 1)) {
        out = v.AsInt() == 1;
        return true;
    }
    error = std::string("expected true or false, got ") + v.Describe();
    return false;
}

bool Codec<int>::From(int& out, const Value& v, std::string& error) {
    double d;
    if (v.GetKind() == Value::Kind::Int) {
        // Checked before narrowing, so 3000000000 is refused instead of turning into another
        // number.
        if (v.AsInt() < std::numeric_limits<int>::min() || v.AsInt() > std::numeric_limits<int>::max()) {
            error = "integer " + v.Describe() + " out of range";
            return false;
        }
        out = int(v.AsInt());
        return true;
    }
    // Whole floats are accepted: 3.0 becomes 3, while 3.5 is refused. NaN fails the floor
    // comparison. Infinity passes it and is stopped by the magnitude limit, which also keeps the
    // cast to int defined.
    if (v.GetKind() == Value::Kind::Float && (d = v.AsNumber(), std::floor(d) == d) &&
        std::fabs(d) < 2147483647.0) {
        out = int(d);
        return true;
    }
    error = std::string("expected an integer, got ") + v.Describe();
    return false;
}

bool Codec<int64_t>::From(int64_t& out, const Value& v, std::string& error) {
    // Stricter than the int codec: a float is refused here even when it is whole.
    if (v.GetKind() == Value::Kind::Int) {
        out = v.AsInt();
        return true;
    }
    error = std::string("expected an integer, got ") + v.Describe();
    return false;
}

bool Codec<float>::From(float& out, const Value& v, std::string& error) {
    if (!v.IsNumber() || !std::isfinite(v.AsNumber())) {
        error = std::string("expected a number, got ") + v.Describe();
        return false;
    }
    out = float(v.AsNumber());
    return true;
}

bool Codec<double>::From(double& out, const Value& v, std::string& error) {
    if (!v.IsNumber() || !std::isfinite(v.AsNumber())) {
        error = std::string("expected a number, got ") + v.Describe();
        return false;
    }
    out = v.AsNumber();
    return true;
}

bool Codec<std::string>::From(std::string& out, const Value& v, std::string& error) {
    if (v.GetKind() != Value::Kind::Text) {
        error = std::string("expected a text, got ") + v.Describe();
        return false;
    }
    out = v.AsText();
    return true;
}

Value Codec<Quat>::To(const Quat& q) {
    float f[4] = {q.x, q.y, q.z, q.w};
    return detail::MakeNumberList(f, 4);
}

bool Codec<Quat>::From(Quat& out, const Value& v, std::string& error) {
    float f[4];
    if (!detail::ReadNumberList(v, f, 4, error)) return false;
    // The constructor takes w first while the list carries it last, so [0, 0, 0, 1] becomes
    // Quat(1, 0, 0, 0), the identity.
    Quat q(f[3], f[0], f[1], f[2]);
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A near-zero length has no usable direction, and dividing by it would give huge or non-finite
    // parts. Other lengths are normalised, so [0, 0, 0, 2] is stored as [0, 0, 0, 1].
    if (len < 1e-6f) {
        error = "rotation of length 0";
        return false;
    }
    out = q / len;
    return true;
}

bool Codec<Handle<GameObject>>::From(Handle<GameObject>& out, const Value& v, std::string& error) {
    ObjectId id;
    if (!detail::CheckRef(v, id, error)) return false;
    if (id.IsNull()) {
        out.Reset();
        return true;
    }
    // Components share the same id space, so a live id may still name something other than a
    // GameObject.
    auto* g = dynamic_cast<GameObject*>(Object::Resolve(id));
    if (!g) {
        error = "reference does not name an object";
        return false;
    }
    out = Handle<GameObject>(g);
    return true;
}

TypeInfo::TypeInfo(std::string name, const TypeInfo* base, Factory factory)
    : m_name(std::move(name)), m_base(base), m_factory(factory) {}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    // Unlike the field list, m_methods holds only the class's own entries, so bases are searched
    // through the chain. Starting at the most derived class lets it replace a base method of the
    // same name.
    for (const TypeInfo* t = this; t; t = t->m_base) {
        auto it = t->m_methods.find(std::string(name));
        if (it != t->m_methods.end()) return &it->second;
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Types are compared by address, which works because each component class keeps a single
    // static TypeInfo. A type counts as being itself.
    for (const TypeInfo* t = this; t; t = t->m_base)
        if (t == &other) return true;
    return false;
}

namespace {
// Classes register from static initialisers in other source files, so the map must be created on
// first call. The transparent std::less<> allows lookup by string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
} // namespace

void TypeRegistry::Register(const TypeInfo& type) {
    // Only the pointer is kept, so the TypeInfo must outlive the registry's use of it. A second
    // type with the same name replaces the first.
    Types()[type.Name()] = &type;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

// The result is ordered by class name, because it follows the map, and not by registration.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, t] : Types())
        out.push_back(t);
    return out;
}

} // namespace engine
