/*
 * Checks whole 3D frames by sampling their pixels: a lit scene, PNG captures, camera order and
 * layer masks, instancing and quality levels. The tests fill the engine's scene, call Draw and
 * then compare colours or the renderer's counters. Lit colours are compared by inequalities, since
 * lighting and fog shift exact values, while unlit meshes and solid clears allow near-exact ones.
 * The quality level is static and outlives a test, so the test that changes it ends on level 2.
 */
#include "RenderFixture.h"

#include "engine/render/QualitySettings.h"

#include <cmath>
#include <set>
#include <stb_image.h>

using namespace engine;
using rendertest::RenderFixture;

namespace {

class SceneRender : public RenderFixture {
protected:
    /// Ground, a few boxes, a sun, and a main camera looking at them from above the ground.
    void BuildSmallScene() {
        AddMesh("plane", {0, 0, 0}, {10, 1, 10}, {0.35f, 0.55f, 0.25f, 1});
        // Box centres fall at x = -6, -2, 2 and 6, and green rises from 0.3 to 0.75, so the first
        // box is the reddest.
        for (int i = 0; i < 4; ++i)
            AddMesh("cube", {float(i) * 4 - 6, 1, 12}, {2, 2, 2}, {0.8f, 0.3f + 0.15f * float(i), 0.2f, 1});
        GameObject* sun = engine.CreateGameObject("Sun");
        sun->transform().SetEulerAngles({50, 30, 0});
        sun->AddComponent<Light>()->type = LightType::Directional;
        camera = AddCamera({0, 3, -6}, {10, 0, 0});
        camera->gameObject().SetTag("MainCamera");
    }
    Camera* camera = nullptr;
    static int Distinct(const std::vector<uint8_t>& px) {
        std::set<uint32_t> colours;
        // Alpha is left out of the key, so two pixels that differ only in alpha count as one
        // colour.
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            colours.insert(uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2]);
        return int(colours.size());
    }
};

TEST_F(SceneRender, SmallSceneHasSkyGroundAndShadedBoxes) {
    BuildSmallScene();
    Draw();
    EXPECT_GT(Distinct(pixels), 40) << "a lit, fogged scene is not a handful of flat colours";
    rendertest::Rgba sky = At(width / 2, height - 3), ground = At(width / 2, 3);
    EXPECT_GT(sky.b, sky.r) << "sky is bluish";
    EXPECT_GT(ground.g, ground.b) << "the grass plane fills the bottom of the view";
    EXPECT_GT(std::abs(sky.r - ground.r) + std::abs(sky.g - ground.g) + std::abs(sky.b - ground.b), 60);
    // A box straight ahead, lit from the sun: reddish, not the sky or the ground.
    const Vec3 onScreen = camera->WorldToScreenPoint({-6, 1, 11});
    // The first box is centred at z 12 and is 2 deep, so z 11 is the middle of the face turned to
    // the camera; its base colour of 0.8 red to 0.2 blue leaves room for the margin of 40.
    rendertest::Rgba box = At(int(onScreen.x), int(onScreen.y));
    EXPECT_GT(box.r, box.b + 40);
    EXPECT_EQ(render->stats().cameras, 1);

    // Two frames of the same scene are byte-identical.
    std::vector<uint8_t> first = pixels;
    Draw();
    EXPECT_EQ(first, pixels);
}

TEST_F(SceneRender, CaptureWritesPngAtTheSizeFactor) {
    BuildSmallScene();
    const std::string dir = ::testing::TempDir();
    // Capture needs a drawn frame, so this call has to come before the first Draw.
    EXPECT_FALSE(render->Capture(dir + "/none.png", 1.0f)) << "nothing drawn yet";
    Draw();
    struct Case {
        float factor;
        int w, h;
    };
    for (Case c : {Case{1.0f, 320, 240}, Case{0.5f, 160, 120}, Case{2.0f, 640, 480}}) {
        const std::string path = dir + "/capture_" + std::to_string(c.w) + ".png";
        ASSERT_TRUE(render->Capture(path, c.factor)) << c.factor;
        int w = 0, h = 0, n = 0;
        // Four channels are forced whatever the file holds, which keeps the offsets below at 4
        // bytes a pixel.
        unsigned char* img = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        // PNG rows are top-down: the top row is sky, the bottom row grass.
        const unsigned char* top = img + (size_t(w) / 2) * 4;
        const unsigned char* bottom = img + (size_t(h - 1) * size_t(w) + size_t(w) / 2) * 4;
        EXPECT_GT(top[2], top[0]);
        EXPECT_GT(bottom[1], bottom[2]);
        stbi_image_free(img);
    }
    // NaN is listed because it compares false with every bound, so a range test written as two
    // rejections would let it through.
    for (float bad : {0.0f, -1.0f, 9.0f, std::nanf("")})
        EXPECT_FALSE(render->Capture(dir + "/bad.png", bad)) << bad;
    EXPECT_FALSE(render->Capture(dir + "/no/such/folder/x.png", 1.0f)) << "a failed write is reported";
}

