/*
 * Turns triangles into the bytes of a tiled navigation mesh file, with Recast building the
 * polygons and Detour packing each tile. Bake checks its input, gives each triangle an area or
 * marks it unwalkable, lays a tile grid over the bounds and runs BakeTile for the grid's cells on
 * one or more threads. A BakeTile call writes only to its own tile and error slot, so the threads
 * share just a counter and a failure flag. After the threads are joined, the tiles are strung
 * together in grid order behind a NavMeshFileHeader. WriteFile is a separate step that puts
 * finished bytes on disk.
 */
#include "engine/nav/NavMeshBaker.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMeshFile.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

namespace engine {
namespace {

// One overload per Recast type lets a single deleter serve every RcPtr, so the many early returns
// in BakeTile need no cleanup of their own.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RcPtr = std::unique_ptr<T, RecastFree>;

/// Recast reports through a context; ours keeps the last error for the caller.
class BakeContext : public rcContext {
public:
    // The flag turns logging on; without it rcContext would not pass messages to doLog.
    BakeContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    // A later error replaces an earlier one. The length is held at 0 or more because a negative
    // int would become a huge size_t.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, size_t(std::max(0, len)));
    }
};

bool CheckSettings(const NavBakeSettings& s, std::string& error) {
    auto positive = [&](float v, const char* name) {
        if (std::isfinite(v) && v > 0) return true;
        error = std::string("bake setting ") + name + " must be above 0";
        return false;
    };
    if (!positive(s.cellSize, "cellSize") || !positive(s.cellHeight, "cellHeight") ||
        !positive(s.agentHeight, "agentHeight"))
        return false;
    // The comparisons are negated so that NaN is refused too: NaN >= 0 is false, while a plain NaN
    // < 0 test would let it through.
    if (!(s.agentRadius >= 0) || !(s.agentMaxClimb >= 0) || !(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) {
        error = "bake settings: agentRadius and agentMaxClimb must be 0 or more, agentMaxSlope 0..90";
        return false;
    }
    return true;
}

/// One tile's mesh data as Detour wants it, freed with dtFree.
struct TileData {
    // Owns its block, so copying is deleted to keep two objects from freeing the same memory. Bake
    // therefore creates its vector at full size and never grows it.
    unsigned char* data = nullptr;
    int size = 0;
    TileData() = default;
    TileData(const TileData&) = delete;
    TileData& operator=(const TileData&) = delete;
    ~TileData() { dtFree(data); }
};

// Runs the Recast steps for one grid cell and hands the packed result to out, which then owns it.
// True with out.data still null means the tile is empty, which is no failure. cfg is taken by
// value because the bounds are changed for each tile.
bool BakeTile(BakeContext& ctx, const NavGeometry& geo, const std::vector<unsigned char>& areas, rcConfig cfg,
              int tx, int tz, const float* gridMin, const NavBakeSettings& s, TileData& out,
              std::string& error) {
    const float tileWorld = float(cfg.tileSize) * cfg.cs;
    // With 128 cells of 0.2 m a tile is 25.6 m wide, so tx = 2 starts 51.2 m from the grid's
    // corner. The height range stays that of the whole geometry.
    cfg.bmin[0] = gridMin[0] + float(tx) * tileWorld;
    cfg.bmin[2] = gridMin[2] + float(tz) * tileWorld;
    cfg.bmax[0] = cfg.bmin[0] + tileWorld;
    cfg.bmax[2] = cfg.bmin[2] + tileWorld;
    // Saved before the border widens the bounds; the packed tile is clamped to these further down.
    const float tileMin[3] = {cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]};
    const float tileMax[3] = {cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]};
    // The border lets walls just outside the tile erode the ground inside it.
    cfg.bmin[0] -= float(cfg.borderSize) * cfg.cs;
    cfg.bmin[2] -= float(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] += float(cfg.borderSize) * cfg.cs;
    cfg.bmax[2] += float(cfg.borderSize) * cfg.cs;

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the heightfield";
        return false;
    }
    const std::vector<float>& v = geo.vertices();
    const std::vector<int>& t = geo.triangles();
    bool any = false;
    for (int i = 0; i < geo.triangleCount(); ++i) {
        const float* a = &v[size_t(t[size_t(i) * 3]) * 3];
        const float* b = &v[size_t(t[size_t(i) * 3 + 1]) * 3];
        const float* c = &v[size_t(t[size_t(i) * 3 + 2]) * 3];
        const float minX = std::min({a[0], b[0], c[0]}), maxX = std::max({a[0], b[0], c[0]});
        const float minZ = std::min({a[2], b[2], c[2]}), maxZ = std::max({a[2], b[2], c[2]});
        // Every tile looks at every triangle, so a cheap box test in x and z comes first.
        // Unwalkable triangles are rasterised as well, since walls and steep ground still take up
        // space.
        if (maxX < cfg.bmin[0] || minX > cfg.bmax[0] || maxZ < cfg.bmin[2] || minZ > cfg.bmax[2]) continue;
        any = true;
        if (!rcRasterizeTriangle(&ctx, a, b, c, areas[size_t(i)], *solid, cfg.walkableClimb)) {
            error = "rasterising failed: " + ctx.lastError;
            return false;
        }
    }
    if (!any) return true; // nothing here: no tile

    if (s.filterSpans) {
        // The order matters: the first filter can make low obstacles walkable again, and would
        // undo the ledge filter's work if it ran after it.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    }

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "compacting the heightfield failed: " + ctx.lastError;
        return false;
    }
    // The later steps read only the compact field, so this memory is given back early, which
    // counts when several threads each hold a heightfield.
    solid.reset();
    // Each step builds on the one before: erosion shrinks the walkable area, the distance field
    // measures what is left, and the regions grow from those distances. The chain stops at the
    // first failure.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building regions failed: " + ctx.lastError;
        return false;
    }
    RcPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "building contours failed: " + ctx.lastError;
        return false;
    }
    if (contours->nconts == 0) return true;
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        error = "building polygons failed: " + ctx.lastError;
        return false;
    }
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "building the height detail failed: " + ctx.lastError;
        return false;
    }
    if (pmesh->npolys == 0) return true;
    // Polygons store vertex indices in 16 bits and 0xffff marks an unused corner, so the count has
    // to stay below it.
    if (pmesh->nverts >= 0xffff) {
        error = "a tile has too many vertices; use a smaller tileSize";
        return false;
    }
    // Polygons carry their area's bit as their flag so that query filters can pick areas.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = NavAreaBit(NavArea(pmesh->areas[i]));

    dtNavMeshCreateParams p;
    // Parameters not set below, such as the off-mesh connections, must read as zero for Detour to
    // treat them as absent.
    std::memset(&p, 0, sizeof(p));
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Detour takes these three in metres, unlike the cell counts of the same names in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    // Detour's second tile coordinate runs along world z.
    p.tileY = tz;
    p.tileLayer = 0;
    std::memcpy(p.bmin, pmesh->bmin, sizeof(p.bmin));
    std::memcpy(p.bmax, pmesh->bmax, sizeof(p.bmax));
    // Clamp the tile's box to the tile itself; the border polygons were cut away by Recast.
    p.bmin[0] = std::max(p.bmin[0], tileMin[0]);
    p.bmin[2] = std::max(p.bmin[2], tileMin[2]);
    p.bmax[0] = std::min(p.bmax[0], tileMax[0]);
    p.bmax[2] = std::min(p.bmax[2], tileMax[2]);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
        error = "creating tile data failed";
        return false;
    }
    return true;
}

