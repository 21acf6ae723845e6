/*
 * Turns the bytes of a baked navigation mesh into a Detour mesh and answers nearest-point
 * questions on it. LoadFile reads the bytes and passes them to LoadMemory, which checks the file
 * header, then runs CheckTile on each tile, and only then builds Detour objects from them. The
 * loaded object keeps the byte buffer, because Detour works inside it rather than on a copy.
 * SamplePosition is FindNearest with a distance limit. Loading reports failure as a null pointer
 * plus an error text, queries as false.
 */
#include "engine/nav/NavMesh.h"

#include "engine/assets/SdlFile.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMeshFile.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Size of the query's node pool. It bounds how far one path search can spread: a search that runs
// out of nodes yields only a partial path.
constexpr int kQueryNodes = 4096;

// Rounds up to a multiple of 4, the padding Detour puts after each section of a tile: 13 becomes
// 16, 12 stays 12.
int Align4(int x) {
    return (x + 3) & ~3;
}

/// Detour trusts the counts in a tile header and every index inside the tile. A damaged tile
/// would make it read out of bounds, so each one is checked before it is handed over.
bool CheckTile(const uint8_t* data, uint32_t size, const NavMeshFileHeader& file, std::string& error) {
    if (size < sizeof(dtMeshHeader)) {
        error = "tile shorter than its header";
        return false;
    }
    // The header is copied out instead of being read in place, so the byte buffer needs no
    // particular alignment. The other tile structures below are handled the same way.
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC) {
        error = "tile has a wrong magic number";
        return false;
    }
    if (h.version != DT_NAVMESH_VERSION) {
        error = Str("tile data version ", h.version, " (expected ", DT_NAVMESH_VERSION, ")");
        return false;
    }
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Besides refusing negative counts, the upper bound keeps the int products in the size sum
    // below from overflowing: 4194304 entries of a few dozen bytes stay well under 2^31.
    for (int c : counts)
        if (c < 0 || c > (1 << 22)) {
            error = "tile counts out of range";
            return false;
        }
    // The sign is tested before the cast to unsigned. Only layer 0 is accepted, so a grid cell
    // holds at most one tile.
    if (h.x < 0 || h.y < 0 || uint32_t(h.x) >= file.tilesX || uint32_t(h.y) >= file.tilesZ || h.layer != 0) {
        error = "tile outside the tile grid";
        return false;
    }
    // Off-mesh links have polygons of their own, stored after the ground polygons and without
    // height detail. With 10 polygons and 2 links, detailMeshCount and offMeshBase must both be 8.
    if (uint32_t(h.polyCount) > file.maxPolysPerTile ||
        h.detailMeshCount != h.polyCount - h.offMeshConCount || h.offMeshBase < 0 ||
        h.offMeshBase + h.offMeshConCount != h.polyCount) {
        error = "tile polygon counts do not agree";
        return false;
    }
    // The sections in the order Detour lays them out. Once this sum equals the tile size, the
    // pointer steps below cannot leave the tile, so this test has to come before them.
    const int64_t expected =
        int64_t(Align4(int(sizeof(dtMeshHeader)))) + Align4(int(sizeof(float)) * 3 * h.vertCount) +
        Align4(int(sizeof(dtPoly)) * h.polyCount) + Align4(int(sizeof(dtLink)) * h.maxLinkCount) +
        Align4(int(sizeof(dtPolyDetail)) * h.detailMeshCount) +
        Align4(int(sizeof(float)) * 3 * h.detailVertCount) + Align4(4 * h.detailTriCount) +
        Align4(int(sizeof(dtBVNode)) * h.bvNodeCount) +
        Align4(int(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
    if (expected != int64_t(size)) {
        error = Str("tile size ", size, " does not match its contents (", expected, ")");
        return false;
    }
    const uint8_t* p =
        data + Align4(int(sizeof(dtMeshHeader))) + Align4(int(sizeof(float)) * 3 * h.vertCount);
    std::vector<dtPoly> polys(size_t(h.polyCount));
    std::memcpy(polys.data(), p, sizeof(dtPoly) * polys.size());
    // Steps over the link section without checking it, since Detour rebuilds the links when the
    // tile is added.
    p += Align4(int(sizeof(dtPoly)) * h.polyCount) + Align4(int(sizeof(dtLink)) * h.maxLinkCount);
    for (const dtPoly& poly : polys) {
        // Two vertices are allowed because the polygon of an off-mesh link is just its two end
        // points.
        if (poly.vertCount < 2 || poly.vertCount > DT_VERTS_PER_POLYGON) {
            error = "tile polygon with a bad vertex count";
            return false;
        }
        for (int i = 0; i < poly.vertCount; ++i) {
            if (poly.verts[i] >= h.vertCount) {
                error = "tile polygon names a missing vertex";
                return false;
            }
            // Neighbours are stored as polygon index plus one, with 0 for a border edge, so a
            // value equal to polyCount is still valid. With DT_EXT_LINK set, the value describes a
            // tile side, not a polygon.
            const unsigned short nei = poly.neis[i];
            if (!(nei & DT_EXT_LINK) && nei > h.polyCount) {
                error = "tile polygon names a missing neighbour";
                return false;
            }
        }
    }
    std::vector<dtPolyDetail> details(size_t(h.detailMeshCount));
    std::memcpy(details.data(), p, sizeof(dtPolyDetail) * details.size());
    p += Align4(int(sizeof(dtPolyDetail)) * h.detailMeshCount) +
         Align4(int(sizeof(float)) * 3 * h.detailVertCount);
    const uint8_t* tris = p;
    p += Align4(4 * h.detailTriCount);
    for (size_t i = 0; i < details.size(); ++i) {
        const dtPolyDetail& d = details[i];
        // Summed in 64 bits so that a huge base cannot wrap round and pass.
        if (int64_t(d.vertBase) + d.vertCount > h.detailVertCount ||
            int64_t(d.triBase) + d.triCount > h.detailTriCount) {
            error = "tile height detail out of range";
            return false;
        }
        // Detail triangles number the polygon's own vertices first, then the extra detail
        // vertices. A polygon of 4 with 2 extra ones accepts indices 0 to 5. Each triangle takes 4
        // bytes: three indices and a flag byte.
        const int limit = polys[i].vertCount + d.vertCount;
        for (int t = 0; t < d.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (tris[(size_t(d.triBase) + size_t(t)) * 4 + size_t(k)] >= limit) {
                    error = "tile height detail names a missing vertex";
                    return false;
                }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, p + size_t(i) * sizeof(dtBVNode), sizeof(node));
        // A node with i >= 0 is a leaf naming a polygon. A negative i is an escape offset: the
        // search jumps ahead by -i nodes, and may land at most one past the last node, where it
        // stops.
        if (node.i >= h.polyCount || (node.i < 0 && i - node.i > h.bvNodeCount)) {
            error = "tile search tree out of range";
            return false;
        }
    }
    p += Align4(int(sizeof(dtBVNode)) * h.bvNodeCount);
    for (int i = 0; i < h.offMeshConCount; ++i) {
        dtOffMeshConnection con;
        std::memcpy(&con, p + size_t(i) * sizeof(con), sizeof(con));
        if (con.poly < h.offMeshBase || con.poly >= h.polyCount) {
            error = "tile link names a missing polygon";
            return false;
        }
    }
    return true;
}

} // namespace

