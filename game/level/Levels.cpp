/*
 * Ties the mission record and the play modes to the engine: tables of names and members for its
 * reflection, and a lookup of the running scene's build index.
 */
#include "game/level/Levels.h"

#include "engine/core/Engine.h"

namespace game {

// The pointer is never read; its type alone selects this overload. The table is static because the
// returned span only points at it, and its numbers must match the enumerators of LevelsType.
std::span<const engine::EnumEntry> EnumEntries(LevelsType*) {
    static const engine::EnumEntry entries[] = {{"Mission", 0}, {"Training", 1}, {"Endless", 2}};
    return entries;
}

void Levels::Describe(engine::FieldBuilder<Levels, Levels>& b) {
    b.Field("PlayerPos", &Levels::PlayerPos, "where the player stands and faces in this mission");
    b.Field("PedestrainsObj", &Levels::PedestrainsObj, "parent of this mission's pedestrians");
    b.Field("TargetsObj", &Levels::TargetsObj, "parent of this mission's targets");
    b.Field("IsTargetBased", &Levels::IsTargetBased, "won as soon as NumberofTargets kills are made");
    b.Field("NumberofTargets", &Levels::NumberofTargets, "kills required");
    b.Field("IsTimmer", &Levels::IsTimmer, "the mission has a countdown");
    b.Field("TimmerNumber", &Levels::TimmerNumber, "countdown length in seconds");
    b.Field("MissionStatement", &Levels::MissionStatement, "what the player must do");
}

int ActiveSceneIndex() {
    return engine::Engine::Current().activeScene().buildIndex();
}

} // namespace game
