/*
 * Turns saved player choices into the state of the rifle in play. Start reads the rifle number and
 * schedules GunActivation, which has the weapon holder switch rifles and keeps the result in
 * m_CurrentGun. The two settings methods then work on that handle and return at once while it is
 * empty, so activation has to come first. m_currentGunNumber picks the upgrade keys and must
 * therefore name the same rifle as m_CurrentGun.
 */
#include "game/weapon/GunAndSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Slider.h"
#include "game/level/CanvasControls.h"
#include "game/level/LevelManager.h"
#include "game/level/Levels.h"
#include "game/state/SavedKeys.h"
#include "game/weapon/FPSInputController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/Scopes.h"

#include <array>

namespace game {

using engine::PlayerPrefs;

ENGINE_DEFINE_COMPONENT(GunAndSettings, engine::Component) {
    b.Field("m_GunHandleObj", &GunAndSettings::m_GunHandleObj, "the weapon holder");
    b.Field("m_CurrentGun", &GunAndSettings::m_CurrentGun, "runtime: the active rifle");
    b.Field("m_CurrentGunScope", &GunAndSettings::m_CurrentGunScope, "runtime: its scope holder");
    b.Field("m_currentGunNumber", &GunAndSettings::m_currentGunNumber, "runtime: saved rifle number");
    b.Field("m_canvasobj", &GunAndSettings::m_canvasobj, "the HUD");
    b.Method("GunActivation", &GunAndSettings::GunActivation);
    b.Method("GunCurrentSettings", &GunAndSettings::GunCurrentSettings);
    b.Method("ScopeCurrentSettings", &GunAndSettings::ScopeCurrentSettings);
}

namespace {
constexpr std::array<float, 7> kStability{1.0f, 0.8f, 0.7f, 0.6f, 0.5f, 0.3f, 0.1f};
constexpr std::array<int, 8> kAmmo{8, 10, 12, 14, 16, 18, 19, 20};
constexpr std::array<float, 6> kKickBack{10, 7, 5, 3, 2, 1};
constexpr std::array<float, 7> kReloadTime{1.2f, 1.1f, 1.0f, 0.7f, 0.8f, 0.5f, 0.3f};

// The bound is the length of the table passed in, so the same level can be valid in one table and
// not in another: level 6 gives 0.1 from kStability but 0 from kKickBack, which has six entries.
template <class T, size_t N> T Lookup(const std::array<T, N>& table, int level) {
    return level >= 0 && level < int(N) ? table[size_t(level)] : T(0);
}
int UpgradeLevel(int rifle, RifleProperty property) {
    return PlayerPrefs::GetInt(SavedKeys::RifleUpgradeKey(rifle, property));
}
} // namespace

float GunAndSettings::GunStability(int level) {
    return Lookup(kStability, level);
}
int GunAndSettings::GunAmmoSize(int level) {
    return Lookup(kAmmo, level);
}
float GunAndSettings::GunKickBack(int level) {
    return Lookup(kKickBack, level);
}
float GunAndSettings::GunReloadTime(int level) {
    return Lookup(kReloadTime, level);
}

void GunAndSettings::Start() {
    m_currentGunNumber = PlayerPrefs::GetInt(SavedKeys::Sniper);
    // The holder may fill its Guns list in its own Start; the delay lets that happen before the
    // list is checked and indexed.
    Invoke(ENGINE_METHOD(GunActivation), 1.0f);
}

void GunAndSettings::GunActivation() {
    // Drops a call still pending from Start, so a direct call within the first second is not
    // followed by a second activation.
    CancelInvoke(ENGINE_METHOD(GunActivation));
    GunHanddle* holder = m_GunHandleObj.Get();
    if (!holder) {
        engine::Log::Warning(engine::Str(transform().Path(), ": the loadout has no weapon holder"));
        return;
    }
    if (m_currentGunNumber < 0 || m_currentGunNumber >= int(holder->Guns.size())) {
        // A damaged store: the saved rifle does not exist here, so take the first one.
        engine::Log::Warning(engine::Str("saved rifle ", m_currentGunNumber, " is not among the ",
                                         holder->Guns.size(), " rifles of this scene; using rifle 0"));
        // Only the member changes, not the store. The upgrade lookups below then also use rifle 0.
        m_currentGunNumber = 0;
    }
    holder->SwitchGun(m_currentGunNumber);
    // Read after the switch, because the holder ignores a switch while its camera is disabled and
    // the handle may then be unset.
    m_CurrentGun = holder->CurrentGun;
    GunCurrentSettings();
    ScopeCurrentSettings();
    // Must follow GunCurrentSettings, which may have set Clip from the level record; in the
    // endless scene this value wins.
    if (ActiveSceneIndex() == kEndlessScene && m_CurrentGun) m_CurrentGun->Clip = kOpenMagazine;
}

void GunAndSettings::GunCurrentSettings() {
    Gun* gun = m_CurrentGun.Get();
    if (!gun) return;
    int n = m_currentGunNumber;
    int scope = PlayerPrefs::GetInt(SavedKeys::SniperZoom);

    if (CanvasControls* hud = m_canvasobj.Get()) {
        engine::Slider* slider = PlayerPrefs::GetInt(SavedKeys::Controls) == 1 ? hud->m_ZoomSlider.Get()
                                                                               : hud->m_ZoomSlider2.Get();
        // Entry 0 of the list is the live zoom value, so scope 2 reads entry 3 and needs at least
        // four entries. The sign is tested first because -1 cast to size_t plus 1 wraps to 0 and
        // would pass the size check.
        if (scope < 0 || size_t(scope) + 1 >= gun->ZoomFOVLists.size())
            engine::Log::Warning(engine::Str("saved scope ", scope, " has no entry in the zoom list of ",
                                             gun->transform().Path(), "; zoom slider left as it is"));
        else if (slider)
            slider->SetMinValue(gun->ZoomFOVLists[size_t(scope) + 1]);
    }

    if (auto* input = gameObject().GetComponent<FPSInputController>())
        input->BreathEffectValue = GunStability(UpgradeLevel(n, RifleProperty::Stablity));

    LevelManager* level = LevelManager::m_Instance.Get();
    // Null both without a level manager and without a current record; either way Clip is left
    // alone.
    Levels* record = level ? level->CurrentRecord() : nullptr;
    if (record)
        gun->Clip = record->IsTargetBased ? GunAmmoSize(UpgradeLevel(n, RifleProperty::Ammo)) : kOpenMagazine;
    else
        engine::Log::Warning("loadout: no level record, the magazine keeps its scene value");

    gun->KickPower = GunKickBack(UpgradeLevel(n, RifleProperty::KickBack));
    gun->CooldownTime = GunReloadTime(UpgradeLevel(n, RifleProperty::ReloadTime));
}

void GunAndSettings::ScopeCurrentSettings() {
    if (m_currentGunNumber == 6 || m_currentGunNumber == 7) return; // these rifles carry no scope variant
    Gun* gun = m_CurrentGun.Get();
    if (!gun) return;
    Scopes* holder = gun->gameObject().GetComponentInChildren<Scopes>();
    // Stored even when null, so the handle doesn't keep the scope holder of an earlier rifle.
    m_CurrentGunScope = holder;
    if (!holder) return;
    int scope = engine::PlayerPrefs::GetInt(SavedKeys::SniperZoom);
    // The saved number is used directly as the child index, so the order of the children under the
    // scope holder must match the saved scope numbers.
    engine::Transform* variant = scope >= 0 ? holder->transform().GetChild(scope) : nullptr;
    if (!variant) {
        engine::Log::Warning(
            engine::Str("saved scope ", scope, " is not a scope of ", gun->transform().Path()));
        return;
    }
    // Only the chosen child is switched on; its siblings are not switched off here.
    variant->gameObject().SetActive(true);
}

} // namespace game
