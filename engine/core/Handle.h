#pragma once
#include "engine/core/Object.h"

namespace engine {

/// A reference to an engine object that reads as empty once the object is destroyed.
/// This is the only way an object or component refers to another across frames.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : m_id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(m_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return m_id == other.m_id; }
    bool operator==(const T* other) const { return Get() == other; }

    ObjectId Id() const { return m_id; }
    void Reset() { m_id = {}; }

    /// Used by the field tables: the caller has checked that the id names a T.
    static Handle FromId(ObjectId id) {
        Handle h;
        h.m_id = id;
        return h;
    }

private:
    ObjectId m_id;
};

} // namespace engine
