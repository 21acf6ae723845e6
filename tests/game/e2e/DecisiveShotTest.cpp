// The decisive shot as shipped: on default settings every pick of the action camera takes the view
// (a one-target mission's kill always plays in bullet time), and the kill replay, whichever preset
// filmed the shot, shows the bullet's last stretch and then the fall, for at least 2.5 s.
#include "E2eHarness.h"

using gametest::Session;

namespace {

// One bare step object with no comma on either side, so whoever splices it into a step list
// supplies the commas. It runs at 1.5 s, ahead of the aim and shot at 2 s.
const char* const kClose = R"({"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}})";

// Starts the session's JSON object and leaves it open after a trailing comma: the caller must
// append the "steps" array and the closing brace. `level` counts from zero, so 0 plays mission 1
// and 19 plays mission 20.
std::string Head(int level, int seed, double duration) {
    return R"({"scene": "Kestrova 1", "prefs": {"Controls": 1, "Senstivity": 0.3, "CurrentLevel": )" +
           std::to_string(level) + R"(}, "seed": )" + std::to_string(seed) + R"(, "fps": 30, "duration": )" +
           std::to_string(duration) + ", ";
}

} // namespace

TEST(DecisiveShot, EveryPickOfTheShippedCameraTakesTheView) {
    // Missions 1, 2, 4 and 20 have one target each; the seeds give the camera's random pick.
    for (int level : {0, 1, 3, 19}) {
        for (int seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE("mission " + std::to_string(level + 1) + ", seed " + std::to_string(seed));
            std::string steps = std::string(kClose) + R"(,
                {"at": 2, "aim": {"path": "Missions/Mission )" + std::to_string(level + 1) +
                                R"(/Targets/Target 1"}, "part": "Spine"},
                {"at": 2, "press": "CanvasControls.m_shootButton"})";
            // Twelve samples a quarter of a second apart, from 2.1 s to 4.85 s, all inside the 5.2
            // s session.
            for (int i = 0; i < 12; ++i)
                steps += R"(, {"at": )" + std::to_string(2.1 + i * 0.25) +
                         R"(, "read": "KR_ActionCamera.MainCamera.enabled", "as": "f)" + std::to_string(i) + "\"}";
            Session s = e2e::Play(Head(level, seed, 5.2) + R"("steps": [)" + steps + "]}");
            // A session that fails to run ends the whole test here, so the remaining seeds and
            // missions are not tried.
            ASSERT_EQ(s.code, 0) << s.error;
            EXPECT_EQ(s.At("errors"), "[]");
            int taken = 0;
            for (int i = 0; i < 12; ++i)
                if (s.At("readings>f" + std::to_string(i) + ">KR_ActionCamera.MainCamera.enabled") == "true") ++taken;
            // The samples need not be consecutive: any four of the twelve with the camera enabled
            // are enough.
            EXPECT_GE(taken, 4) << "the kill played in bullet time";
        }
    }
}

TEST(DecisiveShot, TheReplayShowsTheBulletArriveAndTheFallForAtLeastTwoAndAHalfSeconds) {
    const char* presets[] = {"follow", "fast hit", "hit slow", "slow hit"};
    for (int preset = 0; preset < 4; ++preset) {
        SCOPED_TRACE(presets[preset]);
        // The random pick is switched off along with setting the index, so that each pass films
        // with the preset it names.
        std::string steps = R"({"at": 1.0, "set": "KR_ActionCamera.RandomIndex", "value": false},
            {"at": 1.0, "set": "KR_ActionCamera.PresetIndex", "value": )" +
                            std::to_string(preset) + "}," + kClose + R"(,
            {"at": 2, "aim": {"path": "Missions/Mission 1/Targets/Target 1"}, "part": "Head"},
            {"at": 2, "press": "CanvasControls.m_shootButton"},
            {"at": 12.5, "press": "Button", "on": {"path": "Canvas/Panels/Complete/Frame/Replay"}})";
        const int frames = 120; // twelve seconds: the slow-hit preset's replay runs about six
        for (int i = 0; i < frames; ++i)
            steps += R"(, {"at": )" + std::to_string(12.55 + i * 0.1) +
                     R"(, "read": ["KillReplay.playing", "KR_ActionCamera.MainCamera.enabled"], "as": "r)" +
                     std::to_string(i) + R"("}, {"at": )" + std::to_string(12.55 + i * 0.1) +
                     R"(, "read": "MeshRenderer.activeInHierarchy", "on": {"path": "KillReplay Stand-ins/Bullet"},
                        "as": "b)" + std::to_string(i) + "\"}";
        Session s = e2e::Play(Head(0, 5, 24.8) + R"("steps": [)" + steps + "]}");
        ASSERT_EQ(s.code, 0) << s.error;
        int playing = 0, bulletSeen = 0, viewLost = 0;
        bool ended = false;
        for (int i = 0; i < frames; ++i) {
            const std::string r = "readings>r" + std::to_string(i) + ">";
            if (s.At(r + "KillReplay.playing") != "true") {
                // Samples before the replay starts leave this false, since none has been counted
                // as playing yet; the first idle sample after a playing one makes it true.
                ended = playing > 0;
                continue;
            }
            ++playing;
            if (s.At(r + "KR_ActionCamera.MainCamera.enabled") != "true") ++viewLost;
            if (s.At("readings>b" + std::to_string(i) + ">MeshRenderer.activeInHierarchy") == "true") ++bulletSeen;
        }
        // Samples are 0.1 s apart, so 25 of them stand for the 2.5 s minimum.
        EXPECT_GE(playing, 25) << "tenths of a second of replay";
        EXPECT_TRUE(ended) << "the replay ends by itself";
        EXPECT_EQ(viewLost, 0) << "the camera keeps the view to the end";
        EXPECT_GE(bulletSeen, 3) << "the bullet flies in the replay for a while";
        // Strictly fewer: with 30 playing samples, 29 showing the bullet pass and 30 fail.
        EXPECT_LT(bulletSeen, playing) << "and the fall follows the hit";
    }
}
