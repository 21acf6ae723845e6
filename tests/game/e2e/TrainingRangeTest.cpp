// The training range played as a player would: close the statement, aim at a dummy, press the fire
// button; the bullet flies, hits, kills and is reported, and five kills win the range. The rifle is
// also driven through the HUD: the zoom slider, the F key held, the R key.
#include "E2eHarness.h"

#include "game/weapon/Gun.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

using gametest::Session;

namespace {

// The settings the menu writes on a first run: the right-hand layout (its fire button and slider).
const char* const kHead = R"("scene": "Training", "prefs": {"Controls": 1, "Senstivity": 0.3}, "seed": 5, )";
// The bullet time of the first shot follows the bullet (the first preset), and the statement panel
// is closed as a player would.
const char* const kCloseStatement =
    R"({"at": 1.0, "set": "KR_ActionCamera.RandomIndex", "value": false},
       {"at": 1.0, "set": "KR_ActionCamera.PresetIndex", "value": 0},
       {"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}})";

std::string Shot(double at, const std::string& dummy, const std::string& part) {
    const std::string t = std::to_string(at);
    return R"({"at": )" + t + R"(, "aim": {"path": "Targets/)" + dummy + R"("}, "part": ")" + part + R"("},
              {"at": )" +
           t + R"(, "press": "CanvasControls.m_shootButton"})";
}

/// A text as it reads in a result.
std::string Q(const std::string& text) {
    return "\"" + text + "\"";
}

Session PlayChecked(const std::string& doc) {
    Session s = e2e::Play(doc);
    EXPECT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    return s;
}

} // namespace

TEST(TrainingRange, AnAimedHeadShotFliesHitsKillsAndIsReported) {
    Session s = PlayChecked(std::string("{") + kHead + R"("fps": 60, "duration": 8, "steps": [)" +
                            kCloseStatement + "," + Shot(2, "Dummy 1", "Head") + R"json(,
        {"at": 2.001, "read": ["KR_Bullet.hited", "KR_Bullet.targetLocked", "LevelManager.totalKilled"], "as": "flying"},
        {"at": 3, "read": ["LevelManager.totalKilled", "LevelManager.HeadSshots", "CanvasControls.m_KillsText.text"], "as": "killed"},
        {"at": 3, "read": ["Animation.name", "Animation.clip"], "on": {"path": "DummyCorpse(Clone)"}, "as": "corpse"},
        {"at": 3, "read": ["DamageManager.hp", "DamageManager.m_head", "DamageManager.active"],
         "on": {"path": "Targets/Dummy 1"}, "as": "dummy"},
        {"at": 2.5, "read": ["KR_ActionCamera.InAction", "CanvasControls.m_Panels[0].active"], "as": "bulletTime"},
        {"at": 2.5, "read": ["Camera.enabled"], "on": {"path": "Player/Camera"}, "as": "bulletTimeView"},
        {"at": 7.9, "read": ["LevelManager.ActionCamera.active", "CanvasControls.m_Panels[0].active",
                             "CanvasControls.m_shootButton"], "as": "after"},
        {"at": 7.9, "read": ["Camera.enabled"], "on": {"path": "Player/Camera"}, "as": "view"}
    ]})json");
    // In flight, locked by its prediction onto the head it was aimed at.
    EXPECT_EQ(s.At("readings>flying>KR_Bullet.hited"), "false");
    EXPECT_EQ(s.At("readings>flying>KR_Bullet.targetLocked"), R"({"active":true,"name":"Head"})");
    EXPECT_EQ(s.At("readings>flying>LevelManager.totalKilled"), "0");
    // One head shot (3 × 10 on 20 hit points) kills; the dummy gives way to its corpse.
    EXPECT_EQ(s.At("readings>killed>LevelManager.totalKilled"), "1");
    EXPECT_EQ(s.At("readings>killed>LevelManager.HeadSshots"), "1");
    EXPECT_EQ(s.At("readings>killed>CanvasControls.m_KillsText.text"), Q("1/5"));
    EXPECT_EQ(s.At("readings>corpse>Animation.name"), Q("DummyCorpse(Clone)"));
    EXPECT_EQ(s.At("readings>corpse>Animation.clip"), Q("DummyFall"));
    EXPECT_EQ(s.At("readings>dummy>DamageManager.hp"), "-10");
    EXPECT_EQ(s.At("readings>dummy>DamageManager.m_head"), "true");
    EXPECT_EQ(s.At("readings>dummy>DamageManager.active"), "false");
    // Bullet time: the action camera took the view over from the player's and hid the HUD; it slowed
    // the game down. The kill switched the action camera off a game second later, and the player got
    // the view and a working fire button back.
    EXPECT_EQ(s.At("readings>bulletTime>KR_ActionCamera.InAction"), "true");
    EXPECT_EQ(s.At("readings>bulletTime>CanvasControls.m_Panels[0].active"), "false");
    EXPECT_EQ(s.At("readings>bulletTimeView>Camera.enabled"), "false");
    EXPECT_LT(e2e::Number(s, "time>game"), e2e::Number(s, "time>real") - 0.05);
    EXPECT_EQ(s.At("readings>after>LevelManager.ActionCamera.active"), "false");
    EXPECT_EQ(s.At("readings>after>CanvasControls.m_Panels[0].active"), "true");
    EXPECT_EQ(s.At("readings>after>CanvasControls.m_shootButton"), R"({"active":true,"interactable":true})");
    EXPECT_EQ(s.At("readings>view>Camera.enabled"), "true");
}

