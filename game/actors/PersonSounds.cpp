/*
 * Turns the ground covered by a person's agent into footsteps, and his first run into a cry. It
 * only reads the person's flags and the agent's velocity and changes neither.
 */
#include "game/actors/PersonSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/actors/PedistrinSystem.h"

namespace game {

ENGINE_DEFINE_COMPONENT(PersonSounds, engine::Component) {
    b.Field("Person", &PersonSounds::Person, "whose steps and cry are heard");
    b.Field("Source", &PersonSounds::Source, "spatial audio source on the person");
    b.Field("StepClip", &PersonSounds::StepClip, "clip of one footstep");
    b.Field("PanicClip", &PersonSounds::PanicClip, "clip of the cry when he starts running");
    b.Field("StepLength", &PersonSounds::StepLength, "metres between footsteps");
    b.Field("travelled", &PersonSounds::travelled, "runtime: metres since the last footstep");
    b.Field("panicked", &PersonSounds::panicked, "runtime: the cry was heard");
    b.Field("steps", &PersonSounds::steps, "runtime: footsteps played");
}

void PersonSounds::Update() {
    PedistrinSystem* person = Person.Get();
    engine::AudioSource* source = Source.Get();
    if (!person || !source || person->Died) return;
    // Comes before the agent test, so a person without an agent still cries out. The flag is set
    // even when the clip name is empty.
    if (person->Run && !panicked) {
        panicked = true;
        if (!PanicClip.empty()) source->PlayOneShot(PanicClip);
    }
    engine::NavMeshAgent* agent = person->m_Agent.Get();
    if (!agent || StepLength <= 0) return;
    const engine::Vec3 v = agent->velocity();
    // Height is left out, so only ground distance counts. At 1.5 m/s a 0.02 s frame adds 0.03 m,
    // which makes a 0.6 m step about every 20 frames.
    travelled += glm::length(engine::Vec2(v.x, v.z)) * engine::Time::deltaTime();
    if (travelled < StepLength) return;
    // The excess is dropped, so a long frame gives one step at most.
    travelled = 0;
    steps++;
    if (!StepClip.empty()) source->PlayOneShot(StepClip, person->Run ? 1.0f : 0.6f);
}

} // namespace game
