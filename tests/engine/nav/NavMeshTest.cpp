/*
 * These tests cover the mesh from bake to use: which ground the baked town offers at given points,
 * which inputs the baker refuses, how loading rejects damaged bytes, and how a system keeps its
 * mesh when a new one fails to load. They share the blob that the fixture bakes once, so a test
 * that wants to damage it works on a copy. The damage cases write at fixed byte offsets and
 * therefore depend on the file header and the tile layout staying as they are.
 */
#include "NavFixture.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

using namespace engine;
using namespace navtest;

namespace {

// Gives null after recording the failure, so callers must assert on the result before using it.
std::unique_ptr<NavMesh> LoadTown() {
    std::string error;
    auto mesh = NavMesh::LoadMemory(TownBlob(), error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

/// Rewrites the checksum after a deliberate change, so that the damage reaches the tile checks.
void Reseal(std::vector<uint8_t>& blob) {
    NavMeshFileHeader h;
    std::memcpy(&h, blob.data(), sizeof(h));
    // Covers everything behind the header. Without this step a changed tile would stop at the
    // checksum and never reach the check under test.
    h.checksum = NavMeshChecksum(std::span<const uint8_t>(blob).subspan(sizeof(h)));
    std::memcpy(blob.data(), &h, sizeof(h));
}

// Offsets inside the first tile (the navigation library's tile layout, version 7).
constexpr size_t kTile0 = sizeof(NavMeshFileHeader) + 4;
constexpr size_t kTileHeaderBytes = 100;
// The counts are the seventh and eighth 4-byte fields of the tile header, at bytes 24 and 28.
constexpr size_t kPolyCountAt = 6 * 4, kVertCountAt = 7 * 4;

// Copies the bytes because an offset into the blob need not be aligned for an int.
int32_t ReadInt(const std::vector<uint8_t>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

} // namespace

TEST(NavMeshBake, AreasLandWhereTheGeometrySaysAndRoofsStayUnwalkable) {
    auto mesh = LoadTown();
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->tileCount(), 1);
    struct Case {
        const char* what;
        Vec3 at;
        bool found;
        NavArea area;
    } cases[] = {
        {"sidewalk", {5, kKerb, 2}, true, kSidewalk},
        {"road", {5, 0, 8}, true, kRoad},
        {"crossing painted over the road", {15, 0, 8}, true, kCrossing},
        {"plaza wound upside down", {20, kKerb, 30}, true, kSidewalk},
        {"island", {53, kKerb, 2}, true, kSidewalk},
        {"rooftop", {7, 6, 23}, false, kNavNotWalkable},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        const bool found = mesh->SamplePosition(c.at, 0.5f, kNavAllAreas, hit);
        EXPECT_EQ(found, c.found) << c.what;
        // The hit is compared only where a point was both expected and found; otherwise its
        // contents mean nothing here.
        if (found && c.found) {
            EXPECT_EQ(hit.area, c.area) << c.what;
            EXPECT_NEAR(hit.position.y, c.at.y, 0.2f) << c.what;
        }
    }
    // Area masks pick ground: a walker asked about the road centre finds nothing close by.
    NavMeshHit hit;
    // At z 8 the sidewalks are 4 m away on either side and the crossing 8 m along the road, all
    // beyond the 1 m radius.
    EXPECT_FALSE(mesh->SamplePosition({5, 0, 8}, 1.0f, NavAreaMask(kWalker), hit));
    EXPECT_TRUE(mesh->SamplePosition({5, 0, 8}, 1.0f, NavAreaMask(kDriver), hit));
}

TEST(NavMeshBake, RefusesGeometryOrSettingsThatGiveNoMesh) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(NavMeshBaker::Bake(NavGeometry{}, NavBakeSettings{}, out, error));
    EXPECT_FALSE(error.empty());

    NavGeometry onlyRoofs;
    // There are triangles here, but none that may be walked on, which is refused just like empty
    // geometry.
    onlyRoofs.AddBox({0, 0, 0}, {10, 5, 10}, kNavNotWalkable);
    EXPECT_FALSE(NavMeshBaker::Bake(onlyRoofs, NavBakeSettings{}, out, error));

    NavBakeSettings bad;
    bad.cellSize = 0;
    EXPECT_FALSE(NavMeshBaker::Bake(TownBlock(), bad, out, error));
    EXPECT_NE(error.find("cellSize"), std::string::npos);
    // A failed bake leaves no partial output.
    EXPECT_TRUE(out.empty());

    NavGeometry g;
    EXPECT_FALSE(g.AddMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}, kRoad)); // index 2 does not exist
    EXPECT_TRUE(g.empty());
}

