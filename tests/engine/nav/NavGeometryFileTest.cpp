/*
 * Reads navigation geometry from JSON text and checks both outcomes: a good description is
 * followed through baking, loading and point queries, and a faulty one must be refused with a
 * message that names the place of the mistake. The second half depends on exact wording, so
 * changing the reader's messages means changing the table here.
 */
#include "tools/navbake/NavGeometryFile.h"
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

using namespace engine;
using navbake::NavGeometryFile;

TEST(NavGeometryFile, DescriptionBakesIntoAMeshWithItsAreas) {
    const std::string text = R"({
        "settings": {"cellSize": 0.25, "tileSize": 0},
        "areas": {"Lane": 1, "Kerb": 2, "Zebra": 3, "Solid": 0},
        "rects": [{"area": "Lane", "min": [0, 0], "max": [20, 6], "y": 0}],
        "quads": [{"area": "Kerb", "corners": [[0, 0.15, 6], [0, 0.15, 10], [20, 0.15, 10], [20, 0.15, 6]]}],
        "boxes": [{"area": "Solid", "min": [8, 0, 7], "max": [12, 5, 9], "yaw": 30}],
        "meshes": [{"area": 3, "vertices": [[22, 0, 0], [22, 0, 6], [26, 0, 6]], "triangles": [0, 1, 2]}]
    })";
    NavGeometry g;
    NavBakeSettings s;
    std::string error;
    ASSERT_TRUE(NavGeometryFile::ReadText(text, g, s, error)) << error;
    EXPECT_EQ(s.cellSize, 0.25f);
    EXPECT_EQ(s.tileSize, 0);
    // A rectangle and a quad give two triangles each, the box twelve and the mesh its single one.
    EXPECT_EQ(g.triangleCount(), 2 + 2 + 12 + 1);

    std::vector<uint8_t> blob;
    ASSERT_TRUE(NavMeshBaker::Bake(g, s, blob, error)) << error;
    auto mesh = NavMesh::LoadMemory(blob, error);
    ASSERT_TRUE(mesh) << error;
    // The tile size of 0 in the settings yields one undivided tile.
    EXPECT_EQ(mesh->tileCount(), 1);
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({5, 0, 3}, 0.5f, kNavAllAreas, hit));
    EXPECT_EQ(hit.area, 1);
    ASSERT_TRUE(mesh->SamplePosition({3, 0.15f, 8}, 0.5f, kNavAllAreas, hit));
    EXPECT_EQ(hit.area, 2);
    // Inside the lone triangle, which at z 4 spans x 22 to about 24.7. Its area was given as the
    // number 3 instead of a name.
    ASSERT_TRUE(mesh->SamplePosition({23, 0, 4}, 0.5f, kNavAllAreas, hit));
    EXPECT_EQ(hit.area, 3);
    EXPECT_FALSE(mesh->SamplePosition({10, 5, 8}, 0.5f, kNavAllAreas, hit)); // the roof
}

TEST(NavGeometryFile, MistakesAreNamedAndNothingIsRead) {
    // The reason is searched for as a part of the message, so a row may give just its decisive
    // words. In the triangle row there is one vertex, so the index 1 at position 2 is the first
    // bad one.
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{", "malformed"},
        {R"({"areas": {"Lane": 1}, "rects": [{"area": "Lawn", "min": [0, 0], "max": [1, 1], "y": 0}]})",
         "rects[0].area: unknown area \"Lawn\" (the file's areas: Lane)"},
        {R"({"rects": [{"area": "Lane", "min": [0, 0], "max": [1, 1], "y": 0}]})",
         "rects[0].area: unknown area \"Lane\" (the file names no areas)"},
        {R"({"rects": [{"area": 16, "min": [0, 0], "max": [1, 1], "y": 0}]})", "rects[0].area: area 16 is not"},
        {R"({"areas": {"Lane": 40}})", "areas.Lane: expected an area number from 0 to 15"},
        {R"({"boxes": [{"area": 0, "min": [0, 0], "max": [1, 1, 1]}]})",
         "boxes[0].min: expected 3 numbers"},
        {R"({"quads": [{"area": 1}]})", "quads[0]: missing \"corners\""},
        {R"({"meshes": [{"area": 1, "vertices": [[0, 0, 0]], "triangles": [0, 0, 1]}]})",
         "meshes[0].triangles[2]"},
        {R"({"settings": {"cellsize": 1}})", "settings: unknown key \"cellsize\""},
        {R"({"rects": [], "extra": 1})", "unknown key \"extra\""},
    };
    for (const Case& c : cases) {
        NavGeometry g;
        NavBakeSettings s;
        std::string error;
        EXPECT_FALSE(NavGeometryFile::ReadText(c.text, g, s, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
        // Even when the mistake comes late in the text, no geometry may be left behind in the
        // caller's object.
        EXPECT_TRUE(g.empty());
    }
}
