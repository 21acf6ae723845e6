/*
 * Tests for the component that turns saved choices into a working rifle: it selects the rifle,
 * applies the upgrade tables to magazine, kick, cooldown and breath effect, shows a scope and sets
 * the minimum of a zoom slider. The Loadout fixture builds the scene, the test writes saved values
 * into the rig's store, and Activate then adds the component and steps past its delay, so saved
 * values belong before Activate. The level instance and level number are static; the fixture sets
 * both and clears the instance when it is destroyed.
 */
#include "RifleRig.h"

#include "engine/ui/Slider.h"
#include "game/level/CanvasControls.h"
#include "game/level/LevelManager.h"
#include "game/state/SavedKeys.h"
#include "game/weapon/GunAndSettings.h"
#include "game/weapon/Scopes.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::testing;

// The rows run past both ends of the tables: levels -1, 8 and 1000 must give 0 in all four
// columns. Level 7 is a real row although three of its values are 0; only its ammo of 20 tells it
// apart from a level out of range.
TEST(GunAndSettings, UpgradeTablesWithZeroOutsideTheirRows) {
    struct Row {
        int level;
        float stability;
        int ammo;
        float kick, reload;
    };
    const Row rows[] = {
        {-1, 0, 0, 0, 0},       {0, 1.0f, 8, 10, 1.2f}, {1, 0.8f, 10, 7, 1.1f}, {2, 0.7f, 12, 5, 1.0f},
        {3, 0.6f, 14, 3, 0.7f}, {4, 0.5f, 16, 2, 0.8f}, {5, 0.3f, 18, 1, 0.5f}, {6, 0.1f, 19, 0, 0.3f},
        {7, 0, 20, 0, 0},       {8, 0, 0, 0, 0},        {1000, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(GunAndSettings::GunStability(r.level), r.stability) << "level " << r.level;
        EXPECT_EQ(GunAndSettings::GunAmmoSize(r.level), r.ammo) << "level " << r.level;
        EXPECT_FLOAT_EQ(GunAndSettings::GunKickBack(r.level), r.kick) << "level " << r.level;
        EXPECT_FLOAT_EQ(GunAndSettings::GunReloadTime(r.level), r.reload) << "level " << r.level;
    }
}

namespace {

/// The rig with eight rifles, a scope holder with four variants on each, a HUD with both zoom
/// sliders and a level record; the loadout is added once the saved values are written.
struct Loadout {
    RifleRig rig;
    engine::GameObject* levelObj;
    LevelManager* level;
    CanvasControls* hud;
    engine::Slider* rightSlider;
    engine::Slider* leftSlider;
    GunAndSettings* loadout = nullptr;

    explicit Loadout(int scene = 2, bool targetBased = true) : rig(8, {}, scene) {
        for (int i = 0; i < 8; ++i) {
            Gun& gun = rig.gun(i);
            // Only entry 1 differs between rifles, so a slider minimum of 27 points to rifle 7.
            gun.ZoomFOVLists = {30, 20.0f + i, 15, 10, 5};
            engine::GameObject* scopes = rig.engine.CreateGameObject("Scopes", &gun.transform());
            scopes->AddComponent<Scopes>();
            for (int s = 0; s < 4; ++s)
                rig.engine.CreateGameObject("Scope" + std::to_string(s), &scopes->transform())
                    ->SetActive(false);
        }
        levelObj = rig.engine.CreateGameObject("Level");
        levelObj->SetActive(false); // its own start would run the mission; only its record is needed
        level = levelObj->AddComponent<LevelManager>();
        level->m_levels.resize(1);
        level->m_levels[0].IsTargetBased = targetBased;
        LevelManager::m_Instance = level;
        LevelManager::m_CurrentLevel = 0;
        hud = levelObj->AddComponent<CanvasControls>();
        rightSlider = rig.engine.CreateGameObject("ZoomRight")->AddComponent<engine::Slider>();
        leftSlider = rig.engine.CreateGameObject("ZoomLeft")->AddComponent<engine::Slider>();
        // The starting minimum of 1 matches no zoom entry, so a slider that still reads 1 was left
        // alone by the loadout.
        for (engine::Slider* s : {rightSlider, leftSlider}) {
            s->SetMaxValue(30);
            s->SetMinValue(1);
        }
        hud->m_ZoomSlider = rightSlider;
        hud->m_ZoomSlider2 = leftSlider;
    }
    // The instance is static and would otherwise carry this fixture's level into the next test.
    ~Loadout() { LevelManager::m_Instance.Reset(); }

    /// Adds the loadout and runs past its delayed activation.
    void Activate() {
        loadout = rig.player->AddComponent<GunAndSettings>();
        loadout->m_GunHandleObj = rig.holder;
        loadout->m_canvasobj = hud;
        // Frames last 1/16 s: these 8 cover 0.5 s and the 10 below reach 1.125 s, just past the
        // one-second delay.
        rig.Frames(8);
        EXPECT_FALSE(loadout->m_CurrentGun) << "nothing is switched before one second";
        rig.Frames(10);
    }
    void SetUpgrades(int rifle, int level) {
        for (RifleProperty p : SavedKeys::RifleProperties)
            rig.store.SetInt(SavedKeys::RifleUpgradeKey(rifle, p), level);
    }
    bool ScopeShown(int rifle, int scope) {
        return rig.gun(rifle).transform().Find("Scopes")->GetChild(scope)->gameObject().activeSelf();
    }
    float Breath() { return rig.player->GetComponent<FPSInputController>()->BreathEffectValue; }
};

} // namespace

// An unsaved rifle and unsaved upgrades count as rifle 0 at level 0. Saved zoom 2 picks entry 3 of
// {30, 20, 15, 10, 5}, hence the 10 on the slider, while the scope child is number 2, without the
// shift.
TEST(GunAndSettings, RifleZeroWithoutSavedUpgrades) {
    Loadout f;
    f.rig.store.SetInt(SavedKeys::Controls, 1);
    f.rig.store.SetInt(SavedKeys::SniperZoom, 2);
    f.Activate();
    Gun* gun = f.loadout->m_CurrentGun.Get();
    ASSERT_EQ(gun, &f.rig.gun(0));
    EXPECT_TRUE(gun->Active);
    EXPECT_FALSE(f.rig.gun(1).gameObject().activeSelf());
    EXPECT_FLOAT_EQ(f.Breath(), 1.0f);
    EXPECT_EQ(gun->Clip, 8);
    EXPECT_EQ(gun->AmmoIn, 1) << "the chambered round comes on top";
    EXPECT_FLOAT_EQ(gun->KickPower, 10);
    EXPECT_FLOAT_EQ(gun->CooldownTime, 1.2f);
    EXPECT_FLOAT_EQ(f.rightSlider->m_minValue, 10) << "Controls 1 uses the right-hand slider, entry s + 1";
    EXPECT_FLOAT_EQ(f.leftSlider->m_minValue, 1);
    EXPECT_TRUE(f.ScopeShown(0, 2));
    EXPECT_FALSE(f.ScopeShown(0, 0));
}

// Saved zoom 0 still sets the slider, to 20 + 7 = 27, but rifle 7 shows no variant and
// m_CurrentGunScope stays empty.
TEST(GunAndSettings, RifleSevenFullyUpgradedShowsNoScope) {
    Loadout f;
    f.rig.store.SetInt(SavedKeys::Sniper, 7);
    f.rig.store.SetInt(SavedKeys::SniperZoom, 0);
    f.SetUpgrades(7, 7);
    f.Activate();
    Gun* gun = f.loadout->m_CurrentGun.Get();
    ASSERT_EQ(gun, &f.rig.gun(7));
    EXPECT_FLOAT_EQ(f.Breath(), 0.0f);
    EXPECT_EQ(gun->Clip, 20);
    EXPECT_FLOAT_EQ(gun->KickPower, 0);
    EXPECT_FLOAT_EQ(gun->CooldownTime, 0);
    EXPECT_FLOAT_EQ(f.leftSlider->m_minValue, 27) << "Controls 0: left-hand slider, entry 1 of rifle 7";
    for (int s = 0; s < 4; ++s)
        EXPECT_FALSE(f.ScopeShown(7, s)) << s;
    EXPECT_FALSE(f.loadout->m_CurrentGunScope);
}

// Level 5 alone would give 18 rounds, so 100 shows the mode overriding the table. Either condition
// is enough: scene 3, or a level that is not target based. Kick still follows the table.
TEST(GunAndSettings, OpenMagazineInEndlessAndWithoutTargetCount) {
    {
        Loadout endless(3, true);
        endless.SetUpgrades(0, 5);
        endless.Activate();
        EXPECT_EQ(endless.loadout->m_CurrentGun->Clip, 100);
        EXPECT_FLOAT_EQ(endless.loadout->m_CurrentGun->KickPower, 1);
    }
    {
        Loadout open(2, false);
        open.SetUpgrades(0, 5);
        open.Activate();
        EXPECT_EQ(open.loadout->m_CurrentGun->Clip, 100);
    }
}

// Bad rifles and bad scopes end differently. Rifles 12 and -3 fall back to rifle 0 and keep scope
// 1, giving entry 2, which is 15. Scopes 9 and -1 have no fallback: rifle 2 stays selected without
// a scope, and the slider keeps its minimum.
TEST(GunAndSettings, DamagedStoreNeverIndexesPastTheScene) {
    struct Row {
        int rifle, scope;
    };
    for (Row row : {Row{12, 1}, Row{-3, 1}, Row{2, 9}, Row{2, -1}}) {
        Loadout f;
        f.rig.store.SetInt(SavedKeys::Sniper, row.rifle);
        f.rig.store.SetInt(SavedKeys::SniperZoom, row.scope);
        f.Activate();
        SCOPED_TRACE(::testing::Message() << "rifle " << row.rifle << " scope " << row.scope);
        int expectedRifle = row.rifle >= 0 && row.rifle < 8 ? row.rifle : 0;
        ASSERT_EQ(f.loadout->m_CurrentGun.Get(), &f.rig.gun(expectedRifle));
        EXPECT_EQ(f.rig.holder->GunIndex, expectedRifle);
        bool scopeValid = row.scope >= 0 && row.scope < 4;
        const auto& zoom = f.rig.gun(expectedRifle).ZoomFOVLists;
        // The range check has to guard the index: size_t(-1) + 1 wraps to 0 and would quietly read
        // entry 0.
        EXPECT_FLOAT_EQ(f.leftSlider->m_minValue, scopeValid ? zoom[size_t(row.scope) + 1] : 1.0f);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(f.ScopeShown(expectedRifle, s), scopeValid && s == row.scope);
    }
}

// Levels differ between most properties so that a value read through the wrong key shows up. Rifle
// 0's level 1 would give kick 7 and 10 rounds.
TEST(GunAndSettings, UpgradeLevelsOfTheSelectedRifle) {
    Loadout f;
    f.rig.store.SetInt(SavedKeys::Sniper, 3);
    f.rig.store.SetInt(SavedKeys::RifleUpgradeKey(3, RifleProperty::Stablity), 6);
    f.rig.store.SetInt(SavedKeys::RifleUpgradeKey(3, RifleProperty::KickBack), 6);
    f.rig.store.SetInt(SavedKeys::RifleUpgradeKey(3, RifleProperty::ReloadTime), 4);
    f.rig.store.SetInt(SavedKeys::RifleUpgradeKey(3, RifleProperty::Ammo), 2);
    f.SetUpgrades(0, 1); // another rifle's levels do not apply
    f.Activate();
    Gun* gun = f.loadout->m_CurrentGun.Get();
    EXPECT_FLOAT_EQ(f.Breath(), 0.1f);
    EXPECT_FLOAT_EQ(gun->KickPower, 0);
    EXPECT_FLOAT_EQ(gun->CooldownTime, 0.8f);
    EXPECT_EQ(gun->Clip, 12);
}
