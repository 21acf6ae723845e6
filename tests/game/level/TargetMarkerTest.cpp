// Target markers: placement inside the screen, pinning for targets behind, and removal.
#include "game/level/TargetMarker.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/MarkerPalettes.h"
#include "game/level/Target_System.h"
#include "game/state/GameOptions.h"
#include "tests/game/state/RecordingStore.h"

#include <gtest/gtest.h>

using namespace engine;
using game::TargetMarker;

// Tests the marker first as plain arithmetic, then in a running engine. Place is called directly
// with a projected point and must return the clamped centre and leave its limits in the marker's
// fields. The later tests build a MarkerWorld, in which Target_System makes a marker from a
// template, and step it in frames of 0.1 s to see when the marker goes and how its look follows
// the saved palette.
TEST(TargetMarkerPlacement, StaysInsideTheScreen) {
    // A 1920x1080 screen and a 64x64 marker: the centre stays within [32, 1888] x [32, 1048].
    const Vec3 player{0, 0, 0}, forward{0, 0, 1};
    // Half the marker is 32, hence 1920 - 32 = 1888 and 1080 - 32 = 1048. Behind means a negative
    // dot product of forward and the offset to the target: {5, 0, -30} gives -30, so x = 300, left
    // of the middle at 960, is pinned to the right edge. {10, 0, 0} gives 0 and keeps its 300.
    struct Case {
        const char* what;
        Vec2 projected;
        Vec3 target;
        Vec2 expect;
    } cases[] = {
        {"centre", {960, 540}, {0, 0, 50}, {960, 540}},
        {"far right, in front", {2500, 600}, {80, 0, 20}, {1888, 600}},
        {"above and left", {-40, 1200}, {-50, 40, 10}, {32, 1048}},
        {"behind, mirrored to the left half", {300, 500}, {5, 0, -30}, {1888, 500}},
        {"behind, mirrored to the right half", {1500, 500}, {-5, 0, -30}, {32, 500}},
        {"exactly level counts as in front", {300, 500}, {10, 0, 0}, {300, 500}},
    };
    GameObject owner("Marker");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TargetMarker marker;
        Vec2 p = marker.Place(c.projected, c.target, player, forward, 1920, 1080, {64, 64});
        EXPECT_FLOAT_EQ(p.x, c.expect.x);
        EXPECT_FLOAT_EQ(p.y, c.expect.y);
        EXPECT_FLOAT_EQ(marker.minX, 32);
        EXPECT_FLOAT_EQ(marker.maxX, 1888);
        EXPECT_FLOAT_EQ(marker.minY, 32);
        EXPECT_FLOAT_EQ(marker.maxY, 1048);
    }
}

namespace {
struct MarkerWorld {
    Engine engine;
    GameObject* target = nullptr;
    // A handle and not a raw pointer, because the lifetime test asks for the marker after it has
    // been destroyed.
    Handle<GameObject> marker;
    MarkerWorld() {
        engine.SetSceneList({{"Level", [](Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
        GameObject* cam = engine.CreateGameObject("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        GameObject* tmpl = engine.templateStore().CreateObject("Marker");
        tmpl->AddComponent<RectTransform>();
        // The palette test expects exactly this picture and colour back under Standard, so change
        // them in both places.
        Image* look = tmpl->AddComponent<Image>();
        look->SetPicture("target_marker");
        look->SetColor({1, 0.25f, 0.2f, 0.95f});
        tmpl->AddComponent<TargetMarker>();
        GameObject* holder = engine.CreateGameObject("Holder");
        auto* system = engine.CreateGameObject("Target_System")->AddComponent<game::Target_System>();
        system->MarkerTemplate = tmpl;
        system->Holder = holder;
        target = engine.CreateGameObject("Target");
        target->transform().SetPosition({0, 0, 20});
        engine.Frame(0.1);
        system->AddMarker(target);
        marker = &system->mark->gameObject();
        EXPECT_EQ(marker->transform().parent(), &holder->transform());
        engine.Frame(0.1);
    }
};
} // namespace

TEST(TargetMarkerLifetime, RemovedHalfASecondAfterItsTargetIsDestroyed) {
    MarkerWorld w;
    Destroy(w.target);
    w.engine.Frame(0.1); // the target goes; the marker notices in the next frame
    // The half second runs from the frame that notices the loss, the second one. After these five
    // frames about 0.3 s of it have passed; after seven, 0.5 s.
    for (int i = 0; i < 4; ++i)
        w.engine.Frame(0.1);
    EXPECT_TRUE(w.marker);
    w.engine.Frame(0.1);
    w.engine.Frame(0.1);
    EXPECT_FALSE(w.marker);
}

TEST(TargetMarkerLifetime, FollowsAnInactiveTarget) {
    MarkerWorld w;
    w.target->SetActive(false);
    // Twenty frames are 2 s, four times the removal delay, so a marker that took inactive for
    // destroyed would be gone by now.
    for (int i = 0; i < 20; ++i)
        w.engine.Frame(0.1);
    ASSERT_TRUE(w.marker);
    EXPECT_FALSE(w.marker->GetComponent<TargetMarker>()->once);
}

TEST(TargetMarkerPalette, TakesTheSavedPaletteAndFollowsAChange) {
    game::testing::RecordingStore store;
    // Set before the world is built, so the new marker has to read the saved palette itself; the
    // change further down reaches a marker already on screen.
    game::GameOptions::Set(game::Option::MarkerPalette, int(game::MarkerPalette::Protanopia));
    MarkerWorld w;
    const Image* image = w.marker->GetComponent<Image>();
    EXPECT_EQ(image->picture(), game::kPlainMarkerPicture);
    EXPECT_EQ(image->color(), game::MarkerLookFor(game::MarkerPalette::Protanopia).tint);

    game::GameOptions::Set(game::Option::MarkerPalette, int(game::MarkerPalette::Tritanopia));
    w.engine.Frame(0.1);
    EXPECT_EQ(image->color(), game::MarkerLookFor(game::MarkerPalette::Tritanopia).tint);

    // Back to Standard: the template's own arrow and tint again.
    game::GameOptions::Set(game::Option::MarkerPalette, int(game::MarkerPalette::Standard));
    w.engine.Frame(0.1);
    EXPECT_EQ(image->picture(), "target_marker");
    EXPECT_EQ(image->color(), (Color{1, 0.25f, 0.2f, 0.95f}));
}
