// The follow-the-bullet view of bullet time must show the bullet: the frame is drawn looking at
// where the bullet is, not where it was when the camera last moved.
#include "BallisticsFixture.h"

#include <gtest/gtest.h>

namespace math = engine::math;

TEST(BulletFollowView, TheDrawnFrameLooksAtTheBulletWhereItIs) {
    ballistics::BallisticsFixture f;
    game::KR_ActionCamera* cam = f.MakeActionCamera();
    game::KR_Bullet* bullet = f.Fire({0, 2, 0}, {0.05f, 0, 1});
    f.Steps(1);
    // What the follow preset sets up on a detection: trail the bullet closely from its left.
    cam->ObjectLookAt = &bullet->gameObject();
    cam->Follow = true;
    cam->LengthMult = 0.1f;
    cam->CameraOffset = engine::Vec3(-1, 0, 0);
    cam->ActionBullet(10);
    for (int i = 0; i < 10; ++i) {
        f.Steps(1);
        const engine::Vec3 toBullet = bullet->transform().position() - cam->transform().position();
        EXPECT_LT(math::Angle(cam->transform().forward(), toBullet), 1.0f) << "frame " << i;
    }
}