NavMesh::~NavMesh() {
    // The query holds a pointer to the mesh, so it goes first. m_bytes is a member and is
    // destroyed after this body, so the tile memory outlasts both.
    dtFreeNavMeshQuery(m_query);
    dtFreeNavMesh(m_mesh); // tiles were added without DT_TILE_FREE_DATA: m_bytes owns them
}

std::unique_ptr<NavMesh> NavMesh::LoadFile(const std::string& path, std::string& error) {
    std::string read;
    if (!SdlFile::ReadAll(path, kNavMeshMaxFileBytes, read, error)) {
        error = "navigation mesh " + error;
        return nullptr;
    }
    std::vector<uint8_t> bytes(read.begin(), read.end());
    auto mesh = LoadMemory(std::move(bytes), error);
    // LoadMemory knows nothing of the path, so it is put in front of the message here.
    if (!mesh) error = path + ": " + error;
    return mesh;
}

std::unique_ptr<NavMesh> NavMesh::LoadMemory(std::vector<uint8_t> bytes, std::string& error) {
    NavMeshFileHeader h;
    if (bytes.size() < sizeof(h)) {
        error = "file shorter than its header";
        return nullptr;
    }
    std::memcpy(&h, bytes.data(), sizeof(h));
    if (std::memcmp(h.magic, kNavMeshFileMagic, 4) != 0) {
        error = "not a navigation mesh file";
        return nullptr;
    }
    if (h.version != kNavMeshFileVersion) {
        error = Str("navigation mesh format version ", h.version, " (this build reads ", kNavMeshFileVersion,
                    ")");
        return nullptr;
    }
    // The length test at the top keeps this subtraction from wrapping. The exact match also makes
    // the payload span below fit the buffer.
    if (h.headerSize != sizeof(h) || h.payloadSize != bytes.size() - sizeof(h)) {
        error = "file size does not match its header (truncated?)";
        return nullptr;
    }
    const std::span<const uint8_t> payload(bytes.data() + sizeof(h), h.payloadSize);
    if (NavMeshChecksum(payload) != h.checksum) {
        error = "checksum mismatch (damaged file)";
        return nullptr;
    }
    // Widened before multiplying: 65536 by 65536 tiles would come out as 0 in 32 bits and hide the
    // real size.
    const uint64_t gridTiles = uint64_t(h.tilesX) * h.tilesZ;
    // The header is outside the checksum. A tile a hair wide (or an origin at infinity) makes every
    // query walk an astronomical number of tile cells, so sizes and origin must be plausible.
    const bool originFinite =
        std::isfinite(h.origin[0]) && std::isfinite(h.origin[1]) && std::isfinite(h.origin[2]);
    // The size limits are written as negated comparisons so that NaN, which fails every ordered
    // comparison, is refused too.
    if (h.tileCount == 0 || gridTiles == 0 || gridTiles > kNavMeshMaxTiles || h.tileCount > gridTiles ||
        h.maxPolysPerTile == 0 || !(h.tileWidth >= kNavMeshMinTileSize) || !(h.tileDepth >= kNavMeshMinTileSize) ||
        !(h.tileWidth <= kNavMeshMaxTileSize) || !(h.tileDepth <= kNavMeshMaxTileSize) || !originFinite) {
        error = "tile layout out of range";
        return nullptr;
    }

    // Walk the tile list once to check it before Detour sees any of it.
    std::vector<std::pair<size_t, uint32_t>> tiles;
    size_t at = sizeof(h);
    for (uint32_t i = 0; i < h.tileCount; ++i) {
        uint32_t size = 0;
        if (bytes.size() - at < sizeof(size)) {
            error = Str("tile ", i, " is cut short");
            return nullptr;
        }
        std::memcpy(&size, bytes.data() + at, sizeof(size));
        at += sizeof(size);
        if (size > bytes.size() - at) {
            error = Str("tile ", i, " is cut short");
            return nullptr;
        }
        if (!CheckTile(bytes.data() + at, size, h, error)) {
            error = Str("tile ", i, ": ", error);
            return nullptr;
        }
        tiles.emplace_back(at, size);
        // CheckTile accepts only sizes made up of multiples of 4, so this rounding adds nothing to
        // an accepted tile. That keeps `at` from passing the end, which the subtractions above
        // rely on.
        at += (size_t(size) + 3) & ~size_t(3);
    }
    if (at != bytes.size()) {
        error = "bytes left over after the last tile";
        return nullptr;
    }

    std::unique_ptr<NavMesh> nm(new NavMesh());
    // The buffer moves in before any tile is added, because Detour keeps pointers into it and
    // writes its links there. It must not be resized or replaced while the mesh lives.
    nm->m_bytes = std::move(bytes);
    nm->m_mesh = dtAllocNavMesh();
    nm->m_query = dtAllocNavMeshQuery();
    if (!nm->m_mesh || !nm->m_query) {
        error = "out of memory";
        return nullptr;
    }
    dtNavMeshParams params;
    std::memcpy(params.orig, h.origin, sizeof(params.orig));
    params.tileWidth = h.tileWidth;
    // Detour's tileHeight is the tile's extent along z, not a vertical size.
    params.tileHeight = h.tileDepth;
    params.maxTiles = int(gridTiles);
    params.maxPolys = int(h.maxPolysPerTile);
    // Tile and polygon numbers share the bits of one polygon reference with a salt. With 32-bit
    // references, 1024 tiles of 4096 polygons use 10 + 12 bits and just fit; doubling either is
    // refused.
    if (dtStatusFailed(nm->m_mesh->init(&params))) {
        error = "too many tiles or polygons for polygon references";
        return nullptr;
    }
    for (auto [offset, size] : tiles) {
        const dtStatus st = nm->m_mesh->addTile(nm->m_bytes.data() + offset, int(size), 0, 0, nullptr);
        if (dtStatusFailed(st)) {
            error = dtStatusDetail(st, DT_ALREADY_OCCUPIED) ? "two tiles at one place" : "a tile was refused";
            return nullptr;
        }
        dtMeshHeader th;
        std::memcpy(&th, nm->m_bytes.data() + offset, sizeof(th));
        nm->m_polyCount += th.polyCount;
    }
    if (dtStatusFailed(nm->m_query->init(nm->m_mesh, kQueryNodes))) {
        error = "cannot create the query";
        return nullptr;
    }
    nm->m_tileCount = int(tiles.size());
    nm->m_agentRadius = h.agentRadius;
    nm->m_agentHeight = h.agentHeight;
    return nm;
}

