#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace game {

/// Quickens the endless mode as the player gets better: the objects of `Stages` (each holding a
/// spawner of running targets) are switched on one by one, the next one each time the level's kill
/// count reaches another `KillsPerStage`. Stage objects start inactive in the scene.
class EndlessPace : public engine::Component {
    ENGINE_COMPONENT(EndlessPace)
public:
    std::vector<engine::Handle<engine::GameObject>> Stages; ///< switched on in order
    int KillsPerStage = 8;                                  ///< kills between two stages; below 1 counts as 1

    int activeStages = 0; ///< runtime: stages switched on so far

protected:
    void Update() override;
};

} // namespace game
