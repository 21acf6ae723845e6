#pragma once
#include "engine/core/Component.h"

namespace game {

/// The menu's mode buttons while the full menu is not there: each writes the saved mission index
/// the play scene will use and loads that scene.
class SceneLauncher : public engine::Component {
    ENGINE_COMPONENT(SceneLauncher)
public:
    /// Training: "CurrentLevel" 0.
    void PlayTraining();
    /// Missions: the first mission not yet completed (the last one once all are done).
    void PlayMissions();
    /// Endless: "CurrentLevel" is left as stored.
    void PlayEndless();

protected:
    /// Writes the first-run defaults while no name has been saved, as the menu does at each start.
    void Start() override;
};

} // namespace game
