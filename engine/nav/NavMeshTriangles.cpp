// The shape of a loaded mesh: its height-detail triangles, for drawing and checks.
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>

namespace engine {

// Returns a flat list in which each three consecutive points form one triangle; points shared by
// triangles are repeated.
std::vector<Vec3> NavMesh::Triangles() const {
    std::vector<Vec3> out;
    const dtNavMesh& nav = *m_mesh;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        // The loop runs over tile slots, and a slot without a loaded tile has no header.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections have no entry in detailMeshes, so this test must come before
            // the lookup by p.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            for (int j = 0; j < pd.triCount; ++j) {
                // Each detail triangle takes four bytes, three indices and one of edge flags. With
                // triBase 10 and j 2 it starts at byte 48.
                const unsigned char* tri = &tile->detailTris[(pd.triBase + unsigned(j)) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Detail indices below the polygon's corner count are its corners.
                    const float* v = tri[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[tri[k]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
                    out.emplace_back(v[0], v[1], v[2]);
                }
            }
        }
    }
    return out;
}

// Adds the ground polygons' corners to the stored detail vertices; a corner shared by two polygons
// counts twice.
int NavMesh::DetailVertexCount() const {
    int count = 0;
    const dtNavMesh& nav = *m_mesh;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        count += tile->header->detailVertCount;
        for (int p = 0; p < tile->header->polyCount; ++p)
            if (tile->polys[p].getType() == DT_POLYTYPE_GROUND) count += tile->polys[p].vertCount;
    }
    return count;
}

} // namespace engine
