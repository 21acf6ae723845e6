#include "SpecialActorsFixture.h"

#include "game/actors/RotateObj.h"

using engine::Vec3;
namespace math = engine::math;

// The wheel turns about its own axes, whatever the car's heading, at degrees per second of game
// time; disabling it (a halting car) holds it where it is.
TEST(RotateObj, SpinsAboutItsOwnAxesAndHoldsWhenDisabled) {
    struct Case {
        Vec3 speed;    // degrees/s x, y, z
        Vec3 axis;     // own axis it turns about
        float degrees; // after 0.5 s
    };
    for (const Case& c : {Case{{90, 0, 0}, {1, 0, 0}, 45}, Case{{0, -60, 0}, {0, 1, 0}, -30},
                          Case{{0, 0, 200}, {0, 0, 1}, 100}}) {
        specialtest::SpecialFixture f;
        engine::GameObject* car = f.Object("Car");
        car->transform().SetEulerAngles({0, 35, 0});
        engine::GameObject* wheel = f.Object("Wheel", Vec3(1, 0, 1), &car->transform());
        auto* spin = wheel->AddComponent<game::RotateObj>();
        spin->rotationSpeedX = c.speed.x;
        spin->rotationSpeedY = c.speed.y;
        spin->rotationSpeedZ = c.speed.z;
        const engine::Quat before = wheel->transform().rotation();
        f.Frames(25);
        const engine::Quat expected = before * math::AngleAxis(c.degrees, c.axis);
        EXPECT_LT(math::Angle(wheel->transform().rotation(), expected), 0.05f) << c.degrees;

        spin->SetEnabled(false);
        const engine::Quat held = wheel->transform().rotation();
        f.Frames(10);
        EXPECT_LT(math::Angle(wheel->transform().rotation(), held), 1e-4f);
    }
}

TEST(RotateObj, DefaultsTurnTheWheelAboutXAtNinetyDegreesPerSecond) {
    game::RotateObj r;
    EXPECT_EQ(r.rotationSpeedX, 90.0f);
    EXPECT_EQ(r.rotationSpeedY, 0.0f);
    EXPECT_EQ(r.rotationSpeedZ, 0.0f);
}
