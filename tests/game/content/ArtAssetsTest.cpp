// The procedural meshes and pictures: deterministic, well formed, all there.
#include "engine/art/ArtMesh.h"
#include "game/content/PictureArt.h"
#include "game/content/ProceduralArt.h"
#include "game/content/RifleArt.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/TextureLibrary.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace engine;
using namespace game;

namespace {

// A name passes when it starts with one of the prefixes, since rfind with position 0 can match
// only at the start. "rifle" has no underscore because a number follows it, as in "rifle0_metal".
// Plain shapes such as "plane" are left out. A new family of meshes needs its prefix here, or the
// checks built on MeshHashes will skip it without a word.
bool IsArtMesh(const std::string& name) {
    for (const char* prefix : {"person_", "car_", "rifle", "scope_", "casing", "bullet", "tree_", "street_", "rooftop_"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// The hashes are kept as values, so the result stays comparable after the library has been filled
// again. Find is dereferenced unchecked, which relies on Names() listing just what Find can
// return.
std::map<std::string, uint64_t> MeshHashes() {
    std::map<std::string, uint64_t> out;
    for (const std::string& name : MeshLibrary::Names())
        if (IsArtMesh(name)) out[name] = art::Hash(*MeshLibrary::Find(name));
    return out;
}

// Mixes each byte in by XOR and then multiplies, so the order of the bytes matters as well as
// their values. The unsigned product wraps at 64 bits by definition. Only the pixel bytes count:
// two entries that differ in size or repeat mode alone hash the same.
uint64_t PictureHash(const TextureLibrary::Entry& e) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : e.rgba)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

// Twice the enclosed volume by the divergence theorem: positive when the triangles face outwards.
double SignedVolume(const MeshData& m) {
    double v = 0;
    // Writing the bound as t + 2 < size keeps the unsigned arithmetic from wrapping on an empty
    // index list, which a size - 2 bound would do. An empty mesh therefore gives 0 and fails a
    // "greater than 0" check.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                   c = m.positions[m.indices[t + 2]];
        // The triple product is six times the signed volume of the tetrahedron between the origin
        // and the triangle. On a closed mesh the parts outside the surface cancel, so a sixth of
        // the sum is the enclosed volume: a unit cube gives 1, or -1 with all its triangles
        // reversed.
        v += double(glm::dot(a, glm::cross(b, c)));
    }
    return v / 6.0;
}

class ArtAssets : public ::testing::Test {
protected:
    // Runs once for the whole suite, because the libraries are static and outlive each fixture
    // object.
    static void SetUpTestSuite() { RegisterProceduralArt(); }
};

TEST_F(ArtAssets, RegisteringAgainGivesTheSameMeshesAndPictures) {
    const auto meshes = MeshHashes();
    // Hashed before the second registration, since afterwards Find can only show the new pixels.
    std::map<std::string, uint64_t> pictures;
    for (const std::string& name : ProceduralPictureNames())
        pictures[name] = PictureHash(*TextureLibrary::Find(name));
    // Without this floor two empty maps would compare equal and the check below would pass on
    // nothing.
    ASSERT_GT(meshes.size(), 40u);

    RegisterProceduralArt();
    // Map equality covers the names too, so a mesh that appears or disappears on the second run
    // fails as well as one that changes.
    EXPECT_EQ(MeshHashes(), meshes);
    for (const std::string& name : ProceduralPictureNames())
        EXPECT_EQ(PictureHash(*TextureLibrary::Find(name)), pictures[name]) << name;
}

TEST_F(ArtAssets, EveryMeshIsFiniteAndFacesOutwards) {
    for (const auto& [name, hash] : MeshHashes()) {
        const MeshData& m = *MeshLibrary::Find(name);
        EXPECT_TRUE(art::IsWellFormed(m)) << name;
        EXPECT_GT(SignedVolume(m), 0.0) << name << " is inside out";
        Vec3 lo, hi;
        m.Bounds(lo, hi);
        // Street furniture and rooftops are town-sized; everything else is no larger than a car.
        const bool town = name.rfind("tree_", 0) == 0 || name.rfind("street_", 0) == 0 || name.rfind("rooftop_", 0) == 0;
        // The measure is the diagonal of the bounding box, which is longer than its longest side:
        // a box of 3 x 4 x 12 counts as 13.
        EXPECT_LT(glm::length(hi - lo), town ? 15.0f : 6.0f) << name << " is far too large";
    }
}

TEST_F(ArtAssets, WellFormedCheckCatchesBadMeshes) {
    MeshData good = art::Box(Vec3(0), Vec3(1));
    // The good mesh has to pass first, otherwise the rejections below would prove nothing about
    // the single change each copy carries.
    ASSERT_TRUE(art::IsWellFormed(good));
    MeshData flipped = good;
    // Swapping two corners reverses the winding of the first triangle while the stored normals
    // stay as they were, so the two now disagree.
    std::swap(flipped.indices[0], flipped.indices[1]);
    EXPECT_FALSE(art::IsWellFormed(flipped)) << "a triangle against its normals";
    MeshData nan = good;
    nan.positions[3].y = std::nanf("");
    EXPECT_FALSE(art::IsWellFormed(nan));
    MeshData outOfRange = good;
    // The vertex count is the smallest index that is out of range, so this catches a check written
    // with <= in place of <.
    outOfRange.indices.back() = uint32_t(good.positions.size());
    EXPECT_FALSE(art::IsWellFormed(outOfRange));
}

TEST_F(ArtAssets, RiflesGetLongerAndHeavierFromHuntingRifleToAntiMateriel) {
    float lastLength = 0;
    std::set<uint64_t> silhouettes;
    for (int i = 0; i < kRifleCount; ++i) {
        const MeshData* metal = MeshLibrary::Find("rifle" + std::to_string(i) + "_metal");
        const MeshData* stock = MeshLibrary::Find("rifle" + std::to_string(i) + "_stock");
        ASSERT_TRUE(metal && stock) << i;
        Vec3 lo, hi, slo, shi;
        metal->Bounds(lo, hi);
        stock->Bounds(slo, shi);
        // Metal and stock are separate meshes in one shared space, so the length runs from the
        // rearmost point of either to the foremost point of either. A stock from -0.5 to 0.1 and
        // metal from -0.2 to 0.7 make 1.2.
        const float length = std::max(hi.z, shi.z) - std::min(lo.z, slo.z);
        // Equal lengths are allowed, so neighbours may differ in shape alone; the set of hashes
        // below is what demands that.
        EXPECT_GE(length, lastLength) << "rifle " << i;
        lastLength = length;
        // The shift keeps the two parts from being interchangeable and from cancelling to 0 when
        // their hashes are equal, as a plain XOR would.
        silhouettes.insert(art::Hash(*metal) ^ (art::Hash(*stock) << 1));
    }
    EXPECT_EQ(silhouettes.size(), size_t(kRifleCount));
    EXPECT_GT(lastLength, 1.5f) << "the anti-materiel rifle is long";
}

TEST_F(ArtAssets, EveryPictureExistsIsClampedAndNotFlat) {
    std::set<uint64_t> distinct;
    for (const std::string& name : ProceduralPictureNames()) {
        const TextureLibrary::Entry* e = TextureLibrary::Find(name);
        ASSERT_NE(e, nullptr) << name;
        // Clamping keeps texture filtering from blending in the opposite edge at the border of a
        // picture that is shown once.
        EXPECT_FALSE(e->repeat) << name;
        std::set<uint32_t> colours;
        // Each pixel is packed into one 32-bit key, alpha included, so a picture that varies only
        // in transparency still counts as varied. The cast comes before the shift because a byte
        // would otherwise be promoted to a signed int.
        for (size_t i = 0; i + 3 < e->rgba.size(); i += 4)
            colours.insert(uint32_t(e->rgba[i]) << 24 | uint32_t(e->rgba[i + 1]) << 16 |
                           uint32_t(e->rgba[i + 2]) << 8 | e->rgba[i + 3]);
        EXPECT_GT(colours.size(), 8u) << name << " is nearly uniform";
        distinct.insert(PictureHash(*e));
    }
    EXPECT_EQ(distinct.size(), ProceduralPictureNames().size()) << "two pictures are the same";
}

TEST_F(ArtAssets, ScopeOverlaysAreBlackOutsideAndClearInsideTheLens) {
    for (int i = 0; i < 8; ++i) {
        const TextureLibrary::Entry* e = TextureLibrary::Find("scope_overlay_" + std::to_string(i));
        ASSERT_NE(e, nullptr);
        // The two lambdas below index by the entry's own width with no bounds check, so a wrong
        // size stops the test here.
        ASSERT_EQ(e->width, kScopeOverlayWidth);
        ASSERT_EQ(e->height, kScopeOverlayHeight);
        auto alpha = [&](int x, int y) {
            return int(e->rgba[(size_t(y) * size_t(e->width) + size_t(x)) * 4 + 3]);
        };
        auto rgb = [&](int x, int y) {
            const uint8_t* p = &e->rgba[(size_t(y) * size_t(e->width) + size_t(x)) * 4];
            return int(p[0]) + p[1] + p[2];
        };
        EXPECT_EQ(alpha(2, 2), 255) << i;
        EXPECT_EQ(alpha(e->width - 3, e->height - 3), 255) << i;
        EXPECT_EQ(rgb(2, 2), 0) << i;
        // Between the reticle's arms, a third of the way out: see-through glass.
        const int cx = e->width / 2, cy = e->height / 2, off = int(e->height * 0.48f * 0.23f);
        // The offset applies to both axes. At a height of 1000 it is 110 pixels each way, or about
        // 156 along the diagonal, roughly a third of 0.48 x height. Staying on the diagonal avoids
        // arms that run straight through the centre.
        EXPECT_LT(alpha(cx + off, cy + off), 40) << i;
        // The reticle crosses the view somewhere on the horizontal or vertical through the centre.
        int inked = 0;
        // Each offset adds at most one, even when both the horizontal and the vertical line are
        // dark there, so the total counts offsets and not pixels. Either arm alone can satisfy the
        // check.
        for (int d = -int(e->height * 0.4f); d <= int(e->height * 0.4f); ++d)
            inked += alpha(cx + d, cy) > 128 || alpha(cx, cy + d) > 128;
        EXPECT_GT(inked, 20) << i;
    }
}

} // namespace

TEST_F(ArtAssets, TownGroundPicturesTileAndAreNotFlat) {
    for (const char* name : {"road_asphalt", "road_crossing", "sidewalk_tiles", "roof_gravel"}) {
        const TextureLibrary::Entry* e = TextureLibrary::Find(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_TRUE(e->repeat) << name << " must repeat to tile a street";
        std::set<uint32_t> colours;
        // Alpha is left out of this key, so the variety has to come from the visible colour.
        for (size_t i = 0; i + 3 < e->rgba.size(); i += 4)
            colours.insert(uint32_t(e->rgba[i]) << 16 | uint32_t(e->rgba[i + 1]) << 8 | e->rgba[i + 2]);
        EXPECT_GT(colours.size(), 8u) << name << " is nearly uniform";
    }
}
