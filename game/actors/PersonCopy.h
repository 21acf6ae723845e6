#pragma once
#include "engine/core/Component.h"

namespace game {

class PedistrinSystem;

/// Copies of a template person sent running to a point, as the spawners and the replacement make
/// them.
class PersonCopy {
public:
    /// The template is set and carries a PedistrinSystem. When not, says so in the log once (per
    /// `logged` flag) on behalf of `owner`'s `who`, and returns false.
    static bool Usable(const engine::Handle<engine::GameObject>& person, const engine::Transform& owner,
                       const char* who, bool& logged);
    /// A copy of `person` at `at` (no rotation), switched on, with route point 0 set to `goal` (the
    /// point is added to an empty route), its PedistrinSystem enabled and running there.
    static PedistrinSystem* Make(const engine::GameObject& person, const engine::Vec3& at,
                                 const engine::Handle<engine::GameObject>& goal);
};

} // namespace game
