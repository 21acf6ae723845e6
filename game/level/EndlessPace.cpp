#include "game/level/EndlessPace.h"

#include "engine/core/GameObject.h"
#include "game/level/LevelManager.h"

#include <algorithm>

namespace game {

ENGINE_DEFINE_COMPONENT(EndlessPace, engine::Component) {
    b.Field("Stages", &EndlessPace::Stages, "objects switched on one by one as kills add up");
    b.Field("KillsPerStage", &EndlessPace::KillsPerStage, "kills between two stages");
    b.Field("activeStages", &EndlessPace::activeStages, "stages switched on so far");
}

void EndlessPace::Update() {
    const LevelManager* level = LevelManager::m_Instance.Get();
    if (!level) return;
    const int step = std::max(1, KillsPerStage);
    // Stage k (from 0) wakes at k × step kills, so the first one runs from the start.
    const int due = std::min(int(Stages.size()), level->totalKilled / step + 1);
    while (activeStages < due) {
        if (engine::GameObject* stage = Stages[size_t(activeStages)].Get()) stage->SetActive(true);
        ++activeStages;
    }
}

} // namespace game
