/*
 * Turns a seed into a low-poly person built of rigid parts, and registers what such a person needs
 * to be seen and to move. The seed fixes a look, the look picks mesh names and colours, and the
 * result is a tree of nodes placed relative to their parent's joint. The meshes are registered
 * under the same names the tree asks for, and the clips find bones by node names joined with
 * slashes, so a rename has to be made on both sides. Clips can be shared by all builds because hip
 * height and limb lengths do not depend on the build.
 */
#include "game/content/PersonArt.h"

#include "game/content/ArtHelpers.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimatorController.h"
#include "engine/art/ArtMesh.h"
#include "engine/art/ArtRandom.h"
#include "engine/core/Log.h"
#include "engine/render/MeshLibrary.h"

#include <memory>

namespace game {
using namespace engine;
namespace {

using namespace personbones;

constexpr int kBuilds = 3;
// Multiplies only widths and depths (x and z), indexed by build; heights of limbs stay unscaled.
constexpr float kWidth[kBuilds] = {0.88f, 1.0f, 1.2f};
// Trunk length in metres, which is also how far the head joint sits above the spine joint.
constexpr float kTorso[kBuilds] = {0.54f, 0.55f, 0.53f};
// Thigh offset 0.04, thigh 0.42 and shin 0.40 put the ankle at 0.92 - 0.86 = 0.06 m, and the shoe
// mesh fills that gap down to the ground.
constexpr float kHipHeight = 0.92f; // fixed so that every clip's hip keys fit every build

// Joins part and build into a library name, e.g. ("torso", 2) gives "person_torso_2". Both the
// tree and the registration go through here, which keeps their names equal.
std::string Mesh(const char* part, int build) {
    return std::string("person_") + part + "_" + std::to_string(build);
}

// The five colour tables from here on are indexed by seeded draws, so resizing or reordering one
// changes the look that existing seeds give.
const Color kSkins[] = {Rgb(241, 204, 170), Rgb(224, 172, 128), Rgb(198, 134, 90), Rgb(141, 85, 54),
                        Rgb(92, 58, 38)};
const Color kHair[] = {Rgb(30, 24, 20),   Rgb(70, 45, 25),    Rgb(120, 80, 40),
                       Rgb(200, 160, 90), Rgb(140, 140, 140), Rgb(110, 35, 20)};
const Color kShirts[] = {Rgb(180, 40, 40),  Rgb(40, 80, 160), Rgb(230, 230, 225), Rgb(60, 120, 60),
                         Rgb(230, 170, 40), Rgb(90, 60, 120), Rgb(30, 30, 35),    Rgb(200, 110, 140),
                         Rgb(80, 150, 170), Rgb(150, 120, 90)};
const Color kTrousers[] = {Rgb(40, 50, 80), Rgb(30, 30, 30), Rgb(110, 95, 70),
                           Rgb(70, 70, 75), Rgb(60, 80, 50), Rgb(150, 140, 120)};
const Color kShoes[] = {Rgb(25, 20, 18), Rgb(90, 60, 40), Rgb(220, 220, 220), Rgb(60, 60, 70)};

// Takes one draw from `r`, with the table's length deduced from the array type, so a table can
// grow without a count to update.
template <class T, size_t N> const T& Pick(art::ArtRandom& r, const T (&list)[N]) {
    return list[size_t(r.Index(int(N)))];
}

} // namespace

// The order of the draws is part of the result: each one advances the generator, so a new draw
// placed in the middle shifts every choice after it. Append new traits at the end to keep existing
// people as they are.
PersonLook PersonLookFromSeed(uint32_t seed) {
    art::ArtRandom r(seed);
    PersonLook look;
    look.build = r.Index(kBuilds);
    // One outcome in three gives long hair, the other two short.
    look.hairStyle = r.Index(3) == 0 ? 1 : 0;
    look.skin = Pick(r, kSkins);
    look.hair = Pick(r, kHair);
    look.shirt = Pick(r, kShirts);
    look.trousers = Pick(r, kTrousers);
    look.shoes = Pick(r, kShoes);
    return look;
}

// The root carries no mesh and stands at foot level. Each offset is the position of a joint in its
// parent's space, so turning a node swings everything below it.
ArtNode PersonArt(uint32_t seed, const std::string& name) {
    const PersonLook look = PersonLookFromSeed(seed);
    const int b = look.build;
    const float w = kWidth[b], torso = kTorso[b];
    ArtNode root;
    root.name = name;

    ArtNode& hips = root.Add(ArtNode::Make("Hips", Mesh("pelvis", b), look.trousers, {0, kHipHeight, 0}));
    ArtNode& spine = hips.Add(ArtNode::Make("Spine", Mesh("torso", b), look.shirt, {0, 0.07f, 0}));
    ArtNode& head = spine.Add(ArtNode::Make("Head", "person_head", look.skin, {0, torso, 0}));
    // Hair goes on before the arms: adding those grows the spine's child list, after which `head`
    // may no longer be used.
    head.Add(ArtNode::Make("Hair", "person_hair_" + std::to_string(look.hairStyle), look.hair, {0, 0, 0}));
    // Half the trunk plus a fixed margin: 0.235 m for the medium build, 0.275 m for the heavy one.
    // The upper arm then touches the side of the trunk.
    const float shoulder = 0.2f * w + 0.035f;
    // Children are added parent by parent: a reference into a child list dies when it grows.
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        // These prefixes form the node names ("LeftArm", "LeftForeArm") that the paths in
        // personbones spell out.
        const std::string s = side == 0 ? "Left" : "Right";
        // The arm is completed as a local value and then moved in, so no reference into a list is
        // held while that list grows.
        ArtNode arm =
            ArtNode::Make(s + "Arm", Mesh("upperarm", b), look.shirt, {sx * shoulder, torso - 0.06f, 0});
        arm.Add(ArtNode::Make(s + "ForeArm", Mesh("forearm", b), look.skin, {0, -0.29f, 0}));
        spine.Add(std::move(arm));
    }
    // Legs come after the arms because adding them to `hips` can move the spine node, and `spine`
    // is last needed in the loop above.
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        const std::string s = side == 0 ? "Left" : "Right";
        // Built from the shin outwards: the foot joins the shin, the shin joins the thigh, and the
        // finished leg joins the hips.
        ArtNode leg = ArtNode::Make(s + "Leg", Mesh("shin", b), look.trousers, {0, -0.42f, 0});
        leg.Add(ArtNode::Make(s + "Foot", "person_shoe", look.shoes, {0, -0.40f, 0}));
        ArtNode upLeg =
            ArtNode::Make(s + "UpLeg", Mesh("thigh", b), look.trousers, {sx * 0.095f * w, -0.04f, 0});
        upLeg.Add(std::move(leg));
        hips.Add(std::move(upLeg));
    }
    return root;
}

