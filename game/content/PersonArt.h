#pragma once
// Low-poly people: one mesh per bone on a bone hierarchy, so that hit zones can sit on the head and
// body bones and clips can pose them by path.
//
//   <root>                    the person object (animator, agent, damage live here)
//     Hips                    pelvis, 0.92 m above the feet
//       Spine                 trunk
//         Head                (+ Hair)
//         LeftArm/LeftForeArm, RightArm/RightForeArm
//       LeftUpLeg/LeftLeg     (+ LeftFoot), RightUpLeg/RightLeg (+ RightFoot)
//
// Builds and colours vary with a seed; the leg length does not, so every clip fits every person.
#include "engine/art/ArtNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct PersonLook {
    int build = 1;     ///< 0 slim, 1 medium, 2 heavy
    int hairStyle = 0; ///< 0 short, 1 long
    engine::Color skin, hair, shirt, trousers, shoes;
};

/// The look of person `seed`: the same seed always gives the same person.
PersonLook PersonLookFromSeed(uint32_t seed);
/// The bone tree of a person named `name`.
engine::ArtNode PersonArt(uint32_t seed, const std::string& name = "Person");

/// Bone paths below the person root, as the clips name them.
namespace personbones {
inline constexpr const char* kHips = "Hips";
inline constexpr const char* kSpine = "Hips/Spine";
inline constexpr const char* kHead = "Hips/Spine/Head";
inline constexpr const char* kLeftArm = "Hips/Spine/LeftArm";
inline constexpr const char* kLeftForeArm = "Hips/Spine/LeftArm/LeftForeArm";
inline constexpr const char* kRightArm = "Hips/Spine/RightArm";
inline constexpr const char* kRightForeArm = "Hips/Spine/RightArm/RightForeArm";
inline constexpr const char* kLeftUpLeg = "Hips/LeftUpLeg";
inline constexpr const char* kLeftLeg = "Hips/LeftUpLeg/LeftLeg";
inline constexpr const char* kRightUpLeg = "Hips/RightUpLeg";
inline constexpr const char* kRightLeg = "Hips/RightUpLeg/RightLeg";
} // namespace personbones

/// Registers the person meshes ("person_*") into the mesh library, with what people wear over them:
/// "person_coat_<build>" (on the spine), "person_hat_0" cap and "person_hat_1" brimmed hat (on the
/// head), "person_case" (on the right forearm).
void RegisterPersonMeshes();
/// Registers the clips "Person.Walk", "Person.Run", "Person.Idle", "Person.Death", "Person.Attack"
/// and the controller "Person" (states and triggers "Walk", "Run", "Idle", "Death", "Attack";
/// starts in "Idle"; nothing leaves "Death").
void RegisterPersonAnimations();
/// The five person state names, in the order above.
const std::vector<std::string>& PersonStateNames();

} // namespace game