void Append(std::vector<uint8_t>& out, const void* data, size_t size) {
    const auto* b = static_cast<const uint8_t*>(data);
    out.insert(out.end(), b, b + size);
}

} // namespace

// Clears out at the start and fills it only after the last check, so every failure leaves it
// empty.
bool NavMeshBaker::Bake(const NavGeometry& geo, const NavBakeSettings& s, std::vector<uint8_t>& out,
                        std::string& error) {
    out.clear();
    if (!CheckSettings(s, error)) return false;
    if (geo.empty()) {
        error = "no geometry to bake";
        return false;
    }
    const std::vector<float>& verts = geo.vertices();
    const int nverts = int(verts.size() / 3);
    // A NaN or an infinity would spoil the bounds and the grid size worked out from them.
    for (float f : verts)
        if (!std::isfinite(f)) {
            error = "geometry has a vertex that is not a finite number";
            return false;
        }

    // Areas are explicit, so the slope test looks at the triangle either way up: a quad wound
    // clockwise is ground all the same.
    const float minUp = std::cos(s.agentMaxSlope * math::kDeg2Rad);
    std::vector<unsigned char> areas(size_t(geo.triangleCount()));
    bool anyWalkable = false;
    for (int i = 0; i < geo.triangleCount(); ++i) {
        const int* t = &geo.triangles()[size_t(i) * 3];
        const Vec3 a(verts[size_t(t[0]) * 3], verts[size_t(t[0]) * 3 + 1], verts[size_t(t[0]) * 3 + 2]);
        const Vec3 b(verts[size_t(t[1]) * 3], verts[size_t(t[1]) * 3 + 1], verts[size_t(t[1]) * 3 + 2]);
        const Vec3 c(verts[size_t(t[2]) * 3], verts[size_t(t[2]) * 3 + 1], verts[size_t(t[2]) * 3 + 2]);
        const Vec3 n = math::Normalized(math::Cross(b - a, c - a));
        // At a limit of 45 degrees minUp is about 0.707: a 30 degree slope has an upward part of
        // 0.866 and passes, a 60 degree one has 0.5 and does not.
        const bool flat = std::fabs(n.y) >= minUp;
        areas[size_t(i)] = flat ? static_cast<unsigned char>(geo.areas()[size_t(i)]) : RC_NULL_AREA;
        anyWalkable = anyWalkable || areas[size_t(i)] != RC_NULL_AREA;
    }
    if (!anyWalkable) {
        error = "nothing in the geometry is walkable";
        return false;
    }

    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), nverts, bmin, bmax);
    int gridW = 0, gridH = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gridW, &gridH);
    // Geometry thinner than half a cell rounds to 0 cells, and the grid needs at least one each
    // way.
    gridW = std::max(gridW, 1);
    gridH = std::max(gridH, 1);

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so whole cells never promise more room
    // than the agent has. With 0.1 m cells a height of 1.75 m becomes 18 cells and a climb of 0.35
    // m becomes 3.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give the side of a square while Recast wants its area: 4 becomes 16 cells and
    // 20 becomes 400.
    cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    const bool oneTile = s.tileSize <= 0;
    // A single tile takes the longer side of the grid, so the tile counts below both come to 1.
    // For a 300 by 200 grid the tile size is 300.
    cfg.tileSize = oneTile ? std::max(gridW, gridH) : s.tileSize;
    // A radius of 0.3 m on 0.2 m cells is 2 cells, so the border is 5 and a tile of 128 cells is
    // rasterised 138 cells wide.
    cfg.borderSize = oneTile ? 0 : cfg.walkableRadius + 3;
    cfg.width = oneTile ? gridW : cfg.tileSize + cfg.borderSize * 2;
    cfg.height = oneTile ? gridH : cfg.width;
    // Given in cells and passed on in metres: 6 cells of 0.2 m are 1.2 m. Values below 0.9 become
    // 0, which turns sampling off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    cfg.bmin[1] = bmin[1];
    cfg.bmax[1] = bmax[1];
    // Multiplied in 64 bits, as the product of two large ints could overflow. The limit is
    // 67108864 cells, which is 8192 by 8192.
    if (int64_t(cfg.width) * cfg.height > (int64_t(1) << 26)) {
        error = "tiles too large for the cell size; set a smaller tileSize";
        return false;
    }

    // Rounds up so that a partly filled last tile counts: 300 cells in tiles of 128 give 427 / 128
    // = 3.
    const int tilesX = (gridW + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (gridH + cfg.tileSize - 1) / cfg.tileSize;
    // Passing this test also means that the product below fits an int.
    if (int64_t(tilesX) * tilesZ > kNavMeshMaxTiles) {
        error = "too many tiles; set a larger tileSize";
        return false;
    }

    // Tiles are independent: with several threads each takes the next tile not yet baked. The
    // file lists them in grid order whichever thread baked them.
    const int total = tilesX * tilesZ;
    std::vector<TileData> tiles(static_cast<size_t>(total));
    std::vector<std::string> errors(static_cast<size_t>(total));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        BakeContext ctx;
        // The atomic increment hands each index to one thread only. After a failure no new tile is
        // started, but those already under way are finished.
        for (int i = next++; i < total && !failed; i = next++) {
            const int tx = i % tilesX, tz = i / tilesX;
            if (!BakeTile(ctx, geo, areas, cfg, tx, tz, bmin, s, tiles[size_t(i)], errors[size_t(i)])) {
                errors[size_t(i)] = Str("tile ", tx, ",", tz, ": ", errors[size_t(i)]);
                failed = true;
            }
        }
    };
    // The caller's thread is one of them, so a setting of 4 starts 3 more. More threads than tiles
    // would find nothing to do.
    const int threads = std::clamp(s.threads, 1, std::max(1, total));
    {
        std::vector<std::thread> pool;
        for (int t = 1; t < threads; ++t)
            pool.emplace_back(work);
        work();
        // The workers hold references to locals of this function, and the results may be read only
        // once all have finished.
        for (std::thread& t : pool)
            t.join();
    }
    if (failed) {
        // Several tiles may have failed on different threads; the first in grid order is reported.
        for (const std::string& e : errors)
            if (!e.empty()) {
                error = e;
                break;
            }
        return false;
    }
    std::vector<uint8_t> payload;
    uint32_t tileCount = 0;
    int maxPolys = 1;
    for (TileData& tile : tiles) {
        // Empty tiles are left out of the file. The others can still be placed, as their data
        // carries its own tile coordinates.
        if (!tile.data) continue;
        const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data);
        maxPolys = std::max(maxPolys, header->polyCount);
        const uint32_t size = uint32_t(tile.size);
        Append(payload, &size, sizeof(size));
        Append(payload, tile.data, size);
        // The stored size leaves the padding out, so a reader has to round up in the same way. A
        // first tile of 101 bytes ends at 105 with its size field, and the payload grows to 108.
        payload.resize((payload.size() + 3) & ~size_t(3), 0);
        tileCount++;
    }
    if (tileCount == 0) {
        error = "the geometry gave no walkable polygons (too narrow for the agent radius?)";
        return false;
    }

    NavMeshFileHeader h;
    // Also clears reserved and the padding bytes before checksum, which are written out with the
    // rest of the struct.
    std::memset(&h, 0, sizeof(h));
    std::memcpy(h.magic, kNavMeshFileMagic, 4);
    h.version = kNavMeshFileVersion;
    h.headerSize = sizeof(h);
    h.tileCount = tileCount;
    std::memcpy(h.origin, bmin, sizeof(h.origin));
    h.tileWidth = h.tileDepth = float(cfg.tileSize) * cfg.cs;
    h.tilesX = uint32_t(tilesX);
    h.tilesZ = uint32_t(tilesZ);
    h.maxPolysPerTile = uint32_t(maxPolys);
    h.agentRadius = s.agentRadius;
    h.agentHeight = s.agentHeight;
    h.agentClimb = s.agentMaxClimb;
    h.payloadSize = uint32_t(payload.size());
    // Taken once the payload is complete, padding and size fields included.
    h.checksum = NavMeshChecksum(payload);
    out.reserve(sizeof(h) + payload.size());
    Append(out, &h, sizeof(h));
    out.insert(out.end(), payload.begin(), payload.end());
    return true;
}

bool NavMeshBaker::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // Written beside the target and renamed over it, so a failed write never leaves half a mesh.
    const std::string temp = path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = "cannot open " + temp + " for writing";
            return false;
        }
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes what is still buffered, so the stream is tested after it; a full disk
        // may show only here.
        f.close();
        if (!f) {
            error = "writing " + temp + " failed";
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace engine
