#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace game {

/// Puts the player on one of four vantage points, chosen at random at start (and again on WorkOn).
/// The chosen point's object is switched on; the others are left as they are.
class PlayerPositioner : public engine::Component {
    ENGINE_COMPONENT(PlayerPositioner)
public:
    engine::Handle<engine::GameObject> PlayerObject;           ///< the player
    std::vector<engine::Handle<engine::GameObject>> Postions;  ///< vantage points; the first four are used

    /// A fresh random choice among the first four vantage points (for a control to call).
    void WorkOn();
    /// Switches vantage point `num` on and moves the player onto it (position and local
    /// orientation). Refused with a log line when there is no such point or no player.
    void ApplyEffect(int num);

protected:
    void Start() override;
};

} // namespace game
