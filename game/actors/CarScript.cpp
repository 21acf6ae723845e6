/*
 * Drives a car along its route points and turns what happens on the way into a mission result.
 * Update watches the agent's remaining distance; on arrival the car either stops at the pickup
 * point and calls the person, or goes on to the next point. Two flags gate this: wait is set on
 * arrival and cleared by a delayed Wait, and Died holds the car from CallTarget until ReturnCall.
 * Being sent to the last point fails the mission, while CarDestroy can end it either way.
 */
#include "game/actors/CarScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "game/actors/PedistrinSystem.h"
#include "game/actors/RotateObj.h"
#include "game/level/CanvasControls.h"
#include "game/level/LevelManager.h"

#include <cmath>

namespace game {

ENGINE_DEFINE_COMPONENT(CarScript, engine::Component) {
    b.Field("Explostion", &CarScript::Explostion, "explosion effect shown on destruction");
    b.Field("m_postions", &CarScript::m_postions, "the car's route");
    b.Field("m_agent", &CarScript::m_agent, "the car's navigation agent");
    b.Field("Died", &CarScript::Died, "waiting at the pickup point");
    b.Field("StopSpecficPoint", &CarScript::StopSpecficPoint, "the car has a pickup point");
    b.Field("SpecficStopNumber", &CarScript::SpecficStopNumber, "route index of the pickup point");
    b.Field("Target", &CarScript::Target, "the person called and removed on boarding");
    b.Field("KeyObject", &CarScript::KeyObject, "the person whose state decides what destruction means");
    b.Field("currentpos", &CarScript::currentpos, "route index now headed for");
    b.Field("dist", &CarScript::dist, "metres, remaining distance read each frame");
    b.Field("wait", &CarScript::wait, "arrival handling waits for Wait");
    b.Method("CallTarget", &CarScript::CallTarget);
    b.Method("ReturnCall", &CarScript::ReturnCall);
    b.Method("CarDestroy", &CarScript::CarDestroy);
    b.Method("StopCarNow", &CarScript::StopCarNow);
    b.Method("NextDestinationNormal", &CarScript::NextDestinationNormal);
    b.Method("MissedTarget", &CarScript::MissedTarget);
    b.Method("Wait", &CarScript::Wait);
}

namespace {

void Fail(const char* reason) {
    LevelManager* level = LevelManager::m_Instance.Get();
    if (!level) return;
    // The reason is set before the mission fails; with no text to show it in, the mission still
    // fails.
    if (level->m_CanvasObj && level->m_CanvasObj->m_FailedReason) level->m_CanvasObj->m_FailedReason->SetText(reason);
    level->MissionFailed();
}

} // namespace

// Returns false, leaving the agent's destination alone, when the index is out of range or the
// point is gone. It returns true without an agent too, and leaves currentpos to the caller.
bool CarScript::HeadFor(int index, const char* step) {
    if (index < 0 || index >= int(m_postions.size()) || !m_postions[size_t(index)]) {
        engine::Log::Warning(engine::Str("CarScript ", gameObject().name(), ": ", step, " needs route point ", index,
                                         " of ", m_postions.size(), "; no new destination"));
        return false;
    }
    if (m_agent) m_agent->SetDestination(m_postions[size_t(index)]->transform().position());
    return true;
}

void CarScript::Start() {
    HeadFor(0, "start");
}

void CarScript::Update() {
    if (!m_agent) return;
    dist = m_agent->remainingDistance();
    if (KeyObject && KeyObject->Died) StopCarNow();
    // An infinite distance or an incomplete path does not count as arrival.
    if (!std::isinf(dist) && m_agent->pathStatus() == engine::NavPathStatus::Complete &&
        m_agent->remainingDistance() <= PedistrinSystem::kArrivalDistance && !wait && !Died) {
        // Makes each arrival count once: the agent stays within range for the following frames,
        // and without the flag each of them would advance the route.
        wait = true;
        if (StopSpecficPoint && SpecficStopNumber == currentpos) {
            m_agent->SetStopped(true);
            CallTarget();
        } else {
            NextDestinationNormal();
        }
    }
}

void CarScript::NextDestinationNormal() {
    const int next = currentpos + 1;
    if (next >= int(m_postions.size())) {
        // At the end of the route: the getaway has already failed the mission.
        engine::Log::Info(engine::Str("CarScript ", gameObject().name(), ": end of the route"));
        // Wait is not scheduled here, so the flag set on arrival stays and no further arrival is
        // handled.
        return;
    }
    currentpos = next;
    // The mission fails on setting off for the last point, not on reaching it: with 4 points, that
    // is the step from index 2 to 3.
    if (currentpos == int(m_postions.size()) - 1) MissedTarget();
    // The second's delay gives the agent time to take up the new path before its distance is
    // judged again.
    if (HeadFor(currentpos, "NextDestinationNormal")) Invoke(ENGINE_METHOD(Wait), 1.0f);
}

void CarScript::Wait() {
    wait = false;
}

void CarScript::MissedTarget() {
    if (m_agent) m_agent->SetStopped(true);
    Fail("You have Missed the Target he is long gone");
}

void CarScript::CallTarget() {
    // Set even when there is nobody to call; the car then waits until something calls ReturnCall.
    Died = true;
    if (!Target) return;
    if (auto* person = Target->GetComponent<PedistrinSystem>())
        person->CalledBYCar(engine::Handle<CarScript>(this));
}

void CarScript::ReturnCall() {
    Died = false;
    // Must precede NextDestinationNormal, which may stop the agent again through MissedTarget.
    if (m_agent) m_agent->SetStopped(false);
    NextDestinationNormal();
    if (Target) engine::Destroy(Target.Get());
}

void CarScript::StopCarNow() {
    if (m_agent) m_agent->SetStopped(true);
    // Update calls this every frame once KeyObject has died, so wheels already switched off are
    // passed over.
    for (RotateObj* wheel : gameObject().GetComponentsInChildren<RotateObj>())
        if (wheel->isActiveAndEnabled()) wheel->SetEnabled(false);
}

void CarScript::CarDestroy() {
    if (m_agent) m_agent->SetStopped(true);
    if (Explostion) Explostion->SetActive(true);
    // Success if the person is gone, dead or inactive; someone still alive and active is not in
    // the car yet, and the mission fails.
    if (!KeyObject || KeyObject->Died || !KeyObject->isActiveAndEnabled()) {
        if (LevelManager::m_Instance) LevelManager::m_Instance->TargetEliminated();
    } else {
        Fail("You hit the Target before sitting in the car");
    }
}

} // namespace game
