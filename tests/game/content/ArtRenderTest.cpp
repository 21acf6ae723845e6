// Draws a person, a car and a rifle headless and checks they show up where they stand. With
// SNIPER_ART_DOCS=1 in the environment the frames are also written to docs/art-*.png.
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "game/content/CarArt.h"
#include "game/content/PersonArt.h"
#include "game/content/PictureArt.h"
#include "game/content/ProceduralArt.h"
#include "game/content/RifleArt.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureLibrary.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <stb_image_write.h>

using namespace engine;
using namespace game;

namespace {

// Each test gets its own engine with a ground plane, a sun and a camera. The pictures are judged
// by comparing two frames of the same view and not against stored images, so differences between
// GL drivers matter little.
class ArtRender : public ::testing::Test {
protected:
    static constexpr int kW = 640, kH = 480;
    Engine engine;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        RegisterProceduralArt();
        // The one scene has a builder that adds nothing and reports success. It must be loaded
        // before any object is created, because BuildArt places its objects in the active scene.
        engine.SetSceneList({{"Empty", [](Scene&, std::string&) { return true; }}});
        ASSERT_TRUE(engine.LoadSceneNow(0));
        std::string error;
        auto context = CreateHeadlessGlContext(kW, kH, error);
        // A skip inside SetUp also keeps the test body from running, so the null camera is never
        // used on a machine without GL.
        if (!context) GTEST_SKIP() << "no headless GL here: " << error;
        // The context is moved into the render system, so the local pointer must not be used after
        // this line.
        render = &engine.AddSystem<RenderSystem>(std::move(context));
        if (!render->hasContext()) GTEST_SKIP() << "the renderer could not start";
        GameObject* ground = engine.CreateGameObject("Ground");
        ground->AddComponent<MeshFilter>()->mesh = "plane";
        ground->AddComponent<MeshRenderer>()->color = {0.45f, 0.47f, 0.45f, 1};
        ground->transform().SetLocalScale({4, 1, 4});
        GameObject* sun = engine.CreateGameObject("Sun");
        sun->transform().SetEulerAngles({40, 150, 0});
        sun->AddComponent<Light>()->type = LightType::Directional;
        GameObject* cam = engine.CreateGameObject("Camera");
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 40;
    }

    void Look(const Vec3& from, const Vec3& at) {
        // The position comes first because LookAt turns the camera from where it stands at that
        // moment.
        camera->transform().SetPosition(from);
        camera->transform().LookAt(at);
    }

    std::vector<uint8_t> Draw() {
        // This is a full engine frame and not just a redraw: active components also move on by a
        // sixtieth of a second with each call.
        engine.Frame(1.0 / 60.0);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(render->ReadPixels(px, w, h));
        return px;
    }

    /// Pixels that differ from the empty frame inside a box around a screen point.
    static int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, Vec2 centre, int half) {
        int n = 0;
        // The box is clipped to the frame, so a centre far outside it leaves nothing to loop over
        // and gives 0, which the caller reports as not in view. centre.y is used directly as a row
        // number, so screen points and pixel rows have to count from the same edge.
        for (int y = std::max(0, int(centre.y) - half); y < std::min(kH, int(centre.y) + half); ++y)
            for (int x = std::max(0, int(centre.x) - half); x < std::min(kW, int(centre.x) + half); ++x) {
                const size_t i = (size_t(y) * kW + size_t(x)) * 4;
                // The sum of the three colour differences is compared as a whole, and the result
                // adds 0 or 1. Differences of 10, 10 and 10 make 30 and do not count; 31 does.
                // Alpha is ignored.
                n += std::abs(int(a[i]) - b[i]) + std::abs(int(a[i + 1]) - b[i + 1]) +
                         std::abs(int(a[i + 2]) - b[i + 2]) >
                     30;
            }
        return n;
    }

    static void MaybeWrite(const std::string& name, const std::vector<uint8_t>& rgba) {
        const char* flag = std::getenv("SNIPER_ART_DOCS");
        // Only the exact value "1" turns writing on; unset, empty or "true" leaves the docs folder
        // alone.
        if (!flag || std::string(flag) != "1") return;
        const std::string path = std::string(SNIPER_SOURCE_DIR) + "/docs/" + name;
        const int stride = kW * 4;
        // Rows read back from GL start at the bottom, while a PNG starts at the top. Handing over
        // the last row with a negative stride flips the picture without a copy: with 2560 bytes a
        // row, writing starts at byte 1,226,240 and walks backwards.
        ASSERT_TRUE(stbi_write_png(path.c_str(), kW, kH, 4, rgba.data() + size_t(stride) * (kH - 1), -stride))
            << path;
    }
};

