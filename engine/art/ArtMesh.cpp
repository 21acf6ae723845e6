/*
 * Builds small parts as indexed triangle meshes, poses and merges them, and checks or hashes the
 * result. TaperedBox and Lathe emit their own vertices with outward normals, then let FixWinding
 * turn the triangles to agree with them. Tube is a Lathe and Ellipsoid a stretched sphere, both
 * placed through Add.
 */
#include "engine/art/ArtMesh.h"

#include "engine/render/ProceduralMeshes.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::art {
namespace {

// Two neighbouring profile segments share their normal only when they meet at a gentle angle, so
// a barrel's muzzle face stays crisp while a bullet's ogive reads smooth.
constexpr float kSmoothCos = 0.82f; // about 35 degrees

// Turns the segment's direction a quarter turn clockwise, so a profile climbing in y, with
// direction (0, 1), gets (1, 0), away from the axis. A profile running downwards would get normals
// facing inwards.
Vec2 SegmentNormal(Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    Vec2 n(d.y, -d.x);
    float len = glm::length(n);
    return len > 0 ? n / len : Vec2(1, 0);
}

// Both inputs are unit vectors, so the dot product is the cosine of the angle between them. A
// right-angled corner gives 0 and keeps its own normal; a 20 degree bend gives about 0.94 and is
// averaged, with the same result from either side.
Vec2 Blend(Vec2 own, Vec2 other) {
    if (glm::dot(own, other) < kSmoothCos) return own;
    return glm::normalize(own + other);
}

void PushTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 cross = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(cross, cross) < 1e-14f) return; // collapsed at a pointed end
    m.indices.insert(m.indices.end(), {a, b, c});
}

uint32_t PushVertex(MeshData& m, const Vec3& p, const Vec3& n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return uint32_t(m.positions.size() - 1);
}

} // namespace

// A point is scaled first, then rotated, then moved, so the scale acts along the part's own axes.
Mat4 Pose(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale) {
    Mat4 m = glm::translate(Mat4(1), position);
    m = m * glm::mat4_cast(math::Euler(eulerDegrees));
    return glm::scale(m, scale);
}

MeshData Box(const Vec3& centre, const Vec3& size) {
    MeshData m = procedural::Cube(size);
    for (Vec3& p : m.positions)
        p += centre;
    return m;
}

// The y of `bottom` and `top` is the depth along z. Corners 0 to 3 go round the bottom and 4 to 7
// round the top in the same order, so i and i + 4 are joined by an upright edge.
MeshData TaperedBox(const Vec3& centre, Vec2 bottom, Vec2 top, float height) {
    const float y0 = centre.y - height * 0.5f, y1 = centre.y + height * 0.5f;
    Vec3 c[8];
    for (int i = 0; i < 4; ++i) {
        const float sx = (i == 1 || i == 2) ? 1.0f : -1.0f, sz = (i >= 2) ? 1.0f : -1.0f;
        c[i] = {centre.x + sx * bottom.x * 0.5f, y0, centre.z + sz * bottom.y * 0.5f};
        c[i + 4] = {centre.x + sx * top.x * 0.5f, y1, centre.z + sz * top.y * 0.5f};
    }
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    MeshData m;
    for (const auto& f : faces) {
        const Vec3 a = c[f[0]], b = c[f[1]], cc = c[f[2]], d = c[f[3]];
        Vec3 n = glm::cross(b - a, d - a);
        if (glm::dot(n, n) < 1e-14f) n = glm::cross(cc - b, a - b);
        n = glm::normalize(n);
        const Vec3 mid = (a + b + cc + d) * 0.25f;
        // The face table doesn't keep one turning direction: the top's cross product points down,
        // for one, and is flipped here to face away from the centre.
        if (glm::dot(n, mid - centre) < 0) n = -n;
        // Corners are repeated for each face, which keeps the edges hard.
        const uint32_t i0 = PushVertex(m, a, n, {0, 0}), i1 = PushVertex(m, b, n, {1, 0});
        const uint32_t i2 = PushVertex(m, cc, n, {1, 1}), i3 = PushVertex(m, d, n, {0, 1});
        PushTriangle(m, i0, i1, i2);
        PushTriangle(m, i0, i2, i3);
    }
    m.FixWinding();
    return m;
}

