// Projection, libraries, particles and field tables: no GL needed.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLibrary.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// An engine with an empty scene already live, so a test can create objects at once.
struct Live {
    Engine engine;
    Live() {
        engine.SetSceneList({{"Empty", [](Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
    }
};

TEST(CameraProjection, WorldToScreenTable) {
    Live live;
    // The expected pixels below depend on this size. It is static, so the end of the test sets
    // 1280 by 720 again.
    Screen::SetSize(1920, 1080);
    Camera* cam = live.engine.CreateGameObject("Cam")->AddComponent<Camera>();
    cam->fieldOfView = 60;
    struct Case {
        const char* what;
        Vec3 world, screen;
    };
    // The field of view is vertical: half of 60 degrees is 30, and 10 * tan(30°) is about 5.77.
    const float edge = 10 * std::tan(30 * math::kDeg2Rad); // half height of the view at 10 m
    // The camera sits at the origin looking along +z, and screen z is the distance ahead.
    // Sideways, 16/9 of the half height reaches the right edge. Twice that gives 960 + 2 * 960 =
    // 2880, which is not clamped to the screen. Behind the camera the negative depth flips the
    // offset, so 960 - 960 = 0.
    const Case cases[] = {
        {"centre", {0, 0, 10}, {960, 540, 10}},
        {"top edge", {0, edge, 10}, {960, 1080, 10}},
        {"right edge", {edge * 16 / 9, 0, 10}, {1920, 540, 10}},
        {"off screen right", {edge * 32 / 9, 0, 10}, {2880, 540, 10}},
        {"behind, mirrored", {edge * 16 / 9, 0, -10}, {0, 540, -10}},
    };
    for (const Case& c : cases) {
        Vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.5f) << c.what;
        EXPECT_NEAR(s.y, c.screen.y, 0.5f) << c.what;
        EXPECT_NEAR(s.z, c.screen.z, 1e-3f) << c.what;
        // Only points in front of the camera are taken back to the world.
        if (c.screen.z > 0) {
            Vec3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::length(back - c.world), 0, 1e-3f) << c.what << ": screen to world inverts it";
        }
    }

    // A turned and moved camera: forward distance, screen centre ray, viewport origin.
    cam->transform().SetPosition({5, 2, 0});
    cam->transform().SetEulerAngles({0, 90, 0}); // looks along +x
    // The point is at x = 25 and the camera at x = 5, so it lies 20 ahead along the turned view.
    EXPECT_NEAR(cam->WorldToScreenPoint({25, 2, 0}).z, 20, 1e-3f);
    ViewRay ray = cam->ScreenPointToRay({960, 540, 0});
    EXPECT_NEAR(glm::length(ray.direction - Vec3(1, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint({960, 540, 0}) - Vec3(5, 2, 0)), 0, 1e-4f)
        << "depth 0 is the camera's own position";
    // The lower left corner of the view at depth 1, so it must lie below the camera's height of 2.
    Vec3 corner = cam->ViewportToWorldPoint({0, 0, 1});
    EXPECT_LT(corner.y, 2.0f);
    EXPECT_GT(corner.z, 0.0f) << "viewport x = 0 is to the camera's left (+z when facing +x)";
    Screen::SetSize(1280, 720);
}

TEST(CameraProjection, MainIsTheFirstEnabledTaggedCamera) {
    Live live;
    Camera* untagged = live.engine.CreateGameObject("A")->AddComponent<Camera>();
    Camera* off = live.engine.CreateGameObject("B")->AddComponent<Camera>();
    off->gameObject().SetTag("MainCamera");
    off->SetEnabled(false);
    // Neither camera qualifies: one is enabled but has no tag, the other has the tag but is
    // disabled.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* on = live.engine.CreateGameObject("C")->AddComponent<Camera>();
    on->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), on);
    EXPECT_EQ(Camera::allCameras().size(), 3u) << "disabled cameras on active objects are listed too";
    // Deactivating the object takes its camera out of both results, whereas disabling the
    // component only kept it from being main.
    on->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    (void)untagged;
}

TEST(MeshLibrary, BuiltinsAreValidAndFaceOutwards) {
    // "plane" is left out because it is flat: its triangles lie level with the centre, so the dot
    // product would be 0 and count as inward.
    for (const char* name : {"cube", "sphere", "capsule", "cylinder", "building"}) {
        const MeshData* m = MeshLibrary::Find(name);
        ASSERT_NE(m, nullptr) << name;
        ASSERT_TRUE(m->IsValid()) << name;
        Vec3 lo, hi;
        m->Bounds(lo, hi);
        const Vec3 centre = (lo + hi) * 0.5f;
        int inward = 0;
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            const Vec3 a = m->positions[m->indices[t]], b = m->positions[m->indices[t + 1]],
                       c = m->positions[m->indices[t + 2]];
            // The cross product follows the winding of the triangle. It must point the same way as
            // the line from the centre of the bounds to the triangle's middle, otherwise the front
            // faces inwards.
            Vec3 face = glm::cross(b - a, c - a);
            // Triangles with almost no area have no usable direction, so they are skipped.
            if (glm::length(face) < 1e-9f) continue; // pole slivers
            if (glm::dot(face, (a + b + c) / 3.0f - centre) <= 0) inward++;
        }
        EXPECT_EQ(inward, 0) << name << ": front faces must point away from the centre";
    }
    EXPECT_EQ(MeshLibrary::Find("plane")->normals[0], Vec3(0, 1, 0));
    EXPECT_EQ(MeshLibrary::Find("nothing"), nullptr);

