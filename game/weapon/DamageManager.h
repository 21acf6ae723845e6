#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <vector>

namespace game {

/// Hit points, death, corpse and kill report of a shootable thing (a person, a car, a range dummy);
/// on the root of its object tree, with hit zones on child colliders.
///
/// Death (hp reaching 0 or below, once; later damage is ignored) is reported by scene: in training
/// the corpse of the zone's Suffix replaces the body at once and the kill goes straight to the level
/// controller; in every scene a person component's Died flag is set (the person reports itself);
/// in the mission scene the object's removal is scheduled and a car is destroyed. While dead and
/// active, each frame replaces the body by a random corpse.
class DamageManager : public engine::Component {
    ENGINE_COMPONENT(DamageManager)
public:
    std::vector<engine::Handle<engine::GameObject>> deadbody; ///< corpse templates, by suffix
    int hp = 100;                                             ///< hit points
    float distancedamage = 0; ///< units: shot distance of the last damage taken
    bool m_body = false;      ///< a body zone was hit
    bool m_head = false;      ///< a "Head" body zone was hit
    int DeathTime = 0;        ///< s from death to removal of the object

    /// The hit zones' damage path.
    void ApplyDamage(int damage, const engine::Vec3& velocity, float distance, int suffix);
    /// Hit points and distance only, no death handling.
    void ApplyDamage(int damage, const engine::Vec3& velocity, float distance);
    /// Replaces the body by corpse `suffix` when there is one, and schedules the removal.
    void Dead(int suffix);
    /// Schedules the removal and destroys a car.
    void Death();
    /// Gives `destination` the pose of `source`, then each child of `destination` that has a
    /// same-named child in `source` the pose of that child, recursively.
    static void CopyTransformsRecurse(const engine::Transform& source, engine::Transform& destination);

protected:
    void Update() override;

private:
    /// Sets Died on the object's person component, when it has one.
    void MarkPersonDied();
};

} // namespace game
