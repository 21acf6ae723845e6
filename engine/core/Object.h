#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Identity of a live engine object. The slot is reused after the object is removed, with a new
/// generation, so an old id never resolves to the newcomer.
struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    bool operator==(const ObjectId&) const = default;
    auto operator<=>(const ObjectId&) const = default;
};

struct ObjectIdHash {
    size_t operator()(ObjectId id) const { return (size_t(id.slot) << 32) ^ id.generation; }
};

/// Base of game objects and components: anything a handle can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return m_id; }

    /// Resolves an id to its live object, or nullptr once the object is gone.
    static Object* Resolve(ObjectId id);
    /// Number of live objects (for counters and leak checks in tests).
    static size_t LiveCount();

private:
    ObjectId m_id;
};

} // namespace engine