TEST(TrainingRange, BodyAndPlateHitsPlayTheirSounds) {
    // A body hit and a plate hit each find their clip: no "no clip named" warning in the log.
    Session s = PlayChecked(std::string("{") + kHead + R"("fps": 60, "duration": 9, "steps": [)" +
                            kCloseStatement + "," + Shot(2, "Dummy 2", "Body") + R"(,
        {"at": 7, "aim": {"path": "Plates/Plate Stand 2"}, "part": "Plate"},
        {"at": 7, "press": "CanvasControls.m_shootButton"},
        {"at": 4.5, "read": ["DamageManager.hp"], "on": {"path": "Targets/Dummy 2"}, "as": "dummy"}
    ]})");
    EXPECT_EQ(s.At("readings>dummy>DamageManager.hp"), "10");
    const std::string log = s.At("log");
    EXPECT_EQ(log.find("no clip named"), std::string::npos) << log;
}

TEST(TrainingRange, EveryBulletTimePresetGivesTheViewBackAfterTheKill) {
    // The kill switches the action camera off one game second later, whether or not its take-over
    // has ended by then (a short slow motion ends well before it): the view, the HUD and the normal
    // speed must come back either way.
    for (int preset = 0; preset < 5; ++preset) {
        SCOPED_TRACE("preset " + std::to_string(preset));
        Session s =
            PlayChecked(std::string("{") + kHead + R"("fps": 60, "duration": 9, "steps": [)" +
                        kCloseStatement + R"(, {"at": 1.0, "set": "KR_ActionCamera.PresetIndex", "value": )" +
                        std::to_string(preset) + "}," + Shot(2, "Dummy 1", "Head") + R"(,
            {"at": 8.9, "read": ["LevelManager.totalKilled", "LevelManager.ActionCamera.active",
                                 "CanvasControls.m_Panels[0].active"], "as": "after"},
            {"at": 8.9, "read": ["Camera.enabled", "AudioListener.enabled"], "on": {"path": "Player/Camera"},
             "as": "view"}
        ]})");
        EXPECT_EQ(s.At("readings>after>LevelManager.totalKilled"), "1");
        EXPECT_EQ(s.At("readings>after>LevelManager.ActionCamera.active"), "false");
        EXPECT_EQ(s.At("readings>after>CanvasControls.m_Panels[0].active"), "true");
        EXPECT_EQ(s.At("readings>view>Camera.enabled"), "true");
        EXPECT_EQ(s.At("readings>view>AudioListener.enabled"), "true");
        EXPECT_EQ(s.At("time>time_scale"), "1.0");
    }
}

