/*
 * Animates a shine by driving two material values of the image on the same object. Begin looks up
 * the image and starts Sweep, which moves the band once per frame, hides it, pauses and then
 * starts a fresh Sweep in its place.
 */
#include "game/menu/ShiningItem.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"

namespace game {

ENGINE_DEFINE_COMPONENT(ShiningItem, engine::Component) {
    b.Field("shiningTime", &ShiningItem::shiningTime, "seconds per sweep");
    b.Field("width", &ShiningItem::width, "band width");
    b.Field("Max", &ShiningItem::Max, "band position at the end of a sweep");
    b.Field("Min", &ShiningItem::Min, "band position at the start of a sweep");
    b.Field("sr", &ShiningItem::sr, "the image that shines");
}

void ShiningItem::Begin() {
    sr = engine::Handle<engine::Image>(gameObject().GetComponent<engine::Image>());
    StartCoroutine(Sweep());
}

void ShiningItem::OnEnable() {
    Begin();
}

void ShiningItem::Start() {
    // A second sweep at the first activation, nearly in step with the one OnEnable started.
    Begin();
}

engine::Routine ShiningItem::Sweep() {
    float t = 0;
    // Fraction of the sweep per second: a shiningTime of 2 gives 0.5, so the band is halfway after
    // 1 s. The fallback avoids dividing by zero.
    const float speed = shiningTime > 0 ? 1.0f / shiningTime : 1.0f;
    if (engine::Image* image = sr.Get()) image->SetMaterialFloat("_Width", width);
    while (t <= shiningTime) {
        t += engine::Time::deltaTime();
        if (engine::Image* image = sr.Get())
            image->SetMaterialFloat("_TimeController", Min + (Max - Min) * engine::math::Clamp01(speed * t));
        co_await engine::NextFrame();
    }
    // The band is hidden for the pause between two sweeps.
    if (engine::Image* image = sr.Get()) image->SetMaterialFloat("_Width", 0);
    co_await engine::WaitForSeconds(0.1);
    // The new routine reads width and shiningTime again, so changed settings take full effect from
    // the next sweep.
    StartCoroutine(Sweep());
}

} // namespace game
