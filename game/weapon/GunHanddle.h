#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <vector>

namespace engine {
class Camera;
}

namespace game {

class Gun;

/// The weapon holder: keeps the player's rifles, exactly one of them active, and forwards fire,
/// reload, zoom and aim-offset requests to it. Calls made while no rifle is current do nothing.
class GunHanddle : public engine::Component {
    ENGINE_COMPONENT(GunHanddle)
public:
    engine::Handle<engine::Camera>
        FPScamera; ///< the player camera, handed to every rifle; rifles switch only while it is enabled
    std::vector<engine::Handle<Gun>>
        Guns;         ///< the rifles; filled at start from this object's active subtree when empty
    int GunIndex = 0; ///< index of the active rifle in Guns
    engine::Handle<Gun> CurrentGun; ///< the active rifle; unset until the first switch

    /// Deactivates every rifle, then activates Guns[index] when that index exists. Only while the
    /// camera is enabled; an index outside the list leaves every rifle off (logged).
    void SwitchGun(int index);
    /// The next rifle, wrapping to the first.
    void SwitchGun();
    void Shoot();
    void Reload();
    void Zoom();
    void ZoomToggle();
    void ZoomAdjust(int delta);
    void OffsetAdjust(engine::Vec2 delta);
    /// Writes the breath factor target of the current rifle's view controller.
    void HoldBreath(int noiseMult);

protected:
    void Start() override;

private:
    void SwitchToNext() { SwitchGun(); }
};

} // namespace game