    MeshData broken;
    broken.positions = {{0, 0, 0}, {1, 0, 0}};
    broken.normals = {{0, 1, 0}, {0, 1, 0}};
    // Index 2 needs a third position and there are only two.
    broken.indices = {0, 1, 2};
    EXPECT_FALSE(MeshLibrary::Register("broken", broken)) << "index out of range";
    EXPECT_EQ(MeshLibrary::Find("broken"), nullptr);
    EXPECT_TRUE(MeshLibrary::Register("crate", MeshData(*MeshLibrary::Find("cube"))));
    // A picture needs four bytes per pixel, so 2 by 2 takes 16 and 15 is refused. The 9000 wide
    // one has the right number of bytes and is refused for its size alone.
    EXPECT_FALSE(TextureLibrary::Register("bad", 2, 2, std::vector<uint8_t>(15)));
    EXPECT_FALSE(TextureLibrary::Register("huge", 9000, 1, std::vector<uint8_t>(9000 * 4)));
    EXPECT_TRUE(TextureLibrary::Register("dot", 1, 1, {1, 2, 3, 4}));
}

TEST(ParticleEffect, PresetEmitsDiesAndScalesWithQuality) {
    Live live;
    QualitySettings::SetQualityLevel(2);
    // Configured before it loads, as a scene file does: the preset then sets every emission value.
    GameObject* holder = live.engine.CreateGameObject("Blood");
    // While the object is inactive the effect does not load, which leaves time to choose the
    // preset. Activating it then applies the preset and starts the effect without a call to Play.
    holder->SetActive(false);
    auto* blood = holder->AddComponent<ParticleEffect>();
    blood->preset = ParticlePreset::Blood;
    blood->emissionRate = 500; // overridden by the preset
    holder->SetActive(true);
    EXPECT_TRUE(blood->isPlaying());
    EXPECT_EQ(blood->particleCount(), 30u) << "the preset's burst";
    const float vy = blood->particles()[0].velocity.y;
    blood->Simulate(0.1f);
    EXPECT_LT(blood->particles()[0].velocity.y, vy) << "blood falls";
    // Together with the step above, 2.1 s have passed, longer than both the particles and the
    // effect last.
    blood->Simulate(2.0f);
    EXPECT_EQ(blood->particleCount(), 0u) << "every particle dies after its lifetime";
    EXPECT_FALSE(blood->isAlive()) << "a one-shot effect ends after its duration";

    // The lowest quality level thins out an emission but must leave at least one particle. The
    // level is static, so it is put back to 2 before the smoke is counted.
    QualitySettings::SetQualityLevel(0);
    blood->Emit(30);
    EXPECT_LT(blood->particleCount(), 30u);
    EXPECT_GE(blood->particleCount(), 1u);
    QualitySettings::SetQualityLevel(2);

    auto* smoke = live.engine.CreateGameObject("Smoke")->AddComponent<ParticleEffect>();
    smoke->looping = true;
    // Ten steps of 0.1 s cover two cycles of 0.5 s, with bursts at 0, 0.5 and 1.0 s: 3 * 5 = 15. A
    // rate of 0 and a lifetime of 10 s mean that nothing else adds or removes particles.
    smoke->burst = 5;
    smoke->emissionRate = 0;
    smoke->duration = 0.5f;
    smoke->startLifetime = 10;
    smoke->Play();
    for (int i = 0; i < 10; ++i)
        smoke->Simulate(0.1f);
    EXPECT_EQ(smoke->particleCount(), 15u) << "a looping effect bursts again at each cycle";
    EXPECT_TRUE(smoke->isPlaying());
}

