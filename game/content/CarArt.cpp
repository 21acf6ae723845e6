/*
 * Builds cars out of boxes and lathed shapes. RegisterCarMeshes stores the meshes under fixed
 * names, and CarArt returns a tree of nodes that refer to them by those names, so both must spell
 * them alike. Body and glass have one mesh per style, while lights, tyre and hub are shared by all
 * styles. Both paths read their sizes from kCars, which keeps meshes and node positions in
 * agreement.
 */
#include "game/content/CarArt.h"

#include "game/content/ArtHelpers.h"

#include "engine/art/ArtMesh.h"
#include "engine/render/MeshLibrary.h"

namespace game {
using namespace engine;
namespace {

using art::Add;
using art::Box;
using art::Pose;

// Sizes in metres. Heights are measured from the ground, and cabinFront and cabinBack are z
// positions from the car's middle, so the back one is negative. The rows of kCars fill these
// fields by position, so a reordering here has to be made there too.
struct CarDesc {
    float length, width, bodyHeight, cabinBottom, cabinTop, cabinFront, cabinBack, roofInset;
    float wheelBase, wheelRadius;
};

const CarDesc kCars[kCarStyleCount] = {
    {4.3f, 1.8f, 0.72f, 0.95f, 1.45f, 0.75f, -1.25f, 0.35f, 2.65f, 0.33f},
    {3.8f, 1.75f, 0.72f, 0.95f, 1.5f, 0.55f, -1.75f, 0.25f, 2.45f, 0.31f},
    {4.8f, 1.95f, 0.8f, 1.05f, 2.05f, 1.3f, -2.35f, 0.1f, 3.0f, 0.36f},
};

const Color kPaints[kCarColourCount] = {Rgb(170, 25, 25), Rgb(30, 70, 150),   Rgb(225, 225, 220),
                                        Rgb(25, 25, 28),  Rgb(160, 165, 170), Rgb(235, 185, 30),
                                        Rgb(40, 100, 60)};

// The remainder of a negative number is negative in C++, hence the second step: Wrap(-1, 3) gives
// -1, then 2, then 2. `n` must be above 0.
int Wrap(int v, int n) {
    return ((v % n) + n) % n;
}

// Height of the body's lower edge above the ground: 0.33 * 0.7 = 0.231 m for style 0.
float Clearance(const CarDesc& c) {
    return c.wheelRadius * 0.7f;
}

MeshData BodyMesh(const CarDesc& c) {
    MeshData m;
    const float y1 = c.bodyHeight + 0.2f;
    // Upper body above the wheel tops; below it a sill between the wheels and aprons ahead of and
    // behind them, so the wheels show in open arches.
    const float archTop = c.wheelRadius * 1.12f, y0 = Clearance(c);
    Add(m, Box({0, (archTop + y1) * 0.5f, 0}, {c.width, y1 - archTop, c.length - 0.2f}));
    // Style 0 has gap 0.39, half 2.05 and axle 1.325, so the sill runs from z -0.935 to 0.935 and
    // the front apron from 1.715 to 2.05. A piece with no length left is dropped by the test in
    // `lower`.
    const float gap = c.wheelRadius + 0.06f, half = c.length * 0.5f - 0.1f, axle = c.wheelBase * 0.5f;
    auto lower = [&](float z0, float z1) {
        if (z1 > z0)
            Add(m,
                Box({0, (y0 + archTop) * 0.5f, (z0 + z1) * 0.5f}, {c.width, archTop - y0 + 0.01f, z1 - z0}));
    };
    lower(-axle + gap, axle - gap);
    lower(axle + gap, half);
    lower(-half, -axle - gap);
    // The wheel wells' inner walls keep the arches from looking hollow.
    Add(m, Box({0, (y0 + archTop) * 0.5f, 0}, {c.width - 0.5f, archTop - y0, c.length - 0.4f}));
    // Bumper bars. On style 0 the body ends at z 2.05 and the bar reaches 2.16.
    Add(m, Box({0, y0 + 0.15f, c.length * 0.5f - 0.05f}, {c.width - 0.05f, 0.22f, 0.12f}));
    Add(m, Box({0, y0 + 0.15f, -c.length * 0.5f + 0.05f}, {c.width - 0.05f, 0.22f, 0.12f}));
    // Pillars and roof around the glass.
    const float roofFront = c.cabinFront - c.roofInset, roofBack = c.cabinBack + c.roofInset * 0.5f;
    // The roof plate has to match the top of GlassMesh. For style 0 it spans z 0.4 to -1.075,
    // which is 1.475 m with its centre at -0.3375, plus 0.04 m of overhang.
    Add(m, Box({0, c.cabinTop - 0.03f, (roofFront + roofBack) * 0.5f},
               {c.width - 0.14f, 0.07f, roofFront - roofBack + 0.04f}));
    for (float x : {-1.0f, 1.0f})
        for (float z : {roofBack + 0.03f, (roofFront + roofBack) * 0.5f}) {
            // Two pillars on each side, at the rear edge and the middle of the roof.
            Add(m, Box({x * (c.width * 0.5f - 0.1f), (c.cabinBottom + c.cabinTop) * 0.5f, z},
                       {0.06f, c.cabinTop - c.cabinBottom, 0.08f}));
        }
    // Mirrors.
    for (float x : {-1.0f, 1.0f})
        Add(m, Box({x * (c.width * 0.5f + 0.06f), c.cabinBottom + 0.08f, c.cabinFront - 0.15f},
                   {0.12f, 0.1f, 0.06f}));
    return m;
}

MeshData GlassMesh(const CarDesc& c) {
    // A cabin whose top is pulled in at the front and back: windscreen and rear screen slope.
    MeshData m = art::TaperedBox({0, 0, 0}, {c.width - 0.18f, c.cabinFront - c.cabinBack},
                                 {c.width - 0.3f, c.cabinFront - c.cabinBack - c.roofInset * 1.5f},
                                 c.cabinTop - c.cabinBottom);
    MeshData out;
    // The quarter inset moves the glass back under the roof: for style 0, -0.25 - 0.0875 =
    // -0.3375, the roof's centre. Its top length, 2.0 - 0.525 = 1.475, is the roof's as well, so
    // change the inset factors here and in BodyMesh together.
    Add(out, m,
        Pose({0, (c.cabinBottom + c.cabinTop) * 0.5f - 0.02f,
              (c.cabinFront + c.cabinBack) * 0.5f - c.roofInset * 0.25f}));
    return out;
}

} // namespace

ArtNode CarArt(int style, int colour, const std::string& name) {
    const int s = Wrap(style, kCarStyleCount);
    const CarDesc& c = kCars[s];
    ArtNode root;
    root.name = name;
    root.Add(ArtNode::Make("Body", "car_body_" + std::to_string(s), kPaints[Wrap(colour, kCarColourCount)],
                           {0, 0, 0}));
    root.Add(ArtNode::Make("Glass", "car_glass_" + std::to_string(s), Rgb(40, 55, 70), {0, 0, 0}));
    // The lamp mesh is centred on its own origin, so one mesh serves every style and the node
    // carries the position. It stands 0.05 m out from the body's end.
    root.Add(ArtNode::Make("HeadLights", "car_headlights", Rgb(250, 245, 220),
                           {0, c.bodyHeight, c.length * 0.5f - 0.08f}));
    root.Add(ArtNode::Make("TailLights", "car_taillights", Rgb(200, 20, 20),
                           {0, c.bodyHeight, -c.length * 0.5f + 0.08f}));
    const char* names[4] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    for (int w = 0; w < 4; ++w) {
        // Even numbers are on the left (-x) and the first two at the front, in the order of
        // `names`. For style 0, w = 2 gives x -0.77 and z -1.325, the rear left.
        const float x = (w % 2 == 0 ? -1.0f : 1.0f) * (c.width * 0.5f - 0.13f);
        const float z = (w < 2 ? 0.5f : -0.5f) * c.wheelBase;
        ArtNode& wheel =
            root.Add(ArtNode::Make(names[w], "car_wheel", Rgb(28, 28, 30), {x, c.wheelRadius, z}));
        // The tyre is modelled with radius 0.33, so style 2 scales it by 0.36 / 0.33, about 1.09.
        // The hub is a child and grows with it. With the centre at wheelRadius the tyre touches y
        // = 0.
        wheel.scale = Vec3(c.wheelRadius / 0.33f);
        wheel.Add(ArtNode::Make("Hub", "car_hub", Rgb(185, 188, 192), {0, 0, 0}));
    }
    return root;
}

void RegisterCarMeshes() {
    for (int s = 0; s < kCarStyleCount; ++s) {
        MeshLibrary::Register("car_body_" + std::to_string(s), BodyMesh(kCars[s]));
        MeshLibrary::Register("car_glass_" + std::to_string(s), GlassMesh(kCars[s]));
    }
    MeshData head;
    // These offsets are the same for all styles: the outer edge at 0.77 m stays inside the
    // narrowest car's half width of 0.875 m.
    for (float x : {-0.62f, 0.62f})
        Add(head, Box({x, 0.0f, 0}, {0.3f, 0.12f, 0.06f}));
    MeshLibrary::Register("car_headlights", std::move(head));
    MeshData tail;
    for (float x : {-0.66f, 0.66f})
        Add(tail, Box({x, 0.0f, 0}, {0.25f, 0.1f, 0.06f}));
    MeshLibrary::Register("car_taillights", std::move(tail));
    // A tyre of radius 0.33 m turning about x: a lathe around y laid on its side.
    MeshData tyre;
    Add(tyre,
        art::Lathe(
            {{0.2f, -0.11f}, {0.3f, -0.11f}, {0.33f, -0.08f}, {0.33f, 0.08f}, {0.3f, 0.11f}, {0.2f, 0.11f}},
            20),
        Pose({0, 0, 0}, {0, 0, 90}));
    MeshLibrary::Register("car_wheel", std::move(tyre));
    MeshData hub;
    // Radius 0.19 fits into the tyre's 0.2 m opening, and the profile rises to 0.125, a little
    // beyond the tyre's side at 0.11.
    Add(hub, art::Lathe({{0.19f, -0.1f}, {0.19f, 0.1f}, {0.12f, 0.1f}, {0.07f, 0.125f}}, 16),
        Pose({0, 0, 0}, {0, 0, 90}));
    MeshLibrary::Register("car_hub", std::move(hub));
}

} // namespace game