// Every part is modelled around its joint at the origin, with limbs hanging down along -y, so a
// node's rotation bends the body at the right place. The front of the body is +z. Parts that do
// not vary with the build are registered once.
void RegisterPersonMeshes() {
    using namespace art;
    for (int b = 0; b < kBuilds; ++b) {
        const float w = kWidth[b], torso = kTorso[b];
        MeshLibrary::Register(Mesh("pelvis", b),
                              TaperedBox({0, 0, 0}, {0.30f * w, 0.18f * w}, {0.33f * w, 0.20f * w}, 0.2f));
        // Two boxes share the 0.38 x 0.22 section at 60% of the height, so the trunk widens to the
        // chest and narrows to the shoulders without a step.
        MeshData trunk =
            TaperedBox({0, torso * 0.3f, 0}, {0.33f * w, 0.2f * w}, {0.38f * w, 0.22f * w}, torso * 0.6f);
        Add(trunk,
            TaperedBox({0, torso * 0.8f, 0}, {0.38f * w, 0.22f * w}, {0.30f * w, 0.17f * w}, torso * 0.4f));
        MeshLibrary::Register(Mesh("torso", b), std::move(trunk));
        // The box is 0.31 m long but the elbow joint is at 0.29 m, so the parts overlap and a bent
        // elbow shows no gap. Thigh and shin overlap at the knee in the same way.
        MeshLibrary::Register(Mesh("upperarm", b), TaperedBox({0, -0.15f, 0}, {0.085f * w, 0.09f * w},
                                                              {0.11f * w, 0.11f * w}, 0.31f));
        MeshData fore = TaperedBox({0, -0.13f, 0}, {0.065f * w, 0.07f * w}, {0.085f * w, 0.085f * w}, 0.26f);
        // The hand is part of the forearm mesh and therefore has no joint of its own; its size is
        // the same for all builds.
        Add(fore, Ellipsoid({0, -0.31f, 0.005f}, {0.075f, 0.11f, 0.05f}, 8, 6));
        MeshLibrary::Register(Mesh("forearm", b), std::move(fore));
        MeshLibrary::Register(Mesh("thigh", b), TaperedBox({0, -0.21f, 0}, {0.12f * w, 0.13f * w},
                                                           {0.16f * w, 0.17f * w}, 0.43f));
        MeshLibrary::Register(Mesh("shin", b), TaperedBox({0, -0.2f, 0}, {0.085f * w, 0.095f * w},
                                                          {0.12f * w, 0.13f * w}, 0.41f));
    }
    // The neck starts 1 cm below the head joint, inside the trunk, so that it stays closed when
    // the head turns.
    MeshData head = Tube({0, -0.01f, 0}, {0, 0.09f, 0}, 0.05f, 10);
    Add(head, Ellipsoid({0, 0.17f, 0.01f}, {0.19f, 0.24f, 0.22f}, 14, 10));
    Add(head, TaperedBox({0, 0.15f, 0.12f}, {0.035f, 0.04f}, {0.02f, 0.02f}, 0.05f));
    MeshLibrary::Register("person_head", std::move(head));
    MeshLibrary::Register("person_hair_0", Ellipsoid({0, 0.225f, -0.018f}, {0.205f, 0.165f, 0.225f}, 14, 8));
    MeshData longHair = Ellipsoid({0, 0.225f, -0.018f}, {0.205f, 0.165f, 0.225f}, 14, 8);
    // A panel from 0.02 to 0.22 m above the head joint, set towards the back, turns the short cap
    // of hair into long hair.
    Add(longHair, TaperedBox({0, 0.12f, -0.085f}, {0.2f, 0.07f}, {0.19f, 0.09f}, 0.2f));
    MeshLibrary::Register("person_hair_1", std::move(longHair));
    MeshLibrary::Register("person_shoe",
                          TaperedBox({0, -0.03f, 0.04f}, {0.1f, 0.26f}, {0.09f, 0.2f}, 0.065f));
    // What people wear over the body, so that a target can be told apart through the scope.
    for (int b = 0; b < kBuilds; ++b) {
        const float w = kWidth[b], torso = kTorso[b];
        // A coat over the trunk (on the spine) whose skirt hangs to mid-thigh.
        MeshData coat =
            TaperedBox({0, torso * 0.5f, 0}, {0.40f * w, 0.25f * w}, {0.36f * w, 0.23f * w}, torso * 0.98f);
        // The skirt reaches from the waist to 0.41 m below the spine joint and is wider at the
        // hem. It belongs to the spine's mesh, so it does not follow the thighs.
        Add(coat, TaperedBox({0, -0.2f, 0}, {0.44f * w, 0.3f * w}, {0.39f * w, 0.26f * w}, 0.42f));
        MeshLibrary::Register(Mesh("coat", b), std::move(coat));
    }
    MeshData cap = Ellipsoid({0, 0.27f, -0.005f}, {0.215f, 0.11f, 0.235f}, 14, 6);
    Add(cap, Box({0, 0.25f, 0.15f}, {0.19f, 0.015f, 0.12f})); // peak
    MeshLibrary::Register("person_hat_0", std::move(cap));
    MeshData brimmed = Ellipsoid({0, 0.27f, 0}, {0.4f, 0.025f, 0.42f}, 16, 4);
    // The crown spans 0.27 to 0.39 m, starting at the middle of the brim so that the two join.
    Add(brimmed, TaperedBox({0, 0.33f, 0}, {0.22f, 0.24f}, {0.19f, 0.21f}, 0.12f));
    MeshLibrary::Register("person_hat_1", std::move(brimmed));
    // A case carried in the right hand (on the forearm, whose hand ends 0.31 m down).
    MeshData bag = Box({0, -0.47f, 0.02f}, {0.09f, 0.3f, 0.4f});
    // The handle sits at the hand's height and dips slightly into the top of the bag, which is at
    // -0.32 m.
    Add(bag, Box({0, -0.31f, 0.02f}, {0.03f, 0.03f, 0.12f}));
    MeshLibrary::Register("person_case", std::move(bag));
}

