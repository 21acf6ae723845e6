/*
 * Tests for the rifle's firing and reload states, its zoom, recoil and bullets, and for the holder
 * that switches between rifles. A shot spends the chambered round and starts a cooldown; the bolt
 * then moves a round from the magazine into the chamber, while a rifle with no rounds left goes to
 * reload instead. The tests set fields on a rifle from RifleRig, call a method, step frames of
 * 1/16 s and read the state back, so several results depend on exact frame counts. Time scale and
 * the HUD instance are static, and the tests that change them put them back.
 */
#include "RifleRig.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "game/level/CanvasControls.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::testing;
using engine::Vec3;

namespace {

// A template carries the same tag as its copies and is found too, so a count is the number of
// copies plus one.
int CountTagged(engine::Engine& e, const char* tag) {
    return int(e.FindGameObjectsWithTag(tag).size());
}

engine::GameObject* MakeTemplate(engine::Engine& e, const char* name, const char* tag) {
    engine::GameObject* t = e.CreateGameObject(name);
    t->SetTag(tag);
    return t;
}

} // namespace

// Frames of 1/16 s and a rate of 0.25 are exact in binary, so the fourth frame lands precisely on
// the limit. That makes the strict comparison testable: refused at 0.25 s, accepted at 0.3125 s.
TEST(Gun, FireRateNeedsStrictlyMoreThanTheInterval) {
    RifleRig rig;
    Gun& gun = rig.gun();
    gun.SemiAuto = true; // stays ready after each shot, so only the fire rate limits
    gun.FireRate = 0.25f;
    gun.Clip = 10;
    rig.Frames(8);

    gun.Shoot();
    ASSERT_EQ(gun.Clip, 9);
    double firstShot = gun.timefire;
    rig.Frames(2); // 0.125 s later
    gun.Shoot();
    EXPECT_EQ(gun.Clip, 9);
    rig.Frames(2); // exactly FireRate later
    ASSERT_DOUBLE_EQ(engine::Time::time(), firstShot + 0.25);
    gun.Shoot();
    EXPECT_EQ(gun.Clip, 9) << "a shot exactly FireRate after the last is still refused";
    rig.Frames(1);
    gun.Shoot();
    EXPECT_EQ(gun.Clip, 8);
}

// AmmoIn counts the chamber and Clip the magazine. The shot empties AmmoIn and leaves Clip at 5,
// the start of the bolt lowers Clip to 4, and AmmoIn returns to 1 only near the end of the bolt
// clip. In between, the round shows in neither counter.
TEST(Gun, BoltActionCycleCooldownThenBoltWithCasing) {
    RifleRig rig;
    Gun& gun = rig.gun();
    gun.CooldownTime = 0.5f;
    gun.Clip = 5;
    gun.Shell = MakeTemplate(rig.engine, "Casing", "Casing");
    gun.ShellSpawn = &gun.gameObject();
    rig.Frames(8);

    gun.Shoot();
    EXPECT_EQ(gun.gunState, game::Gun::kCooldown);
    EXPECT_EQ(gun.AmmoIn, 0);
    EXPECT_EQ(gun.Clip, 5);
    gun.Shoot(); // refused outside the ready state, even after the fire rate
    rig.Frames(4);
    gun.Shoot();
    EXPECT_EQ(gun.gunState, game::Gun::kCooldown);

    // Cooldown ends 0.5 s after the shot; the next ready frame starts the bolt and takes a round.
    int cooldownFrames = 4 + rig.FramesUntilState(0);
    // 0.5 s is 8 frames. If the refused shot after frame 4 restarted the cooldown, this would be
    // 12.
    EXPECT_EQ(cooldownFrames, 8);
    rig.Frames(1);
    EXPECT_EQ(gun.gunState, game::Gun::kBoltCycling);
    EXPECT_EQ(gun.Clip, 4);
    EXPECT_EQ(gun.AmmoIn, 0);
    EXPECT_EQ(CountTagged(rig.engine, "Casing"), 1);

    gun.Reload(); // ignored while the bolt cycles
    EXPECT_EQ(gun.gunState, game::Gun::kBoltCycling);
    EXPECT_EQ(gun.Clip, 4);

    // The casing flies once the bolt clip passes BoltTime; the round is chambered past 0.9.
    rig.Frames(7); // 0.4375 of the 1 s clip
    EXPECT_EQ(CountTagged(rig.engine, "Casing"), 2);
    EXPECT_TRUE(gun.boltout);
    rig.Frames(4);
    EXPECT_EQ(CountTagged(rig.engine, "Casing"), 2) << "one casing per cycle";
    EXPECT_EQ(gun.gunState, game::Gun::kBoltCycling);
    // 11 frames, or 0.6875 s, of the bolt clip have passed. The 0.9 mark is first exceeded at
    // frame 15, 0.9375 s, so at most 4 more are needed.
    int boltFrames = rig.FramesUntilState(0);
    EXPECT_GT(boltFrames, 0);
    EXPECT_LE(boltFrames, 4);
    EXPECT_EQ(gun.AmmoIn, 1);
    EXPECT_EQ(gun.Clip, 4);
}

