/*
 * Moves a person along his route and turns his arrivals and his death into mission results. Update
 * polls the agent: an arrival sets wait and runs the step for his person type, which picks the
 * next point through HeadFor. Wait, scheduled 1 s later, opens arrival handling again; a step that
 * finds no point schedules nothing, so arrivals stay closed until another call does. CalledBYCar,
 * GothierforSpecifc and StartRunning redirect him from outside, and Died is read in the same
 * Update.
 */
#include "game/actors/PedistrinSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "game/actors/CarScript.h"
#include "game/actors/SpecailAI.h"
#include "game/level/CanvasControls.h"
#include "game/level/LevelManager.h"
#include "game/level/Target_System.h"

#include <cmath>

namespace game {

namespace {
// The level where alarmed targets keep their way and Wait never makes them stand.
constexpr int kKeepWayLevel = 10;
constexpr int kEndlessEscapesToLose = 3;
} // namespace

std::span<const engine::EnumEntry> EnumEntries(PedistrinSystem::PersonType*) {
    static const engine::EnumEntry entries[] = {{"Normal", 0}, {"Target", 1}};
    return entries;
}

ENGINE_DEFINE_COMPONENT(PedistrinSystem, engine::Component) {
    b.Field("m_PersonType", &PedistrinSystem::m_PersonType, "innocent (Normal) or target");
    b.Field("m_WalkSpeed", &PedistrinSystem::m_WalkSpeed, "m/s while walking");
    b.Field("m_RunSpeed", &PedistrinSystem::m_RunSpeed, "m/s while running");
    b.Field("m_Agent", &PedistrinSystem::m_Agent, "the person's navigation agent");
    b.Field("m_postions", &PedistrinSystem::m_postions, "route points; 0 is the meeting point");
    b.Field("m_Anim", &PedistrinSystem::m_Anim, "animation controller");
    b.Field("Run", &PedistrinSystem::Run, "start running; set by the alarm");
    b.Field("Walk", &PedistrinSystem::Walk, "start walking");
    b.Field("Idle", &PedistrinSystem::Idle, "start standing; ignores the alarm");
    b.Field("Died", &PedistrinSystem::Died, "set by the DamageManager");
    b.Field("OutSources", &PedistrinSystem::OutSources, "hand back to the calling car at the next arrival");
    b.Field("OutSources2", &PedistrinSystem::OutSources2, "stop and stand at the next arrival");
    b.Field("currentpos", &PedistrinSystem::currentpos, "route index now headed for");
    b.Field("StopOnSpecficNumber", &PedistrinSystem::StopOnSpecficNumber, "route index where a target waits");
    b.Field("TimeToWait", &PedistrinSystem::TimeToWait, "seconds a target waits at its stop");
    b.Field("FailIfReachedEnable", &PedistrinSystem::FailIfReachedEnable, "the escape point is in use");
    b.Field("FailIfReached", &PedistrinSystem::FailIfReached, "route index where a target has escaped");
    b.Field("dist", &PedistrinSystem::dist, "metres, last remaining distance read");
    b.Field("once", &PedistrinSystem::once, "the target's kill has been reported");
    b.Field("wait", &PedistrinSystem::wait, "arrival handling waits for Wait");
    b.Field("TargetCalled", &PedistrinSystem::TargetCalled, "the car that called this person");
    b.Method("StartRunning", &PedistrinSystem::StartRunning);
    b.Method("CalledBYCar", &PedistrinSystem::CalledBYCar);
    b.Method("GothierforSpecifc", &PedistrinSystem::GothierforSpecifc);
    b.Method("NextDestinationNormal", &PedistrinSystem::NextDestinationNormal);
    b.Method("NextDestinationTarget", &PedistrinSystem::NextDestinationTarget);
    b.Method("Wait", &PedistrinSystem::Wait);
    b.Method("WaitingforTarget", &PedistrinSystem::WaitingforTarget);
    b.Method("ReturnCall", &PedistrinSystem::ReturnCall);
    b.Method("InnocentKilled", &PedistrinSystem::InnocentKilled);
    b.Method("TargetKilled", &PedistrinSystem::TargetKilled);
    b.Method("MissedTarget", &PedistrinSystem::MissedTarget);
}

void PedistrinSystem::Trigger(const char* name) {
    if (m_Anim) m_Anim->SetTrigger(name);
}

// True means that the route point exists, not that an agent took it: without an agent the callers
// still go on as if he were under way. With 4 points index 4 is refused, and so is an unset entry.
bool PedistrinSystem::HeadFor(int index, const char* step) {
    if (index < 0 || index >= int(m_postions.size()) || !m_postions[size_t(index)]) {
        engine::Log::Warning(engine::Str("PedistrinSystem ", gameObject().name(), ": ", step, " needs route point ",
                                         index, " of ", m_postions.size(), "; no new destination"));
        return false;
    }
    if (m_Agent) m_Agent->SetDestination(m_postions[size_t(index)]->transform().position());
    return true;
}

void PedistrinSystem::Fail(const char* reason) {
    LevelManager* level = LevelManager::m_Instance.Get();
    if (!level) return;
    if (level->m_CanvasObj && level->m_CanvasObj->m_FailedReason) level->m_CanvasObj->m_FailedReason->SetText(reason);
    level->MissionFailed();
}

// The three flags do not exclude each other; the last one tested decides the speed, so Run
// overrides Walk, and Idle overrides both with 0.
void PedistrinSystem::Start() {
    if (Walk) {
        if (m_Agent) m_Agent->SetSpeed(m_WalkSpeed);
        if (HeadFor(currentpos, "start")) Trigger("Walk");
    }
    if (Run) {
        if (m_Agent) m_Agent->SetSpeed(m_RunSpeed);
        if (HeadFor(currentpos, "start")) Trigger("Run");
    }
    if (Idle) {
        if (m_Agent) m_Agent->SetSpeed(0);
        Trigger("Idle");
    }
    if (m_PersonType == PersonType::Target && Target_System::Instance)
        Target_System::Instance->AddMarker(engine::Handle<engine::GameObject>(&gameObject()));
}

void PedistrinSystem::Update() {
    // The agent is looked up once per frame: a handle resolves its target on every use.
    engine::NavMeshAgent* agent = m_Agent.Get();
    // A. Arrival. A standing person keeps the distance stored last (0 at first).
    if (agent) {
        const float remaining = agent->remainingDistance();
        if (!Idle) dist = remaining;
        const float d = Idle ? dist : remaining;
        // wait keeps one arrival from being handled again every frame while the agent is still
        // within kArrivalDistance.
        if (!std::isinf(d) && !wait && !Died && remaining <= kArrivalDistance &&
            agent->pathStatus() == engine::NavPathStatus::Complete) {
            wait = true;
            if (m_PersonType == PersonType::Normal)
                NextDestinationNormal();
            else
                NextDestinationTarget();
            if (OutSources)
                if (CarScript* car = TargetCalled.Get()) car->ReturnCall();
            // Comes after the step, because the speed of 0 and the Idle trigger must have the last
            // word over a destination just set.
            if (OutSources2) ReturnCall();
        }
    }

    // B. Death.
    if (!Died) return;
    agent = m_Agent.Get(); // the arrival handling may have removed it
    // A stopped agent marks a case already dealt with: a death handled in an earlier frame, or an
    // escape, whose handling stops the agent too.
    if (agent && agent->isActiveAndEnabled() && agent->isStopped) return;
    if (!Idle && agent) agent->SetStopped(true);
    if (m_PersonType == PersonType::Normal) {
        InnocentKilled();
    } else if (!once) {
        // A standing target's agent is not stopped above, so only once keeps his kill from being
        // reported every frame.
        TargetKilled();
        once = true;
    }
}

// Innocents loop: with 4 points the index goes 1, 2, 3, 0. An empty route gives index 0, which
// HeadFor refuses, so no Wait is scheduled.
void PedistrinSystem::NextDestinationNormal() {
    currentpos = currentpos + 1 >= int(m_postions.size()) ? 0 : currentpos + 1;
    if (HeadFor(currentpos, "NextDestinationNormal")) Invoke(ENGINE_METHOD(Wait), 1.0f);
}

// currentpos is the point just reached. The stop is tested before the escape, so a walking target
// whose two indices coincide waits there instead of escaping.
void PedistrinSystem::NextDestinationTarget() {
    if (currentpos == StopOnSpecficNumber && !Run) {
        Invoke(ENGINE_METHOD(WaitingforTarget), float(TimeToWait));
        Trigger("Idle");
        return;
    }
    if (currentpos == FailIfReached && FailIfReachedEnable) {
        if (ActiveSceneIndex() == kEndlessScene) {
            if (m_Agent) m_Agent->SetStopped(true);
            if (LevelManager* level = LevelManager::m_Instance.Get()) {
                level->MissedCounter += 1;
                // Testing for equality fails the mission on the third escape only; a fourth raises
                // the counter without calling Fail again.
                if (level->MissedCounter == kEndlessEscapesToLose) Fail("You have Missed 3 Targets GAMEOVER");
            }
            SetEnabled(false);
        } else {
            MissedTarget();
        }
        return;
    }
    currentpos = currentpos + 1 >= int(m_postions.size()) ? 0 : currentpos + 1;
    if (HeadFor(currentpos, "NextDestinationTarget")) Invoke(ENGINE_METHOD(Wait), 1.0f);
}

void PedistrinSystem::Wait() {
    wait = false;
    LevelManager* level = LevelManager::m_Instance.Get();
    if (!level) return;
    const Levels* record = level->CurrentRecord();
    // Set for innocents and targets alike: the next arrival ends in ReturnCall, which halts him
    // and enables his SpecailAI if he has one.
    if (record && record->IsTargetBased && LevelManager::m_CurrentLevel != kKeepWayLevel) OutSources2 = true;
}

void PedistrinSystem::WaitingforTarget() {
    if (Died) return;
    if (!Run) Trigger("Walk");
    // No wrap-around here: the scene gives a point after the stop. When it does not, the person
    // keeps heading for the point he stands at.
    if (m_Agent) m_Agent->SetSpeed(m_WalkSpeed);
    if (!HeadFor(currentpos + 1, "WaitingforTarget")) return;
    currentpos += 1;
    Invoke(ENGINE_METHOD(Wait), 1.0f);
}

// An innocent only changes speed and keeps his destination. A target also skips ahead to the next
// point and, unlike in the arrival steps, does not wrap around at the route's end.
void PedistrinSystem::StartRunning() {
    if (Died || Idle) return;
    Run = true;
    if (m_Agent) m_Agent->SetSpeed(m_RunSpeed);
    Trigger("Run");
    if (m_PersonType != PersonType::Target) return;
    if (currentpos + 1 >= int(m_postions.size())) {
        engine::Log::Warning(engine::Str("PedistrinSystem ", gameObject().name(), ": StartRunning needs route point ",
                                         currentpos + 1, " of ", m_postions.size(), "; no new destination"));
        return;
    }
    currentpos += 1;
    // On kKeepWayLevel the index advances but the destination does not: a target heading for point
    // 2 gets currentpos 3, still runs to point 2, and is treated there as having reached point 3.
    if (LevelManager::m_CurrentLevel != kKeepWayLevel) HeadFor(currentpos, "StartRunning");
    // Needed for a target alarmed at his stop, where wait is still set and would block his next
    // arrival.
    Invoke(ENGINE_METHOD(Wait), 1.0f);
}

// He is sent to point 0 while currentpos is left alone, so the step taken on arrival counts on
// from the old index. OutSources makes that same arrival notify the car.
void PedistrinSystem::CalledBYCar(engine::Handle<CarScript> value) {
    TargetCalled = value;
    Walk = true;
    Idle = false;
    OutSources = true;
    if (m_Agent) {
        m_Agent->SetStopped(false);
        m_Agent->SetSpeed(m_WalkSpeed);
    }
    if (!HeadFor(0, "CalledBYCar")) return;
    Trigger("Walk");
}

void PedistrinSystem::GothierforSpecifc() {
    Run = true;
    Idle = false;
    if (m_Agent) {
        m_Agent->SetStopped(false);
        m_Agent->SetSpeed(m_RunSpeed);
    }
    if (!HeadFor(0, "GothierforSpecifc")) return;
    Trigger("Run");
    Invoke(ENGINE_METHOD(Wait), 1.0f);
}

void PedistrinSystem::ReturnCall() {
    // Speed 0 rather than SetStopped(true): Update takes a stopped agent for a case already
    // handled, so stopping him here would keep a later death from being reported.
    if (m_Agent) m_Agent->SetSpeed(0);
    Trigger("Idle");
    if (auto* ai = gameObject().GetComponent<SpecailAI>()) ai->SetEnabled(true);
}

void PedistrinSystem::InnocentKilled() {
    Trigger("Death");
    Fail("You have Killed an Innocent Person");
    // Ends his Update; otherwise an innocent who died standing, whose agent is not stopped, would
    // fail the mission again every frame.
    SetEnabled(false);
}

void PedistrinSystem::TargetKilled() {
    Trigger("Death");
    if (LevelManager::m_Instance) LevelManager::m_Instance->TargetEliminated();
}

void PedistrinSystem::MissedTarget() {
    if (m_Agent) m_Agent->SetStopped(true);
    Fail("You have Missed the Target he is long gone");
}

} // namespace game
