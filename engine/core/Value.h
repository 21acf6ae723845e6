#pragma once
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// A reference held in a Value: the id of a live object, or null.
struct RefValue {
    ObjectId id;
    bool operator==(const RefValue&) const = default;
};

/// A dynamically typed field value: what the field tables hand to loaders, the scenario runner and the
/// inspector. Vectors, rotations and colours travel as lists of floats (a rotation as x, y, z, w).
class Value {
public:
    struct Record {
        std::vector<std::string> keys;
        std::vector<Value> values;
        const Value* Find(const std::string& key) const;
        void Set(const std::string& key, Value value);
        bool operator==(const Record&) const = default;
    };
    using List = std::vector<Value>;
    enum class Kind { Null, Bool, Int, Float, Text, List, Record, Ref };

    Value() = default;
    Value(bool b) : m_v(b) {}
    Value(int i) : m_v(int64_t(i)) {}
    Value(int64_t i) : m_v(i) {}
    Value(float f) : m_v(double(f)) {}
    Value(double d) : m_v(d) {}
    Value(const char* s) : m_v(std::string(s)) {}
    Value(std::string s) : m_v(std::move(s)) {}
    Value(List l) : m_v(std::move(l)) {}
    Value(Record r) : m_v(std::move(r)) {}
    Value(RefValue r) : m_v(r) {}

    Kind GetKind() const { return Kind(m_v.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsNumber() const { return GetKind() == Kind::Int || GetKind() == Kind::Float; }

    bool AsBool() const { return std::get<bool>(m_v); }
    int64_t AsInt() const { return std::get<int64_t>(m_v); }
    /// An int or a float, as a double.
    double AsNumber() const { return GetKind() == Kind::Int ? double(AsInt()) : std::get<double>(m_v); }
    const std::string& AsText() const { return std::get<std::string>(m_v); }
    const List& AsList() const { return std::get<List>(m_v); }
    List& AsList() { return std::get<List>(m_v); }
    const Record& AsRecord() const { return std::get<Record>(m_v); }
    Record& AsRecord() { return std::get<Record>(m_v); }
    RefValue AsRef() const { return std::get<RefValue>(m_v); }

    bool operator==(const Value&) const = default;

    /// Short human-readable form for messages: 3, 1.5, "text", [..], {..}.
    std::string Describe() const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, List, Record, RefValue> m_v;
};

const char* KindName(Value::Kind kind);

} // namespace engine
