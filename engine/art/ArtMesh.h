#pragma once
// Small solid-modelling helpers the procedural art is built from. Every shape comes out with unit
// normals pointing away from its inside and triangles wound to face the same way.
#include "engine/render/MeshData.h"

#include <cstdint>
#include <vector>

namespace engine::art {

/// Translation, then Euler rotation (degrees, the engine's order), then scale.
Mat4 Pose(const Vec3& position, const Vec3& eulerDegrees = Vec3(0), const Vec3& scale = Vec3(1));

/// A box of `size` centred on `centre`, with hard edges.
MeshData Box(const Vec3& centre, const Vec3& size);
/// A box whose cross-section shrinks linearly from `bottomSize` (x, z at y = centre.y - height/2)
/// to `topSize` at the top: the trunk and limbs of people, car cabins.
MeshData TaperedBox(const Vec3& centre, Vec2 bottomSize, Vec2 topSize, float height);

/// A profile (radius, height) turned around the y axis, bottom point first. A point repeated with
/// the same height makes a hard edge; a radius of 0 closes the end. Ends with a radius above 0 are
/// capped flat.
MeshData Lathe(const std::vector<Vec2>& profile, int segments);
/// A closed cylinder between two points (along any axis).
MeshData Tube(const Vec3& from, const Vec3& to, float radius, int segments = 12);
/// A rounded blob: a sphere scaled by `size` (diameters) at `centre`.
MeshData Ellipsoid(const Vec3& centre, const Vec3& size, int segments = 12, int rings = 8);

/// Appends `part` moved by `pose` to `into`.
void Add(MeshData& into, const MeshData& part, const Mat4& pose = Mat4(1));
/// Checks the invariants the art promises: valid indices, finite values, unit normals, and every
/// triangle facing along its vertex normals. Closed, convex-ish parts then face outwards.
bool IsWellFormed(const MeshData& mesh);
/// FNV-1a over positions, normals, uvs and indices: equal meshes hash equal on every run.
uint64_t Hash(const MeshData& mesh);

} // namespace engine::art
