#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace game {

/// Sends a wave of running targets every TimerInterval seconds for the rest of the scene: one copy
/// of InstanceObject at each spawn point, running to the goal point of the same index. In level
/// index 13 it also turns that level target-based one second after the scene starts.
///
/// The template must carry a PedistrinSystem and TargetPos needs an entry for every spawn point;
/// spawn points without a goal are skipped with a log line.
class SpawnTarget : public engine::Component {
    ENGINE_COMPONENT(SpawnTarget)
public:
    std::vector<engine::Handle<engine::GameObject>> InstPos;  ///< spawn points
    engine::Handle<engine::GameObject> InstanceObject;        ///< template person
    std::vector<engine::Handle<engine::GameObject>> TargetPos; ///< goal point of each spawn point
    int TimerInterval = 0;                                    ///< s between waves (and before the first)

    /// In level index 13, makes the current level target-based.
    void wait();
    /// Spawns one wave.
    void StartCreat();

    /// The level whose targets this spawner turns into a target-based mission.
    static constexpr int kTargetBasedLevel = 13;

protected:
    void Start() override;

private:
    bool m_badTemplateLogged = false;
    bool m_missingGoalLogged = false;
};

} // namespace game
