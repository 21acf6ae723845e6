/*
 * Starts a play mode by storing the mission index, where the mode sets one, and then loading that
 * mode's scene.
 */
#include "game/menu/SceneLauncher.h"

#include "engine/core/Engine.h"
#include "engine/platform/KeyValueStore.h"
#include "game/level/Levels.h"
#include "game/state/SavedState.h"

#include <algorithm>

namespace game {

ENGINE_DEFINE_COMPONENT(SceneLauncher, engine::Component) {
    b.Method("PlayTraining", &SceneLauncher::PlayTraining);
    b.Method("PlayMissions", &SceneLauncher::PlayMissions);
    b.Method("PlayEndless", &SceneLauncher::PlayEndless);
}

void SceneLauncher::Start() {
    SavedState::WriteFirstRunDefaults();
}

void SceneLauncher::PlayTraining() {
    engine::PlayerPrefs::SetInt(SavedKeys::CurrentLevel, 0);
    engine::Engine::Current().LoadScene(kTrainingScene);
}

void SceneLauncher::PlayMissions() {
    // The completed value doubles as the index of the next mission: 5 gives index 5, while 20 is
    // held at 19 so that the last mission is replayed.
    int next = std::clamp(engine::PlayerPrefs::GetInt(SavedKeys::LevelCompleted), 0, 19);
    engine::PlayerPrefs::SetInt(SavedKeys::CurrentLevel, next);
    engine::Engine::Current().LoadScene(kMissionScene);
}

void SceneLauncher::PlayEndless() {
    engine::Engine::Current().LoadScene(kEndlessScene);
}

} // namespace game
