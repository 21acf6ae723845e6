/*
 * Takes damage off an object's hit points and carries out its death. A hit with a suffix goes
 * through the longer ApplyDamage, which picks the death steps by the active scene. Update then
 * acts on an object still active with hp at 0 or below, whichever overload took the points. Dead
 * swaps the body for a corpse in the same pose, Death also handles cars, and both schedule the
 * object's removal.
 */
#include "game/weapon/DamageManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/level/LevelManager.h"
#include "game/level/Levels.h"
#include "game/weapon/KillReplay.h"

namespace game {

ENGINE_DEFINE_COMPONENT(DamageManager, engine::Component) {
    b.Field("deadbody", &DamageManager::deadbody, "corpse templates by suffix");
    b.Field("hp", &DamageManager::hp, "hit points");
    b.Field("distancedamage", &DamageManager::distancedamage, "shot distance of the last damage");
    b.Field("m_body", &DamageManager::m_body, "a body zone was hit");
    b.Field("m_head", &DamageManager::m_head, "a head zone was hit");
    b.Field("DeathTime", &DamageManager::DeathTime, "s from death to removal");
    b.Method("Dead", &DamageManager::Dead);
    b.Method("Death", &DamageManager::Death);
}

namespace {
// People and cars live in the actors folder, which does not depend on this one: they are reached
// through the type registry by name, the way scene data names them.
engine::Component* FindByTypeName(engine::GameObject& object, const char* typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
    return type ? object.GetComponent(*type) : nullptr;
}
// Hit points less the damage, kept to the int range (a negative damage from scene data heals, up
// to the limit).
int LessDamage(int hp, int damage) {
    // Worked in 64 bits because the int subtraction could overflow: hp 10 with damage -2147483647
    // gives 2147483657, which is cut to 2147483647.
    const int64_t left = int64_t{hp} - damage;
    return int(std::clamp<int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

void DamageManager::ApplyDamage(int damage, const engine::Vec3& velocity, float distance, int suffix) {
    (void)velocity;
    // An object already at 0 or below has had its death handled, so further hits must not report a
    // second kill.
    if (hp < 1) return;
    hp = LessDamage(hp, damage);
    distancedamage = distance;
    if (hp > 0) return;
    const int scene = ActiveSceneIndex();
    if (scene == kTrainingScene) {
        // Called here rather than left to Update, so that the corpse matches the zone that was hit
        // instead of a random one.
        Dead(suffix);
        if (LevelManager::m_Instance) LevelManager::m_Instance->TargetEliminated();
    }
    MarkPersonDied();
    if (scene == kMissionScene) Death();
}

void DamageManager::ApplyDamage(int damage, const engine::Vec3& velocity, float distance) {
    (void)velocity;
    if (hp <= 0) return;
    hp = LessDamage(hp, damage);
    distancedamage = distance;
}

void DamageManager::MarkPersonDied() {
    engine::Component* person = FindByTypeName(gameObject(), "PedistrinSystem");
    if (!person) return;
    const engine::FieldInfo* died = person->Type().Fields().Find("Died");
    std::string error;
    if (!died || !died->set(person, engine::Value(true), error))
        engine::Log::Warning("DamageManager: cannot set Died on " + gameObject().name() + " " + error);
}

void DamageManager::Update() {
    if (hp > 0) return;
    const int count = int(deadbody.size());
    // With no templates the index 0 fails the range check in Dead, which then only schedules the
    // removal.
    Dead(count > 0 ? engine::Random::Range(0, count) : 0);
}

void DamageManager::Dead(int suffix) {
    engine::GameObject& self = gameObject();
    if (suffix >= 0 && suffix < int(deadbody.size()) && deadbody[size_t(suffix)]) {
        engine::Transform& t = self.transform();
        engine::GameObject* corpse =
            engine::Instantiate(*deadbody[size_t(suffix)], t.position(), t.rotation());
        CopyTransformsRecurse(t, corpse->transform());
        KillReplay::BodyReplaced(self, *corpse);
        engine::Destroy(corpse, 5.0f);
        engine::Destroy(&self, 1.0f);
        // Takes the body out of play at once and keeps Update from making another corpse on the
        // next frame.
        self.SetActive(false);
    }
    engine::Destroy(&self, float(DeathTime));
}

void DamageManager::Death() {
    engine::Destroy(&gameObject(), float(DeathTime));
    if (engine::Component* car = FindByTypeName(gameObject(), "CarScript")) car->CallMethod("CarDestroy");
}

void DamageManager::CopyTransformsRecurse(const engine::Transform& source, engine::Transform& destination) {
    // The parent goes first: these are world poses, and moving a parent carries its children
    // along.
    destination.SetPositionAndRotation(source.position(), source.rotation());
    for (engine::Transform* child : destination.children()) {
        for (engine::Transform* match : source.children()) {
            // The first source child with the name wins, so two corpse children of the same name
            // both take its pose. A child without a match keeps its place under its parent, and
            // nothing below it is visited.
            if (match->gameObject().name() == child->gameObject().name()) {
                CopyTransformsRecurse(*match, *child);
                break;
            }
        }
    }
}

} // namespace game
