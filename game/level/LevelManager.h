#pragma once
#include "engine/core/Component.h"
#include "game/level/Levels.h"

#include <cstdint>
#include <vector>

namespace game {

class CanvasControls;
class GunAndSettings;

/// The referee of a play scene: reads which mission to run, places the player, wakes that mission's
/// people, shows the statement, runs the countdown, counts kills and decides success or failure.
/// The decision is carried out by one delayed step, GeneralWait, which acts on SpecificNumber.
class LevelManager : public engine::Component {
    ENGINE_COMPONENT(LevelManager)
public:
    std::vector<Levels> m_levels;                ///< the missions of this scene, by mission number
    engine::Handle<CanvasControls> m_CanvasObj;  ///< HUD and result panels of this scene
    engine::Handle<GunAndSettings> m_GunObj;     ///< gives the rifle in use
    engine::Handle<engine::GameObject> m_Player; ///< the player (camera rig, rifle holder, input)
    /// The values of the outcome slot SpecificNumber (stored and read as plain integers).
    enum Outcome : int { kNoOutcome = 0, kFailed = 1, kCompleted = 2, kStatement = 3, kActionCameraOff = 4 };
    int SpecificNumber = kNoOutcome; ///< what the next GeneralWait does: 0 nothing, 1 failed, 2
                                     ///< completed, 3 statement, 4 action camera off
    bool oncecalled = false;  ///< the first kill of the mission has alarmed everyone
    bool IsActionCam = false; ///< start with the action camera switched on
    engine::Handle<engine::GameObject> ActionCamera; ///< the action camera's object, switched on and off
    int HeadSshots = 0;                              ///< head hits in this level
    int totalKilled = 0;                             ///< kills reported in this level
    int totalTimer = 0;                              ///< countdown ticks run in this level
    int needtoKill = 0;    ///< the mission's target count at start, for the kill label
    int MissedCounter = 0; ///< targets that escaped (endless scene)

    /// The controller in use; empty once it is destroyed with its scene.
    static engine::Handle<LevelManager> m_Instance;
    /// The mission index in use, read from the saved "CurrentLevel" at start. Always a valid index
    /// of m_levels while the list is not empty: a stored value outside it falls back to 0.
    static int m_CurrentLevel;

    void ActivationofLevels();
    void CrossMissionStatementPanel();
    void TimerFun();
    void TargetEliminated();
    void MissionFailed();
    void MissionCompleted();
    void GeneralWait();
    /// Sets the outcome slot and runs GeneralWait after `delay` seconds of game time: every outcome
    /// the rules reach goes through here, so the slot only ever holds an Outcome.
    void Decide(Outcome outcome, float delay);

    /// The record of the mission in use, or nullptr when the scene has no records at all.
    Levels* CurrentRecord();

protected:
    void Start() override;
    void Update() override;

private:
    /// What the decisive-shot rule asks of the action camera; the player's kill cam option decides
    /// what it gets (ApplyActionCamera).
    void SetActionCamera(bool on);
    /// Switches the action camera as the kill cam option says: the rule's wish for "Decisive shots",
    /// always on for "Always", always off for "Never".
    void ApplyActionCamera();
    bool m_ruleActionCam = false;    ///< the rule's wish, kept while an option overrides it
    uint32_t m_optionsApplied = 0;   ///< the options' revision ApplyActionCamera last saw
    void SetFailedReason(const std::string& reason);
};

} // namespace game