// With an empty magazine the bolt would have nothing to load, so the shot skips the cooldown and
// enters reload start at once.
TEST(Gun, LastChamberedRoundGoesStraightToReload) {
    RifleRig rig;
    Gun& gun = rig.gun();
    gun.Clip = 0;
    gun.AmmoIn = 1;
    rig.Frames(8);
    gun.Shoot();
    EXPECT_EQ(gun.gunState, game::Gun::kReloadStart);
    EXPECT_EQ(gun.AmmoIn, 0);
    rig.Frames(1);
    EXPECT_EQ(gun.gunState, game::Gun::kReloading);
}

// Reload empties magazine and chamber within the call itself; the refill arrives only when the
// reload clip is nearly over. A change that refills early would let the rifle fire during the
// animation.
TEST(Gun, ReloadDropsTheMagazineAndRefillsToClipSize) {
    RifleRig rig;
    Gun& gun = rig.gun();
    gun.Clip = 8; // what the loadout wrote
    gun.ClipSize = 30;
    rig.Frames(1);

    gun.Reload();
    EXPECT_EQ(gun.Clip, 0);
    EXPECT_EQ(gun.AmmoIn, 0);
    EXPECT_EQ(gun.gunState, game::Gun::kReloadStart);
    rig.Frames(1);
    EXPECT_EQ(gun.gunState, game::Gun::kReloading);
    EXPECT_EQ(rig.anim().clip, "Reload");

    // 2 s reload clip: done past 0.8 of it, then the bolt chambers a round.
    int frames = rig.FramesUntilState(0);
    // 1.6 s is 25.6 frames, and the tolerance accepts 25 to 27.
    EXPECT_NEAR(frames * kFrame, 0.8 * 2.0, 1.5 * kFrame);
    EXPECT_EQ(gun.Clip, 30) << "a reload refills to ClipSize, not the loadout's value";
    rig.Frames(1);
    EXPECT_EQ(gun.gunState, game::Gun::kBoltCycling);
    EXPECT_EQ(gun.Clip, 29);
    rig.FramesUntilState(0);
    EXPECT_EQ(gun.AmmoIn, 1);
}

// The reserve is smaller than ClipSize, so the first reload moves only the 20 rounds there are.
// The second reload discards the 19 left in the magazine and the chambered one: dropped rounds do
// not return to AmmoPack.
TEST(Gun, LimitedReserveRunsDry) {
    RifleRig rig;
    Gun& gun = rig.gun();
    gun.InfinityAmmo = false;
    gun.AmmoPack = 20;
    gun.ClipSize = 30;
    rig.Frames(1);

    gun.Reload();
    rig.FramesUntilState(0, 200);
    EXPECT_EQ(gun.Clip, 20);
    EXPECT_EQ(gun.AmmoPack, 0);

    // The wait above ended on ready with the chamber still empty; this one steps on through the
    // bolt cycle to the next ready frame.
    rig.FramesUntilState(0); // the bolt chambers one of the 20
    gun.Reload();
    EXPECT_EQ(gun.gunState, game::Gun::kReloadStart);
    rig.Frames(1);
    EXPECT_EQ(gun.gunState, game::Gun::kReady) << "no reserve: back to ready, nothing loaded";
    EXPECT_EQ(gun.Clip, 0);
    EXPECT_EQ(gun.AmmoIn, 0);
    rig.Frames(1);
    EXPECT_EQ(gun.gunState, game::Gun::kReloadStart) << "empty rifle alternates between ready and reload start";
    rig.Frames(1);
    EXPECT_EQ(gun.gunState, game::Gun::kReady);
}

