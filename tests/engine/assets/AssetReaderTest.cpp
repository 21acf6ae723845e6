/*
 * Checks AssetReader against one set of files written twice, as a folder and as a zip. SetUp
 * writes both under a temporary directory, the tests open one or both through Open() and compare
 * what comes back, and TearDown removes everything. Refusals are checked by their error text as
 * well as by the result, so a test cannot pass because something failed for another reason.
 */
#include "ZipWriter.h"

#include "engine/assets/AssetName.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/SdlFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Creates missing parent folders and replaces an existing file. The stream is a temporary, so the
// file is closed when the statement ends and can be opened straight after. Binary mode keeps line
// endings as given.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class AssetReaderTest : public ::testing::Test {
protected:
    fs::path dir;
    // The index names b.json before a.json, yet the listing test expects a.json first, so List()
    // cannot simply follow the index order. The refusal test erases an entry by position, so the
    // order here matters there too.
    const std::vector<assettest::ZipEntry> files = {
        {engine::AssetReader::kIndexName, "# the assets\nanimations/b.json\nanimations/a.json\npictures/p.png\n"
                                          "pictures/sub/q.png\nscenes.json\n"},
        {"animations/a.json", "{\"a\": 1}"},
        {"animations/b.json", std::string(5000, 'b')},
        {"pictures/p.png", "PNG", false},
        {"pictures/sub/q.png", "Q"},
        {"scenes.json", "[]"},
    };

    void SetUp() override {
        // The running test's name is part of the path, so different tests run side by side do not
        // remove each other's files.
        dir = fs::temp_directory_path() /
              ("asset_reader_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that stopped before TearDown may have left.
        fs::remove_all(dir);
        for (const auto& f : files)
            WriteFile(dir / "folder" / f.name, f.data);
        WriteFile(dir / "assets.zip", assettest::WriteZip(files).bytes);
    }
    void TearDown() override { fs::remove_all(dir); }

    // gtest's ASSERT macros cannot be used in a function that returns a value, so a failed open is
    // recorded here and comes back as null; the caller has to stop by itself.
    std::shared_ptr<const engine::AssetReader> Open(const fs::path& root) {
        std::string error;
        auto reader = engine::AssetReader::Open(root.string(), error);
        EXPECT_TRUE(reader) << error;
        return reader;
    }
};

// A folder and a zip of the same files read alike: bytes, the index, listing by folder and kind.
TEST_F(AssetReaderTest, FolderAndZipReadAlike) {
    for (const fs::path& root : {dir / "folder", dir / "assets.zip"}) {
        auto reader = Open(root);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->isArchive(), root.extension() == ".zip");
        EXPECT_TRUE(reader->hasIndex());
        // The folder may be given with or without a closing slash. Subfolders are not searched:
        // pictures/sub/q.png is missing from the second list although it exists.
        EXPECT_EQ(reader->List("animations", ".json"),
                  (std::vector<std::string>{"animations/a.json", "animations/b.json"}));
        EXPECT_EQ(reader->List("pictures/", ".png"), (std::vector<std::string>{"pictures/p.png"}));
        EXPECT_TRUE(reader->Exists("pictures/sub/q.png"));
        EXPECT_FALSE(reader->Exists("pictures/none.png"));
        for (const auto& f : files) {
            std::string bytes, error;
            ASSERT_TRUE(reader->Read(f.name, bytes, error)) << root << ": " << error;
            EXPECT_EQ(bytes, f.data);
        }
        std::string bytes, error;
        EXPECT_FALSE(reader->Read("scenes/missing.json", bytes, error));
        EXPECT_NE(error.find("scenes/missing.json"), std::string::npos) << error;
    }
}

// No name a data file or a command line gives reaches outside the root.
TEST_F(AssetReaderTest, NamesNeverLeaveTheRoot) {
    // The file really exists beside the folder, so "../secret.txt" would find something if the
    // name were followed. The refusal must come from the name, which is why the error has to
    // mention "asset name".
    WriteFile(dir / "secret.txt", "outside");
    for (const fs::path& root : {dir / "folder", dir / "assets.zip"}) {
        auto reader = Open(root);
        ASSERT_TRUE(reader);
        for (const char* name : {"../secret.txt", "animations/../../secret.txt", "/etc/passwd", "a//b.json", "./scenes.json",
                                 "animations\\a.json", "C:/x", "", "scenes.json/"}) {
            std::string bytes, error;
            EXPECT_FALSE(reader->Read(name, bytes, error)) << name;
            EXPECT_NE(error.find("asset name"), std::string::npos) << name << ": " << error;
            EXPECT_FALSE(reader->Exists(name)) << name;
        }
    }
}

