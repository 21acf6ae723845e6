// Bullet time on the range, preset by preset: while the action camera has the view it stands
// outside the target, shows the target (and, following the bullet, the bullet), never zoomed to a
// point; and the knocked-down dummy falls over.
#include "E2eHarness.h"

#include <cmath>

using gametest::Session;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct View {
    double pos[3], euler[3], fov;
    bool on;
};

double Num(const Session& s, const std::string& path) {
    return e2e::Number(s, path);
}

bool ReadVec(const Session& s, const std::string& path, double out[3]) {
    const std::string text = s.At(path);
    return std::sscanf(text.c_str(), "[%lf,%lf,%lf]", &out[0], &out[1], &out[2]) == 3;
}

/// Whether a world point is on screen for a camera at `v` (Euler z, x, y; left-handed; vertical
/// field of view), on a 16:9 screen.
bool OnScreen(const View& v, const double p[3]) {
    const double x = v.euler[0] * kPi / 180, y = v.euler[1] * kPi / 180;
    const double fwd[3] = {std::sin(y) * std::cos(x), -std::sin(x), std::cos(y) * std::cos(x)};
    const double right[3] = {std::cos(y), 0, -std::sin(y)};
    const double up[3] = {std::sin(y) * std::sin(x), std::cos(x), std::cos(y) * std::sin(x)};
    const double d[3] = {p[0] - v.pos[0], p[1] - v.pos[1], p[2] - v.pos[2]};
    auto dot = [&](const double a[3]) { return a[0] * d[0] + a[1] * d[1] + a[2] * d[2]; };
    const double z = dot(fwd);
    if (z <= 0) return false;
    const double t = std::tan(v.fov * kPi / 360);
    return std::abs(dot(up) / z) < t && std::abs(dot(right) / z) < t * 16.0 / 9.0;
}

double Distance(const double a[3], const double b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace

TEST(BulletTimeFraming, EveryTakeOverFramesTheShotFromOutsideTheTarget) {
    const char* names[] = {"follow", "fast hit", "hit slow", "slow hit"};
    for (int preset = 0; preset < 4; ++preset) {
        SCOPED_TRACE(names[preset]);
        std::string steps = R"({"at": 1.0, "set": "KR_ActionCamera.RandomIndex", "value": false},
            {"at": 1.0, "set": "KR_ActionCamera.PresetIndex", "value": )" +
                            std::to_string(preset) + R"(},
            {"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
            {"at": 1.9, "read": ["MeshFilter.position"], "on": {"path": "Targets/Dummy 1/Head"}, "as": "head"},
            {"at": 2, "aim": {"path": "Targets/Dummy 1"}, "part": "Head"},
            {"at": 2, "press": "CanvasControls.m_shootButton"})";
        const int frames = 90;
        for (int i = 0; i < frames; ++i)
            steps += R"(, {"at": )" + std::to_string(2.0 + (i + 1) / 30.0) +
                     R"(, "read": ["KR_ActionCamera.position", "KR_ActionCamera.rotation",
                         "KR_ActionCamera.MainCamera.fieldOfView", "KR_ActionCamera.MainCamera.enabled",
                         "KR_Bullet.position"], "as": "f)" +
                     std::to_string(i) + "\"}";
        Session s = e2e::Play(R"({"scene": "Training", "prefs": {"Controls": 1}, "seed": 5, "fps": 60,
            "duration": 5.1, "steps": [)" + steps + "]}");
        ASSERT_EQ(s.code, 0) << s.error;

        double head[3];
        ASSERT_TRUE(ReadVec(s, "readings>head>MeshFilter.position", head)) << s.At("readings>head");
        int taken = 0, targetShown = 0, bulletShown = 0, bulletFrames = 0;
        for (int i = 0; i < frames; ++i) {
            const std::string f = "readings>f" + std::to_string(i) + ">";
            View v{};
            v.on = s.At(f + "KR_ActionCamera.MainCamera.enabled") == "true";
            if (!v.on) continue;
            ++taken;
            ASSERT_TRUE(ReadVec(s, f + "KR_ActionCamera.position", v.pos));
            ASSERT_TRUE(ReadVec(s, f + "KR_ActionCamera.rotation", v.euler));
            v.fov = Num(s, f + "KR_ActionCamera.MainCamera.fieldOfView");
            EXPECT_GE(v.fov, 4.0) << "frame " << i << ": zoomed to a point";
            // Outside the dummy: more than a body's width from its head and from its post.
            const double post[3] = {head[0], v.pos[1], head[2]};
            EXPECT_GT(Distance(v.pos, head), 0.8) << "frame " << i;
            EXPECT_GT(v.pos[1] > head[1] + 0.3 ? 1.0 : Distance(v.pos, post), 0.6) << "frame " << i;
            if (OnScreen(v, head)) ++targetShown;
            double bullet[3];
            if (ReadVec(s, f + "KR_Bullet.position", bullet)) {
                ++bulletFrames;
                if (OnScreen(v, bullet)) ++bulletShown;
            }
        }
        EXPECT_GT(taken, 10);
        // The target is in the picture for most of the take-over; the follow preset shows the bullet
        // while it flies (the others show where it will strike).
        EXPECT_GE(targetShown * 4, taken * 3) << targetShown << " of " << taken;
        if (preset == 0) {
            EXPECT_GE(bulletShown * 4, bulletFrames * 3) << bulletShown << " of " << bulletFrames;
        }
    }
}

TEST(BulletTimeFraming, TheKnockedDownDummyFallsOver) {
    Session s = e2e::Play(R"json({"scene": "Training", "prefs": {"Controls": 1}, "seed": 5, "fps": 60, "duration": 4.6,
        "steps": [{"at": 1.0, "set": "KR_ActionCamera.RandomIndex", "value": false},
                  {"at": 1.0, "set": "LevelManager.ActionCamera.active", "value": false},
                  {"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
                  {"at": 2, "aim": {"path": "Targets/Dummy 1"}, "part": "Head"},
                  {"at": 2, "press": "CanvasControls.m_shootButton"},
                  {"at": 2.4, "read": ["Animation.rotation"], "on": {"path": "DummyCorpse(Clone)"}, "as": "early"},
                  {"at": 4.5, "read": ["Animation.rotation"], "on": {"path": "DummyCorpse(Clone)"}, "as": "late"}]})json");
    ASSERT_EQ(s.code, 0) << s.error;
    double early[3], late[3];
    ASSERT_TRUE(ReadVec(s, "readings>early>Animation.rotation", early)) << s.At("readings");
    ASSERT_TRUE(ReadVec(s, "readings>late>Animation.rotation", late)) << s.At("readings");
    // Tipped backwards (away from the shooter) about its foot, from upright to lying.
    EXPECT_LT(early[0], 30.0);
    EXPECT_GT(late[0], 70.0);
    EXPECT_LT(late[0], 100.0);
}