// Both reload states have to cope with a missing clip. The second half sets kReloading by hand,
// because the first goes from reload start back to ready and would not exercise it.
TEST(Gun, ReloadWithoutReloadClipReturnsToReady) {
    RifleRig rig;
    Gun& gun = rig.gun();
    rig.anim().RemoveClip("Reload");
    gun.Reload();
    rig.Frames(1);
    EXPECT_EQ(gun.gunState, game::Gun::kReady);
    gun.gunState = game::Gun::kReloading;
    rig.Frames(1);
    EXPECT_EQ(gun.gunState, game::Gun::kReady);
}

// ZoomToggle moves up the list with zoom on and, after the last entry, wraps to 0 with zoom off.
// ZoomDelta steps up for 1 and down for 0, and stops at the ends instead of wrapping.
TEST(Gun, ZoomToggleWalksTheListAndZoomDeltaStopsAtTheEnds) {
    RifleRig rig;
    Gun& gun = rig.gun();
    gun.ZoomFOVLists = {30, 20, 10};
    std::vector<std::pair<int, bool>> seen;
    for (int i = 0; i < 3; ++i) {
        gun.ZoomToggle();
        seen.emplace_back(gun.IndexZoom, gun.Zooming);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {0, false}}));

    gun.IndexZoom = 2;
    gun.ZoomDelta(1);
    EXPECT_EQ(gun.IndexZoom, 2);
    gun.ZoomDelta(0);
    EXPECT_EQ(gun.IndexZoom, 1);
    gun.ZoomDelta(-3);
    gun.ZoomDelta(0);
    EXPECT_EQ(gun.IndexZoom, 0);
    gun.Active = false;
    gun.ZoomDelta(1);
    EXPECT_EQ(gun.IndexZoom, 0) << "an inactive rifle ignores zoom steps";

    // Active is still false here: unlike ZoomDelta, Zoom flips its flag regardless.
    gun.Zoom();
    EXPECT_TRUE(gun.Zooming);
    gun.Zoom();
    EXPECT_FALSE(gun.Zooming);
}

// The camera covers a tenth of the remaining angle per frame, so the first step goes from 60 to
// 55.5. After 62 frames about 45 * 0.9^62 = 0.07 degrees are left, inside the 0.1 tolerance; far
// fewer frames would fail.
TEST(Gun, ZoomEasesTheCameraAndHandsSensitivityToTheView) {
    RifleRig rig;
    Gun& gun = rig.gun();
    gun.MouseSensitive = 1.0f;
    gun.Zooming = true;
    gun.IndexZoom = 2; // 15 degrees
    rig.Frames(1);
    EXPECT_NEAR(rig.camera->fieldOfView, 60.0f + (15.0f - 60.0f) / 10.0f, 1e-4);
    EXPECT_NEAR(gun.MouseSensitiveZoom, 0.24f, 1e-6);
    rig.Frames(1);
    EXPECT_NEAR(rig.view->sensitivityXMult, 0.24f, 1e-6);
    EXPECT_TRUE(rig.view->Noise);
    EXPECT_FALSE(rig.gunView->enabled()) << "the gun-view camera is off while zoomed";
    rig.Frames(60);
    EXPECT_NEAR(rig.camera->fieldOfView, 15.0f, 0.1f);

    gun.Zooming = false;
    rig.Frames(1);
    EXPECT_EQ(rig.view->sensitivityXMult, 1.0f);
    EXPECT_FALSE(rig.view->Noise);
    EXPECT_TRUE(rig.gunView->enabled());
    rig.Frames(80);
    EXPECT_NEAR(rig.camera->fieldOfView, 60.0f, 0.1f);
}

