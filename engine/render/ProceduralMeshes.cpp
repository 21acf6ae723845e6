/*
 * Builds meshes and one picture from numbers alone. Flat shapes are put together from AddQuad()
 * calls, while round ones describe a profile that Lathe() turns about the y axis. Cylinder() adds
 * its caps to the lathed side afterwards. Building() and WindowBay() belong together: the walls
 * count their uvs in bays, and the picture shows one bay.
 */
#include "engine/render/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>

namespace engine::procedural {

// Each quad is given by its centre, two half edges and its normal. In all six calls the first edge
// crossed with the second points against the normal; keep that when changing a face.
MeshData Cube(Vec3 size) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    const Vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    m.AddQuad(-z, x, y, {0, 0, -1});
    m.AddQuad(z, -x, y, {0, 0, 1});
    m.AddQuad(x, z, y, {1, 0, 0});
    m.AddQuad(-x, -z, y, {-1, 0, 0});
    m.AddQuad(y, x, z, {0, 1, 0});
    m.AddQuad(-y, x, -z, {0, -1, 0});
    return m;
}

namespace {
/// A surface of revolution about y from a profile of (radius, y) points, bottom to top.
MeshData Lathe(const std::vector<Vec2>& profile, const std::vector<Vec2>& profileNormals, int segments) {
    MeshData m;
    const int rows = int(profile.size());
    for (int r = 0; r < rows; ++r) {
        // Runs to `segments` inclusive: the last column repeats the first one's position with u =
        // 1 instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float a = float(s) / float(segments) * 2.0f * math::kPi;
            float c = std::cos(a), sn = std::sin(a);
            m.positions.push_back({profile[r].x * c, profile[r].y, profile[r].x * sn});
            m.normals.push_back(
                glm::normalize(Vec3(profileNormals[r].x * c, profileNormals[r].y, profileNormals[r].x * sn)));
            // v follows the row number, not the distance along the profile.
            m.uvs.push_back({float(s) / float(segments), float(r) / float(std::max(1, rows - 1))});
        }
    }
    const uint32_t stride = uint32_t(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 24 segments the stride is 25, so row 1, segment 0 uses a = 25, b = 26, c = 50
            // and d = 51.
            uint32_t a = uint32_t(r) * stride + uint32_t(s), b = a + 1, c = a + stride, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
        }
    m.FixWinding();
    return m;
}
} // namespace

// The angle t runs from -90 to 90 degrees, so with 16 rings row 8 is the equator. Each pole is a
// whole row of vertices at one point, which lets every segment have its own u there. `rings` and
// `segments` must be at least 1, as both are divided by.
MeshData Sphere(float radius, int segments, int rings) {
    std::vector<Vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        float t = -math::kPi / 2 + math::kPi * float(r) / float(rings);
        normals.push_back({std::cos(t), std::sin(t)});
        profile.push_back(normals.back() * radius);
    }
    return Lathe(profile, normals, segments);
}

MeshData Capsule(float radius, float height, int segments, int capRings) {
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A height below twice
    // the radius gives 0, which leaves a sphere of the full radius, taller than asked.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<Vec2> profile, normals;
    for (int r = 0; r <= capRings; ++r) {
        float t = -math::kPi / 2 + math::kPi / 2 * float(r) / float(capRings);
        normals.push_back({std::cos(t), std::sin(t)});
        profile.push_back(normals.back() * radius + Vec2(0, -half));
    }
    // Starts at the equator again, where the lower cap ended. The two equator rows, at -half and
    // +half, have the same outward normals, and the band between them forms the straight side.
    for (int r = 0; r <= capRings; ++r) {
        float t = math::kPi / 2 * float(r) / float(capRings);
        normals.push_back({std::cos(t), std::sin(t)});
        profile.push_back(normals.back() * radius + Vec2(0, half));
    }
    return Lathe(profile, normals, segments);
}

