/*
 * Turns indexed triangles into a static Bullet mesh shape. They come from SetTriangles or, while
 * the shape is being built, from the mesh provider, and both routes fill the same two arrays.
 * m_loadedMesh tells the routes apart: it is empty for triangles set by code. CreateShape then
 * bakes the scale into the vertices and passes them to a shape that owns its data.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(MeshCollider, Collider) {
    b.Field("mesh", &MeshCollider::mesh,
            "name of the mesh whose triangles are used when none were set by code");
}

namespace {
// The triangle data must outlive the shape that indexes it, so the shape owns it; the holder is
// the first base so that it is built before the shape reads it.
struct MeshHolder {
    std::unique_ptr<btTriangleMesh> mesh;
};
struct OwnedMeshShape : MeshHolder, btBvhTriangleMeshShape {
    // The pointer is read from the holder because m is already null after the move.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(MeshHolder::mesh.get(), true) {}
};
} // namespace

void MeshCollider::SetTriangles(std::vector<Vec3> vertices, std::vector<int> indices) {
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    m_loadedMesh.clear();
    // ShapeParams includes the revision, so raising it is what marks the shape as changed for the
    // sync below.
    m_revision++;
    // A collider already in the world picks the new triangles up at once.
    if (inWorld())
        if (PhysicsSystem* p = PhysicsSystem::Current()) p->SyncTransforms();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) {
    // The provider is asked only when code has set no vertices and the name differs from the
    // loaded one, so a rebuild for a new scale reuses the arrays.
    if ((m_vertices.empty() || !m_loadedMesh.empty()) && !mesh.empty() && m_loadedMesh != mesh) {
        PhysicsSystem* p = PhysicsSystem::Current();
        std::vector<Vec3> v;
        std::vector<int> i;
        if (p && p->meshProvider() && p->meshProvider()(mesh, v, i)) {
            m_vertices = std::move(v);
            m_indices = std::move(i);
            m_loadedMesh = mesh;
        } else {
            Log::Warning(Str("Physics: mesh '", mesh, "' for ", transform().Path(), " is unknown"));
        }
    }
    if (m_indices.size() % 3 != 0)
        Log::Warning(
            Str("Physics: mesh collider on ", transform().Path(), " has an incomplete last triangle"));
    auto tm = std::make_unique<btTriangleMesh>();
    size_t skipped = 0;
    // With 7 indices t takes 0 and 3; at 6 the test 8 < 7 fails, so the leftover index is never
    // read.
    for (size_t t = 0; t + 2 < m_indices.size(); t += 3) {
        int a = m_indices[t], b = m_indices[t + 1], c = m_indices[t + 2];
        const int n = int(m_vertices.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            skipped++;
            continue;
        }
        tm->addTriangle(detail::ToBt(m_vertices[size_t(a)] * scale),
                        detail::ToBt(m_vertices[size_t(b)] * scale),
                        detail::ToBt(m_vertices[size_t(c)] * scale), false);
    }
    if (skipped)
        Log::Warning(Str("Physics: mesh collider on ", transform().Path(), " skipped ", skipped,
                         " triangles with indices out of range"));
    if (tm->getNumTriangles() == 0) return nullptr;
    return std::make_unique<OwnedMeshShape>(std::move(tm));
}

} // namespace engine
