/*
 * Builds the town's meshes and ground pictures in code and registers them by name. Meshes are put
 * together from simple solids and made at once when RegisterTownMeshes runs; pictures are handed
 * over as drawing functions that run later. The pictures start from random grain with a fixed
 * seed, so they come out the same every time, and have their markings drawn on top. Marks are
 * spaced so that they carry on evenly where the pictures are tiled.
 */
#include "game/content/TownArt.h"

#include "engine/art/ArtMesh.h"
#include "engine/art/ArtRandom.h"
#include "engine/art/Picture.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/TextureLibrary.h"

#include <cmath>
#include <functional>
#include <string>

namespace game {
using namespace engine;

using namespace art;

namespace {

// Kind 1 is the tall tree, kind 2 the pine, and any other value gives the round one. The crown's
// centre is set from the trunk top: 2.2 + 3.0 * 0.4 = 3.4 for the round tree, 3.2 + 4.2 * 0.4 =
// 4.88 for the tall one. A smaller, off-centre blob breaks the crown's symmetry.
MeshData Tree(int kind) {
    MeshData m;
    const float trunk = kind == 1 ? 3.2f : 2.2f;
    Add(m, Tube({0, 0, 0}, {0, trunk, 0}, 0.16f, 10));
    if (kind == 2) {
        // A pine: three stacked cones.
        for (int i = 0; i < 3; ++i) {
            // The cones start at 1.4, 2.7 and 4.0 with radii 1.6, 1.2 and 0.8. Each is 2.0 high,
            // so it reaches 0.7 into the next and no gap shows; the lowest also hides the trunk's
            // end at 2.2.
            float base = 1.4f + float(i) * 1.3f, r = 1.6f - float(i) * 0.4f;
            Add(m, Lathe({{0, 0}, {r, 0}, {r * 0.9f, 0.15f}, {0, 2.0f}}, 12), Pose({0, base, 0}));
        }
    } else {
        const float w = kind == 1 ? 2.0f : 3.2f, h = kind == 1 ? 4.2f : 3.0f;
        Add(m, Ellipsoid({0, trunk + h * 0.4f, 0}, {w, h, w}, 14, 10));
        Add(m, Ellipsoid({0.5f, trunk + h * 0.2f, 0.3f}, {w * 0.6f, h * 0.5f, w * 0.6f}, 10, 8));
    }
    return m;
}

// Stands on y = 0 with the pole at the origin; arm and lamp head reach out along +z, so an
// instance's rotation decides which side is lit.
MeshData StreetLamp() {
    MeshData m;
    Add(m, Box({0, 0.15f, 0}, {0.35f, 0.3f, 0.35f}));
    Add(m, Tube({0, 0, 0}, {0, 5.0f, 0}, 0.07f, 10));
    Add(m, Tube({0, 4.9f, 0}, {0, 5.0f, 1.1f}, 0.05f, 8));
    Add(m, Box({0, 4.85f, 1.2f}, {0.28f, 0.14f, 0.5f}));
    return m;
}

// The slab's centre lies half its thickness below zero, which puts the walking surface at y = 0.
// Walls are centred at 3.9 and 0.2 thick, so their outer faces meet the slab's edge at 4.0.
MeshData RooftopVantage() {
    MeshData m;
    Add(m, Box({0, -0.25f, 0}, {8, 0.5f, 8}));
    // Parapet on every side, with a gap at the back where the stair door is.
    Add(m, Box({0, 0.45f, 3.9f}, {8, 0.9f, 0.2f}));
    Add(m, Box({3.9f, 0.45f, 0}, {0.2f, 0.9f, 8}));
    Add(m, Box({-3.9f, 0.45f, 0}, {0.2f, 0.9f, 8}));
    // The two back pieces run from -4.0 to -0.4 and from 0.4 to 4.0, leaving a gap 0.8 wide in the
    // middle.
    Add(m, Box({-2.2f, 0.45f, -3.9f}, {3.6f, 0.9f, 0.2f}));
    Add(m, Box({2.2f, 0.45f, -3.9f}, {3.6f, 0.9f, 0.2f}));
    Add(m, Box({-2.4f, 0.55f, -2.2f}, {1.6f, 1.1f, 1.0f})); // air conditioning
    Add(m, Tube({2.6f, 0, -2.6f}, {2.6f, 1.4f, -2.6f}, 0.18f, 10)); // vent
    return m;
}

// Evenly spread around zero, so the number each picture adds it to stays its average brightness.
float Grain(ArtRandom& rnd) { return rnd.Range(-1.0f, 1.0f); }

/// Grey asphalt grain; each picture gets its own seed so that no two tiles look alike.
Picture AsphaltBase(uint64_t seed) {
    Picture p(256, 256);
    ArtRandom rnd(seed);
    p.Fill([&](Vec2) {
        // Ranges from 0.24 to 0.30, with blue raised by 3% for a cool tint.
        float g = 0.27f + 0.03f * Grain(rnd);
        return Color{g, g, g * 1.03f, 1};
    });
    return p;
}

Picture Asphalt() {
    // Dashes are centred at 32, 96, 160 and 224. From the last one to the first of the next tile
    // is again 64 pixels, so the line runs on without a jump.
    Picture p = AsphaltBase(41);
    // A dashed centre line along v.
    for (int i = 0; i < 4; ++i)
        p.Draw(shapes::Rect({128, 32.0f + 64.0f * float(i)}, {4, 18}), Color{0.92f, 0.9f, 0.8f, 1});
    return p;
}

Picture Crossing() {
    // The stripes use the same 64-pixel step, here along u, so crossings tiled sideways keep their
    // rhythm.
    Picture p = AsphaltBase(42);
    for (int i = 0; i < 4; ++i)
        p.Draw(shapes::Rect({32.0f + 64.0f * float(i), 128}, {18, 120}), Color{0.93f, 0.93f, 0.9f, 1});
    return p;
}

Picture Sidewalk() {
    Picture p(256, 256);
    ArtRandom rnd(43);
    p.Fill([&](Vec2) {
        float g = 0.6f + 0.025f * Grain(rnd);
        return Color{g, g * 0.98f, g * 0.94f, 1};
    });
    // Five lines for four slabs each way: those at 0 and 256 lie on the border, so neighbouring
    // tiles each bring their part of the shared joint.
    for (int i = 0; i <= 4; ++i) {
        float t = 64.0f * float(i);
        p.Draw(shapes::Segment({t, 0}, {t, 256}, 2.0f), Color{0.42f, 0.41f, 0.4f, 1});
        p.Draw(shapes::Segment({0, t}, {256, t}, 2.0f), Color{0.42f, 0.41f, 0.4f, 1});
    }
    return p;
}

Picture Gravel() {
    // Half the size of the other pictures and with stronger grain (0.37 to 0.53); it has no marks
    // that would need lining up.
    Picture p(128, 128);
    ArtRandom rnd(44);
    p.Fill([&](Vec2) {
        float g = 0.45f + 0.08f * Grain(rnd);
        return Color{g, g * 0.97f, g * 0.92f, 1};
    });
    return p;
}

/// Drawn the first time something shows it: a headless run never pays for the pictures.
void RegisterPicture(const std::string& name, std::function<Picture()> draw) {
    // The drawing function is moved into the stored callback, since that runs long after this call
    // has returned.
    TextureLibrary::RegisterDeferred(
        name,
        [draw = std::move(draw)] {
            const Picture p = draw();
            return TextureLibrary::Made{p.width(), p.height(), p.ToRgba()};
        },
        true);
}

} // namespace

void RegisterTownMeshes() {
    // The number in the name is the kind passed to Tree, so the two must stay in step.
    for (int i = 0; i < 3; ++i) MeshLibrary::Register("tree_" + std::to_string(i), Tree(i));
    MeshLibrary::Register("street_lamp", StreetLamp());
    MeshLibrary::Register("rooftop_vantage", RooftopVantage());
}

void RegisterTownPictures() {
    RegisterPicture("road_asphalt", [] { return Asphalt(); });
    RegisterPicture("road_crossing", [] { return Crossing(); });
    RegisterPicture("sidewalk_tiles", [] { return Sidewalk(); });
    RegisterPicture("roof_gravel", [] { return Gravel(); });
}

} // namespace game
