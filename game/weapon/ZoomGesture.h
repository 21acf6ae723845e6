#pragma once
#include "engine/core/Component.h"

namespace game {

/// Pinch zoom, enabled only when the player chose gesture zoom. Each frame with exactly two
/// touches down it sets the live zoom entry of the rifle in use (the weapon holder's current rifle,
/// which it also hands to the HUD) (ZoomFOVLists[0], degrees) from how fast
/// the fingers close: (previous distance − current distance) × orthoZoomSpeed, clamped between the
/// saved scope's smallest field of view and 30. Resting or spreading fingers give full zoom. An
/// entry of 26 or more counts as not zoomed.
class ZoomGesture : public engine::Component {
    ENGINE_COMPONENT(ZoomGesture)
public:
    float orthoZoomSpeed = 0.5f; ///< degrees of field of view per pixel of pinch distance change

    /// The entry a pinch gives: clamp((dPrev − dNow) × speed, scopeMinimum, 30).
    static float PinchFieldOfView(float previousDistance, float currentDistance, float speed,
                                  float scopeMinimum);

protected:
    void Update() override;

private:
    bool m_warned = false;
};

} // namespace game