TEST(TrainingRange, FiveKillsOpenTheCompletePanelWithTheSavesAndTheBadge) {
    // Four heads from 30 to 110 m (the fourth dummy slides on its rail); at 150 m the drop takes the
    // head shot into the body, so the fifth dummy needs a second shot.
    Session s = PlayChecked(std::string("{") + kHead + R"("fps": 30, "duration": 22, "steps": [)" +
                            kCloseStatement + "," + Shot(2, "Dummy 1", "Head") + "," +
                            Shot(7, "Dummy 2", "Head") + "," + Shot(9.5, "Dummy 3", "Head") + "," +
                            Shot(12, "Lane 4/Slider/Dummy 4", "Head") + "," + Shot(14.5, "Dummy 5", "Head") +
                            R"(,
        {"at": 7.25, "read": ["KR_Bullet.hited", "KR_Bullet.latestPosition"], "as": "spent"},
        {"at": 16.9, "read": ["LevelManager.totalKilled", "CanvasControls.m_Panels[3].active"], "as": "four"},
        {"at": 16.9, "read": ["DamageManager.hp", "DamageManager.m_body"], "on": {"path": "Targets/Dummy 5"},
         "as": "fifth"},)" + Shot(17, "Dummy 5", "Body") +
                            R"(,
        {"at": 17.9, "read": ["CanvasControls.m_Panels[3].active"], "as": "before"},
        {"at": 19, "read": ["CanvasControls.m_Panels[3].active", "BadgeReward.Status.text",
                            "CanvasControls.m_HeadShots.text", "CanvasControls.m_Cash.text"], "as": "won"}
    ], "read": ["LevelManager.totalKilled", "LevelManager.HeadSshots"]})");
    // The action camera is off after the first kill: the second bullet homes on its own, strikes the
    // head at 50 m and flies on down the range (it does not turn round toward the shooter).
    EXPECT_EQ(s.At("readings>spent>KR_Bullet.hited"), "true");
    engine::Value spent;
    std::string why;
    ASSERT_TRUE(engine::ParseJson(s.At("readings>spent>KR_Bullet.latestPosition"), spent, why)) << why;
    ASSERT_EQ(spent.GetKind(), engine::Value::Kind::List);
    EXPECT_GT(spent.AsList()[2].AsNumber(), 60.0) << "metres down the range";
    EXPECT_EQ(s.At("readings>four>LevelManager.totalKilled"), "4");
    EXPECT_EQ(s.At("readings>fifth>DamageManager.hp"), "10");
    EXPECT_EQ(s.At("readings>fifth>DamageManager.m_body"), "true");
    EXPECT_EQ(s.At("readings>before>CanvasControls.m_Panels[3].active"), "false");
    EXPECT_EQ(s.At("readings>won>CanvasControls.m_Panels[3].active"), "true");
    EXPECT_EQ(s.At("readings>won>BadgeReward.Status.text"),
              Q("Dear  You Have Won the Rookie Marksman Badge"));
    EXPECT_EQ(s.At("readings>won>CanvasControls.m_HeadShots.text"), Q("4"));
    EXPECT_EQ(s.At("readings>won>CanvasControls.m_Cash.text"), Q("2900"));
    EXPECT_EQ(s.At("end>LevelManager.totalKilled"), "5");
    EXPECT_EQ(s.At("end>LevelManager.HeadSshots"), "4");
    EXPECT_EQ(s.At("prefs>Training"), R"({"int":1})");
    EXPECT_EQ(s.At("prefs>TotalScores"), R"({"int":2500})");
    // 500 a kill and 100 a head shot from the panel, and the first-time badge's 300 and 1 gem.
    EXPECT_EQ(s.At("prefs>TotalCash"), R"({"int":3200})");
    EXPECT_EQ(s.At("prefs>TotalJems"), R"({"int":1})");
    EXPECT_EQ(s.At("prefs>HeadShot"), R"({"int":4})");
    EXPECT_EQ(s.At("prefs>Kills"), "<missing>") << "training kills are not career kills";
}

