// Aiming the player's view at a point, on rigs in awkward poses: the centre of the camera must point
// at the point at once and stay there, since the rifle's bullets leave along it.
#include "GameAim.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/weapon/FPSController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using engine::Vec3;
namespace math = engine::math;

namespace {

struct Rig {
    Vec3 parentEuler{0};           ///< the rig's parent (a vehicle, a tilted stand)
    Vec3 ownEuler{0};              ///< the controller object's own pose before its start
    Vec3 cameraOffset{0, 0.7f, 0}; ///< the camera off the turning pivot
    Vec3 cameraEuler{0};           ///< the camera's own rest rotation (roll)
};

class AimFixture {
public:
    explicit AimFixture(const Rig& rig) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        m_engine.SetSceneList({{"Aim", [](engine::Scene&, std::string&) { return true; }}});
        m_engine.LoadSceneNow(0);
        engine::GameObject* parent = m_engine.CreateGameObject("Stand");
        parent->transform().SetPosition({3, 1, -2});
        parent->transform().SetEulerAngles(rig.parentEuler);
        engine::GameObject* player = m_engine.CreateGameObject("Player", &parent->transform());
        player->transform().SetLocalEulerAngles(rig.ownEuler);
        engine::GameObject* cam = m_engine.CreateGameObject("Camera", &player->transform());
        cam->transform().SetLocalPosition(rig.cameraOffset);
        cam->transform().SetLocalEulerAngles(rig.cameraEuler);
        camera = cam->AddComponent<engine::Camera>();
        view = player->AddComponent<game::FPSController>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            m_engine.Frame(1.0 / 60);
    }
    /// Degrees between the camera's forward axis and the line from the camera to `point`.
    double MissBy(const Vec3& point) const {
        const glm::dvec3 a(camera->transform().forward()), b(point - camera->transform().position());
        return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
    }

    engine::Camera* camera = nullptr;
    game::FPSController* view = nullptr;

private:
    engine::Engine m_engine;
};

} // namespace

TEST(AimVerb, PointsTheCameraCentreAtThePointWhateverThePose) {
    struct Case {
        const char* name;
        Rig rig;
        Vec3 point;
        bool started;                ///< the controller has run its first frame before the aim
        std::optional<float> recoil; ///< a shot's kick still settling
    };
    const Case cases[] = {
        {"level rig, target right and low", {}, {40, -3, 120}, true, {}},
        {"target behind, left and up", {}, {-150, 30, -200}, true, {}},
        {"tilted stand, camera off the pivot and rolled",
         {{8, 35, -12}, {0, 0, 0}, {0.1f, 0.7f, 0.25f}, {0, 0, 10}},
         {-60, 4, 300},
         true,
         {}},
        {"view turned and kicked before the aim", {{0, 20, 0}}, {10, 2, 200}, true, 10.0f},
        {"controller not started yet, its object turned", {{0, 0, 0}, {0, 90, 0}}, {200, 5, 30}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AimFixture f(c.rig);
        if (c.started) {
            f.Frames(2);
            f.view->rotationX = f.view->rotationXtemp = 37; // somewhere else entirely
            f.view->rotationY = f.view->rotationYtemp = -20;
            f.Frames(1);
        }
        if (c.recoil) f.view->stunY = *c.recoil;
        std::string error;
        ASSERT_TRUE(sniper::AimViewAt(c.point, error)) << error;
        // The rifle may fire in the same frame, before the view controller runs.
        if (c.started) {
            EXPECT_LT(f.MissBy(c.point), 0.01);
        }
        EXPECT_FLOAT_EQ(f.view->rotationX, f.view->rotationXtemp);
        EXPECT_FLOAT_EQ(f.view->rotationY, f.view->rotationYtemp);
        f.Frames(1);
        EXPECT_LT(f.MissBy(c.point), 0.02f) << "one frame later";
        f.Frames(30);
        // Only the camera's own rest bob moves it now (0.3 units up at most, 100+ units away).
        EXPECT_LT(f.MissBy(c.point), 0.25f) << "half a second later";
    }
}

TEST(AimVerb, StopsAtTheViewLimitsAndSaysSo) {
    AimFixture f(Rig{});
    f.Frames(2);
    f.view->minimumX = -30;
    f.view->maximumX = 30;
    std::string error;
    EXPECT_FALSE(sniper::AimViewAt({0, 500, 10}, error)) << "straight up is beyond the pitch limit";
    EXPECT_NE(error.find("limits"), std::string::npos) << error;
    EXPECT_FLOAT_EQ(f.view->rotationY, f.view->maximumY);
    EXPECT_FLOAT_EQ(f.view->rotationYtemp, f.view->maximumY);

    error.clear();
    EXPECT_FALSE(sniper::AimViewAt({-100, 1, -30}, error)) << "behind on the left is beyond the yaw limit";
    EXPECT_FLOAT_EQ(f.view->rotationX, -30);

    error.clear();
    EXPECT_TRUE(sniper::AimViewAt({20, 1.7f, 100}, error)) << error;
    EXPECT_LT(f.MissBy({20, 1.7f, 100}), 0.01f);
}