namespace {

struct Key {
    // Seconds from the start of the clip.
    float t;
    // Degrees. A negative x turns a hanging limb forward (+z) and tips an upright trunk backward.
    Vec3 euler;
};

void Euler(AnimationClip& clip, const char* path, std::initializer_list<Key> keys) {
    for (const Key& k : keys)
        clip.AddEulerKey(path, k.t, k.euler);
}

// Position keys replace the whole offset of the hips, so heights are given from the ground, not as
// a change from kHipHeight, and x and z are pinned to 0.
void HipHeight(AnimationClip& clip, std::initializer_list<std::pair<float, float>> keys) {
    for (auto [t, y] : keys)
        clip.AddPositionKey(kHips, t, {0, y, 0});
}

// One stride of a gait: `swing` thigh degrees either way, `knee` bend in the passing phase, `arm`
// swing, `lean` forward, `bob` of the hips.
AnimationClip Gait(const char* name, float length, float swing, float knee, float arm, float elbow,
                   float lean, float bob) {
    // The clip loops, so each track's last key repeats its first; a differing pair would show as a
    // jerk once per stride.
    AnimationClip clip(name, length, WrapMode::Loop);
    const float q = length / 4;
    const float t[5] = {0, q, 2 * q, 3 * q, length};
    // Left thigh forward at 0, back at half a stride; the right one the other way round.
    Euler(clip, kLeftUpLeg,
          {{t[0], {-swing, 0, 0}},
           {t[1], {0, 0, 0}},
           {t[2], {swing * 0.8f, 0, 0}},
           {t[3], {0, 0, 0}},
           {t[4], {-swing, 0, 0}}});
    // The left thigh's track shifted by half a stride. The back swing is 0.8 of the forward one:
    // 24 degrees gives 24 forward and 19.2 back.
    Euler(clip, kRightUpLeg,
          {{t[0], {swing * 0.8f, 0, 0}},
           {t[1], {0, 0, 0}},
           {t[2], {-swing, 0, 0}},
           {t[3], {0, 0, 0}},
           {t[4], {swing * 0.8f, 0, 0}}});
    // The knee bends most at t[3], while this leg travels from back to front and the foot must
    // clear the ground. With `knee` 45 the keys are 5, 13.5, 22.5, 45, 5.
    Euler(clip, kLeftLeg,
          {{t[0], {5, 0, 0}},
           {t[1], {knee * 0.3f, 0, 0}},
           {t[2], {knee * 0.5f, 0, 0}},
           {t[3], {knee, 0, 0}},
           {t[4], {5, 0, 0}}});
    Euler(clip, kRightLeg,
          {{t[0], {knee * 0.5f, 0, 0}},
           {t[1], {knee, 0, 0}},
           {t[2], {5, 0, 0}},
           {t[3], {knee * 0.3f, 0, 0}},
           {t[4], {knee * 0.5f, 0, 0}}});
    // Each arm swings against the thigh on its own side. The 4 degrees about z hold it clear of
    // the trunk.
    Euler(clip, kLeftArm, {{t[0], {arm, 0, -4}}, {t[2], {-arm, 0, -4}}, {t[4], {arm, 0, -4}}});
    Euler(clip, kRightArm, {{t[0], {-arm, 0, 4}}, {t[2], {arm, 0, 4}}, {t[4], {-arm, 0, 4}}});
    // The elbow is bent fully when its arm is in front and to 60% when it is behind.
    Euler(clip, kLeftForeArm,
          {{t[0], {-elbow * 0.6f, 0, 0}}, {t[2], {-elbow, 0, 0}}, {t[4], {-elbow * 0.6f, 0, 0}}});
    Euler(clip, kRightForeArm,
          {{t[0], {-elbow, 0, 0}}, {t[2], {-elbow * 0.6f, 0, 0}}, {t[4], {-elbow, 0, 0}}});
    // The spine twists against the hips, so of the hips' 5 degrees only 1 reaches the shoulders.
    Euler(clip, kSpine, {{t[0], {lean, -4, 0}}, {t[2], {lean, 4, 0}}, {t[4], {lean, -4, 0}}});
    Euler(clip, kHips, {{t[0], {0, 5, 0}}, {t[2], {0, -5, 0}}, {t[4], {0, 5, 0}}});
    // Two bobs per stride: lowest when the legs are apart, highest as they pass each other.
    HipHeight(clip, {{t[0], kHipHeight - bob},
                     {t[1], kHipHeight + bob},
                     {t[2], kHipHeight - bob},
                     {t[3], kHipHeight + bob},
                     {t[4], kHipHeight - bob}});
    return clip;
}

AnimationClip IdleClip() {
    AnimationClip clip("Person.Idle", 3.0f, WrapMode::Loop);
    Euler(clip, kSpine, {{0, {0, 0, 0}}, {1.5f, {2, 0, 0}}, {3.0f, {0, 0, 0}}});
    Euler(clip, kHead, {{0, {0, 0, 0}}, {1.0f, {0, 12, 0}}, {2.0f, {3, -8, 0}}, {3.0f, {0, 0, 0}}});
    Euler(clip, kLeftArm, {{0, {2, 0, -5}}, {1.5f, {-2, 0, -6}}, {3.0f, {2, 0, -5}}});
    Euler(clip, kRightArm, {{0, {-2, 0, 5}}, {1.5f, {2, 0, 6}}, {3.0f, {-2, 0, 5}}});
    Euler(clip, kLeftForeArm, {{0, {-8, 0, 0}}, {3.0f, {-8, 0, 0}}});
    Euler(clip, kRightForeArm, {{0, {-8, 0, 0}}, {3.0f, {-8, 0, 0}}});
    // Legs and hips are keyed although they do not move, so that the standing pose is stated by
    // this clip itself.
    for (const char* bone : {kLeftUpLeg, kRightUpLeg, kLeftLeg, kRightLeg})
        Euler(clip, bone, {{0, {0, 0, 0}}, {3.0f, {0, 0, 0}}});
    Euler(clip, kHips, {{0, {0, 0, 0}}, {3.0f, {0, 0, 0}}});
    HipHeight(clip, {{0, kHipHeight}, {1.5f, kHipHeight - 0.005f}, {3.0f, kHipHeight}});
    return clip;
}

// Shot from the front: the knees give, the body tips backwards and lies on the ground.
AnimationClip DeathClip() {
    // ClampForever keeps the last pose, leaving the body on the ground after 1.4 s.
    AnimationClip clip("Person.Death", 1.4f, WrapMode::ClampForever);
    // The hips need their own keys here because they move back as well as down, to 0.14 m high and
    // 0.4 m behind the starting point.
    for (auto [t, y, z] :
         {std::tuple{0.0f, kHipHeight, 0.0f}, std::tuple{0.35f, 0.7f, -0.08f}, std::tuple{0.8f, 0.2f, -0.35f},
          std::tuple{0.95f, 0.16f, -0.38f}, std::tuple{1.4f, 0.14f, -0.4f}})
        clip.AddPositionKey(kHips, t, {0, y, z});
    // Close to -90 degrees about x, which lays the trunk on its back; the other tracks are
    // relative to that.
    Euler(clip, kHips,
          {{0, {0, 0, 0}},
           {0.35f, {-15, 5, 0}},
           {0.8f, {-82, 10, 0}},
           {0.95f, {-88, 10, 0}},
           {1.4f, {-88, 10, 0}}});
    Euler(clip, kSpine, {{0, {0, 0, 0}}, {0.35f, {15, 0, 0}}, {0.8f, {0, 0, 0}}, {1.4f, {-4, 0, 0}}});
    Euler(clip, kHead, {{0, {0, 0, 0}}, {0.3f, {-30, 0, 0}}, {0.9f, {-10, 25, 0}}, {1.4f, {-5, 30, 0}}});
    // At 0.35 s the thighs come forward while the shins fold back, which reads as the knees giving
    // way before the fall.
    Euler(clip, kLeftUpLeg,
          {{0, {0, 0, 0}}, {0.35f, {-45, 0, 0}}, {0.8f, {-20, 0, -8}}, {1.4f, {-12, 0, -10}}});
    Euler(clip, kRightUpLeg,
          {{0, {0, 0, 0}}, {0.35f, {-35, 0, 0}}, {0.8f, {-35, 0, 6}}, {1.4f, {-30, 0, 8}}});
    Euler(clip, kLeftLeg, {{0, {0, 0, 0}}, {0.35f, {70, 0, 0}}, {0.8f, {25, 0, 0}}, {1.4f, {15, 0, 0}}});
    Euler(clip, kRightLeg, {{0, {0, 0, 0}}, {0.35f, {60, 0, 0}}, {0.8f, {45, 0, 0}}, {1.4f, {40, 0, 0}}});
    Euler(clip, kLeftArm,
          {{0, {0, 0, 0}}, {0.3f, {-70, 0, -30}}, {0.8f, {-150, 0, -60}}, {1.4f, {-160, 0, -70}}});
    Euler(clip, kRightArm,
          {{0, {0, 0, 0}}, {0.3f, {-50, 0, 40}}, {0.8f, {-100, 0, 75}}, {1.4f, {-110, 0, 80}}});
    Euler(clip, kLeftForeArm, {{0, {0, 0, 0}}, {0.5f, {-40, 0, 0}}, {1.4f, {-20, 0, 0}}});
    Euler(clip, kRightForeArm, {{0, {0, 0, 0}}, {0.5f, {-30, 0, 0}}, {1.4f, {-45, 0, 0}}});
    return clip;
}

// The armed man's shot: the right arm comes up level, kicks once and stays on aim.
AnimationClip AttackClip() {
    // The first key already has the arm at -88 degrees, nearly level, so raising it is left to the
    // transition into this state. The kick adds 14 degrees between 0.3 and 0.36 s, and as the clip
    // loops, it recurs every 1.2 s while the state lasts.
    AnimationClip clip("Person.Attack", 1.2f, WrapMode::Loop);
    Euler(clip, kRightArm,
          {{0, {-88, 8, 0}},
           {0.3f, {-88, 8, 0}},
           {0.36f, {-102, 8, 0}},
           {0.6f, {-88, 8, 0}},
           {1.2f, {-88, 8, 0}}});
    Euler(clip, kRightForeArm, {{0, {-4, 0, 0}}, {1.2f, {-4, 0, 0}}});
    Euler(clip, kLeftArm, {{0, {-25, -20, -8}}, {1.2f, {-25, -20, -8}}});
    Euler(clip, kLeftForeArm, {{0, {-70, 0, 0}}, {1.2f, {-70, 0, 0}}});
    Euler(clip, kSpine, {{0, {0, 12, 0}}, {0.36f, {-3, 12, 0}}, {0.6f, {0, 12, 0}}, {1.2f, {0, 12, 0}}});
    // Turns the head back against the spine's 12 degrees, so the face stays within 2 degrees of
    // straight ahead.
    Euler(clip, kHead, {{0, {0, -10, 0}}, {1.2f, {0, -10, 0}}});
    Euler(clip, kLeftUpLeg, {{0, {-10, 0, -4}}, {1.2f, {-10, 0, -4}}});
    Euler(clip, kRightUpLeg, {{0, {8, 0, 4}}, {1.2f, {8, 0, 4}}});
    Euler(clip, kLeftLeg, {{0, {10, 0, 0}}, {1.2f, {10, 0, 0}}});
    Euler(clip, kRightLeg, {{0, {4, 0, 0}}, {1.2f, {4, 0, 0}}});
    Euler(clip, kHips, {{0, {0, 0, 0}}, {1.2f, {0, 0, 0}}});
    HipHeight(clip, {{0, kHipHeight - 0.01f}, {1.2f, kHipHeight - 0.01f}});
    return clip;
}

} // namespace

