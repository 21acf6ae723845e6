#include "game/weapon/ZoomGesture.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "game/level/CanvasControls.h"
#include "game/state/SavedKeys.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"

namespace game {

namespace math = engine::math;

ENGINE_DEFINE_COMPONENT(ZoomGesture, engine::Component) {
    b.Field("orthoZoomSpeed", &ZoomGesture::orthoZoomSpeed, "degrees per pixel of pinch");
}

float ZoomGesture::PinchFieldOfView(float previousDistance, float currentDistance, float speed,
                                    float scopeMinimum) {
    return math::Clamp((previousDistance - currentDistance) * speed, scopeMinimum, 30.0f);
}

void ZoomGesture::Update() {
    // Fingers that lift this frame are still listed, but no longer down.
    const engine::Touch* down[2] = {nullptr, nullptr};
    int count = 0;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
        // A finger on a control (the fire button, a slider) is that control's, not half a pinch.
        if (t.overUi) continue;
        if (count < 2) down[count] = &t;
        ++count;
    }
    if (count != 2) return;
    const engine::Touch& a = *down[0];
    const engine::Touch& b = *down[1];
    engine::Vec2 aPrev = a.position - a.deltaPosition;
    engine::Vec2 bPrev = b.position - b.deltaPosition;
    float dPrev = glm::length(aPrev - bPrev);
    float dNow = glm::length(a.position - b.position);

    CanvasControls* hud = CanvasControls::m_instance.Get();
    if (!hud) return;
    // The HUD learns the rifle in use only from its zoom sliders, which are hidden in pinch mode;
    // follow the weapon holder instead, so that the pinch never zooms a rifle that is put away.
    if (hud->m_Player)
        if (auto* holder = hud->m_Player->GetComponentInChildren<GunHanddle>(true);
            holder && holder->CurrentGun)
            hud->m_PLayerCurrentGun = holder->CurrentGun;
    Gun* gun = hud->m_PLayerCurrentGun.Get();
    if (!gun) return;
    // A damaged store may hold a scope the rifle's zoom list does not reach: leave the zoom alone.
    int scope = engine::PlayerPrefs::GetInt(SavedKeys::SniperZoom);
    if (scope < 0 || size_t(scope) + 1 >= gun->ZoomFOVLists.size()) {
        if (!m_warned)
            engine::Log::Warning(engine::Str("pinch zoom: scope ", scope,
                                             " has no entry in the zoom list of ", gun->transform().Path()));
        m_warned = true;
        return;
    }
    float fov = PinchFieldOfView(dPrev, dNow, orthoZoomSpeed, gun->ZoomFOVLists[size_t(scope) + 1]);
    gun->ZoomFOVLists[0] = fov;
    bool zoomed = fov < 26.0f;
    gun->Zooming = zoomed;
    if (hud->m_CrossImage) hud->m_CrossImage->SetActive(zoomed);
}

} // namespace game