TEST(TrainingRange, TheRifleThroughTheHudZoomsFiresOncePerCycleAndReloads) {
    std::string steps = std::string(kCloseStatement) + R"(,
        {"at": 1.6, "set": "LevelManager.ActionCamera.active", "value": false},
        {"at": 1.7, "aim": {"path": "Range/Board 100m"}},
        {"at": 2.0, "slide": "CanvasControls.m_ZoomSlider", "value": 20},
        {"at": 2.02, "read": ["Gun.Zooming", "Gun.IndexZoom", "Gun.ZoomFOVLists[0]", "CanvasControls.m_CrossImage.active"],
         "as": "zoomed"},
        {"at": 3.0, "read": ["Camera.fieldOfView"], "on": {"path": "Player/Camera"}, "as": "fov"},
        {"at": 3.0, "read": ["Camera.enabled"], "on": {"path": "Player/Camera/GunCamera"}, "as": "rifleView"},
        {"at": 3.0, "read": ["FPSController.Noise", "FPSController.sensitivityXMult"], "as": "sway"},
        {"at": 3.1, "slide": "CanvasControls.m_ZoomSlider", "value": 30},
        {"at": 4.1, "read": ["Camera.fieldOfView"], "on": {"path": "Player/Camera"}, "as": "fovOut"},
        {"at": 4.1, "read": ["Gun.Zooming", "CanvasControls.m_CrossImage.active", "Gun.Clip"], "as": "out"},
        {"at": 4.2, "key": "F", "hold": 4.5})";
    // The time of the last accepted shot, sampled through the hold and after it.
    for (int i = 0; i <= 60; ++i)
        steps += R"(, {"at": )" + std::to_string(4.25 + i * 0.1) + R"(, "read": "Gun.timefire", "as": "f)" +
                 std::to_string(i) + "\"}";
    steps += R"(,
        {"at": 10.6, "slide": "CanvasControls.m_ZoomSlider", "value": 16},
        {"at": 10.8, "key": "R"},
        {"at": 10.82, "read": ["Gun.gunState", "Gun.Clip", "Gun.AmmoIn", "Gun.Zooming", "CanvasControls.m_ZoomSlider"],
         "as": "reloading"},
        {"at": 13.5, "read": ["Gun.gunState", "Gun.Clip", "Gun.AmmoIn", "Gun.ClipSize"], "as": "reloaded"})";
    Session s =
        PlayChecked(std::string("{") + kHead + R"("fps": 60, "duration": 14, "steps": [)" + steps + "]}");

    // The slider zooms: the camera eases toward 20 degrees, the scope overlay is up, the rifle's own
    // camera is off, the sway is on and the look slows in proportion to the zoom.
    EXPECT_EQ(s.At("readings>zoomed>Gun.Zooming"), "true");
    EXPECT_EQ(s.At("readings>zoomed>Gun.IndexZoom"), "0");
    EXPECT_EQ(s.At("readings>zoomed>Gun.ZoomFOVLists[0]"), "20.0");
    EXPECT_EQ(s.At("readings>zoomed>CanvasControls.m_CrossImage.active"), "true");
    EXPECT_NEAR(e2e::Number(s, "readings>fov>Camera.fieldOfView"), 20.0, 0.5);
    EXPECT_EQ(s.At("readings>rifleView>Camera.enabled"), "false");
    EXPECT_EQ(s.At("readings>sway>FPSController.Noise"), "true");
    EXPECT_NEAR(e2e::Number(s, "readings>sway>FPSController.sensitivityXMult"), 0.016 * 20, 1e-4);
    // 30 zooms out.
    EXPECT_GT(e2e::Number(s, "readings>fovOut>Camera.fieldOfView"), 59.0);
    EXPECT_EQ(s.At("readings>out>Gun.Zooming"), "false");
    EXPECT_EQ(s.At("readings>out>CanvasControls.m_CrossImage.active"), "false");

    // F held for 4.5 s: a shot at once and one after each cooldown and bolt cycle, none after release.
    std::set<double> shots;
    double last = 0;
    for (int i = 0; i <= 60; ++i) {
        double t = e2e::Number(s, "readings>f" + std::to_string(i) + ">Gun.timefire");
        ASSERT_FALSE(std::isnan(t));
        if (t > 0) shots.insert(t);
        last = t;
    }
    ASSERT_EQ(shots.size(), 3u) << "a 4.5 s hold covers two full cycles";
    std::vector<double> times(shots.begin(), shots.end());
    EXPECT_NEAR(times[0], 4.2, 0.05);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GT(times[i] - times[i - 1], 1.0) << "a cycle is the cooldown and the bolt, never a frame";
    EXPECT_LT(times.back(), 8.7);
    EXPECT_EQ(last, times.back()) << "no shot after the key is released";

    // R in the ready state throws away the magazine and the round, zooms out and reloads: the
    // magazine then holds its own size (8), not the training's 100, and the bolt chambers a round.
    EXPECT_EQ(s.At("readings>reloading>Gun.gunState"), std::to_string(game::Gun::kReloading));
    EXPECT_EQ(s.At("readings>reloading>Gun.Clip"), "0");
    EXPECT_EQ(s.At("readings>reloading>Gun.AmmoIn"), "0");
    EXPECT_EQ(s.At("readings>reloading>Gun.Zooming"), "false");
    EXPECT_EQ(s.At("readings>reloading>CanvasControls.m_ZoomSlider"), "30.0");
    EXPECT_EQ(s.At("readings>reloaded>Gun.gunState"), std::to_string(game::Gun::kReady));
    EXPECT_EQ(s.At("readings>reloaded>Gun.ClipSize"), "8");
    EXPECT_EQ(s.At("readings>reloaded>Gun.Clip"), "7");
    EXPECT_EQ(s.At("readings>reloaded>Gun.AmmoIn"), "1");
}

