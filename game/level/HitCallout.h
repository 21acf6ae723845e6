#pragma once
#include "engine/core/Component.h"

namespace engine {
class Text;
} // namespace engine

namespace game {

/// A short word on the HUD after a kill: "Head shot" when the kill came with a hit on the head,
/// else "Target down". It waits until the view is the player's again (bullet time over, no panel
/// that stops the game), shows for ShowSeconds real seconds and goes. With "Reduce flashes" on it
/// stays off. It counts the level controller's kills and head hits, so it needs nothing from the
/// bullet.
class HitCallout : public engine::Component {
    ENGINE_COMPONENT(HitCallout)
public:
    engine::Handle<engine::Text> Label; ///< the word, on an object switched on while it shows
    float ShowSeconds = 1.5f;           ///< real s

    bool pending = false; ///< runtime: a kill waits for the view to come back
    bool showing = false; ///< runtime: the word is on screen

protected:
    void Start() override;
    void LateUpdate() override;

private:
    int m_kills = 0;
    int m_heads = 0;
    bool m_head = false;
    double m_shownAt = 0;
    double m_lastHead = -1e9; ///< real s of the last head hit counted
    void Show(bool on);
};

} // namespace game
