#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace game {

/// What lies over the view besides the HUD panel: the target markers, the scope's picture with its
/// read-out, the countdown and the advertising banner. None of it belongs over the action camera's
/// bullet time or the kill replay (a marker would sit over whoever stands in front of that camera),
/// nor over a panel that stops the game (pause, failed, complete): while either
/// holds, the overlays are switched off, and they come back as they were when the view returns.
/// An overlay that is switched on meanwhile comes on then.
class HudOverlays : public engine::Component {
    ENGINE_COMPONENT(HudOverlays)
public:
    std::vector<engine::Handle<engine::GameObject>> Overlays; ///< the objects covered

    bool covered = false; ///< runtime: the overlays are off

    /// The action camera has the view (bullet time or the replay) or a panel that stops the game
    /// is open.
    static bool ViewCovered();

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::vector<bool> m_wasOn;    ///< each overlay's own state, kept while covered
    bool m_bannerHidden = false;  ///< the banner was on screen when the action camera took the view
    void Uncover();
};

} // namespace game