TEST_F(ArtRender, PersonCarAndRifleAppearWhereTheyStand) {
    struct Case {
        const char* file;
        ArtNode art;
        Vec3 eye, at;
        const char* pose; ///< person clip state, or nullptr
    };
    std::vector<Case> cases;
    cases.push_back({"art-person.png", PersonArt(11), {1.6f, 1.5f, 3.4f}, {0, 0.95f, 0}, "Walk"});
    cases.push_back({"art-car.png", CarArt(0, 0), {4.5f, 2.4f, 5.5f}, {0, 0.6f, 0}, nullptr});
    cases.push_back({"art-rifle.png", RifleArt(5), {-2.0f, 0.45f, 0.5f}, {0, 0.02f, 0.3f}, nullptr});
    for (Case& c : cases) {
        GameObject* object = BuildArt(c.art, engine.activeScene());
        // The rifle is lifted by one unit to clear the ground, and the eye and the target below
        // are lifted by the same amount, so the view in the table stays valid relative to the
        // rifle.
        if (c.art.name.rfind("Rifle", 0) == 0) object->transform().SetPosition({0, 1.0f, 0});
        if (c.pose) {
            auto* animator = object->AddComponent<Animator>();
            animator->controller = "Person";
            animator->SetTrigger(c.pose);
            // Twenty steps are a third of a second, enough to leave the starting pose and be drawn
            // in mid-stride. The trigger has to be set before them.
            for (int i = 0; i < 20; ++i)
                animator->Advance(1.0f / 60.0f);
        }
        Vec3 at = c.at;
        Vec3 eye = c.eye;
        if (c.art.name.rfind("Rifle", 0) == 0) {
            at.y += 1.0f;
            eye.y += 1.0f;
        }
        Look(eye, at);
        const std::vector<uint8_t> frame = Draw();
        // Taken while the camera still stands as it did for the frame just drawn.
        const Vec3 onScreen = camera->WorldToScreenPoint(at);
        // Hiding the object and drawing again gives the background to compare with, so what
        // differs is what the object itself contributes.
        object->SetActive(false);
        const std::vector<uint8_t> without = Draw();
        // The box is 80 pixels wide and high, 6400 in all, so the object must change more than an
        // eighth of it.
        EXPECT_GT(Changed(frame, without, Vec2(onScreen), 40), 800) << c.file << " is not in view";
        MaybeWrite(c.file, frame);
        engine.Destroy(object);
    }
}

TEST_F(ArtRender, ScopePictureOverTheScene) {
    GameObject* person = BuildArt(PersonArt(4), engine.activeScene());
    person->transform().SetPosition({0, 0, 0});
    Look({0.3f, 1.45f, 6}, {0, 1.45f, 0});
    // A narrow field of view stands in for the zoom of the scope. SetUp builds a new camera for
    // each test, so it need not be put back.
    camera->fieldOfView = 12;
    std::vector<uint8_t> frame = Draw();
    // Lay the rifle 2 reticle over the frame as the HUD does: its height fills the screen.
    const TextureLibrary::Entry* scope = TextureLibrary::Find("scope_overlay_2");
    ASSERT_NE(scope, nullptr);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Both axes scale by the ratio of the heights, which keeps the lens round, and x is
            // measured from the centre so that the middles coincide. With a picture 1280 x 960, x
            // = 0 is 320 left of centre, becomes 640 left, and lands on column 0. On a narrower
            // picture the clamp repeats its edge column.
            const int sx =
                std::clamp(int((float(x) - kW * 0.5f) * float(scope->height) / kH + scope->width * 0.5f), 0,
                           scope->width - 1);
            // The multiplication comes before the integer division; the other way round, y / kH
            // would be 0 for each row.
            const int sy = std::clamp(y * scope->height / kH, 0, scope->height - 1);
            const uint8_t* s = &scope->rgba[(size_t(sy) * size_t(scope->width) + size_t(sx)) * 4];
            uint8_t* d = &frame[(size_t(y) * kW + size_t(x)) * 4];
            // Ordinary blending with unmultiplied colour: alpha 255 replaces the frame's pixel and
            // 0 leaves it. The frame's own alpha is not touched.
            const float a = float(s[3]) / 255.0f;
            for (int k = 0; k < 3; ++k)
                d[k] = uint8_t(float(s[k]) * a + float(d[k]) * (1 - a));
        }
    // Byte 0 is the red value of the first pixel, which drops to 0 where the overlay is opaque
    // black.
    EXPECT_EQ(frame[0], 0) << "the corner is black";
    MaybeWrite("art-scope.png", frame);
}

} // namespace
