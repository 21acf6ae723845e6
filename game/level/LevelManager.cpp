/*
 * Runs a level from its statement to its result. Start chooses the mission record and the rules of
 * the scene; kills come in through TargetEliminated and countdown ticks through TimerFun, and
 * either can lead to MissionCompleted or MissionFailed. These go through Decide, which stores one
 * outcome number and schedules GeneralWait to act on it. The current Levels record is working
 * state as well as data: its target count and timer are counted down during play.
 */
#include "game/level/LevelManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/actors/PedistrinSystem.h"
#include "game/level/CanvasControls.h"
#include "game/level/BadgeReward.h"
#include "game/rules/Payouts.h"
#include "game/rules/Rules.h"
#include "game/state/GameOptions.h"
#include "game/state/SavedState.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunAndSettings.h"

namespace game {

engine::Handle<LevelManager> LevelManager::m_Instance;
int LevelManager::m_CurrentLevel = 0;

ENGINE_DEFINE_COMPONENT(LevelManager, engine::Component) {
    b.Field("m_levels", &LevelManager::m_levels, "missions of this scene by index");
    b.Field("m_CanvasObj", &LevelManager::m_CanvasObj, "HUD and result panels");
    b.Field("m_GunObj", &LevelManager::m_GunObj, "the loadout that gives the rifle in use");
    b.Field("m_Player", &LevelManager::m_Player, "the player object");
    b.Field("SpecificNumber", &LevelManager::SpecificNumber, "what the next GeneralWait does");
    b.Field("oncecalled", &LevelManager::oncecalled, "the first kill has alarmed everyone");
    b.Field("IsActionCam", &LevelManager::IsActionCam, "start with the action camera on");
    b.Field("ActionCamera", &LevelManager::ActionCamera, "the action camera's object");
    b.Field("HeadSshots", &LevelManager::HeadSshots, "head hits in this level");
    b.Field("totalKilled", &LevelManager::totalKilled, "kills in this level");
    b.Field("totalTimer", &LevelManager::totalTimer, "countdown ticks run");
    b.Field("needtoKill", &LevelManager::needtoKill, "target count at start");
    b.Field("MissedCounter", &LevelManager::MissedCounter, "escaped targets (endless)");
    b.Method("ActivationofLevels", &LevelManager::ActivationofLevels);
    b.Method("CrossMissionStatementPanel", &LevelManager::CrossMissionStatementPanel);
    b.Method("TimerFun", &LevelManager::TimerFun);
    b.Method("TargetEliminated", &LevelManager::TargetEliminated);
    b.Method("MissionFailed", &LevelManager::MissionFailed);
    b.Method("MissionCompleted", &LevelManager::MissionCompleted);
    b.Method("GeneralWait", &LevelManager::GeneralWait);
}

// An index outside the list falls back to record 0, so nullptr comes back only for an empty list.
// Scenes without records are allowed, which is why callers test the result.
Levels* LevelManager::CurrentRecord() {
    if (m_levels.empty()) return nullptr;
    if (m_CurrentLevel < 0 || m_CurrentLevel >= int(m_levels.size())) return &m_levels[0];
    return &m_levels[size_t(m_CurrentLevel)];
}

// Stores what the level's rules want and leaves the real switching to ApplyActionCamera. The wish
// is kept while the player's option overrides it, and counts again once the option goes back to
// following the rules.
void LevelManager::SetActionCamera(bool on) {
    m_ruleActionCam = on;
    ApplyActionCamera();
}

void LevelManager::ApplyActionCamera() {
    // Noted before the early return, so that a scene without an action camera does not come back
    // here from Update on every frame.
    m_optionsApplied = GameOptions::Revision();
    if (!ActionCamera) return;
    bool on = m_ruleActionCam;
    switch (GameOptions::As<KillCamMode>(Option::KillCam)) {
    case KillCamMode::Always: on = true; break;
    case KillCamMode::Never: on = false; break;
    // Any other mode keeps the rule's choice.
    default: break;
    }
    if (ActionCamera->activeSelf() != on) ActionCamera->SetActive(on);
}

void LevelManager::SetFailedReason(const std::string& reason) {
    if (m_CanvasObj && m_CanvasObj->m_FailedReason) m_CanvasObj->m_FailedReason->SetText(reason);
}

void LevelManager::Start() {
    m_CurrentLevel = engine::PlayerPrefs::GetInt(SavedKeys::CurrentLevel);
    if (!m_levels.empty() && (m_CurrentLevel < 0 || m_CurrentLevel >= int(m_levels.size()))) {
        // A damaged store: play the first mission rather than read past the list.
        engine::Log::Warning(
            engine::Str("saved CurrentLevel ", m_CurrentLevel, " has no mission record; using 0"));
        m_CurrentLevel = 0;
    }
    // An instance that is still alive keeps its place; a second one does not replace it.
    if (!m_Instance) m_Instance = this;
    // The rule starts from the camera as the scene has it; the kill cam option applies from the start.
    m_ruleActionCam = ActionCamera && ActionCamera->activeSelf();
    ApplyActionCamera();

    const int scene = ActiveSceneIndex();
    if (scene == kMissionScene) {
        ActivationofLevels();
    } else if (scene == kTrainingScene) {
        if (m_CanvasObj && m_CanvasObj->MissionStatement)
            m_CanvasObj->MissionStatement->SetText("Kill Total 5 Target in order to Complete Training");
        Decide(kStatement, 1.0f);
        SetActionCamera(true);
    } else {
        if (Levels* r = CurrentRecord()) r->IsTimmer = false; // no countdown in endless
        if (m_CanvasObj && m_CanvasObj->MissionStatement)
            m_CanvasObj->MissionStatement->SetText("Endless Mode Don't Miss the Target if loses 3 GAMEOVER");
        Decide(kStatement, 1.0f);
        SetActionCamera(false);
    }
    // Placed after the scene branches so that it overrides their choice, such as the off set for
    // endless. The kill cam option still has the last word inside ApplyActionCamera.
    if (IsActionCam) SetActionCamera(true);
    HeadSshots = 0;
    totalKilled = 0;
    engine::Advertising& ads = engine::Advertising::Get();
    if (!ads.IsBannerShown()) ads.RequestBanner();
    engine::QualitySettings::SetQualityLevel(engine::PlayerPrefs::GetInt(SavedKeys::Graphics));
}

// Prepares the mission scene from the current record: places the player, wakes the mission's
// people, writes the statement and schedules its panel for one second later.
void LevelManager::ActivationofLevels() {
    Levels* r = CurrentRecord();
    if (!r) return;
    if (m_Player && r->PlayerPos) {
        engine::Transform& pos = r->PlayerPos->transform();
        m_Player->transform().SetPosition(pos.position());
        m_Player->transform().SetLocalEulerAngles(pos.localEulerAngles());
    }
    if (r->PedestrainsObj) r->PedestrainsObj->SetActive(true);
    if (r->TargetsObj) r->TargetsObj->SetActive(true);
    // TargetEliminated turns the camera on when the count drops to 1. A mission that begins with a
    // single target never passes through that drop, so it is covered here.
    if (r->NumberofTargets == 1) SetActionCamera(true);
    if (m_CanvasObj && m_CanvasObj->MissionStatement)
        m_CanvasObj->MissionStatement->SetText(" <b><color=red>Target : </color></b> " + r->MissionStatement);
    Decide(kStatement, 1.0f);
    // NumberofTargets falls with each kill, so the starting count is kept apart for the HUD.
    needtoKill = r->NumberofTargets;
}

// Refreshes the HUD texts each frame by polling the rifle and the counters, so nothing else has to
// report a shot or a kill to the HUD.
void LevelManager::Update() {
    // The kill cam option can change on the pause panel: the camera follows at once.
    if (m_optionsApplied != GameOptions::Revision()) ApplyActionCamera();
    Levels* r = CurrentRecord();
    if (!m_CanvasObj) return;
    CanvasControls& canvas = *m_CanvasObj;
    if (m_GunObj && m_GunObj->m_CurrentGun) {
        std::string clip = std::to_string(m_GunObj->m_CurrentGun->Clip);
        if (canvas.m_BulletText) canvas.m_BulletText->SetText(clip);
        if (canvas.m_BulletText2) canvas.m_BulletText2->SetText(clip);
    }
    if (!canvas.m_KillsText) return;
    std::string kills = std::to_string(totalKilled);
    // Two kills out of five targets read "2/5". The training and endless scenes replace this text
    // below, whatever the record says.
    if (r && r->IsTargetBased) kills += "/" + std::to_string(needtoKill);
    const int scene = ActiveSceneIndex();
    if (scene == kTrainingScene) kills = std::to_string(totalKilled) + "/" + std::to_string(rules::kTrainingKills);
    if (scene == kEndlessScene) kills = std::to_string(totalKilled);
    canvas.m_KillsText->SetText(kills);
}

// Starts the countdown of a timed mission; without a record or with IsTimmer off it does nothing,
// which is how endless runs without a clock.
void LevelManager::CrossMissionStatementPanel() {
    Levels* r = CurrentRecord();
    if (!r || !r->IsTimmer) return;
    if (m_CanvasObj && m_CanvasObj->m_Panels.size() > CanvasControls::kCountdownPanel &&
        m_CanvasObj->m_Panels[CanvasControls::kCountdownPanel])
        m_CanvasObj->m_Panels[CanvasControls::kCountdownPanel]->SetActive(true);
    // The first tick has no delay, so the full starting time is on screen before the first second
    // has passed.
    InvokeRepeating(ENGINE_METHOD(TimerFun), 0.0f, 1.0f);
}

void LevelManager::TimerFun() {
    Levels* r = CurrentRecord();
    if (!r) return;
    // Read before it is lowered: from 3 the ticks see 3, 2, 1 and 0, so the level ends three
    // seconds after the first tick.
    const int t = r->TimmerNumber;
    // In a target-based mission the end of the time means failure, whatever the count of targets
    // left.
    if (t <= 0 && r->IsTargetBased) {
        SetFailedReason("You need to do it in Given Time");
        MissionFailed();
        CancelInvoke(ENGINE_METHOD(TimerFun));
        return;
    }
    if (t <= 0) {
        // Without IsTargetBased the count is a minimum, judged only when the time is up. Six kills
        // against a minimum of five leave -1, which passes as well.
        if (r->NumberofTargets <= 0) {
            MissionCompleted();
        } else {
            SetFailedReason("Did not Killed Minimum Targets Required");
            MissionFailed();
        }
        // There is no return here, so the last tick still goes on to show its 0.
        CancelInvoke(ENGINE_METHOD(TimerFun));
    }
    if (m_CanvasObj) m_CanvasObj->TimmerShow(t);
    r->TimmerNumber -= 1;
    totalTimer += 1;
}

// Counts one kill by the rules of the scene. Training and endless return early and never touch the
// mission record, the saved kill total or the panic; only a mission kill reaches those.
void LevelManager::TargetEliminated() {
    const int scene = ActiveSceneIndex();
    if (scene == kTrainingScene) {
        totalKilled += 1;
        Decide(kActionCameraOff, 1.0f);
        if (totalKilled >= rules::kTrainingKills) {
            MissionCompleted();
            // The range's completion and its badge are paid together; the popup only shows it.
            if (rules::CompleteTraining() && m_CanvasObj && m_CanvasObj->BadgeCanvas) {
                engine::GameObject* popup = engine::Instantiate(*m_CanvasObj->BadgeCanvas);
                if (auto* badge = popup->GetComponentInChildren<BadgeReward>(true))
                    badge->ShowBadge(rules::kTrainingBadge);
            }
        }
        return;
    }
    if (scene == kEndlessScene) {
        totalKilled += 1;
        Decide(kActionCameraOff, 1.0f);
        rules::PayEndlessKill();
        return;
    }
    Levels* r = CurrentRecord();
    if (!r) return;
    r->NumberofTargets -= 1;
    totalKilled += 1;
    SavedState::Add(SavedKeys::Kills, 1);
    // Tested for exactly 0, so a further kill that takes the count to -1 does not schedule the
    // completion again.
    if (r->IsTargetBased && r->NumberofTargets == 0) MissionCompleted();
    // One target is left, so the next kill can finish the mission: the camera is made ready for
    // it.
    if (r->IsTargetBased && r->NumberofTargets == 1) SetActionCamera(true);
    if (!oncecalled) {
        oncecalled = true;
        // The whole mission panics once the first shot kills: targets first, then pedestrians.
        for (engine::GameObject* group : {r->TargetsObj.Get(), r->PedestrainsObj.Get()}) {
            if (!group) continue;
            // The children are copied into handles before anyone runs, so the walk does not depend
            // on the child list staying the same. Each handle is tested again in case an earlier
            // StartRunning destroyed its object.
            std::vector<engine::Handle<engine::GameObject>> people;
            for (engine::Transform* child : group->transform().children())
                people.emplace_back(&child->gameObject());
            for (auto& person : people) {
                if (!person) continue;
                std::vector<engine::Handle<PedistrinSystem>> walkers;
                for (PedistrinSystem* walker : person->GetComponents<PedistrinSystem>()) walkers.emplace_back(walker);
                for (auto& walker : walkers)
                    if (walker) walker->StartRunning();
            }
        }
    }
}

// Only schedules the result. The reason text is set separately with SetFailedReason, which
// TimerFun calls first.
void LevelManager::MissionFailed() {
    Decide(kFailed, 3.0f);
}

void LevelManager::MissionCompleted() {
    Decide(kCompleted, 3.0f);
}

// There is a single slot for the outcome: a new decision overwrites one that is still waiting, and
// GeneralWait acts on whatever the slot holds when it runs.
void LevelManager::Decide(Outcome outcome, float delay) {
    SpecificNumber = outcome;
    Invoke(ENGINE_METHOD(GeneralWait), delay);
}

void LevelManager::GeneralWait() {
    // Drops calls still waiting from other decisions, so that the same outcome is not carried out
    // twice.
    CancelInvoke(ENGINE_METHOD(GeneralWait));
    engine::Advertising& ads = engine::Advertising::Get();
    switch (Outcome(SpecificNumber)) {
    case kFailed:
        if (m_CanvasObj) m_CanvasObj->LevelFailedPanelActivation();
        if (ads.IsInterstitialReady()) ads.ShowInterstitial();
        if (ads.IsBannerShown()) ads.HideBanner();
        if (m_Player) m_Player->SetActive(false);
        break;
    case kCompleted:
        // Levels count from 0, so the last mission is kMissionCount - 1. It has no next one, and
        // its Next button is hidden before the panel appears.
        if (m_CurrentLevel == rules::kMissionCount - 1 && m_CanvasObj && m_CanvasObj->m_nextCompletepanel)
            m_CanvasObj->m_nextCompletepanel->gameObject().SetActive(false);
        if (m_CanvasObj) m_CanvasObj->LevelCompletePanelActivation();
        // A countdown left running could reach 0 behind the complete panel and decide a second
        // result.
        CancelInvoke(ENGINE_METHOD(TimerFun));
        if (m_Player) m_Player->SetActive(false);
        if (ads.IsInterstitialReady()) ads.ShowInterstitial();
        if (ads.IsBannerShown()) ads.HideBanner();
        break;
    case kStatement:
        if (m_CanvasObj && m_CanvasObj->m_Panels.size() > CanvasControls::kStatementPanel &&
        m_CanvasObj->m_Panels[CanvasControls::kStatementPanel])
            m_CanvasObj->m_Panels[CanvasControls::kStatementPanel]->SetActive(true);
        break;
    case kActionCameraOff:
        SetActionCamera(false);
        break;
    default:
        break;
    }
}

} // namespace game
