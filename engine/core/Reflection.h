#pragma once
// Field tables and method tables.
//
// Every component class declares its scene-configurable fields once, with their types and defaults
// (the defaults are the class's own member initialisers). The same table drives scene loading,
// template copies, the scenario runner's reads and writes and the developer inspector. Public
// operations that controls, delayed calls, messages or scripts call by name are declared in the
// same place.
#include "engine/core/Handle.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class GameObject;
class TypeInfo;
struct RecordInfo;

enum class FieldKind {
    Bool,
    Int,
    Float,
    Text,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Enum,
    List,
    Record,
    ObjectRef,
    ComponentRef
};

struct EnumEntry {
    const char* name;
    int value;
};

/// The shape of a field's value, recursively for lists and records.
struct TypeDesc {
    FieldKind kind;
    std::string name;                  ///< for messages and the inspector: "float", "list of Levels"
    const TypeDesc* element = nullptr; ///< List: the element type
    const RecordInfo* record = nullptr;
    std::span<const EnumEntry> enumEntries;
    const TypeInfo* (*componentType)() = nullptr; ///< ComponentRef: the referenced component type

    /// Finds an enum entry by name; nullptr when unknown.
    const EnumEntry* FindEnum(const std::string& entryName) const;
    const EnumEntry* FindEnum(int value) const;
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    std::string doc;
    /// `owner` is the component (as Component*) or the record itself.
    std::function<Value(const void* owner)> get;
    /// Converts and stores; on refusal returns false with a reason and leaves the field unchanged.
    std::function<bool(void* owner, const Value& value, std::string& error)> set;
};

struct FieldList {
    std::vector<FieldInfo> fields;
    const FieldInfo* Find(std::string_view name) const;
};

/// A plain struct described field by field (the missions' records, a motor's settings, ...).
struct RecordInfo {
    std::string name;
    FieldList fields;
};

/// One conversion between a C++ type and a Value. Specialised below for every supported type.
template <class T, class Enable = void> struct Codec;

namespace detail {
bool ReadNumberList(const Value& v, float* out, int count, std::string& error);
Value MakeNumberList(const float* in, int count);
bool CheckRef(const Value& v, ObjectId& id, std::string& error);
Object* ResolveRef(ObjectId id);
/// Puts "[i] " before a message about a list element (out of line: GCC 12 warns falsely when this
/// string building is inlined).
void PrefixIndex(std::string& error, size_t index);
} // namespace detail

template <> struct Codec<bool> {
    static const TypeDesc& Desc();
    static Value To(const bool& v) { return Value(v); }
    static bool From(bool& out, const Value& v, std::string& error);
};
template <> struct Codec<int> {
    static const TypeDesc& Desc();
    static Value To(const int& v) { return Value(v); }
    static bool From(int& out, const Value& v, std::string& error);
};
template <> struct Codec<int64_t> {
    static const TypeDesc& Desc();
    static Value To(const int64_t& v) { return Value(v); }
    static bool From(int64_t& out, const Value& v, std::string& error);
};
template <> struct Codec<float> {
    static const TypeDesc& Desc();
    static Value To(const float& v) { return Value(v); }
    static bool From(float& out, const Value& v, std::string& error);
};
template <> struct Codec<double> {
    static const TypeDesc& Desc();
    static Value To(const double& v) { return Value(v); }
    static bool From(double& out, const Value& v, std::string& error);
};
template <> struct Codec<std::string> {
    static const TypeDesc& Desc();
    static Value To(const std::string& v) { return Value(v); }
    static bool From(std::string& out, const Value& v, std::string& error);
};
template <> struct Codec<Vec2> {
    static const TypeDesc& Desc();
    static Value To(const Vec2& v) { return detail::MakeNumberList(&v.x, 2); }
    static bool From(Vec2& out, const Value& v, std::string& e) {
        return detail::ReadNumberList(v, &out.x, 2, e);
    }
};
template <> struct Codec<Vec3> {
    static const TypeDesc& Desc();
    static Value To(const Vec3& v) { return detail::MakeNumberList(&v.x, 3); }
    static bool From(Vec3& out, const Value& v, std::string& e) {
        return detail::ReadNumberList(v, &out.x, 3, e);
    }
};
template <> struct Codec<Vec4> {
    static const TypeDesc& Desc();
    static Value To(const Vec4& v) { return detail::MakeNumberList(&v.x, 4); }
    static bool From(Vec4& out, const Value& v, std::string& e) {
        return detail::ReadNumberList(v, &out.x, 4, e);
    }
};
/// Rotations travel as x, y, z, w.
template <> struct Codec<Quat> {
    static const TypeDesc& Desc();
    static Value To(const Quat& q);
    static bool From(Quat& out, const Value& v, std::string& error);
};
template <> struct Codec<Color> {
    static const TypeDesc& Desc();
    static Value To(const Color& c) { return detail::MakeNumberList(&c.r, 4); }
    static bool From(Color& out, const Value& v, std::string& e) {
        return detail::ReadNumberList(v, &out.r, 4, e);
    }
};

