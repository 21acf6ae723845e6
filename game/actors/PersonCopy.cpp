/*
 * Checks a template person and makes running copies of it. Make uses the copy's PedistrinSystem
 * without testing it, so callers must have a true result from Usable first, as SpawnTarget does.
 */
#include "game/actors/PersonCopy.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/actors/PedistrinSystem.h"

namespace game {

bool PersonCopy::Usable(const engine::Handle<engine::GameObject>& person, const engine::Transform& owner,
                        const char* who, bool& logged) {
    if (person && person->GetComponent<PedistrinSystem>()) return true;
    if (!logged) {
        logged = true;
        engine::Log::Warning(engine::Str(owner.Path(), ": ", who,
                                         person ? " template has no PedistrinSystem" : " has no template person",
                                         "; nobody is spawned"));
    }
    return false;
}

PedistrinSystem* PersonCopy::Make(const engine::GameObject& person, const engine::Vec3& at,
                                  const engine::Handle<engine::GameObject>& goal) {
    engine::GameObject* copy = engine::Instantiate(person, at, engine::math::Identity());
    copy->SetActive(true);
    auto* walker = copy->GetComponent<PedistrinSystem>();
    // GothierforSpecifc heads for point 0, so the goal has to be in place before that call.
    // Further points of the template's route stay in the copy and are visited after the goal.
    if (walker->m_postions.empty()) {
        walker->m_postions.push_back(goal);
    } else {
        walker->m_postions[0] = goal;
    }
    walker->SetEnabled(true);
    walker->GothierforSpecifc();
    return walker;
}

} // namespace game
