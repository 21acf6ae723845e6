/*
 * Builds the rifles from tables of dimensions: boxes, tubes and turned profiles are merged into
 * meshes and registered by name, while RifleArt() returns a node tree that refers to those meshes
 * by name alone. Registration and tree spell the names separately, so a rename has to be made in
 * both. Heights and lengths worked out from a rifle's row serve the meshes and the nodes alike,
 * which keeps scope, bolt, magazine and muzzle point on the metal. The clips are registered once
 * and find their nodes by path, so renaming a moving node breaks them too.
 */
#include "game/content/RifleArt.h"

#include "game/content/ArtHelpers.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/art/ArtMesh.h"
#include "engine/core/Log.h"
#include "engine/render/MeshLibrary.h"

namespace game {
using namespace engine;
namespace {

using art::Add;
using art::Box;
using art::Pose;
using art::Tube;

// The style shapes more than the stock: Chassis adds tubes and a handguard to the metal mesh, and
// Heavy switches to the taller receiver.
enum class StockStyle { Classic, Thumbhole, Chassis, Heavy };
// A new kind needs a case in MuzzleLength() and one in MetalMesh(), and the two must agree on how
// far it reaches past the barrel.
enum class Muzzle { Crown, Suppressor, Brake, HeavyBrake };

// One rifle's measurements. The mesh builders read only the shape; the two colours are put on the
// nodes by RifleArt(), so the meshes carry no paint of their own.
struct RifleDesc {
    const char* name;
    StockStyle style;
    Color stock, metal;
    float barrelLength, barrelRadius;
    Muzzle muzzle;
    float magazineDrop, magazineLength;
    bool bipod;
};

// The row number is the rifle's index and goes into its mesh names, so reordering rows changes
// which rifle an index means. A row too many does not compile, but a missing one would be filled
// with zeros and a null name.
const RifleDesc kRifles[kRifleCount] = {
    {"Hunter", StockStyle::Classic, Rgb(150, 90, 45), Rgb(32, 34, 42), 0.50f, 0.010f, Muzzle::Crown, 0.025f,
     0.07f, false},
    {"Sporter", StockStyle::Classic, Rgb(95, 55, 28), Rgb(165, 168, 170), 0.58f, 0.012f, Muzzle::Brake, 0.05f,
     0.08f, false},
    {"Ranger", StockStyle::Thumbhole, Rgb(38, 38, 40), Rgb(45, 46, 50), 0.46f, 0.013f, Muzzle::Suppressor,
     0.06f, 0.08f, false},
    {"Marksman", StockStyle::Thumbhole, Rgb(88, 98, 62), Rgb(40, 42, 45), 0.66f, 0.014f, Muzzle::Brake, 0.07f,
     0.08f, true},
    {"Tactical", StockStyle::Chassis, Rgb(40, 40, 42), Rgb(80, 84, 88), 0.52f, 0.014f, Muzzle::Suppressor,
     0.09f, 0.085f, false},
    {"Longshot", StockStyle::Chassis, Rgb(170, 145, 105), Rgb(62, 64, 58), 0.75f, 0.016f, Muzzle::Brake,
     0.09f, 0.09f, true},
    {"Warden", StockStyle::Heavy, Rgb(72, 82, 70), Rgb(45, 47, 50), 0.80f, 0.019f, Muzzle::HeavyBrake, 0.12f,
     0.1f, true},
    {"Titan", StockStyle::Heavy, Rgb(30, 30, 32), Rgb(58, 60, 62), 1.00f, 0.024f, Muzzle::HeavyBrake, 0.15f,
     0.12f, true},
};

const Color kScopeColor = Rgb(22, 23, 26);
// Height of the bore above the grip. Barrel, muzzle device and MuzzlePoint all use it, so they
// stay on one axis.
constexpr float kBarrelY = 0.05f;
// Barrel lengths count from here. The receiver box runs on to 0.08 + 0.14 = 0.22, so the joint is
// hidden inside it.
constexpr float kReceiverFront = 0.21f;

// Decides receiver height and width and the height of the magazine well: the tall receiver spans
// -0.005 to 0.095, the other 0.02 to 0.0725.
bool Tall(const RifleDesc& d) {
    return d.style == StockStyle::Heavy;
}
float ReceiverTop(const RifleDesc& d) {
    return Tall(d) ? 0.095f : 0.0725f;
}

// Lookup for callers outside this table's control: a bad index is logged and falls back to row 0,
// so the returned reference is valid for any input.
const RifleDesc& Desc(int index) {
    if (index < 0 || index >= kRifleCount) {
        Log::Error(Str("art: there is no rifle ", index, "; showing rifle 0"));
        return kRifles[0];
    }
    return kRifles[index];
}

// Front end of the bare barrel, before any muzzle device: 0.21 + 0.50 = 0.71 for Hunter.
float MuzzleZ(const RifleDesc& d) {
    return kReceiverFront + d.barrelLength;
}

// How far the device reaches past the barrel. The values repeat the extents modelled in
// MetalMesh(); the crown gives 0 because it is set back by its own 0.02 and ends flush with the
// barrel.
float MuzzleLength(const RifleDesc& d) {
    switch (d.muzzle) {
    case Muzzle::Crown:
        return 0.0f;
    case Muzzle::Suppressor:
        return 0.19f;
    case Muzzle::Brake:
        return 0.07f;
    case Muzzle::HeavyBrake:
        return 0.13f;
    }
    // Reached only by a value outside the enum. Leaving out a default label lets compilers warn
    // when a new kind has no case.
    return 0;
}

// Tilted parts are modelled around their own centre and then posed, so the angle turns them in
// place; tilting a box already moved out would swing it around the grip instead.
MeshData StockMesh(const RifleDesc& d) {
    MeshData m;
    switch (d.style) {
    case StockStyle::Classic:
        Add(m, Box({0, 0, 0}, {0.044f, 0.125f, 0.27f}), Pose({0, -0.015f, -0.27f}, {-5, 0, 0}));
        Add(m, Box({0, 0.01f, -0.1f}, {0.04f, 0.065f, 0.13f}));
        Add(m, Box({0, 0, 0}, {0.036f, 0.085f, 0.05f}), Pose({0, -0.04f, -0.07f}, {22, 0, 0}));
        Add(m,
            Box({0, 0.02f, 0.07f}, {0.048f, 0.055f, 0.26f})); // a hair inside the receiver: no shared faces
        Add(m, Box({0, 0.03f, 0.3f}, {0.044f, 0.04f, 0.2f}));
        break;
    case StockStyle::Thumbhole:
        // The thumbhole is simply the space left between parts: this upper beam ends at y = 0.025
        // and the lower one starts near -0.05, with the grip closing the gap in front and the butt
        // plate behind.
        Add(m, Box({0, 0.045f, -0.23f}, {0.046f, 0.04f, 0.34f}));
        Add(m, Box({0, 0.005f, -0.07f}, {0.044f, 0.06f, 0.05f}));
        Add(m, Box({0, 0, 0}, {0.046f, 0.045f, 0.26f}), Pose({0, -0.075f, -0.29f}, {-6, 0, 0}));
        Add(m, Box({0, -0.02f, -0.405f}, {0.048f, 0.16f, 0.03f}));
        Add(m, Box({0, 0, 0}, {0.04f, 0.1f, 0.055f}), Pose({0, -0.04f, -0.08f}, {16, 0, 0}));
        Add(m, Box({0, 0.015f, 0.1f}, {0.056f, 0.07f, 0.3f}));
        Add(m, Box({0, 0.022f, 0.33f}, {0.05f, 0.055f, 0.18f}));
        break;
    case StockStyle::Chassis:
        // Only grip, cheek rest and butt plate are stock here; the tubes that join them belong to
        // MetalMesh(), so the positions in both places have to move together.
        Add(m, Box({0, 0, 0}, {0.038f, 0.11f, 0.05f}), Pose({0, -0.03f, -0.07f}, {18, 0, 0}));
        Add(m, Box({0, 0.07f, -0.31f}, {0.04f, 0.03f, 0.14f}));
        Add(m, Box({0, -0.01f, -0.43f}, {0.048f, 0.16f, 0.03f}));
        break;
    case StockStyle::Heavy:
        Add(m, Box({0, 0.0f, -0.34f}, {0.065f, 0.17f, 0.24f}));
        Add(m, Box({0, 0.035f, -0.14f}, {0.055f, 0.085f, 0.18f}));
        Add(m, Box({0, 0.085f, -0.3f}, {0.05f, 0.035f, 0.16f}));
        Add(m, Box({0, 0, 0}, {0.045f, 0.12f, 0.06f}), Pose({0, -0.06f, -0.08f}, {14, 0, 0}));
        Add(m, Box({0, 0.025f, 0.33f}, {0.08f, 0.075f, 0.26f}));
        break;
    }
    return m;
}

// Merges everything that takes the metal colour, apart from bolt and magazine, which need meshes
// of their own because the clips move them.
MeshData MetalMesh(const RifleDesc& d) {
    MeshData m;
    const float top = ReceiverTop(d);
    const float bottom = Tall(d) ? -0.005f : 0.02f;
    Add(m, Box({0, (top + bottom) * 0.5f, 0.08f}, {Tall(d) ? 0.07f : 0.05f, top - bottom, 0.28f}));
    // Scope rail along the receiver.
    Add(m, Box({0, top + 0.004f, 0.08f}, {0.022f, 0.008f, 0.26f}));
    // Starts 0.01 behind the receiver front so that the barrel's rear end is buried in the box.
    Add(m, Tube({0, kBarrelY, kReceiverFront - 0.01f}, {0, kBarrelY, MuzzleZ(d)}, d.barrelRadius, 14));
    // Trigger and its guard.
    Add(m, Box({0, -0.0f, 0.0f}, {0.008f, 0.03f, 0.01f}));
    Add(m, Box({0, -0.028f, 0.0f}, {0.014f, 0.006f, 0.09f}));
    Add(m, Box({0, -0.01f, 0.043f}, {0.014f, 0.04f, 0.006f}));
    const float mz = MuzzleZ(d), r = d.barrelRadius;
    switch (d.muzzle) {
    case Muzzle::Crown:
        // Lathe profiles are pairs of radius and height; the 90 degree turn lays the height along
        // +z. This ring covers the last 0.02 of the barrel.
        Add(m, art::Lathe({{r * 1.25f, 0}, {r * 1.25f, 0.02f}, {r * 0.5f, 0.02f}}, 14),
            Pose({0, kBarrelY, mz - 0.02f}, {90, 0, 0}));
        break;
    case Muzzle::Suppressor:
        Add(m,
            art::Lathe({{r * 1.1f, 0}, {0.024f, 0.015f}, {0.024f, 0.175f}, {0.02f, 0.19f}, {0.006f, 0.19f}},
                       18),
            Pose({0, kBarrelY, mz}, {90, 0, 0}));
        break;
    case Muzzle::Brake:
        // Centre 0.035 with depth 0.07 fills exactly the 0.07 that MuzzleLength() reports; the two
        // thin, wider plates stay within it.
        Add(m, Box({0, kBarrelY, mz + 0.035f}, {r * 2.6f, r * 2.2f, 0.07f}));
        Add(m, Box({0, kBarrelY, mz + 0.035f}, {r * 3.4f, r * 1.0f, 0.012f}));
        Add(m, Box({0, kBarrelY, mz + 0.058f}, {r * 3.4f, r * 1.0f, 0.012f}));
        break;
    case Muzzle::HeavyBrake:
        Add(m, Box({0, kBarrelY, mz + 0.065f}, {r * 3.0f, r * 2.4f, 0.13f}));
        for (float z : {0.03f, 0.065f, 0.1f})
            Add(m, Box({0, kBarrelY, mz + z}, {r * 4.2f, r * 1.8f, 0.02f}));
        break;
    }
    if (d.style == StockStyle::Chassis) {
        // Both tubes end at z = -0.42, just inside the stock's butt plate, whose front face is at
        // -0.415.
        Add(m, Tube({0, 0.045f, -0.05f}, {0, 0.045f, -0.42f}, 0.013f, 10));
        Add(m, Tube({0, -0.065f, -0.16f}, {0, -0.065f, -0.42f}, 0.01f, 10));
        Add(m, Box({0, -0.02f, -0.14f}, {0.02f, 0.09f, 0.02f}));
        Add(m, Box({0, kBarrelY - 0.005f, 0.36f}, {0.062f, 0.062f, 0.3f}));
    }
    if (d.style == StockStyle::Heavy) {
        // Monopod under the butt and a long top rail.
        Add(m, Tube({0, -0.085f, -0.36f}, {0, -0.16f, -0.36f}, 0.01f, 10));
        Add(m, Box({0, top + 0.012f, 0.2f}, {0.028f, 0.012f, 0.5f}));
    }
    if (d.bipod) {
        // Folded bipod under the fore-end: two legs lying back along the barrel.
        const float z = kReceiverFront + d.barrelLength * 0.45f;
        // The mount sits 45 % along the barrel, at 0.21 + 0.66 * 0.45 = 0.507 for Marksman, and
        // hangs from the barrel's underside, so a thicker barrel pushes it down.
        Add(m, Box({0, kBarrelY - d.barrelRadius - 0.012f, z}, {0.05f, 0.02f, 0.03f}));
        for (float x : {-0.017f, 0.017f})
            Add(m, Tube({x, kBarrelY - d.barrelRadius - 0.02f, z},
                        {x * 1.3f, kBarrelY - d.barrelRadius - 0.03f, z - 0.2f}, 0.0055f, 8));
    }
    return m;
}

// The origin is at the top of the magazine, which hangs down from it. The well places that point
// 0.005 above the receiver's underside, so the upper edge is hidden for both receiver heights.
MeshData MagazineMesh(const RifleDesc& d) {
    MeshData m = Box({0, -d.magazineDrop * 0.5f, 0}, {0.032f, d.magazineDrop, d.magazineLength});
    Add(m, Box({0, -d.magazineDrop - 0.004f, 0}, {0.036f, 0.008f, d.magazineLength + 0.006f}));
    return m;
}

// The body lies on the z axis because the "Bolt" clip rolls it about z and slides it along z; off
// that axis it would swing instead of turning.
MeshData BoltMesh() {
    // Bolt body along the rifle's axis and a handle sticking out to the right with its knob.
    MeshData m = Tube({0, 0, -0.02f}, {0, 0, 0.1f}, 0.009f, 10);
    Add(m, Tube({0, 0, -0.01f}, {0.05f, -0.018f, -0.02f}, 0.0045f, 8));
    Add(m, art::Ellipsoid({0.055f, -0.02f, -0.021f}, {0.018f, 0.018f, 0.018f}, 10, 6));
    return m;
}

// The first three sizes and turret are radii. length excludes the sunshade, and a turret of 0
// leaves out the knobs and the block they sit on.
struct ScopeDesc {
    float eye, tube, objective, length, turret;
    bool sunshade;
};
const ScopeDesc kScopes[kScopeVariantCount] = {
    {0.019f, 0.0125f, 0.020f, 0.25f, 0.0f, false},
    {0.020f, 0.015f, 0.025f, 0.30f, 0.010f, false},
    {0.021f, 0.015f, 0.031f, 0.34f, 0.012f, false},
    {0.022f, 0.017f, 0.030f, 0.40f, 0.015f, true},
};

MeshData ScopeMesh(const ScopeDesc& s) {
    // Eyepiece at the back (-z), objective bell at the front; profile bottom-up becomes rear to front.
    const float h = s.length * 0.5f;
    // The end pieces have fixed lengths and the straight tube takes up the rest: at length 0.40 it
    // runs from -0.115 to 0.12.
    std::vector<Vec2> profile = {{s.eye * 0.7f, -h},  {s.eye, -h},
                                 {s.eye, -h + 0.06f}, {s.tube, -h + 0.085f},
                                 {s.tube, h - 0.08f}, {s.objective, h - 0.035f},
                                 {s.objective, h},    {s.objective * 0.8f, h}};
    if (s.sunshade) {
        // The closing lip is replaced, not followed, so the bell runs on straight for 0.05 before
        // it turns inward. Only the front grows; the mounts stay where they were.
        profile.back() = {s.objective, h + 0.05f};
        profile.push_back({s.objective * 0.85f, h + 0.05f});
    }
    MeshData m;
    Add(m, art::Lathe(profile, 18), Pose({0, 0, 0}, {90, 0, 0}));
    for (float z : {-0.06f, 0.06f}) {
        Add(m, Box({0, -s.tube - 0.012f, z}, {0.026f, 0.03f, 0.022f}));
        // The feet reach down to -0.052, the same distance by which RifleArt() lifts the scope
        // above the receiver top, so they stand on it and straddle the narrower rail.
        Add(m, Box({0, -0.047f, z}, {0.03f, 0.01f, 0.03f}));
    }
    if (s.turret > 0) {
        Add(m, Tube({0, s.tube * 0.5f, 0}, {0, s.tube + 0.022f, 0}, s.turret, 12));
        Add(m, Tube({s.tube * 0.5f, 0, 0}, {s.tube + 0.02f, 0, 0}, s.turret * 0.9f, 12));
        Add(m, Box({0, 0, 0}, {s.tube * 2.4f, s.tube * 2.4f, 0.05f}));
    }
    return m;
}

} // namespace

const char* RifleDisplayName(int index) {
    return Desc(index).name;
}

ArtNode RifleArt(int index) {
    const RifleDesc& d = Desc(index);
    // Repeats the fallback of Desc(), which returns a row but not its number; without it a bad
    // index would yield names of meshes that were never registered.
    const int i = (index < 0 || index >= kRifleCount) ? 0 : index;
    const std::string prefix = "rifle" + std::to_string(i);
    ArtNode root = ArtNode::Make("Rifle" + std::to_string(i));

    // Each returned child reference is finished with before its parent gains another child, so
    // nothing here depends on references outliving a later Add. Keep that order when adding nodes.
    ArtNode& holder = root.Add(ArtNode::Make("ScopeHolder"));
    const int shown = i >= 6 ? 3 : 0;
    for (int s = 0; s < kScopeVariantCount; ++s) {
        ArtNode& scope = holder.Add(ArtNode::Make("Scope" + std::to_string(s), "scope_" + std::to_string(s),
                                                  kScopeColor, {0, ReceiverTop(d) + 0.052f, 0.08f}));
        // All four variants are in the tree and exactly one starts active, so another scope can be
        // chosen by switching flags.
        scope.active = s == shown;
    }

    ArtNode& model = root.Add(ArtNode::Make("Model"));
    model.Add(ArtNode::Make("Stock", prefix + "_stock", d.stock));
    model.Add(ArtNode::Make("Metal", prefix + "_metal", d.metal));
    // Action and MagazineWell hold the offsets that differ between rifles. The bolt and magazine
    // below them rest at zero, which lets one clip with fixed keys fit every rifle.
    ArtNode& action = model.Add(ArtNode::Make("Action", {}, {}, {0, ReceiverTop(d) - 0.022f, 0.02f}));
    action.Add(ArtNode::Make("Bolt", "rifle_bolt", d.metal));
    ArtNode& well = model.Add(ArtNode::Make("MagazineWell", {}, {}, {0, Tall(d) ? 0.0f : 0.025f, 0.13f}));
    well.Add(ArtNode::Make("Magazine", prefix + "_magazine", d.metal));
    model.Add(ArtNode::Make("ShellSpawn", {}, {}, {0.03f, ReceiverTop(d) - 0.015f, 0.1f}));
    // Barrel end plus device: 0.71 + 0 for Hunter, 0.67 + 0.19 = 0.86 for Ranger, 1.21 + 0.13 =
    // 1.34 for Titan.
    model.Add(ArtNode::Make("MuzzlePoint", {}, {}, {0, kBarrelY, MuzzleZ(d) + MuzzleLength(d)}));
    return root;
}

void RegisterRifleMeshes() {
    for (int i = 0; i < kRifleCount; ++i) {
        const std::string prefix = "rifle" + std::to_string(i);
        MeshLibrary::Register(prefix + "_stock", StockMesh(kRifles[i]));
        MeshLibrary::Register(prefix + "_metal", MetalMesh(kRifles[i]));
        MeshLibrary::Register(prefix + "_magazine", MagazineMesh(kRifles[i]));
    }
    MeshLibrary::Register("rifle_bolt", BoltMesh());
    for (int s = 0; s < kScopeVariantCount; ++s)
        MeshLibrary::Register("scope_" + std::to_string(s), ScopeMesh(kScopes[s]));

    // A spent case: rim, extractor groove, body, shoulder and neck, lying along z.
    MeshData casing;
    // The profile is 0.063 long and shifted back by half of that, so the case turns about its
    // middle.
    Add(casing,
        art::Lathe({{0.0062f, 0},
                    {0.0062f, 0.0015f},
                    {0.0052f, 0.0018f},
                    {0.0052f, 0.003f},
                    {0.006f, 0.0035f},
                    {0.0058f, 0.05f},
                    {0.0037f, 0.056f},
                    {0.0037f, 0.063f}},
                   12),
        Pose({0, 0, -0.0315f}, {90, 0, 0}));
    MeshLibrary::Register("casing", std::move(casing));
    // A pointed bullet, nose along +z, centred on its length.
    MeshData bullet;
    Add(bullet,
        art::Lathe({{0.0036f, 0},
                    {0.0042f, 0.002f},
                    {0.0042f, 0.016f},
                    {0.004f, 0.021f},
                    {0.0033f, 0.026f},
                    {0.0021f, 0.0305f},
                    {0.0008f, 0.0335f},
                    {0, 0.0345f}},
                   12),
        Pose({0, 0, -0.017f}, {90, 0, 0}));
    MeshLibrary::Register("bullet", std::move(bullet));
}

namespace {

// The kick and tilt move the body and the scope as one.
void BodyKey(AnimationClip& clip, float t, const Vec3& position, const Vec3& euler) {
    // Both nodes rest at the rifle's origin, so equal keys turn them about the same point and the
    // scope cannot drift off the receiver.
    for (const char* path : {"Model", "ScopeHolder"}) {
        clip.AddPositionKey(path, t, position);
        clip.AddEulerKey(path, t, euler);
    }
}

} // namespace

void RegisterRifleAnimations() {
    AnimationClip idle("Idle", 2.0f, WrapMode::Loop);
    BodyKey(idle, 0, {0, 0, 0}, {0, 0, 0});
    BodyKey(idle, 1.0f, {0, 0.002f, 0}, {-0.6f, 0, 0.3f});
    // Equal to the first key, so the loop closes without a jump.
    BodyKey(idle, 2.0f, {0, 0, 0}, {0, 0, 0});
    AnimationLibrary::RegisterClip(std::move(idle));

    AnimationClip shoot("Shoot", 0.25f, WrapMode::Once);
    BodyKey(shoot, 0, {0, 0, 0}, {0, 0, 0});
    // The kick peaks after 0.03 s, 0.06 back with 8 degrees of tilt, and takes the remaining 0.22
    // s to settle at rest.
    BodyKey(shoot, 0.03f, {0, 0.008f, -0.06f}, {-8, 0, 1});
    BodyKey(shoot, 0.12f, {0, 0.003f, -0.02f}, {-2.5f, 0, 0.3f});
    BodyKey(shoot, 0.25f, {0, 0, 0}, {0, 0, 0});
    AnimationLibrary::RegisterClip(std::move(shoot));

    // Bolt throw: lift the handle, pull (the case flies at about a third), push, lock.
    AnimationClip bolt("Bolt", 0.9f, WrapMode::Once);
    const char* kBolt = "Model/Action/Bolt";
    // Each tuple is time, slide and roll. Roll and slide change in separate steps, so the handle
    // is fully up before the bolt moves and the bolt is home before it turns down. The last key
    // holds it shut until the clip ends.
    for (auto [t, z, roll] :
         {std::tuple{0.0f, 0.0f, 0.0f}, std::tuple{0.12f, 0.0f, 65.0f}, std::tuple{0.3f, -0.09f, 65.0f},
          std::tuple{0.5f, 0.0f, 65.0f}, std::tuple{0.66f, 0.0f, 0.0f}, std::tuple{0.9f, 0.0f, 0.0f}}) {
        bolt.AddPositionKey(kBolt, t, {0, 0, z});
        bolt.AddEulerKey(kBolt, t, {0, 0, roll});
    }
    BodyKey(bolt, 0, {0, 0, 0}, {0, 0, 0});
    BodyKey(bolt, 0.15f, {0.01f, -0.01f, 0}, {2, 0, -7});
    BodyKey(bolt, 0.6f, {0.01f, -0.01f, 0}, {2, 0, -7});
    BodyKey(bolt, 0.9f, {0, 0, 0}, {0, 0, 0});
    AnimationLibrary::RegisterClip(std::move(bolt));

    // Magazine swap: tilt the rifle, drop the old one out of sight, bring the new one up, seat it.
    AnimationClip reload("Reload", 2.0f, WrapMode::Once);
    BodyKey(reload, 0, {0, 0, 0}, {0, 0, 0});
    BodyKey(reload, 0.3f, {0.02f, -0.03f, 0}, {-6, 0, 28});
    BodyKey(reload, 1.6f, {0.02f, -0.03f, 0}, {-6, 0, 28});
    BodyKey(reload, 2.0f, {0, 0, 0}, {0, 0, 0});
    const char* kMag = "Model/MagazineWell/Magazine";
    // Each tuple is time, height and scale. One mesh plays both magazines: it drops 0.35, shrinks
    // to a hundredth while down there, then grows back and rises as the new one. A scale of 0.01
    // instead of 0 keeps the transform invertible. The drop waits for the tilt to finish at 0.3 s,
    // and the rifle levels only after seating at 1.45 s.
    for (auto [t, y, s] :
         {std::tuple{0.0f, 0.0f, 1.0f}, std::tuple{0.3f, 0.0f, 1.0f}, std::tuple{0.6f, -0.35f, 1.0f},
          std::tuple{0.65f, -0.35f, 0.01f}, std::tuple{0.9f, -0.35f, 0.01f}, std::tuple{0.95f, -0.35f, 1.0f},
          std::tuple{1.3f, -0.04f, 1.0f}, std::tuple{1.45f, 0.0f, 1.0f}, std::tuple{2.0f, 0.0f, 1.0f}}) {
        reload.AddPositionKey(kMag, t, {0, y, 0});
        reload.AddScaleKey(kMag, t, Vec3(s));
    }
    AnimationLibrary::RegisterClip(std::move(reload));
}

} // namespace game
