#pragma once
#include "engine/core/Component.h"

namespace game {

class CanvasControls;
class Gun;
class GunHanddle;
class Scopes;

/// The loadout of a play scene: one second after start it activates the saved rifle through the
/// weapon holder, fits the HUD zoom slider to the saved scope, shows that scope on the rifle and
/// sets four properties from the rifle's saved upgrade levels through fixed tables.
///
/// Saved values that the scene cannot serve (a rifle number outside the holder's list, a scope
/// without a zoom-list entry or scope child) are logged and their step skipped; an unknown rifle
/// number falls back to rifle 0 so that the level stays playable.
class GunAndSettings : public engine::Component {
    ENGINE_COMPONENT(GunAndSettings)
public:
    engine::Handle<GunHanddle> m_GunHandleObj;  ///< the weapon holder
    engine::Handle<Gun> m_CurrentGun;           ///< runtime: the rifle made active
    engine::Handle<Scopes> m_CurrentGunScope;   ///< runtime: scope holder of that rifle
    int m_currentGunNumber = 0;                 ///< runtime: saved "Sniper", index into the holder's Guns
    engine::Handle<CanvasControls> m_canvasobj; ///< the HUD

    /// The delayed activation (also callable directly).
    void GunActivation();
    void GunCurrentSettings();
    void ScopeCurrentSettings();

    /// Upgrade tables by saved level; a level outside a table gives 0.
    static float GunStability(int level);  ///< breath factor: 1.0 … 0.1 for levels 0-6
    static int GunAmmoSize(int level);     ///< rounds in the magazine: 8 … 20 for levels 0-7
    static float GunKickBack(int level);   ///< KickPower in degrees: 10 … 1 for levels 0-5
    static float GunReloadTime(int level); ///< CooldownTime in seconds: 1.2 … 0.3 for levels 0-6

    /// Rounds for an endless run or a level that is not won by a target count.
    static constexpr int kOpenMagazine = 100;

protected:
    void Start() override;
};

} // namespace game