TEST(TrainingRange, AimingAtWhatIsNotThereIsReportedAndTheSessionGoesOn) {
    Session s = e2e::Play(std::string("{") + kHead + R"("fps": 30, "duration": 3, "steps": [
        {"at": 2, "aim": {"path": "Targets/Dummy 1"}, "part": "Nose"},
        {"at": 2, "aim": {"path": "Targets/Dummy 99"}},
        {"at": 2, "aim": {"type": "DamageManager", "where": {"name": "Dummy 3"}}, "part": "Head"},
        {"at": 2.1, "read": "FPSController.rotationX", "as": "turned"}
    ]})");
    ASSERT_EQ(s.code, 0) << s.error;
    const std::string errors = s.At("errors");
    EXPECT_NE(errors.find("steps[0] (aim): 'Targets/Dummy 1' has no part Nose"), std::string::npos) << errors;
    EXPECT_NE(errors.find("steps[1] (aim): no object at 'Targets/Dummy 99'"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("steps[2]"), std::string::npos) << errors;
    // Dummy 3 stands 8 m left at 80 m: about 5.7 degrees to the left.
    EXPECT_NEAR(e2e::Number(s, "readings>turned>FPSController.rotationX"), -5.7, 0.2);
}

TEST(TrainingRange, TheDemoSessionWinsTheRange) {
    std::ifstream file(SNIPER_SOURCE_DIR "/assets/demo/training.json");
    ASSERT_TRUE(file) << "assets/demo/training.json";
    std::stringstream text;
    text << file.rdbuf();
    Session s = PlayChecked(text.str());
    EXPECT_EQ(s.At("end>LevelManager.totalKilled"), "5");
    EXPECT_EQ(s.At("end>LevelManager.HeadSshots"), "4");
    EXPECT_EQ(s.At("end>CanvasControls.m_Panels[3].active"), "true");
    EXPECT_EQ(s.At("end>BadgeReward.Status.text"), Q("Dear Demo Bot You Have Won the Rookie Marksman Badge"));
    EXPECT_EQ(s.At("prefs>TotalCash"), R"({"int":3200})");
}

