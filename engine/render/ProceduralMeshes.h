#pragma once
#include "engine/render/MeshData.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Generators of the built-in meshes and pictures. All deterministic.
namespace procedural {

MeshData Cube(Vec3 size = Vec3(1));
MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
/// Along y: total height includes both caps.
MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int capRings = 6);
MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
/// On the xz plane, facing up, centred.
MeshData Plane(float size = 10.0f, int cells = 10);
/// 1 x 1 facing -z.
MeshData Quad();

/// A block standing on y = 0 with its walls' uvs counted in window bays (bay wide, floor high), so a
/// repeating one-bay picture gives rows of windows; the roof samples the wall colour only.
MeshData Building(Vec3 size, float bayWidth = 2.5f, float floorHeight = 3.0f);

/// One facade bay: wall colour with a window, `size` pixels square, rows bottom-up RGBA.
std::vector<uint8_t> WindowBay(int size, uint32_t seed = 1);

} // namespace procedural
} // namespace engine