// Offset is in thousandths along the world axes, so {2, -1} adds (0.002, -0.001, 0) to the
// camera's forward before normalizing. The view is turned 30 degrees so that an offset along the
// camera's own axes would miss the 1e-5 tolerance.
TEST(Gun, BulletsLeaveAlongTheViewPlusOffset) {
    RifleRig rig;
    Gun& gun = rig.gun();
    gun.Bullets = MakeTemplate(rig.engine, "Bullet", "Bullet");
    gun.SemiAuto = true;
    gun.FireRate = 0;
    gun.Offset = {2, -1};
    gun.KickPower = 0; // keep the view still between the shots
    rig.view->originalRotation = engine::math::Euler(10, 30, 0);
    rig.Frames(2);

    gun.Shoot();
    auto bullets = rig.engine.FindGameObjectsWithTag("Bullet");
    ASSERT_EQ(bullets.size(), 2u); // the template and one copy
    // The order of the search result is not relied on; the template is recognised by its pointer.
    engine::GameObject* copy = bullets[0] == gun.Bullets.Get() ? bullets[1] : bullets[0];
    engine::Transform& cam = rig.camera->transform();
    Vec3 expected = engine::math::Normalized(cam.forward() + Vec3(0.002f, -0.001f, 0));
    Vec3 actual = copy->transform().forward();
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
    Vec3 at = copy->transform().position();
    EXPECT_NEAR(engine::math::Distance(at, cam.position()), 0.0f, 1e-3);

    // A spread keeps every bullet within ±Spread thousandths of that direction.
    gun.Spread = 5;
    gun.BulletNum = 20;
    // The fire rate check is strict, so even a FireRate of 0 needs some time to pass before the
    // next shot.
    rig.Frames(1);
    gun.Shoot();
    for (engine::GameObject* b : rig.engine.FindGameObjectsWithTag("Bullet")) {
        if (b == gun.Bullets.Get()) continue;
        Vec3 d = b->transform().forward() - engine::math::Normalized(cam.forward());
        // The offset adds about 0.0022 and a spread of 0.005 on each axis at most 0.0087, so 0.02
        // leaves room for both.
        EXPECT_LT(engine::math::Magnitude(d), 0.02f);
    }
    // One template, one bullet from the first shot and 20 from the second.
    EXPECT_EQ(CountTagged(rig.engine, "Bullet"), 22);
}

// stunY holds the full KickPower right after Shoot, before a frame runs; each frame then
// multiplies it by 0.95.
TEST(Gun, KickSetsRecoilWhichDecaysByFivePercentAFrame) {
    RifleRig rig;
    Gun& gun = rig.gun();
    gun.KickPower = 10;
    rig.Frames(8);
    gun.Shoot();
    EXPECT_EQ(rig.view->stunY, 10.0f);
    rig.Frames(1);
    EXPECT_NEAR(rig.view->stunY, 9.5f, 1e-5);
    rig.Frames(1);
    EXPECT_NEAR(rig.view->stunY, 9.025f, 1e-5);
}

TEST(Gun, SoundPitchFollowsTimeScaleDownToHalf) {
    RifleRig rig;
    auto* source = rig.gun().gameObject().AddComponent<engine::AudioSource>();
    rig.gun().audiosource = source;
    struct Row {
        float scale, pitch;
    };
    for (Row row : {Row{0.2f, 0.5f}, Row{0.8f, 0.8f}, Row{1.0f, 1.0f}}) {
        engine::Time::SetTimeScale(row.scale);
        rig.Frames(1);
        EXPECT_FLOAT_EQ(source->m_pitch, row.pitch) << "time scale " << row.scale;
    }
    // EXPECT carries on after a failure, so this reset is reached even then and later tests run at
    // normal speed.
    engine::Time::SetTimeScale(1.0f);
}

// Switching off puts the camera back to 60 at once, without easing. Rounds and state survive the
// switch, so a rifle put away during its cooldown comes back still cooling down.
TEST(Gun, SetActiveResetsZoomAndKeepsRounds) {
    RifleRig rig;
    Gun& gun = rig.gun();
    gun.Zooming = true;
    gun.IndexZoom = 3;
    gun.Clip = 7;
    gun.gunState = game::Gun::kCooldown;
    rig.camera->fieldOfView = 12;
    gun.SetActive(false);
    EXPECT_FALSE(gun.gameObject().activeSelf());
    EXPECT_EQ(rig.camera->fieldOfView, 60.0f);
    gun.SetActive(true);
    EXPECT_EQ(gun.IndexZoom, 0);
    EXPECT_FALSE(gun.Zooming);
    EXPECT_EQ(gun.Clip, 7);
    EXPECT_EQ(gun.gunState, game::Gun::kCooldown);
    EXPECT_EQ(gun.transform().localPosition(), gun.positionTemp - Vec3(0, 1, 0)) << "drops, then rises";
    rig.Frames(40);
    EXPECT_NEAR(gun.transform().localPosition().y, gun.positionTemp.y - 0.015f, 0.03f);
}