TEST(NavMeshLoad, DamagedFilesAreRefusedWithAReason) {
    using Damage = std::function<void(std::vector<uint8_t>&)>;
    struct Case {
        const char* what;
        Damage damage;
        const char* reason;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "shorter than its header"},
        {"bad magic", [](auto& b) { b[0] = 'X'; }, "not a navigation mesh"},
        {"other version", [](auto& b) { b[4] = 99; }, "version 99"},
        {"truncated", [](auto& b) { b.resize(b.size() - 7); }, "truncated"},
        {"byte flipped in a tile", [](auto& b) { b[b.size() / 2] ^= 0x40; }, "checksum"},
        {"tile count larger than the file",
         [](auto& b) {
             // Changes the lowest byte of the count, making it at least 255 on a little-endian
             // machine.
             b[12] = 0xff;
             Reseal(b);
         },
         "tile layout"},
        // Found by the fuzz target: the header is outside the checksum, and a tile a hair wide made
        // the first query walk for ever.
        {"tiles a hair wide",
         [](auto& b) {
             const float w = 1e-30f;
             std::memcpy(b.data() + 28, &w, 4); // tileWidth
             Reseal(b);
         },
         "tile layout"},
        {"origin at infinity",
         [](auto& b) {
             const float x = std::numeric_limits<float>::infinity();
             std::memcpy(b.data() + 12 + 4, &x, 4); // origin x
             Reseal(b);
         },
         "tile layout"},
        {"tile polygon count grown",
         [](auto& b) {
             // One polygon more than the tile was built with, so its counts no longer agree with
             // its data.
             const int32_t n = ReadInt(b, kTile0 + kPolyCountAt) + 1;
             std::memcpy(b.data() + kTile0 + kPolyCountAt, &n, 4);
             Reseal(b);
         },
         "polygon counts"},
        {"polygon naming a missing vertex",
         [](auto& b) {
             const size_t verts = size_t(ReadInt(b, kTile0 + kVertCountAt)) * 12;
             // Skips the tile header and the vertices at 12 bytes each, rounded up to a multiple
             // of 4; 10 vertices take 120 bytes and need no padding.
             const size_t poly0 = kTile0 + kTileHeaderBytes + ((verts + 3) & ~size_t(3));
             const uint16_t bad = 0x7fff;
             std::memcpy(b.data() + poly0 + 4, &bad, 2); // first vertex index of polygon 0
             Reseal(b);
         },
         "missing vertex"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> blob = TownBlob();
        c.damage(blob);
        std::string error;
        EXPECT_FALSE(NavMesh::LoadMemory(blob, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // Matching the reason proves that the intended check refused the blob and not an earlier
        // one.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(NavMesh::LoadFile("/nonexistent/town.nav", error));
    EXPECT_NE(error.find("/nonexistent/town.nav"), std::string::npos);
}

TEST(NavMeshLoad, FileRoundTripAndARefusedLoadKeepsTheMeshInUse) {
    const std::string path = (std::filesystem::temp_directory_path() / "nav_test_town.nav").string();
    std::string error;
    ASSERT_TRUE(NavMeshBaker::WriteFile(path, TownBlob(), error)) << error;

    NavWorld w;
    EXPECT_TRUE(w.nav.LoadNavMesh(path));
    const NavMesh* before = w.nav.navMesh();
    {
        // The inner scope closes the stream, so the junk is on disk before the load below reads
        // it.
        std::ofstream junk(path, std::ios::binary | std::ios::trunc);
        junk << "not a mesh";
    }
    EXPECT_FALSE(w.nav.LoadNavMesh(path));
    // The same pointer means that the new mesh is put in place only once it has loaded completely;
    // the query below shows that the old one still answers.
    EXPECT_EQ(w.nav.navMesh(), before);
    NavMeshHit hit;
    EXPECT_TRUE(w.nav.SamplePosition({5, kKerb, 2}, 0.5f, hit));
    std::filesystem::remove(path);
}