namespace {

bool ReadPoint(const gametest::Session& s, const std::string& path, double out[3]) {
    return std::sscanf(s.At(path).c_str(), "[%lf,%lf,%lf]", &out[0], &out[1], &out[2]) == 3;
}

double Apart(const double a[3], const double b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace

TEST(TrainingPlates, APlateOnItsPostStaysUntilShotAndComesBackAtRest) {
    const std::string plate = "Plates/Plate Stand 1";
    auto read = [&](double at, const std::string& as) {
        return R"({"at": )" + std::to_string(at) + R"(, "read": ["DummyTarget.hited", "DummyTarget.Target.position"],
                   "on": {"path": ")" + plate + R"("}, "as": ")" + as + R"("})";
    };
    // Left alone for ten seconds, none of the three plates moves and none counts as knocked.
    std::string quiet = R"({"scene": "Training", "prefs": {"Controls": 1}, "seed": 5, "fps": 30, "duration": 10.2, "steps": [)";
    for (int i = 1; i <= 3; ++i) {
        const std::string stand = "Plates/Plate Stand " + std::to_string(i);
        for (double at : {0.1, 10.0})
            quiet += std::string(i == 1 && at < 1 ? "" : ",") + R"({"at": )" + std::to_string(at) +
                     R"(, "read": ["DummyTarget.hited", "DummyTarget.Target.position"], "on": {"path": ")" + stand +
                     R"("}, "as": "p)" + std::to_string(i) + (at < 1 ? "a" : "b") + "\"}";
    }
    gametest::Session s = e2e::Play(quiet + "]}");
    ASSERT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE("plate " + std::to_string(i));
        const std::string a = "readings>p" + std::to_string(i) + "a>", b = "readings>p" + std::to_string(i) + "b>";
        double from[3], to[3];
        ASSERT_TRUE(ReadPoint(s, a + "DummyTarget.Target.position", from));
        ASSERT_TRUE(ReadPoint(s, b + "DummyTarget.Target.position", to));
        EXPECT_LT(Apart(from, to), 0.01) << "no more than the contact's give";
        EXPECT_EQ(s.At(b + "DummyTarget.hited"), "false");
    }

    // Shot off, it is put back after its five seconds and stays put: no speed kept from the fall.
    gametest::Session shot = e2e::Play(
        R"({"scene": "Training", "prefs": {"Controls": 1}, "seed": 5, "fps": 30, "duration": 16, "steps": [
        {"at": 1.0, "set": "LevelManager.ActionCamera.active", "value": false},)" +
        read(1.2, "before") + R"(,
        {"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
        {"at": 2, "aim": {"path": ")" + plate + R"(/Plate"}},
        {"at": 2, "press": "CanvasControls.m_shootButton"},)" +
        read(3, "knocked") + "," + read(14, "back") + "," + read(15.5, "later") + "]}");
    ASSERT_EQ(shot.code, 0) << shot.error;
    EXPECT_EQ(shot.At("errors"), "[]");
    EXPECT_EQ(shot.At("readings>knocked>DummyTarget.hited"), "true");
    double before[3], knocked[3], back[3], later[3];
    ASSERT_TRUE(ReadPoint(shot, "readings>before>DummyTarget.Target.position", before));
    ASSERT_TRUE(ReadPoint(shot, "readings>knocked>DummyTarget.Target.position", knocked));
    ASSERT_TRUE(ReadPoint(shot, "readings>back>DummyTarget.Target.position", back));
    ASSERT_TRUE(ReadPoint(shot, "readings>later>DummyTarget.Target.position", later));
    EXPECT_GT(Apart(before, knocked), 0.05) << "the bullet knocked it";
    EXPECT_EQ(shot.At("readings>back>DummyTarget.hited"), "false");
    EXPECT_LT(Apart(before, back), 0.01) << "restored on its post";
    EXPECT_LT(Apart(back, later), 0.01) << "and at rest there";
}
