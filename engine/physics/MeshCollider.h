#pragma once
#include "engine/physics/Collider.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// A static triangle mesh (ground, buildings). Its triangles come from code (SetTriangles) or, when
/// none were given, from the mesh named by `mesh` through the provider set with
/// PhysicsSystem::SetMeshProvider. Mesh colliders never join a rigid body: under a dynamic body
/// they are refused with a log line and stay static. Only the front face of a triangle (counter-
/// clockwise seen from the side its normal points to) is hit by rays.
class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    std::string mesh; ///< name of the mesh to take the triangles from when none were set by code

    /// Replaces the triangles: `indices` holds three vertex indices per triangle. Indices out of
    /// range or an incomplete last triangle are logged and those triangles skipped.
    void SetTriangles(std::vector<Vec3> vertices, std::vector<int> indices);
    const std::vector<Vec3>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
    std::array<float, 8> ShapeParams() const override {
        return {float(m_revision), float(std::hash<std::string>{}(mesh)&0xFFFFF), 0, 0, 0, 0, 0, 0};
    }
    bool CanJoinBody() const override { return false; }

private:
    std::vector<Vec3> m_vertices;
    std::vector<int> m_indices;
    int m_revision = 0;       ///< grows with every SetTriangles so that the shape is rebuilt
    std::string m_loadedMesh; ///< the name the current triangles came from
};

} // namespace engine
