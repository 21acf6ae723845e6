/*
 * Keeps a table that turns ids into live object pointers. Construction claims a slot and
 * destruction empties it for reuse, while Resolve checks an id against the slot's current
 * generation.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
struct Registry {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used so that {0,0} stays null
    std::vector<uint32_t> free;
    size_t live = 0;
};
Registry& Reg() {
    static Registry registry;
    return registry;
}
} // namespace

Object::Object() {
    Registry& r = Reg();
    uint32_t slot;
    if (!r.free.empty()) {
        slot = r.free.back();
        r.free.pop_back();
    } else {
        slot = uint32_t(r.slots.size());
        r.slots.push_back({});
    }
    Slot& s = r.slots[slot];
    s.generation++;
    // Generation 0 means null, so a wrapped counter skips it.
    if (s.generation == 0) s.generation = 1;
    s.object = this;
    m_id = {slot, s.generation};
    r.live++;
}

Object::~Object() {
    Registry& r = Reg();
    Slot& s = r.slots[m_id.slot];
    assert(s.object == this);
    s.object = nullptr;
    r.free.push_back(m_id.slot);
    r.live--;
}

Object* Object::Resolve(ObjectId id) {
    if (id.IsNull()) return nullptr;
    Registry& r = Reg();
    if (id.slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.slot];
    // If the object {1,1} dies and slot 1 is reused, the newcomer is {1,2} and the old id fails
    // this comparison. Before reuse the generations still match, but the stored pointer is null.
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
    return Reg().live;
}

} // namespace engine