/// Enums declare their names with a free function found by lookup next to the enum:
///   std::span<const engine::EnumEntry> EnumEntries(LevelsType*);
template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const TypeDesc& Desc() {
        static const TypeDesc d{FieldKind::Enum, "enum", nullptr, nullptr,
                                EnumEntries(static_cast<E*>(nullptr))};
        return d;
    }
    static Value To(const E& v) { return Value(int(v)); }
    static bool From(E& out, const Value& v, std::string& error) {
        const TypeDesc& d = Desc();
        const EnumEntry* entry = nullptr;
        if (v.GetKind() == Value::Kind::Text) {
            entry = d.FindEnum(v.AsText());
            if (!entry) error = "unknown enum name " + v.Describe();
        } else if (v.GetKind() == Value::Kind::Int) {
            entry = d.FindEnum(int(v.AsInt()));
            if (!entry) error = "enum value " + v.Describe() + " out of range";
        } else {
            error = std::string("expected an enum name or number, got ") + KindName(v.GetKind());
        }
        if (!entry) return false;
        out = E(entry->value);
        return true;
    }
};

template <class T> struct Codec<std::vector<T>> {
    static const TypeDesc& Desc() {
        static const TypeDesc d{FieldKind::List, "list of " + Codec<T>::Desc().name, &Codec<T>::Desc()};
        return d;
    }
    static Value To(const std::vector<T>& list) {
        Value::List out;
        out.reserve(list.size());
        for (const T& item : list)
            out.push_back(Codec<T>::To(item));
        return Value(std::move(out));
    }
    static bool From(std::vector<T>& out, const Value& v, std::string& error) {
        if (v.GetKind() != Value::Kind::List) {
            error = std::string("expected a list, got ") + KindName(v.GetKind());
            return false;
        }
        std::vector<T> result;
        result.reserve(v.AsList().size());
        for (size_t i = 0; i < v.AsList().size(); ++i) {
            // An element that exists already keeps its unlisted record fields.
            T item = i < out.size() ? out[i] : T{};
            if (!Codec<T>::From(item, v.AsList()[i], error)) {
                detail::PrefixIndex(error, i);
                return false;
            }
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    }
};

template <class T, class Root> class FieldBuilder;

template <class T>
concept DescribedRecord = requires(FieldBuilder<T, T>& b) {
    T::Describe(b);
};

/// Records: structs with `static void Describe(engine::FieldBuilder<T, T>&)`.
template <class T> struct Codec<T, std::enable_if_t<DescribedRecord<T>>> {
    static const RecordInfo& Info();
    static const TypeDesc& Desc() {
        static const TypeDesc d{FieldKind::Record, Info().name, nullptr, &Info()};
        return d;
    }
    static Value To(const T& record) {
        Value::Record out;
        for (const FieldInfo& f : Info().fields.fields)
            out.Set(f.name, f.get(&record));
        return Value(std::move(out));
    }
    static bool From(T& out, const Value& v, std::string& error) {
        if (v.GetKind() != Value::Kind::Record) {
            error = std::string("expected a record, got ") + KindName(v.GetKind());
            return false;
        }
        T result = out;
        const Value::Record& r = v.AsRecord();
        for (size_t i = 0; i < r.keys.size(); ++i) {
            const FieldInfo* f = Info().fields.Find(r.keys[i]);
            if (!f) {
                error = "unknown field " + r.keys[i] + " of " + Info().name;
                return false;
            }
            if (!f->set(&result, r.values[i], error)) {
                error = r.keys[i] + ": " + error;
                return false;
            }
        }
        out = std::move(result);
        return true;
    }
};

/// Object references: a handle to a game object (scene object or template).
template <> struct Codec<Handle<GameObject>> {
    static const TypeDesc& Desc();
    static Value To(const Handle<GameObject>& h) { return Value(RefValue{h.Get() ? h.Id() : ObjectId{}}); }
    static bool From(Handle<GameObject>& out, const Value& v, std::string& error);
};

template <class T> struct Codec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const TypeDesc& Desc() {
        static const TypeDesc d{
            FieldKind::ComponentRef, "reference", nullptr, nullptr, {}, []() -> const TypeInfo* {
                return &T::StaticType();
            }};
        return d;
    }
    static Value To(const Handle<T>& h) { return Value(RefValue{h.Get() ? h.Id() : ObjectId{}}); }
    static bool From(Handle<T>& out, const Value& v, std::string& error) {
        ObjectId id;
        if (!detail::CheckRef(v, id, error)) return false;
        if (id.IsNull()) {
            out.Reset();
            return true;
        }
        T* target = dynamic_cast<T*>(detail::ResolveRef(id));
        if (!target) {
            error = "reference does not name a " + T::StaticType().Name();
            return false;
        }
        out = Handle<T>(target);
        return true;
    }
};

