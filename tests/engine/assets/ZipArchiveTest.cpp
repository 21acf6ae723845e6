/*
 * Builds small archives in memory with WriteZip, opens them through OpenBytes and checks what the
 * reader returns or why it refuses. The damage cases start from a fresh Sample, change bytes at
 * the offsets WriteZip recorded, and expect the refusal from either Open or Read. Errors are
 * mostly matched by fragment, so those words are part of what the reader has to keep. The last
 * test cuts the tail at every length instead of aiming at one field.
 */
#include "ZipWriter.h"

#include "engine/assets/ZipArchive.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using assettest::Set16;
using assettest::Set32;
using assettest::WriteZip;
using assettest::ZipBytes;

std::unique_ptr<engine::ZipArchive> OpenBytes(std::string bytes, std::string& error) {
    // The archive takes over the byte source, so the caller's string need not outlive this call.
    // The name given here is the prefix that the error checks below look for.
    return engine::ZipArchive::Open(std::make_unique<engine::MemoryBytes>(std::move(bytes)), "test.zip", error);
}

// 3007 bytes in all: the long run makes the deflated form far smaller than the text, and the
// distinct ending shows that unpacking reached the last byte.
const std::string kText = std::string(3000, 'a') + "the end";

// The order matters to the damage cases: index 0 is the deflated text, index 1 the folder and
// index 2 the stored file.
ZipBytes Sample() {
    return WriteZip({{"scenes/menu.json", kText, true}, {"fonts/", "", false}, {"nav/town.nav", "NAVBYTES", false}});
}

TEST(ZipArchive, ReadsStoredAndDeflatedEntriesAndLeavesFoldersOut) {
    std::string error, bytes;
    auto zip = OpenBytes(Sample().bytes, error);
    ASSERT_TRUE(zip) << error;
    EXPECT_EQ(zip->Names(), (std::vector<std::string>{"nav/town.nav", "scenes/menu.json"}));
    ASSERT_TRUE(zip->Read("scenes/menu.json", bytes, error)) << error;
    EXPECT_EQ(bytes, kText);
    ASSERT_TRUE(zip->Read("nav/town.nav", bytes, error)) << error;
    EXPECT_EQ(bytes, "NAVBYTES");
    EXPECT_FALSE(zip->Read("scenes/other.json", bytes, error));
    EXPECT_NE(error.find("scenes/other.json: no such entry"), std::string::npos) << error;
    // The optional last argument limits the unpacked size: 3007 bytes against a limit of 100 is
    // refused, though the same entry was read in full above.
    EXPECT_FALSE(zip->Read("scenes/menu.json", bytes, error, 100));
    EXPECT_NE(error.find("more than the 100"), std::string::npos) << error;
}