MeshData Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    MeshData m = Lathe({{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, segments);
    // The caps need their own rim vertices because their normals point along y while the side's
    // point outwards. Both fans list their corners in the same turn although they face opposite
    // ways, so FixWinding() has to run again after they are added.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? h : -h;
        const Vec3 n(0, cap ? 1.0f : -1.0f, 0);
        const uint32_t centre = uint32_t(m.positions.size());
        m.positions.push_back({0, y, 0});
        m.normals.push_back(n);
        m.uvs.push_back({0.5f, 0.5f});
        // The rim also repeats its first point: with 24 segments the last triangle reaches centre
        // + 25, the 25th rim vertex.
        for (int s = 0; s <= segments; ++s) {
            float a = float(s) / float(segments) * 2.0f * math::kPi;
            m.positions.push_back({radius * std::cos(a), y, radius * std::sin(a)});
            m.normals.push_back(n);
            m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s)
            m.indices.insert(m.indices.end(), {centre, centre + 1 + uint32_t(s), centre + 2 + uint32_t(s)});
    }
    m.FixWinding();
    return m;
}

MeshData Plane(float size, int cells) {
    MeshData m;
    cells = std::max(1, cells);
    const float step = size / float(cells);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // With size 10 and 10 cells the step is 1 and the first cell's centre lies at -4.5 on
            // both axes.
            Vec3 c(-size / 2 + step * (float(i) + 0.5f), 0, -size / 2 + step * (float(j) + 0.5f));
            m.AddQuad(c, {step / 2, 0, 0}, {0, 0, step / 2}, {0, 1, 0});
        }
    // Plane uvs run 0..1 over the whole plane rather than per cell.
    for (size_t k = 0; k < m.positions.size(); ++k)
        m.uvs[k] = {m.positions[k].x / size + 0.5f, m.positions[k].z / size + 0.5f};
    return m;
}

MeshData Quad() {
    MeshData m;
    m.AddQuad({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return m;
}

MeshData Building(Vec3 size, float bayWidth, float floorHeight) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    // Rounds to whole floors and bays so that no window is cut at an edge: a height of 10 with
    // floors of 3 gives 3 floors, and a width of 12 with bays of 2.5 gives 5. The picture
    // stretches to fit.
    const float floors = std::max(1.0f, std::round(size.y / floorHeight));
    auto bays = [&](float w) { return std::max(1.0f, std::round(w / bayWidth)); };
    const Vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    const Vec3 base(0, h.y, 0);
    m.AddQuad(base - z, x, y, {0, 0, -1}, {bays(size.x), floors});
    m.AddQuad(base + z, -x, y, {0, 0, 1}, {bays(size.x), floors});
    m.AddQuad(base + x, z, y, {1, 0, 0}, {bays(size.z), floors});
    m.AddQuad(base - x, -z, y, {-1, 0, 0}, {bays(size.z), floors});
    // Taken before the roof is added, so the loop below changes only the roof's uvs. The point
    // (0.04, 0.04) lies in the plaster of WindowBay(), outside the window frame.
    const size_t roofStart = m.positions.size();
    m.AddQuad(base + y, x, z, {0, 1, 0});
    for (size_t k = roofStart; k < m.positions.size(); ++k)
        m.uvs[k] = {0.04f, 0.04f};
    return m;
}

std::vector<uint8_t> WindowBay(int size, uint32_t seed) {
    std::vector<uint8_t> px(size_t(size) * size_t(size) * 4);
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    // Drawn once per picture, so a window is lit or dark as a whole, and the same seed gives the
    // same picture.
    const float lit = next();
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            float u = (float(i) + 0.5f) / float(size), v = (float(j) + 0.5f) / float(size);
            bool window = u > 0.25f && u < 0.75f && v > 0.3f && v < 0.8f;
            // The frame is a ring 0.04 wide around the window: at size 64 its left side covers
            // columns 13 to 15.
            bool frame = !window && u > 0.21f && u < 0.79f && v > 0.26f && v < 0.84f;
            uint8_t* p = &px[(size_t(j) * size_t(size) + size_t(i)) * 4];
            if (window) {
                // g stays below 0.83, so the largest channel, 140 * g + 70, ends near 186 and fits
                // a byte.
                float g = 0.25f + 0.35f * v + (lit > 0.7f ? 0.3f : 0.0f);
                p[0] = uint8_t(60 * g + 40), p[1] = uint8_t(90 * g + 50), p[2] = uint8_t(140 * g + 70);
            } else if (frame) {
                p[0] = 70, p[1] = 66, p[2] = 62;
            } else {
                // Plaster with a faint vertical grain so the walls are not flat.
                uint8_t n = uint8_t(8 * std::sin(float(i) * 1.7f) + 8);
                p[0] = uint8_t(180 + n), p[1] = uint8_t(168 + n), p[2] = uint8_t(150 + n);
            }
            p[3] = 255;
        }
    return px;
}

} // namespace engine::procedural