TEST_F(AssetReaderTest, RefusesBadRootsAndIndexes) {
    std::string error;
    EXPECT_FALSE(engine::AssetReader::Open((dir / "nothing").string(), error));
    EXPECT_NE(error.find("no such folder or archive"), std::string::npos) << error;

    // The file starts with a zip entry's signature, but no archive follows it.
    WriteFile(dir / "broken.zip", "PK\x03\x04 not really");
    EXPECT_FALSE(engine::AssetReader::Open((dir / "broken.zip").string(), error));
    EXPECT_NE(error.find("broken.zip: "), std::string::npos) << error;

    // An archive that lacks a name its index promises is refused before anything is played.
    auto lacking = files;
    // Entry 3 is pictures/p.png. Only the file is dropped; the index still lists it.
    lacking.erase(lacking.begin() + 3);
    WriteFile(dir / "lacking.zip", assettest::WriteZip(lacking).bytes);
    EXPECT_FALSE(engine::AssetReader::Open((dir / "lacking.zip").string(), error));
    EXPECT_NE(error.find("the archive lacks pictures/p.png"), std::string::npos) << error;

    struct Case {
        const char* index;
        const char* reason;
    };
    // The folder has no a.json at its root, yet the expected reasons concern the second line, so
    // the names are judged first. In the last case the first line ends in a carriage return and
    // must still be accepted.
    for (const Case& c : {Case{"a.json\n../b.json\n", "line 2: asset name '../b.json'"}, Case{"a.json\na.json\n", "listed twice"},
                          Case{"a.json\r\n/abs\r\n", "line 2"}}) {
        WriteFile(dir / "folder" / engine::AssetReader::kIndexName, c.index);
        EXPECT_FALSE(engine::AssetReader::Open((dir / "folder").string(), error)) << c.index;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// A root without an index (a test's fixture folder) still reads by name; it lists nothing.
TEST_F(AssetReaderTest, FolderWithoutIndexReadsByName) {
    // SetUp wrote the index along with the other files, so it is removed before opening.
    fs::remove(dir / "folder" / engine::AssetReader::kIndexName);
    auto reader = Open(dir / "folder");
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->hasIndex());
    EXPECT_TRUE(reader->List("animations", ".json").empty());
    EXPECT_TRUE(reader->Exists("animations/a.json"));
    std::string bytes, error;
    EXPECT_TRUE(reader->Read("animations/a.json", bytes, error)) << error;
}

// What is not a regular file is refused at once, a FIFO without waiting for a writer.
TEST_F(AssetReaderTest, RefusesWhatIsNotAFile) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a reader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((dir / "folder" / "fifo.json").c_str(), 0600), 0);
    auto reader = Open(dir / "folder");
    ASSERT_TRUE(reader);
    // Both names are well formed and both exist, so they pass the name rule and are refused for
    // what they are: a FIFO and a directory.
    for (const char* name : {"fifo.json", "animations"}) {
        std::string bytes, error;
        EXPECT_FALSE(reader->Read(name, bytes, error)) << name;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

TEST_F(AssetReaderTest, TellsTheObserverEveryFileItOpens) {
    std::vector<std::string> opened;
    // The observer is shared by all SdlFile users and captures the local list by reference, so it
    // has to be removed before this test returns.
    engine::SdlFile::SetOpenObserver([&](const std::string& path) { opened.push_back(path); });
    auto folder = Open(dir / "folder");
    auto zip = Open(dir / "assets.zip");
    std::string bytes, error;
    folder->Read("scenes.json", bytes, error);
    zip->Read("scenes.json", bytes, error);
    engine::SdlFile::SetOpenObserver(nullptr);
    const std::string index = engine::AssetReader::kIndexName;
    // The archive appears once, from Open(); reading scenes.json out of it opens nothing more. The
    // folder opens its index first and then one file for each read.
    EXPECT_EQ(opened, (std::vector<std::string>{(dir / "folder" / index).string(),
                                                (dir / "assets.zip").string(), (dir / "folder/scenes.json").string()}));
}

} // namespace