TEST_F(SceneRender, CullingMaskDepthOrderAndDepthOnlyClear) {
    // World camera: solid red, sees everything but layer 9. Gun-view camera on top: clears depth
    // only and sees only layer 9, as the rifle's own camera does.
    Camera* world = AddCamera({0, 0, -5}, {0, 0, 0}, 0);
    world->clearFlags = CameraClearFlags::SolidColor;
    world->backgroundColor = {1, 0, 0, 1};
    // Bit 10 is cleared as well as bit 9, so the blue cube on layer 10 is in neither camera's
    // mask.
    world->cullingMask = ~((1 << 9) | (1 << 10));
    Camera* gunView = AddCamera({0, 0, -5}, {0, 0, 0}, 1);
    gunView->clearFlags = CameraClearFlags::Depth;
    gunView->cullingMask = 1 << 9;
    MeshRenderer* rifle = AddMesh("cube", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}, 9);
    rifle->shader = "Unlit";
    AddMesh("cube", {-2.5f, 0, 0}, {1, 1, 1}, {0, 0, 1, 1}, 10)->shader = "Unlit"; // no camera sees layer 10

    Draw();
    rendertest::Rgba centre = At(width / 2, height / 2), corner = At(5, 5);
    EXPECT_GE(centre.r, 250);
    EXPECT_GE(centre.g, 250) << "the gun-view camera drew its layer over the world";
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.g, 0) << "depth-only clear keeps the world camera's picture";
    rendertest::Rgba left = At(width / 2 - 95, height / 2);
    EXPECT_EQ(left.b, 0) << "a layer outside both masks is not drawn";

    // A later solid-colour camera covers the earlier one; swapping depths swaps the result.
    gunView->clearFlags = CameraClearFlags::SolidColor;
    gunView->backgroundColor = {0, 1, 0, 1};
    Draw();
    EXPECT_EQ(At(5, 5).g, 255);
    // Depth -1 puts this camera before the world camera at 0, whose solid clear then wipes both
    // the green and the cube.
    gunView->depth = -1;
    Draw();
    EXPECT_EQ(At(5, 5).r, 255);
    EXPECT_EQ(At(width / 2, height / 2).g, 0) << "the world camera, drawn last, does not see layer 9";

    // A disabled camera draws nothing.
    world->SetEnabled(false);
    Draw();
    EXPECT_EQ(At(5, 5).g, 255);
}

TEST_F(SceneRender, RepeatedMeshesAreInstanced) {
    AddCamera({0, 40, -60}, {30, 0, 0})->farClipPlane = 2000;
    // There are 25 cubes to a row: i = 26 lands at x -46, z 4. Blue takes seven values, so the
    // draw call limit below holds only if colour does not split a batch.
    for (int i = 0; i < 500; ++i)
        AddMesh("cube", {float(i % 25) * 4 - 50, 1, float(i / 25) * 4}, {2, 2, 2},
                {0.5f, 0.5f, float(i % 7) / 7, 1});
    for (int i = 0; i < 30; ++i)
        AddMesh("capsule", {float(i) * 3 - 45, 1, -5}, {1, 1, 1}, {0.8f, 0.6f, 0.5f, 1});
    Draw();
    EXPECT_LE(render->stats().drawCalls, 5) << "sky + one call per mesh";
    EXPECT_GT(render->stats().instances, 300);
}

TEST_F(SceneRender, QualityLevelIsClampedAndChangesRenderScaleAtRunTime) {
    struct Case {
        int asked, got;
    };
    // Levels run from 0 to 2, so 7 is pulled down to 2 and -3 up to 0.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{7, 2}, Case{-3, 0}}) {
        QualitySettings::SetQualityLevel(c.asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.got) << c.asked;
    }
    AddMesh("cube", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1})->shader = "Unlit";
    Camera* cam = AddCamera({0, 0, -3}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    QualitySettings::SetQualityLevel(0);
    Draw();
    EXPECT_EQ(width, kWidth) << "the screen keeps its size at a low render scale";
    // Draw overwrites pixels, so the low-quality frame is copied before the next one.
    std::vector<uint8_t> low = pixels;
    QualitySettings::SetQualityLevel(2);
    Draw();
    EXPECT_NE(low, pixels) << "the half-resolution view is upscaled, so edges differ";
    EXPECT_GE(At(width / 2, height / 2).r, 250);
}

} // namespace
