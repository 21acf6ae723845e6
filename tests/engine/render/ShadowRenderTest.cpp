#include "RenderFixture.h"

#include "engine/render/QualitySettings.h"

using namespace engine;
using rendertest::RenderFixture;
using rendertest::Rgba;

namespace {

class ShadowRender : public RenderFixture {
protected:
    void TearDown() override { QualitySettings::SetQualityLevel(2); }

    /// A grey ground, a box floating 1 m above it and one resting on it, a sun with shadows on and
    /// a main camera looking down at them.
    void BuildScene() {
        AddMesh("plane", {0, 0, 0}, {2, 1, 2}, {0.7f, 0.7f, 0.7f, 1});
        floating = AddMesh("cube", {2, 1.5f, 0}, {1, 1, 1}, {0.8f, 0.3f, 0.2f, 1});
        resting = AddMesh("cube", {-3, 0.5f, 0}, {1, 1, 1}, {0.2f, 0.3f, 0.8f, 1});
        GameObject* g = engine.CreateGameObject("Sun");
        g->transform().SetEulerAngles({50, 90, 0}); // shadows fall along +x, in view
        sun = g->AddComponent<Light>();
        sun->shadows = true;
        camera = AddCamera({0, 9, -9}, {45, 0, 0});
        camera->gameObject().SetTag("MainCamera");
    }
    /// Where the sun's ray through `p` meets the ground.
    Vec3 OnGround(const Vec3& p) const {
        const Vec3 d = sun->transform().forward();
        return p + d * (p.y / -d.y);
    }
    Rgba Pixel(const Vec3& world) const {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return At(int(s.x), int(s.y));
    }
    static int Sum(const Rgba& c) { return c.r + c.g + c.b; }

    MeshRenderer* floating = nullptr;
    MeshRenderer* resting = nullptr;
    Light* sun = nullptr;
    Camera* camera = nullptr;
};

TEST_F(ShadowRender, BoxDarkensTheGroundOnlyWhenQualityLightAndRendererAllowIt) {
    BuildScene();
    const Vec3 under = OnGround(floating->transform().position());
    const Vec3 open = {0, 0, -4};  // lit ground away from both shadows
    const Vec3 top = {2, 2.0f, 0}; // the floating box's sunlit top face
    // The reference: no shadows at all.
    QualitySettings::SetQualityLevel(0);
    Draw();
    const Rgba litUnder = Pixel(under), litOpen = Pixel(open), litTop = Pixel(top);
    ASSERT_GT(Sum(litUnder), 200) << "the ground under the shadow is lit without shadows";

    struct Case {
        const char* what;
        int quality;
        bool lightShadows, casts, darkened;
    };
    for (Case c :
         {Case{"High", 2, true, true, true}, Case{"Medium", 1, true, true, true},
          Case{"Low has none", 0, true, true, false}, Case{"light with shadows off", 2, false, true, false},
          Case{"renderer with castShadows off", 2, true, false, false}}) {
        QualitySettings::SetQualityLevel(c.quality);
        sun->shadows = c.lightShadows;
        floating->castShadows = c.casts;
        Draw();
        const Rgba u = Pixel(under);
        if (c.darkened)
            EXPECT_LT(Sum(u), Sum(litUnder) * 3 / 4) << c.what;
        else
            EXPECT_NEAR(Sum(u), Sum(litUnder), 6) << c.what;
        // No acne: lit surfaces facing the sun look as they do without shadows.
        if (c.quality == 0) continue; // lower render scale, other pixels
        EXPECT_NEAR(Sum(Pixel(open)), Sum(litOpen), 6) << c.what;
        EXPECT_NEAR(Sum(Pixel(top)), Sum(litTop), 6) << c.what;
    }
}

TEST_F(ShadowRender, ShadowTouchesTheBoxThatRestsOnTheGroundAndFramesRepeat) {
    BuildScene();
    floating->castShadows = false;
    QualitySettings::SetQualityLevel(2);
    sun->shadows = false;
    Draw();
    // Just beside the resting box's foot on the side away from the sun.
    Vec3 d = sun->transform().forward();
    d.y = 0;
    d = glm::normalize(d);
    const Vec3 foot = resting->transform().position() + Vec3(0, -0.5f, 0);
    const Vec3 beside = foot + d * 0.62f; // the box's half width and a few centimetres more
    const Rgba lit = Pixel(beside);
    sun->shadows = true;
    Draw();
    EXPECT_LT(Sum(Pixel(beside)), Sum(lit) * 3 / 4) << "the shadow starts at the box, not away from it";
    const std::vector<uint8_t> first = pixels;
    Draw();
    EXPECT_EQ(first, pixels) << "shadowed frames are byte-identical";
}

TEST_F(ShadowRender, TownWithShadowsStaysInTheDrawCallBudget) {
    AddMesh("plane", {0, 0, 0}, {40, 1, 40}, {0.4f, 0.42f, 0.38f, 1});
    for (int i = 0; i < 500; ++i) {
        const float h = 6.0f + float((i * 37) % 19);
        MeshRenderer* r = AddMesh(i % 3 ? "cube" : "building",
                                  {float(i % 25) * 12 - 150, i % 3 ? h / 2 : 0, float(i / 25) * 12 - 40},
                                  i % 3 ? Vec3(8, h, 8) : Vec3(0.8f, h / 15, 0.8f), {0.8f, 0.78f, 0.7f, 1});
        if (i % 3 == 0) r->texture = "building_windows";
    }
    for (int i = 0; i < 30; ++i)
        AddMesh("capsule", {float(i) * 2 - 30, 1, -50}, {1, 1, 1}, {0.7f, 0.5f, 0.4f, 1});
    GameObject* g = engine.CreateGameObject("Sun");
    g->transform().SetEulerAngles({45, 30, 0});
    g->AddComponent<Light>()->shadows = true;
    AddCamera({0, 30, -90}, {15, 0, 0})->gameObject().SetTag("MainCamera");
    QualitySettings::SetQualityLevel(2);
    Draw();
    const RenderStats s = render->stats();
    EXPECT_GT(s.shadowDrawCalls, 0);
    EXPECT_LE(s.shadowDrawCalls, 4) << "one call per caster mesh";
    EXPECT_LT(s.drawCalls, 150);
}

} // namespace