// Spins a profile of (radius, height) points about the y axis. The first point should be the lower
// end, since its cap faces down and the last one's faces up. Fewer than two distinct points give
// an empty mesh.
MeshData Lathe(const std::vector<Vec2>& profile, int segments) {
    MeshData m;
    segments = std::max(3, segments);
    std::vector<Vec2> pts;
    // Repeated neighbours are dropped because a segment without length has no direction to take a
    // normal from.
    for (Vec2 p : profile)
        if (pts.empty() || glm::distance(pts.back(), p) > 1e-6f) pts.push_back(p);
    if (pts.size() < 2) return m;
    const size_t n = pts.size() - 1;
    std::vector<Vec2> segNormal(n);
    for (size_t i = 0; i < n; ++i)
        segNormal[i] = SegmentNormal(pts[i], pts[i + 1]);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 nStart = i > 0 ? Blend(segNormal[i], segNormal[i - 1]) : segNormal[i];
        const Vec2 nEnd = i + 1 < n ? Blend(segNormal[i], segNormal[i + 1]) : segNormal[i];
        // Each segment owns both its rings, so that a crisp joint can hold two normals at one
        // position.
        const uint32_t base = uint32_t(m.positions.size());
        // The first column is repeated at the end so that u reaches 1 instead of wrapping back: 8
        // segments make 9 columns, or 18 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float a = float(s) / float(segments) * 2.0f * math::kPi;
            const float ca = std::cos(a), sa = std::sin(a);
            const float u = float(s) / float(segments);
            PushVertex(m, {pts[i].x * ca, pts[i].y, pts[i].x * sa}, {nStart.x * ca, nStart.y, nStart.x * sa},
                       {u, float(i) / float(n)});
            PushVertex(m, {pts[i + 1].x * ca, pts[i + 1].y, pts[i + 1].x * sa},
                       {nEnd.x * ca, nEnd.y, nEnd.x * sa}, {u, float(i + 1) / float(n)});
        }
        for (int s = 0; s < segments; ++s) {
            // Each column holds a start vertex and an end vertex. With base 0 and s = 1, the quad
            // uses 2 and 3 from its own column, 4 and 5 from the next.
            const uint32_t a0 = base + uint32_t(s) * 2, a1 = a0 + 1, b0 = a0 + 2, b1 = a0 + 3;
            PushTriangle(m, a0, a1, b1);
            PushTriangle(m, a0, b1, b0);
        }
    }
    for (int end = 0; end < 2; ++end) {
        const Vec2 p = end ? pts.back() : pts.front();
        // An end on the axis is already closed by its point and needs no cap.
        if (p.x <= 1e-6f) continue;
        const Vec3 normal(0, end ? 1.0f : -1.0f, 0);
        const uint32_t centre = PushVertex(m, {0, p.y, 0}, normal, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            const float a = float(s) / float(segments) * 2.0f * math::kPi;
            PushVertex(m, {p.x * std::cos(a), p.y, p.x * std::sin(a)}, normal,
                       {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s)
            PushTriangle(m, centre, centre + 1 + uint32_t(s), centre + 2 + uint32_t(s));
    }
    m.FixWinding();
    return m;
}

// Lathes an upright tube from the origin, then swings +Y onto the direction and moves it to
// `from`. When both ends coincide, Lathe returns nothing and the identity rotation avoids a
// division by zero.
MeshData Tube(const Vec3& from, const Vec3& to, float radius, int segments) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    MeshData unit = Lathe({{radius, 0}, {radius, len}}, segments);
    const Quat q = len > 0 ? math::FromToRotation(Vec3(0, 1, 0), d / len) : math::Identity();
    MeshData out;
    Add(out, unit, glm::translate(Mat4(1), from) * glm::mat4_cast(q));
    return out;
}

// The base sphere has diameter 1, so `size` gives full extents, not radii.
MeshData Ellipsoid(const Vec3& centre, const Vec3& size, int segments, int rings) {
    MeshData s = procedural::Sphere(0.5f, segments, rings);
    MeshData out;
    Add(out, s, Pose(centre, Vec3(0), size));
    return out;
}

void Add(MeshData& into, const MeshData& part, const Mat4& pose) {
    into.Append(part, pose);
    // A mirroring pose turns triangles inside out; the normals still know the outside.
    if (glm::determinant(glm::mat3(pose)) < 0) into.FixWinding();
}

bool IsWellFormed(const MeshData& mesh) {
    if (!mesh.IsValid() || mesh.indices.empty()) return false;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3& p = mesh.positions[i];
        const Vec3& n = mesh.normals[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        // Needed before the length test, since a comparison with NaN is false and would let it
        // through.
        if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) return false;
        if (std::abs(glm::length(n) - 1.0f) > 1e-3f) return false;
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const Vec3 face =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // A triangle without area faces nowhere, so its winding can't be judged.
        if (glm::dot(face, face) < 1e-16f) continue;
        if (glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) <= 0) return false;
    }
    return true;
}

// Mixes raw bytes, so equality means bit for bit: 0.0 and -0.0 hash differently, as does the same
// shape with its vertices in another order.
uint64_t Hash(const MeshData& mesh) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    mix(mesh.positions.data(), mesh.positions.size() * sizeof(Vec3));
    mix(mesh.normals.data(), mesh.normals.size() * sizeof(Vec3));
    mix(mesh.uvs.data(), mesh.uvs.size() * sizeof(Vec2));
    mix(mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
    return h;
}

} // namespace engine::art