TEST(Gun, OffsetTextUsesShortestNumbers) {
    EXPECT_EQ(Gun::OffsetText({2, -1}), "H 2 : V -1");
    EXPECT_EQ(Gun::OffsetText({0, 0.5f}), "H 0 : V 0.5");
}

TEST(GunHanddle, SwitchingKeepsExactlyOneRifleOn) {
    RifleRig rig(5);
    GunHanddle& holder = *rig.holder;
    ASSERT_EQ(holder.Guns.size(), 5u);
    EXPECT_EQ(rig.gun(3).NormalCamera.Get(), rig.camera);

    holder.SwitchGun(4);
    holder.SwitchGun();
    EXPECT_EQ(holder.GunIndex, 0) << "wraps after the last rifle";
    EXPECT_EQ(holder.CurrentGun.Get(), &rig.gun(0));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rig.gun(i).Active, i == 0) << i;

    // Index 5 is past the last rifle. Every rifle goes off, yet GunIndex and CurrentGun keep
    // naming rifle 0, so a set CurrentGun does not prove that a rifle is active.
    holder.SwitchGun(5);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(rig.gun(i).gameObject().activeSelf()) << i;
    EXPECT_EQ(holder.GunIndex, 0);
    EXPECT_EQ(holder.CurrentGun.Get(), &rig.gun(0));

    rig.camera->SetEnabled(false);
    holder.SwitchGun(2);
    EXPECT_EQ(holder.GunIndex, 0) << "no switch while the player camera is off";
}

// Rifle 0 is the control: its state must stay ready while rifle 1 fires. Breath goes to the shared
// view rather than to a rifle.
TEST(GunHanddle, ForwardsOnlyWithACurrentRifle) {
    RifleRig rig(2);
    GunHanddle& holder = *rig.holder;
    rig.Frames(8);
    holder.Shoot(); // no current rifle yet: nothing
    EXPECT_EQ(rig.gun(0).gunState, game::Gun::kReady);
    EXPECT_EQ(rig.gun(1).gunState, game::Gun::kReady);

    holder.SwitchGun(1);
    holder.OffsetAdjust({1, 0});
    holder.ZoomAdjust(1);
    holder.HoldBreath(3);
    EXPECT_EQ(rig.gun(1).Offset, engine::Vec2(1, 0));
    EXPECT_EQ(rig.gun(1).IndexZoom, 1);
    EXPECT_EQ(rig.view->breathHolderValtarget, 3.0f);
    holder.Shoot();
    EXPECT_EQ(rig.gun(1).gunState, game::Gun::kCooldown);
    EXPECT_EQ(rig.gun(0).gunState, game::Gun::kReady);
}

// Reload start moves the slider from 10 to its maximum of 30, and entry 0 of the zoom list must
// follow. Clearing Zooming alone would leave slider and list out of step.
TEST(Gun, ReloadStartZoomsOutThroughTheHudSlider) {
    RifleRig rig;
    engine::GameObject* hudObj = rig.engine.CreateGameObject("Hud");
    hudObj->SetActive(false);
    auto* hud = hudObj->AddComponent<CanvasControls>();
    auto* slider = rig.engine.CreateGameObject("ZoomLeft")->AddComponent<engine::Slider>();
    slider->SetMaxValue(30);
    slider->SetMinValue(5);
    slider->SetValue(10);
    hud->m_ZoomSlider2 = slider; // "Controls" 0: the left-hand slider
    hud->m_CrossImage = rig.engine.CreateGameObject("Cross");
    hud->m_PLayerCurrentGun = &rig.gun();
    CanvasControls::m_instance = hud;

    Gun& gun = rig.gun();
    gun.Zooming = true;
    gun.ZoomFOVLists[0] = 10;
    gun.Reload();
    rig.Frames(1);
    // Cleared before the checks, which use the local pointer, so the static instance does not
    // carry this HUD into later tests.
    CanvasControls::m_instance.Reset();
    EXPECT_EQ(gun.gunState, game::Gun::kReloading);
    EXPECT_EQ(slider->value(), 30.0f);
    EXPECT_FALSE(gun.Zooming);
    EXPECT_EQ(gun.ZoomFOVLists[0], 30.0f);
    EXPECT_FALSE(hud->m_CrossImage->activeSelf()) << "the scope overlay goes with the zoom";
}