/// Bounds of a numeric field whose value sizes work (bullets per shot, prediction steps): scene
/// data, the scenario runner and the inspector can only set a value inside them.
template <class M> struct FieldRange {
    M lowest, highest;
};

/// Declares fields of T; `Root` is what the owner pointer in FieldInfo points at.
template <class T, class Root> class FieldBuilder {
public:
    explicit FieldBuilder(FieldList& list) : m_list(list) {}

    /// A numeric field that refuses values outside `range` (and NaN) with a reason giving the bounds.
    template <class M>
    FieldBuilder& Field(const char* name, M T::*member, FieldRange<M> range, const char* doc = "") {
        Field(name, member, doc);
        FieldInfo& f = m_list.fields.back();
        f.set = [member, range](void* owner, const Value& v, std::string& error) {
            M value{};
            if (!Codec<M>::From(value, v, error)) return false;
            if (!(value >= range.lowest && value <= range.highest)) {
                error = "must be from " + Value(range.lowest).Describe() + " to " + Value(range.highest).Describe() +
                        ", got " + v.Describe();
                return false;
            }
            static_cast<T*>(static_cast<Root*>(owner))->*member = value;
            return true;
        };
        return *this;
    }

    template <class M> FieldBuilder& Field(const char* name, M T::*member, const char* doc = "") {
        FieldInfo f;
        f.name = name;
        f.type = &Codec<M>::Desc();
        f.doc = doc;
        f.get = [member](const void* owner) {
            const T* self = static_cast<const T*>(static_cast<const Root*>(owner));
            return Codec<M>::To(self->*member);
        };
        f.set = [member](void* owner, const Value& v, std::string& error) {
            T* self = static_cast<T*>(static_cast<Root*>(owner));
            return Codec<M>::From(self->*member, v, error);
        };
        m_list.fields.push_back(std::move(f));
        return *this;
    }

    /// A field read and written through functions, for state that needs more than a store.
    template <class M>
    FieldBuilder& Property(const char* name, M (*getter)(const T&), void (*setter)(T&, const M&),
                           const char* doc = "") {
        FieldInfo f;
        f.name = name;
        f.type = &Codec<M>::Desc();
        f.doc = doc;
        f.get = [getter](const void* owner) {
            return Codec<M>::To(getter(*static_cast<const T*>(static_cast<const Root*>(owner))));
        };
        f.set = [getter, setter](void* owner, const Value& v, std::string& error) {
            T& self = *static_cast<T*>(static_cast<Root*>(owner));
            M value = getter(self);
            if (!Codec<M>::From(value, v, error)) return false;
            setter(self, value);
            return true;
        };
        m_list.fields.push_back(std::move(f));
        return *this;
    }

protected:
    FieldList& m_list;
};

template <class T> const RecordInfo& Codec<T, std::enable_if_t<DescribedRecord<T>>>::Info() {
    static const RecordInfo info = [] {
        RecordInfo r;
        r.name = T::kRecordName;
        FieldBuilder<T, T> b(r.fields);
        T::Describe(b);
        return r;
    }();
    return info;
}

using Args = std::vector<Value>;

struct MethodInfo {
    std::string name;
    int arity = 0;
    std::function<bool(Component& self, const Args& args, std::string& error)> invoke;
};

namespace detail {
template <class A> bool ArgFrom(std::decay_t<A>& out, const Value& v, std::string& error) {
    return Codec<std::decay_t<A>>::From(out, v, error);
}
} // namespace detail

