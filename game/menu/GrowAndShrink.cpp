/*
 * Runs a scale pulse as a coroutine that advances one step per frame. Awake binds obj to the
 * component's own object, and OnEnable starts Pulse. currentRatio is a field and not a local of
 * the coroutine, so a later start goes on from the scale last reached, growing first.
 */
#include "game/menu/GrowAndShrink.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace game {

ENGINE_DEFINE_COMPONENT(GrowAndShrink, engine::Component) {
    b.Field("approachSpeed", &GrowAndShrink::approachSpeed, "scale change per second");
    b.Field("growthBound", &GrowAndShrink::growthBound, "largest scale");
    b.Field("shrinkBound", &GrowAndShrink::shrinkBound, "smallest scale");
    b.Field("currentRatio", &GrowAndShrink::currentRatio, "scale now");
    b.Field("keepGoing", &GrowAndShrink::keepGoing, "the pulse goes on");
    b.Field("obj", &GrowAndShrink::obj, "the object scaled");
}

void GrowAndShrink::Awake() {
    obj = engine::Handle<engine::GameObject>(&gameObject());
}

void GrowAndShrink::OnEnable() {
    StartCoroutine(Pulse());
}

engine::Routine GrowAndShrink::Pulse() {
    do {
        // Each move stops at the bound, so the bounds are reached exactly.
        while (currentRatio != growthBound) {
            // Multiplying by deltaTime keeps the pace independent of the frame rate: at 0.02 per
            // second, growing from 1.0 to 2.0 takes about 50 seconds.
            currentRatio = engine::math::MoveTowards(currentRatio, growthBound, approachSpeed * engine::Time::deltaTime());
            if (engine::GameObject* o = obj.Get()) o->transform().SetLocalScale(engine::Vec3(currentRatio));
            // Gives the frame back after each step; without it the loop would run to the bound
            // within one frame.
            co_await engine::WaitForEndOfFrame();
        }
        while (currentRatio != shrinkBound) {
            currentRatio = engine::math::MoveTowards(currentRatio, shrinkBound, approachSpeed * engine::Time::deltaTime());
            if (engine::GameObject* o = obj.Get()) o->transform().SetLocalScale(engine::Vec3(currentRatio));
            co_await engine::WaitForEndOfFrame();
        }
    } while (keepGoing);
}

} // namespace game
