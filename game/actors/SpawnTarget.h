#pragma once
#include "engine/core/Component.h"

#include <deque>
#include <vector>

namespace game {

/// Sends a wave of running targets every TimerInterval seconds for the rest of the scene: one copy
/// of InstanceObject at each spawn point, running to the goal point of the same index. In level
/// index 13 it also turns that level target-based one second after the scene starts.
///
/// The template must carry a PedistrinSystem and TargetPos needs an entry for every spawn point;
/// spawn points without a goal are skipped with a log line.
///
/// The waves never stop, so the people a spawner made and who are done (a target whose kill was
/// reported, a person killed or escaped and standing for good) would pile up for as long as the
/// player keeps going: each wave removes the oldest of them beyond the newest kFinishedKept.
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
    /// People this spawner made who are done and still stand or lie in the scene, at most.
    static constexpr size_t kFinishedKept = 10;

protected:
    void Start() override;

private:
    /// Removes the oldest finished people beyond kFinishedKept.
    void RetireFinished();

    std::deque<engine::Handle<engine::GameObject>> m_spawned; ///< runtime: the people made, oldest first
    bool m_badTemplateLogged = false;
    bool m_missingGoalLogged = false;
};

} // namespace game
