/*
 * Runs a fire-and-move cycle between cover markers. It begins when the animator first plays an
 * Attack clip: StartTheWork stands and fires at the current marker, NextPos runs to a randomly
 * picked one, and Update calls StartTheWork again on arrival. Timers link the phases, and waiting
 * closes the arrival test while he fires and for the first 0.5 s of a run.
 * PedistrinSystem::ReturnCall enables this component, and that class's Died flag ends the cycle.
 */
#include "game/actors/SpecailAI.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/actors/PedistrinSystem.h"

#include <cmath>
#include <string_view>

namespace game {

ENGINE_DEFINE_COMPONENT(SpecailAI, engine::Component) {
    b.Field("Anim", &SpecailAI::Anim, "the person's animation controller");
    b.Field("GunFlash", &SpecailAI::GunFlash, "muzzle flash, on while firing");
    b.Field("BloodEffect", &SpecailAI::BloodEffect, "not used");
    b.Field("PostionstoMove", &SpecailAI::PostionstoMove, "cover markers; the first four are used");
    b.Field("timetoStop", &SpecailAI::timetoStop, "s spent firing at a marker");
    b.Field("Agent", &SpecailAI::Agent, "the person's navigation agent");
    b.Field("once", &SpecailAI::once, "the fire-and-move cycle runs");
    b.Field("waiting", &SpecailAI::waiting, "at a marker: arrival is not tested");
    b.Field("dist", &SpecailAI::dist, "m, last remaining distance");
    b.Field("a", &SpecailAI::a, "index of the current marker");
    b.Method("StartTheWork", &SpecailAI::StartTheWork);
    b.Method("NextPos", &SpecailAI::NextPos);
    b.Method("wait", &SpecailAI::wait);
}

namespace {
// Library clips carry their owner's prefix ("Person.Attack"); the name after the last dot is the
// clip's own.
bool IsAttackClip(const std::string& clip) {
    // For "Person.Attack" the dot is at 6 and the name starts at 7; a clip without a dot is
    // compared whole.
    const size_t dot = clip.rfind('.');
    return std::string_view(clip).substr(dot == std::string::npos ? 0 : dot + 1) == "Attack";
}
} // namespace

void SpecailAI::Trigger(const char* name) {
    if (Anim) Anim->SetTrigger(name);
}

void SpecailAI::Start() {
    if (Agent) Agent->SetSpeed(0);
    Trigger("Idle");
    if (PostionstoMove.size() < 4) {
        m_shortListLogged = true;
        engine::Log::Warning(engine::Str(transform().Path(), ": SpecailAI needs four markers, it has ",
                                         PostionstoMove.size(), "; moves to missing ones are skipped"));
    }
}

void SpecailAI::Update() {
    const PedistrinSystem* person = gameObject().GetComponent<PedistrinSystem>();
    if (person && person->Died) {
        // Drops a pending NextPos or wait, so that a dead person is not sent running by a timer
        // set while he lived.
        CancelInvoke();
        return;
    }
    if (!Anim) return;
    const std::vector<engine::Animator::ClipInfo> clips = Anim->GetCurrentClipInfo(0);
    if (clips.empty()) return;
    if (IsAttackClip(clips.front().clip) && !once) {
        // waiting is set together with once so that the arrival test further down does not start
        // the work a second time in this same frame.
        once = waiting = true;
        StartTheWork();
    }
    if (!once) return;
    if (!Agent) return;
    dist = Agent->remainingDistance();
    if (!std::isinf(dist) && Agent->pathStatus() == engine::NavPathStatus::Complete &&
        Agent->remainingDistance() <= kArrivalDistance && !waiting) {
        waiting = true;
        StartTheWork();
    }
}

void SpecailAI::StartTheWork() {
    if (Agent) Agent->SetSpeed(0);
    Trigger("Idle");
    if (GunFlash) GunFlash->SetActive(true);
    if (a >= 0 && a < int(PostionstoMove.size()) && PostionstoMove[size_t(a)]) {
        transform().SetLocalEulerAngles(PostionstoMove[size_t(a)]->transform().eulerAngles());
    } else {
        engine::Log::Warning(engine::Str(transform().Path(), ": SpecailAI has no marker ", a, " to face as"));
    }
    // Scheduled even when the marker is missing, so the cycle goes on and the next pick may find
    // one.
    Invoke(ENGINE_METHOD(NextPos), float(timetoStop));
}

void SpecailAI::NextPos() {
    if (GunFlash) GunFlash->SetActive(false);
    if (Agent) Agent->SetSpeed(kRunSpeed);
    Trigger("Run");
    // The pick may be the marker he already stands at; he then stays within arrival distance and
    // fires again once wait has run.
    const int next = engine::Random::Range(0, 4);
    if (next < int(PostionstoMove.size()) && PostionstoMove[size_t(next)]) {
        a = next;
        if (Agent) Agent->SetDestination(PostionstoMove[size_t(a)]->transform().position());
    } else {
        // Too short a list in the scene: stay on the marker it has and fire from there again.
        engine::Log::Warning(engine::Str(transform().Path(), ": SpecailAI has no marker ", next, " to run to"));
    }
    // The delay gives him time to get away from the old marker before nearness counts as an
    // arrival again.
    Invoke(ENGINE_METHOD(wait), 0.5f);
}

void SpecailAI::wait() { waiting = false; }

} // namespace game
