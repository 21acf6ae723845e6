#include "engine/assets/AssetReader.h"
#include "engine/render/PictureFiles.h"
#include "engine/render/TextureLibrary.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct PictureFolder : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("pictures-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

// A 2 x 2 picture written top row first (red, green / blue, white) reads back bottom row first, as
// the library keeps it; the folder's other files, its subfolders and unreadable PNGs are skipped;
// only what the asset index lists is seen.
TEST_F(PictureFolder, RegistersEachPngUnderItsNameWithRowsFromTheBottom) {
    const unsigned char top_down[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(stbi_write_png((dir / "card_test_a.png").c_str(), 2, 2, 4, top_down, 8));
    std::ofstream(dir / "card_test_b.png") << "not a picture";
    std::ofstream(dir / "notes.txt") << "ignored";
    std::ofstream(dir / "unlisted.png") << "not listed, not read";
    fs::create_directories(dir / "sub");
    ASSERT_TRUE(stbi_write_png((dir / "sub/card_test_c.png").c_str(), 2, 2, 4, top_down, 8));
    std::ofstream(dir / engine::AssetReader::kIndexName) << "card_test_a.png\ncard_test_b.png\nnotes.txt\nsub/card_test_c.png\n";
    std::string error;
    auto assets = engine::AssetReader::Open(dir.string(), error);
    ASSERT_TRUE(assets) << error;

    EXPECT_EQ(engine::LoadPictureFolder(*assets, ""), 1);
    const engine::TextureLibrary::Entry* e = engine::TextureLibrary::Find("card_test_a");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->width, 2);
    EXPECT_EQ(e->height, 2);
    EXPECT_FALSE(e->repeat);
    EXPECT_EQ(e->rgba[2], 255); // bottom-left: blue
    EXPECT_EQ(e->rgba[8], 255); // top-left: red
    EXPECT_EQ(e->rgba[9], 0);
    EXPECT_EQ(engine::TextureLibrary::Find("card_test_b"), nullptr);
    EXPECT_EQ(engine::TextureLibrary::Find("card_test_c"), nullptr);
    EXPECT_EQ(engine::TextureLibrary::Find("unlisted"), nullptr);
    EXPECT_EQ(engine::LoadPictureFolder(*assets, "missing"), 0);
    EXPECT_EQ(engine::LoadPictureFolder(*assets, "sub"), 1);
}

} // namespace