/// Describes a component class: its fields and its callable operations.
template <class T> class TypeBuilder : public FieldBuilder<T, Component> {
public:
    TypeBuilder(FieldList& fields, std::map<std::string, MethodInfo>& methods)
        : FieldBuilder<T, Component>(fields), m_methods(methods) {}

    TypeBuilder& Method(const char* name, void (T::*fn)()) {
        m_methods[name] = MethodInfo{name, 0, [fn](Component& c, const Args&, std::string&) {
                                         (static_cast<T&>(c).*fn)();
                                         return true;
                                     }};
        return *this;
    }
    template <class A> TypeBuilder& Method(const char* name, void (T::*fn)(A)) {
        m_methods[name] = MethodInfo{name, 1, [fn](Component& c, const Args& args, std::string& error) {
                                         std::decay_t<A> a{};
                                         if (args.size() != 1) {
                                             error = "expects 1 argument";
                                             return false;
                                         }
                                         if (!detail::ArgFrom<A>(a, args[0], error)) return false;
                                         (static_cast<T&>(c).*fn)(a);
                                         return true;
                                     }};
        return *this;
    }
    template <class A, class B> TypeBuilder& Method(const char* name, void (T::*fn)(A, B)) {
        m_methods[name] = MethodInfo{name, 2, [fn](Component& c, const Args& args, std::string& error) {
                                         std::decay_t<A> a{};
                                         std::decay_t<B> b{};
                                         if (args.size() != 2) {
                                             error = "expects 2 arguments";
                                             return false;
                                         }
                                         if (!detail::ArgFrom<A>(a, args[0], error)) return false;
                                         if (!detail::ArgFrom<B>(b, args[1], error)) return false;
                                         (static_cast<T&>(c).*fn)(a, b);
                                         return true;
                                     }};
        return *this;
    }

private:
    std::map<std::string, MethodInfo>& m_methods;
};

/// Run-time description of a component class.
class TypeInfo {
public:
    using Factory = std::unique_ptr<Component> (*)();

    TypeInfo(std::string name, const TypeInfo* base, Factory factory);

    const std::string& Name() const { return m_name; }
    const TypeInfo* Base() const { return m_base; }
    /// Fields of this class and of its bases, bases first.
    const FieldList& Fields() const { return m_fields; }
    const MethodInfo* FindMethod(std::string_view name) const;
    bool IsA(const TypeInfo& other) const;
    std::unique_ptr<Component> Create() const { return m_factory ? m_factory() : nullptr; }
    bool IsAbstract() const { return m_factory == nullptr; }

    FieldList& MutableFields() { return m_fields; }
    std::map<std::string, MethodInfo>& MutableMethods() { return m_methods; }

private:
    std::string m_name;
    const TypeInfo* m_base;
    Factory m_factory;
    FieldList m_fields;
    std::map<std::string, MethodInfo> m_methods;
};

/// All component classes by name. Classes register the first time their StaticType() is asked for.
class TypeRegistry {
public:
    static void Register(const TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

template <class T> std::unique_ptr<Component> CreateComponent() {
    if constexpr (std::is_abstract_v<T>)
        return nullptr;
    else
        return std::make_unique<T>();
}

template <class T, class Base> TypeInfo MakeTypeInfo(const char* name, void (*describe)(TypeBuilder<T>&)) {
    const TypeInfo* base = std::is_same_v<T, Base> ? nullptr : &Base::StaticType();
    TypeInfo info(name, base, std::is_abstract_v<T> ? nullptr : &CreateComponent<T>);
    if (base) {
        info.MutableFields() = base->Fields();
    }
    TypeBuilder<T> b(info.MutableFields(), info.MutableMethods());
    describe(b);
    return info;
}

} // namespace engine

/// In a component class body: ENGINE_COMPONENT(LevelManager)
#define ENGINE_COMPONENT(T)                                                                                  \
public:                                                                                                      \
    using EngineSelf = T;                                                                                    \
    static const ::engine::TypeInfo& StaticType();                                                           \
    const ::engine::TypeInfo& Type() const override {                                                        \
        return StaticType();                                                                                 \
    }                                                                                                        \
    friend void EngineDescribe(::engine::TypeBuilder<T>& b);                                                 \
                                                                                                             \
private:

/// In the class's source file, followed by the body that declares fields and methods on `b`.
/// The class registers itself by name when its object file is linked in (game code is an object
/// library for that reason); engine modules also offer explicit Register*Types() functions.
///   ENGINE_DEFINE_COMPONENT(LevelManager, engine::Component) { b.Field("m_levels", &LevelManager::m_levels);
///   }
#define ENGINE_DEFINE_COMPONENT(T, BaseT)                                                                    \
    void EngineDescribe(::engine::TypeBuilder<T>& b);                                                        \
    [[maybe_unused]] static const ::engine::TypeInfo& s_engineRegistered_##T = T::StaticType();              \
    const ::engine::TypeInfo& T::StaticType() {                                                              \
        static const ::engine::TypeInfo& info = []() -> const ::engine::TypeInfo& {                          \
            static const ::engine::TypeInfo made = ::engine::MakeTypeInfo<T, BaseT>(                         \
                #T, static_cast<void (*)(::engine::TypeBuilder<T>&)>(&EngineDescribe));                      \
            ::engine::TypeRegistry::Register(made);                                                          \
            return made;                                                                                     \
        }();                                                                                                 \
        return info;                                                                                         \
    }                                                                                                        \
    void EngineDescribe([[maybe_unused]] ::engine::TypeBuilder<T>& b)