// Each name serves as state, trigger and clip suffix, so a new one also needs a clip called
// "Person." plus the name. The list lives as long as the program, so the reference can be kept.
const std::vector<std::string>& PersonStateNames() {
    static const std::vector<std::string> names{"Walk", "Run", "Idle", "Death", "Attack"};
    return names;
}

// Clips are registered before the controller that refers to them by name.
void RegisterPersonAnimations() {
    AnimationLibrary::RegisterClip(Gait("Person.Walk", 1.0f, 24, 45, 18, 18, 3, 0.012f));
    AnimationLibrary::RegisterClip(Gait("Person.Run", 0.64f, 48, 95, 45, 85, 12, 0.03f));
    AnimationLibrary::RegisterClip(IdleClip());
    AnimationLibrary::RegisterClip(DeathClip());
    AnimationLibrary::RegisterClip(AttackClip());

    auto controller = std::make_shared<AnimatorController>("Person");
    AnimatorLayer& layer = controller->AddLayer("Base");
    // Only Death holds its last frame; the other states repeat.
    for (const std::string& state : PersonStateNames())
        layer.AddState(state, "Person." + state, 1,
                       state == "Death" ? AnimatorLoop::Hold : AnimatorLoop::Loop);
    controller->SetDefaultState(0, "Idle");
    // Transitions leave the living states only: once dead, later triggers ("Idle" from a car that
    // arrives, say) must not stand the body up again. A living state also answers its own trigger
    // (restarting its clip), or a trigger fired while already in that state would stay set and
    // fire later, walking a person off again right after it was told to stand.
    for (const std::string& from : PersonStateNames()) {
        if (from == "Death") continue;
        // Four living states times five targets make 20 transitions, each fired by the trigger
        // named after its target.
        for (const std::string& to : PersonStateNames())
            controller->AddTransition(0, from, to, to, to == "Death" ? 0.12f : 0.25f);
    }
    // A refusal is only logged; the clips registered above stay in place.
    if (!AnimationLibrary::RegisterController(controller))
        Log::Error("art: the Person controller was refused");
}

} // namespace game
