/*
 * Implements key lookup and update for records, which keep keys and values in two parallel
 * vectors, and renders a Value as short text for messages, recursing into lists but showing a
 * record only as a placeholder.
 */
#include "engine/core/Value.h"

#include <sstream>

namespace engine {

// Searches linearly. The result points into values, so a later Set that appends can leave it
// dangling. nullptr means the key is absent, unlike a pointer to a null Value.
const Value* Value::Record::Find(const std::string& key) const {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &values[i];
    return nullptr;
}

// Replacing keeps the key's position; a new key goes last in both vectors, so index i always pairs
// a key with its value.
void Value::Record::Set(const std::string& key, Value value) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) {
            values[i] = std::move(value);
            return;
        }
    keys.push_back(key);
    values.push_back(std::move(value));
}

std::string Value::Describe() const {
    std::ostringstream out;
    switch (GetKind()) {
    case Kind::Null:
        out << "null";
        break;
    case Kind::Bool:
        out << (AsBool() ? "true" : "false");
        break;
    case Kind::Int:
        out << AsInt();
        break;
    case Kind::Float:
        out << std::get<double>(m_v);
        break;
    case Kind::Text:
        out << '"' << AsText() << '"';
        break;
    case Kind::List: {
        out << '[';
        const auto& l = AsList();
        // Shows at most eight elements, so a list of ten ends in ", ..." after the eighth.
        for (size_t i = 0; i < l.size() && i < 8; ++i)
            out << (i ? ", " : "") << l[i].Describe();
        if (l.size() > 8) out << ", ...";
        out << ']';
        break;
    }
    case Kind::Record:
        out << "{record}";
        break;
    case Kind::Ref:
        out << "ref#" << AsRef().id.slot;
        break;
    }
    return out.str();
}

const char* KindName(Value::Kind kind) {
    switch (kind) {
    case Value::Kind::Null:
        return "null";
    case Value::Kind::Bool:
        return "bool";
    case Value::Kind::Int:
        return "integer";
    case Value::Kind::Float:
        return "number";
    case Value::Kind::Text:
        return "text";
    case Value::Kind::List:
        return "list";
    case Value::Kind::Record:
        return "record";
    case Value::Kind::Ref:
        return "reference";
    }
    return "?";
}

} // namespace engine