// Each damage is refused with a reason, when the archive opens or when the entry is read.
TEST(ZipArchive, RefusesDamagedArchives) {
    struct Case {
        const char* what;
        std::function<void(ZipBytes&)> damage;
        const char* reason;
        // True when Open itself must refuse; false when the archive must still open and only
        // reading the entry fails.
        bool atOpen;
    };
    // Offsets within a central record: 8 flags, 10 method, 16 CRC-32, 24 unpacked size, 28 name
    // length, 42 local header offset, 46 name. For the 3007-byte text, a claim of 4000 is caught
    // by unpacking, while 200 MiB is already more than its packed bytes could ever yield.
    const Case cases[] = {
        {"empty", [](ZipBytes& z) { z.bytes.clear(); }, "too short", true},
        {"no end record", [](ZipBytes& z) { z.bytes.resize(z.endOffset); }, "no end of central directory", true},
        {"cut in the directory", [](ZipBytes& z) { z.bytes.erase(z.centralOffsets[1], z.endOffset - z.centralOffsets[1]); },
         "outside the file", true},
        {"directory past the end",
         [](ZipBytes& z) { Set32(z.bytes, z.endOffset + 16, uint32_t(z.bytes.size())); }, "outside the file", true},
        {"more entries than the directory holds", [](ZipBytes& z) {
             // Nine entries are claimed where three records exist, so the fourth is the first one
             // missing. Both counts change together and still agree with each other.
             Set16(z.bytes, z.endOffset + 8, 9);
             Set16(z.bytes, z.endOffset + 10, 9);
         }, "ends before entry 4", true},
        {"name longer than the directory", [](ZipBytes& z) { Set16(z.bytes, z.centralOffsets[2] + 28, 0xFFF0); },
         "runs past the central directory", true},
        {"zip64 marker", [](ZipBytes& z) { Set32(z.bytes, z.centralOffsets[0] + 24, 0xFFFFFFFF); }, "zip64", true},
        {"multi-part", [](ZipBytes& z) { Set16(z.bytes, z.endOffset + 4, 1); }, "multi-part", true},
        {"encrypted", [](ZipBytes& z) { Set16(z.bytes, z.centralOffsets[0] + 8, 1); }, "encrypted", true},
        {"unknown method", [](ZipBytes& z) { Set16(z.bytes, z.centralOffsets[0] + 10, 12); }, "method 12", true},
        {"stored with two sizes", [](ZipBytes& z) { Set32(z.bytes, z.centralOffsets[2] + 24, 4); }, "two sizes", true},
        {"local header past the entries", [](ZipBytes& z) { Set32(z.bytes, z.centralOffsets[2] + 42, uint32_t(z.directoryOffset)); },
         "outside the file's entries", true},
        {"entry reaching out", [](ZipBytes& z) { z.bytes.replace(z.centralOffsets[2] + 46, 4, "../."); }, "'..' steps", true},
        {"absolute entry", [](ZipBytes& z) { z.bytes[z.centralOffsets[2] + 46] = '/'; }, "relative", true},
        {"no local header", [](ZipBytes& z) { z.bytes[z.localOffsets[0]] = 'X'; }, "no local header", false},
        {"local header of another entry", [](ZipBytes& z) { z.bytes[z.localOffsets[0] + 30] = 'S'; }, "names another entry", false},
        {"local extra runs into the directory", [](ZipBytes& z) { Set16(z.bytes, z.localOffsets[0] + 28, 0xFFFF); },
         "runs into the central directory", false},
        {"flipped byte in the data", [](ZipBytes& z) { z.bytes[z.localOffsets[0] + 30 + 16 + 5] ^= 0x55; }, "damaged", false},
        {"wrong CRC", [](ZipBytes& z) { Set32(z.bytes, z.centralOffsets[0] + 16, 1234); }, "CRC-32", false},
        {"claims more than it unpacks to", [](ZipBytes& z) { Set32(z.bytes, z.centralOffsets[0] + 24, 4000); },
         "does not unpack to its size", false},
        {"claims a bomb's size", [](ZipBytes& z) { Set32(z.bytes, z.centralOffsets[0] + 24, 200u << 20); },
         "more than deflate can pack", false},
    };
    for (const Case& c : cases) {
        ZipBytes zip = Sample();
        c.damage(zip);
        std::string error, bytes;
        auto archive = OpenBytes(zip.bytes, error);
        if (c.atOpen) {
            EXPECT_FALSE(archive) << c.what;
        } else {
            ASSERT_TRUE(archive) << c.what << ": " << error;
            EXPECT_FALSE(archive->Read("scenes/menu.json", bytes, error)) << c.what;
            EXPECT_TRUE(bytes.empty()) << c.what;
        }
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the archive's name.
        EXPECT_EQ(error.rfind("test.zip: ", 0), 0u) << c.what << ": " << error;
    }
}

TEST(ZipArchive, RefusesAnEntryListedTwice) {
    std::string error;
    EXPECT_FALSE(OpenBytes(WriteZip({{"a.json", "1"}, {"b.json", "2"}, {"a.json", "3"}}).bytes, error));
    EXPECT_EQ(error, "test.zip: damaged: a.json appears twice");
}

// Cutting a good archive anywhere never crashes and never yields wrong bytes.
TEST(ZipArchive, EveryTruncationIsRefusedOrReadsTrueBytes) {
    const ZipBytes zip = Sample();
    // The full length is left out, so each pass has lost at least the last byte of the end record.
    for (size_t length = 0; length < zip.bytes.size(); ++length) {
        std::string error, bytes;
        auto archive = OpenBytes(zip.bytes.substr(0, length), error);
        if (!archive) continue;
        for (const std::string& name : archive->Names())
            if (archive->Read(name, bytes, error)) {
                EXPECT_TRUE(bytes == kText || bytes == "NAVBYTES") << length;
            }
    }
}

} // namespace
