#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <span>
#include <string>

namespace game {

/// The play mode the menu picked; each has a scene of its own.
enum class LevelsType : int32_t { Mission = 0, Training = 1, Endless = 2 };
std::span<const engine::EnumEntry> EnumEntries(LevelsType*);

/// One mission of a play scene, configured in scene data and copied by value.
/// `NumberofTargets` and `TimmerNumber` are counted down in place during play; the next load of the
/// scene starts again from the configured values.
struct Levels {
    static constexpr const char* kRecordName = "Levels";

    engine::Handle<engine::GameObject> PlayerPos;      ///< where the player stands and faces
    engine::Handle<engine::GameObject> PedestrainsObj; ///< parent of this mission's pedestrians
    engine::Handle<engine::GameObject> TargetsObj;     ///< parent of this mission's targets
    bool IsTargetBased = false;                        ///< won as soon as NumberofTargets kills are made
    int NumberofTargets = 0;                           ///< kills required; counted down by each kill
    bool IsTimmer = false;                             ///< the mission has a countdown
    int TimmerNumber = 0;         ///< countdown length, seconds; counted down by each tick
    std::string MissionStatement; ///< what the player must do

    static void Describe(engine::FieldBuilder<Levels, Levels>& b);
};

/// Build index of the scene that is running now: 0 menu, 1 training, 2 missions, 3 endless.
int ActiveSceneIndex();

constexpr int kMenuScene = 0;
constexpr int kTrainingScene = 1;
constexpr int kMissionScene = 2;
constexpr int kEndlessScene = 3;

} // namespace game