TEST(RenderTypes, FieldTablesConfigureComponentsByName) {
    // Has to run before the lookups by name below, which go through the registry.
    RegisterRenderTypes();
    for (const char* name :
         {"Camera", "Light", "MeshFilter", "MeshRenderer", "ParticleEffect", "LineRenderer"})
        EXPECT_NE(TypeRegistry::Find(name), nullptr) << name;
    Live live;
    GameObject* g = live.engine.CreateGameObject("Cam");
    Component* cam = g->AddComponent(*TypeRegistry::Find("Camera"));
    ASSERT_NE(cam, nullptr);
    std::string error;
    const FieldList& fields = cam->Type().Fields();
    EXPECT_TRUE(fields.Find("clearFlags")->set(cam, Value("Depth"), error)) << error;
    // An unknown enum name is refused and leaves the field alone, so clearFlags is still Depth
    // when it is read below.
    EXPECT_FALSE(fields.Find("clearFlags")->set(cam, Value("Sometimes"), error));
    EXPECT_TRUE(fields.Find("fieldOfView")->set(cam, Value(35.0), error));
    EXPECT_EQ(static_cast<Camera*>(cam)->clearFlags, CameraClearFlags::Depth);
    EXPECT_FLOAT_EQ(static_cast<Camera*>(cam)->fieldOfView, 35);

    auto* line = g->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(5, {1, 1, 1}); // ignored, logged
    line->SetPosition(1, {1, 1, 1});
    EXPECT_EQ(line->positions[1], Vec3(1, 1, 1));
    // A negative count is treated as an empty line. The call itself still succeeds, as the method
    // was found by its name.
    EXPECT_TRUE(line->CallMethod("SetPositionCount", {Value(-4)}));
    EXPECT_TRUE(line->positions.empty());
}

} // namespace

TEST(TextureLibrary, DeferredPicturesAreMadeOnceWhenFirstLookedUp) {
    int made = 0;
    // Registering only stores the maker. The counter shows that the first Find runs it and that
    // the second reuses the picture.
    TextureLibrary::RegisterDeferred("deferred_dot", [&made] {
        made++;
        return TextureLibrary::Made{1, 1, {9, 8, 7, 6}};
    });
    EXPECT_EQ(made, 0) << "nothing is drawn before something asks";
    const TextureLibrary::Entry* e = TextureLibrary::Find("deferred_dot");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->rgba, (std::vector<uint8_t>{9, 8, 7, 6}));
    TextureLibrary::Find("deferred_dot");
    EXPECT_EQ(made, 1);
    // A maker that draws a picture Register would refuse leaves no picture behind.
    TextureLibrary::RegisterDeferred("deferred_bad", [] { return TextureLibrary::Made{2, 2, {1, 2, 3}}; });
    EXPECT_EQ(TextureLibrary::Find("deferred_bad"), nullptr);
    EXPECT_EQ(TextureLibrary::Find("deferred_bad"), nullptr);
}
