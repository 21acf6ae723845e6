/*
 * Runs a chain of two timed calls: Start schedules before, which schedules DestroyandApper, which
 * ends the component whether or not it made a copy.
 */
#include "game/actors/reimporter.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/actors/PersonCopy.h"

namespace game {

ENGINE_DEFINE_COMPONENT(reimporter, engine::Component) {
    b.Field("Anim", &reimporter::Anim, "controller of the person to be replaced");
    b.Field("Import", &reimporter::Import, "template person that takes its place");
    b.Field("postionstart", &reimporter::postionstart, "where the newcomer appears");
    b.Field("StopPos", &reimporter::StopPos, "where the newcomer runs to");
    b.Method("before", &reimporter::before);
    b.Method("DestroyandApper", &reimporter::DestroyandApper);
}

void reimporter::Start() { Invoke(ENGINE_METHOD(before), 6.0f); }

void reimporter::before() {
    // Without an Anim only the fall is skipped; the replacement still follows, 6 + 2 = 8 s after
    // Start.
    if (Anim) Anim->SetTrigger("Death");
    Invoke(ENGINE_METHOD(DestroyandApper), 2.0f);
}

void reimporter::DestroyandApper() {
    // The template is checked before the two points, so the warning about missing points appears
    // only when the template is usable.
    if (PersonCopy::Usable(Import, transform(), "reimporter", m_logged)) {
        if (postionstart && StopPos) {
            PersonCopy::Make(*Import, postionstart->transform().position(), StopPos);
        } else {
            engine::Log::Warning(engine::Str(transform().Path(), ": reimporter needs a spawn point and a goal point; nobody appears"));
        }
    }
    engine::Destroy(this);
}

} // namespace game