// Searches the box of halfExtents around the point, among polygons whose flags share a bit with
// areaMask; a mask of 0 finds nothing. `hit` is written only on success.
bool NavMesh::FindNearest(const Vec3& point, const Vec3& halfExtents, uint16_t areaMask,
                          NavMeshHit& hit) const {
    dtQueryFilter filter;
    filter.setIncludeFlags(areaMask);
    filter.setExcludeFlags(0);
    dtPolyRef ref = 0;
    float nearest[3];
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    // Finding no polygon still counts as success in Detour, with ref left at 0, so both must be
    // tested before `nearest` is used.
    if (dtStatusFailed(m_query->findNearestPoly(&point.x, ext, &filter, &ref, nearest)) || ref == 0)
        return false;
    unsigned char area = 0;
    m_mesh->getPolyArea(ref, &area);
    hit.position = Vec3(nearest[0], nearest[1], nearest[2]);
    hit.distance = math::Distance(point, hit.position);
    hit.area = NavArea(area);
    hit.polygon = ref;
    return true;
}

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, uint16_t areaMask, NavMeshHit& hit) const {
    // Written this way to refuse NaN as well as negative distances; 0 is allowed.
    if (!(maxDistance >= 0)) return false;
    NavMeshHit found;
    // The search covers a cube, so its corners reach beyond maxDistance. With a limit of 2, a
    // point 1.5 away in both x and z is found but refused, being about 2.12 away.
    if (!FindNearest(point, Vec3(maxDistance), areaMask, found) || found.distance > maxDistance) return false;
    hit = found;
    return true;
}

} // namespace engine
