/*
 * Checks, repairs and builds triangle meshes held as parallel vertex arrays plus indices. The
 * building methods add to all the arrays together and offset new indices by the old vertex count,
 * so what was there before stays unchanged.
 */
#include "engine/render/MeshData.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

// An empty mesh passes. FixWinding and Append index the arrays unchecked, so they need data that
// would pass here.
bool MeshData::IsValid() const {
    if (normals.size() != positions.size()) return false;
    if (!uvs.empty() && uvs.size() != positions.size()) return false;
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= positions.size()) return false;
    return true;
}

void MeshData::FixWinding() {
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // Only the sign of the dot product matters, so neither vector is normalised. A result of
        // exactly 0 leaves the triangle alone.
        Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        Vec3 avg = normals[a] + normals[b] + normals[c];
        if (glm::dot(face, avg) < 0) std::swap(indices[t + 1], indices[t + 2]);
    }
}

void MeshData::Append(const MeshData& other, const Mat4& transform) {
    const uint32_t base = uint32_t(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale. It needs an invertible
    // transform, so no axis may be scaled to 0.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    bool keepUvs = !uvs.empty() || !other.uvs.empty();
    // Once either mesh has uvs, the earlier vertices get (0, 0) so that the counts still match.
    if (keepUvs && uvs.size() < positions.size()) uvs.resize(positions.size(), Vec2(0));
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(transform * Vec4(other.positions[i], 1)));
        normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
        if (keepUvs) uvs.push_back(other.uvs.empty() ? Vec2(0) : other.uvs[i]);
    }
    for (uint32_t i : other.indices)
        indices.push_back(base + i);
}

void MeshData::AddQuad(const Vec3& c, const Vec3& r, const Vec3& u, const Vec3& n, Vec2 uvScale) {
    if (uvs.size() < positions.size()) uvs.resize(positions.size(), Vec2(0));
    const uint32_t base = uint32_t(positions.size());
    const Vec3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
    const Vec2 uv[4] = {{0, 0}, {0, uvScale.y}, {uvScale.x, uvScale.y}, {uvScale.x, 0}};
    for (int i = 0; i < 4; ++i) {
        positions.push_back(corners[i]);
        normals.push_back(n);
        uvs.push_back(uv[i]);
    }
    // With r = +x and u = +y the order 0, 1, 2 faces -z. For n = +z the swaps below give 0, 2, 1
    // and 0, 3, 2.
    uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    // Keep the front on the side of n whichever way r and u were passed.
    if (glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), n) < 0) {
        std::swap(quad[1], quad[2]);
        std::swap(quad[4], quad[5]);
    }
    for (uint32_t q : quad)
        indices.push_back(base + q);
}

void MeshData::Bounds(Vec3& min, Vec3& max) const {
    // An empty mesh reports both corners at the origin.
    min = Vec3(0);
    max = Vec3(0);
    if (positions.empty()) return;
    min = max = positions[0];
    for (const Vec3& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

} // namespace engine
