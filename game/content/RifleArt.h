#pragma once
// The eight rifles, their four scope variants, the casing and the bullet.
//
// A rifle points along +z with its origin at the grip:
//
//   Rifle<i>                  the rifle object (Gun, Animation with "Idle", "Shoot", "Reload", "Bolt")
//     ScopeHolder             first child (the shop shows one of its four children)
//       Scope0 .. Scope3      scope variants; Scope0 shown (Scope3 on rifles 6 and 7)
//     Model                   the rifle body; kick and tilt move it together with ScopeHolder
//       Stock, Metal          the two surfaces of the body
//       Action/Bolt           the bolt, thrown by the "Bolt" clip
//       MagazineWell/Magazine the magazine, swapped by the "Reload" clip
//       ShellSpawn            ejection port; its right axis points out of it
//       MuzzlePoint           the muzzle, looking along +z
//
// The clips are shared by every rifle: they move only the pivots above, which rest at identity.
#include "engine/art/ArtNode.h"

#include <string>

namespace game {

inline constexpr int kRifleCount = 8;
inline constexpr int kScopeVariantCount = 4;

/// The tree of rifle `index` (0 light hunting rifle ... 7 heavy anti-materiel rifle). An index
/// outside 0..7 is logged and gives rifle 0.
engine::ArtNode RifleArt(int index);
/// What the shop calls the rifle.
const char* RifleDisplayName(int index);

/// Registers "rifle<i>_stock", "rifle<i>_metal", "rifle<i>_magazine", "rifle_bolt", "scope_<s>",
/// "casing" and "bullet".
void RegisterRifleMeshes();
/// Registers the clips "Idle" (2 s loop), "Shoot" (0.25 s), "Reload" (2 s) and "Bolt" (0.9 s).
void RegisterRifleAnimations();

} // namespace game
