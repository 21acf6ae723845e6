#include "engine/platform/KeyValueStore.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using engine::testing::LogCapture;
using engine::testing::TempFolder;

namespace {

// Opens a store that is expected to work. A function that returns a value cannot use ASSERT, so a
// failure is recorded with its error text and null still goes back to the caller, who has to check
// it before use.
std::unique_ptr<KeyValueStore> OpenOk(const std::string& path, const std::string& table = "game") {
    std::string error;
    auto store = KeyValueStore::Open(path, table, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// Reads in binary so that each byte counts. A file that cannot be opened gives an empty string,
// the same as an empty file.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file, so writing shorter bytes also shortens it.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Searching backwards from position 0 can match only at the start, which makes this a test for a
// prefix. Folders are listed as well as files, and the order is whatever the file system gives.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> found;
    for (auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

// The main files set aside (each with its "-wal" and "-shm" companions, when it had them).
std::vector<std::string> SetAsideMains(const std::string& folder, const std::string& prefix = "store.db.damaged-") {
    std::vector<std::string> mains;
    for (const std::string& f : FilesStartingWith(folder, prefix)) {
        // The length check comes first because the subtraction is unsigned: a name of three
        // characters would wrap to a huge offset and substr would throw.
        std::string tail = f.size() >= 4 ? f.substr(f.size() - 4) : "";
        if (tail != "-wal" && tail != "-shm") mains.push_back(f);
    }
    return mains;
}

// One value to store. Only the field that matches `type` carries it; the other two stay zero or
// empty, which is also what reading the key as another type must give.
struct Sample {
    const char* key;
    StoredType type;
    int32_t i;
    float f;
    std::string s;
};

const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples = {
        {"IntZero", StoredType::Int, 0, 0, ""},
        {"IntMin", StoredType::Int, std::numeric_limits<int32_t>::min(), 0, ""},
        {"IntMax", StoredType::Int, std::numeric_limits<int32_t>::max(), 0, ""},
        {"IntNegative", StoredType::Int, -500, 0, ""},
        {"FloatThird", StoredType::Float, 0, 0.3f, ""},
        {"FloatTiny", StoredType::Float, 0, std::numeric_limits<float>::denorm_min(), ""},
        {"FloatHuge", StoredType::Float, 0, std::numeric_limits<float>::max(), ""},
        {"FloatInfinite", StoredType::Float, 0, -std::numeric_limits<float>::infinity(), ""},
        {"TextEmpty", StoredType::Text, 0, 0, ""},
        {"TextName", StoredType::Text, 0, 0, "Zoë 'O'Brien\"; DROP TABLE game; --"},
        {"TextNul", StoredType::Text, 0, 0, std::string("a\0b", 3)},
        {"TextLong", StoredType::Text, 0, 0, std::string(KeyValueStore::kMaxValueBytes, 'x')}, // the longest kept
        {"-8584975396854775808", StoredType::Text, 0, 0, "digits as a key"},
    };
    return samples;
}

void WriteSample(KeyValueStore& store, const Sample& s) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    switch (s.type) {
    case StoredType::Int:
        ASSERT_TRUE(store.SetInt(s.key, s.i));
        break;
    case StoredType::Float:
        ASSERT_TRUE(store.SetFloat(s.key, s.f));
        break;
    case StoredType::Text:
        ASSERT_TRUE(store.SetString(s.key, s.s));
        break;
    }
}

void ExpectSample(const KeyValueStore& store, const Sample& s) {
    SCOPED_TRACE(s.key);
    EXPECT_TRUE(store.HasKey(s.key));
    // The value comes back with its own type only; the other two types read as their zeros.
    EXPECT_EQ(store.GetInt(s.key), s.type == StoredType::Int ? s.i : 0);
    float f = store.GetFloat(s.key);
    if (s.type == StoredType::Float) {
        // Comparing the bytes demands the exact same float, stricter than ==, which treats 0.0 and
        // -0.0 as equal.
        EXPECT_EQ(std::memcmp(&f, &s.f, sizeof f), 0) << f << " vs " << s.f;
    } else {
        EXPECT_EQ(f, 0.0f);
    }
    EXPECT_EQ(store.GetString(s.key), s.type == StoredType::Text ? s.s : "");
}

} // namespace

TEST(KeyValueStore, ValuesRoundTripWithTheirTypesAcrossReopening) {
    TempFolder dir;
    std::string path = dir.File("store.db");
    {
        // This store is closed at the end of the block, so the second round of checks reads what
        // reached the file and not what an open connection remembers.
        auto store = OpenOk(path);
        ASSERT_NE(store, nullptr);
        for (const Sample& s : Samples())
            WriteSample(*store, s);
        for (const Sample& s : Samples())
            ExpectSample(*store, s);
    }
    auto store = OpenOk(path);
    ASSERT_NE(store, nullptr);
    for (const Sample& s : Samples())
        ExpectSample(*store, s);

    std::vector<StoredEntry> all = store->All();
    ASSERT_EQ(all.size(), Samples().size());
    // Strictly rising keys prove two things at once: All() is sorted, and no key appears twice.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1].key, all[i].key);
    for (const StoredEntry& e : all) {
        auto it =
            std::find_if(Samples().begin(), Samples().end(), [&](const Sample& s) { return e.key == s.key; });
        ASSERT_NE(it, Samples().end()) << e.key;
        EXPECT_EQ(e.type, it->type) << e.key;
        EXPECT_EQ(e.textValue, e.type == StoredType::Text ? it->s : "");
        EXPECT_EQ(e.intValue, e.type == StoredType::Int ? it->i : 0);
    }
}

TEST(KeyValueStore, MissingKeysReadAsZeros) {
    TempFolder dir;
    auto store = OpenOk(dir.File("store.db"));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("TotalCash"), 0);
    EXPECT_EQ(store->GetFloat("Sound"), 0.0f);
    EXPECT_EQ(store->GetString("PlayerName"), "");
    // A missing key and a stored zero read alike, so HasKey is the way to tell them apart.
    EXPECT_FALSE(store->HasKey("TotalCash"));
    EXPECT_TRUE(store->All().empty());
    // Keys are case-sensitive.
    store->SetInt("gyro", 1);
    EXPECT_EQ(store->GetInt("Gyro"), 0);
}

TEST(KeyValueStore, WritingAnotherTypeReplacesTheValue) {
    TempFolder dir;
    auto store = OpenOk(dir.File("store.db"));
    ASSERT_NE(store, nullptr);
    store->SetInt("Sound", 7);
    store->SetString("Sound", "loud");
    EXPECT_EQ(store->GetInt("Sound"), 0);
    EXPECT_EQ(store->GetString("Sound"), "loud");
    store->SetFloat("Sound", 0.4f);
    EXPECT_EQ(store->GetString("Sound"), "");
    EXPECT_EQ(store->GetFloat("Sound"), 0.4f);
    store->SetFloat("Sound", 1.0f);
    std::vector<StoredEntry> all = store->All();
    // Four writes of three types leave a single entry: a key has one row whatever its type, and
    // the last write decides both type and value.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].type, StoredType::Float);
    EXPECT_EQ(all[0].floatValue, 1.0f);
}

TEST(KeyValueStore, NanIsRefusedAndTheOldValueKept) {
    TempFolder dir;
    auto store = OpenOk(dir.File("store.db"));
    ASSERT_NE(store, nullptr);
    store->SetFloat("Senstivity", 0.3f);
    // Capturing starts after the accepted write, so that write cannot supply the log line expected
    // below.
    LogCapture log;
    EXPECT_FALSE(store->SetFloat("Senstivity", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(store->GetFloat("Senstivity"), 0.3f);
    EXPECT_FALSE(log.lines.empty());
}

TEST(KeyValueStore, TablesOfOneFileAreSeparate) {
    TempFolder dir;
    std::string path = dir.File("store.db");
    // Both connections stay open on the same file, each bound to its own table.
    auto game = OpenOk(path, "game");
    auto ads = OpenOk(path, "ads_service");
    ASSERT_TRUE(game && ads);
    game->SetInt("Consent", 1);
    ads->SetString("Consent", "granted");
    EXPECT_EQ(game->GetInt("Consent"), 1);
    EXPECT_EQ(game->GetString("Consent"), "");
    EXPECT_EQ(ads->GetString("Consent"), "granted");
    ads->SetInt("OnlyAds", 3);
    EXPECT_FALSE(game->HasKey("OnlyAds"));
    // The game table holds only Consent, while the other holds Consent and OnlyAds.
    EXPECT_EQ(game->All().size(), 1u);
    EXPECT_EQ(ads->All().size(), 2u);
}

TEST(KeyValueStore, TableNamesMustBeIdentifiers) {
    TempFolder dir;
    // The names cover empty text, a leading digit, spaces, punctuation, a quote, a letter outside
    // ASCII and SQLite's reserved "sqlite_" prefix in either case. The last one needs its length
    // of 5, or it would shrink to "ga" at the zero byte.
    for (const std::string& bad : std::vector<std::string>{
             "", "1game", "game store", "game;DROP TABLE x", "ga\"me", "game-2", "game.x", "gäme",
             "sqlite_master", "SQLite_stat1", std::string("ga\0me", 5)}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_EQ(KeyValueStore::Open(dir.File("store.db"), bad, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    // Refused before anything touches the disk.
    EXPECT_FALSE(std::filesystem::exists(dir.File("store.db")));
    // The four names use one file in turn, so each later Open has to add its table to a database
    // that already exists.
    for (const char* good : {"game", "Game2", "_ads", "online_services"}) {
        SCOPED_TRACE(good);
        EXPECT_NE(OpenOk(dir.File("store.db"), good), nullptr);
    }
}

TEST(KeyValueStore, MakesTheFoldersOfItsFile) {
    TempFolder dir;
    // Neither "a" nor "b" exists yet, so Open has to make both levels.
    auto store = OpenOk(dir.File("a/b/store.db"));
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->SetInt("x", 1));
    EXPECT_EQ(store->path(), dir.File("a/b/store.db"));
}

// The child writes, tells the parent the writes returned, and is killed without any chance to
// close the file: everything it wrote must be there when the file is opened again.
TEST(KeyValueStore, WritesSurviveTheProcessBeingKilled) {
    TempFolder dir;
    std::string path = dir.File("store.db");
    // The child reports through this pipe, and the parent's read blocks until the answer arrives,
    // so the kill cannot come before the writes have returned.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must never leave this block by returning: it would run the rest of the test a
    // second time, and its copy of `dir` would clean up the folder the parent still needs.
    if (child == 0) {
        close(ready[0]);
        std::string error;
        auto store = KeyValueStore::Open(path, "game", error);
        bool ok = store != nullptr;
        // The loop stops at the first write that fails, and `ok` then carries that failure into
        // the answer.
        for (int i = 0; ok && i < 50; ++i)
            ok = store->SetInt("Counter", i);
        ok = ok && store->SetFloat("Sound", 0.4f) && store->SetString("PlayerName", "Kite");
        char answer = ok ? 'y' : 'n';
        // _exit skips destructors and exit handlers, so the store is not closed on this way out
        // either.
        if (write(ready[1], &answer, 1) != 1) _exit(2);
        for (;;)
            pause();
    }
    // The parent gives up its own copy of the writing end. Otherwise, if the child died without
    // answering, the read would wait forever instead of returning 0.
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone before the file is opened again, and the status proves
    // that the signal ended it, not an ordinary exit.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(answer, 'y');
    // Nobody checkpointed: the writes are still only in the journal, which must be replayed.
    EXPECT_GT(std::filesystem::file_size(path + "-wal"), 0u);

    auto store = OpenOk(path);
    ASSERT_NE(store, nullptr);
    // The loop wrote 0 to 49 under one key, so the last value must win.
    EXPECT_EQ(store->GetInt("Counter"), 49);
    EXPECT_EQ(store->GetFloat("Sound"), 0.4f);
    EXPECT_EQ(store->GetString("PlayerName"), "Kite");
}

namespace {
// A real store with enough rows to span many pages, closed so that everything is in the main file.
std::string MakeFilledStore(const std::string& path) {
    auto store = OpenOk(path);
    // The values alone come to 400 times 200, or 80000 bytes. Each row repeats one letter chosen
    // by its number, so Key0 and Key26 both hold the letter a.
    for (int i = 0; i < 400; ++i)
        store->SetString("Key" + std::to_string(i), std::string(200, 'a' + i % 26));
    // Closing the last connection makes SQLite move the journal into the main file; reading the
    // bytes before that could miss rows.
    store.reset();
    return ReadBytes(path);
}

// A kind of damage: `make` writes the broken file and returns the bytes it wrote. It is a plain
// function pointer, so the lambdas below must not capture anything.
struct Damage {
    const char* name;
    std::string (*make)(const std::string& path);
};
} // namespace

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsMovedAsideAndAFreshStoreStarts) {
    TempFolder dir;
    std::string path = dir.File("store.db");
    std::string damaged = GetParam().make(path);
    // The later comparison with the set-aside file means something only if the maker returned what
    // is really on disk. Comparing inside ASSERT_TRUE keeps a failure from printing the whole
    // binary file.
    ASSERT_TRUE(ReadBytes(path) == damaged);

    LogCapture log;
    std::string error;
    auto store = KeyValueStore::Open(path, "game", error);
    ASSERT_NE(store, nullptr) << error;
    // Key1 had text in the cases built from a filled store, but nothing is carried over into the
    // fresh one.
    EXPECT_EQ(store->GetInt("Key1"), 0);
    EXPECT_TRUE(store->All().empty());
    EXPECT_TRUE(store->SetInt("TotalCash", 300));
    EXPECT_EQ(store->GetInt("TotalCash"), 300);

    // The old bytes are kept, whole, under the name the log gives.
    std::vector<std::string> aside = SetAsideMains(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(aside[0]) == damaged) << "the set-aside file differs";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(aside[0]), std::string::npos) << log.lines[0];

    // The fresh store is sound: reopening it sets nothing more aside.
    store.reset();
    auto again = OpenOk(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetInt("TotalCash"), 300);
    EXPECT_EQ(SetAsideMains(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStore,
                         ::testing::Values(Damage{"Garbage",
                                                  [](const std::string& path) {
                                                      // The pattern begins 0, 138, 25, so the file lacks
                                                      // the text that opens a SQLite database.
                                                      std::string bytes;
                                                      for (int i = 0; i < 5000; ++i)
                                                          bytes += static_cast<char>((i * 7919) % 251);
                                                      WriteBytes(path, bytes);
                                                      return bytes;
                                                  }},
                                           Damage{"TextFile",
                                                  [](const std::string& path) {
                                                      // These 26 bytes are shorter than the 100-byte
                                                      // header of a SQLite file.
                                                      WriteBytes(path, "FirstTime=1\nTotalCash=300\n");
                                                      return std::string("FirstTime=1\nTotalCash=300\n");
                                                  }},
                                           Damage{"Truncated",
                                                  [](const std::string& path) {
                                                      std::string bytes = MakeFilledStore(path);
                                                      // A database file is a whole number of pages, so
                                                      // half of it plus 100 bytes ends partway through
                                                      // one. The header survives, and only the missing
                                                      // rest gives the damage away.
                                                      bytes.resize(bytes.size() / 2 + 100);
                                                      WriteBytes(path, bytes);
                                                      return bytes;
                                                  }},
                                           Damage{"OverwrittenPages",
                                                  [](const std::string& path) {
                                                      // The header page stays intact, so the file still
                                                      // passes for a database until its contents are
                                                      // checked. The loop overwrites bytes 4096 to 12287
                                                      // at most and leaves the length unchanged.
                                                      std::string bytes = MakeFilledStore(path);
                                                      // Past the header page, where the table's pages begin.
                                                      for (size_t i = 4096; i < 4096 * 3 && i < bytes.size();
                                                           ++i)
                                                          bytes[i] = static_cast<char>(0xA5);
                                                      WriteBytes(path, bytes);
                                                      return bytes;
                                                  }}),
                         [](const ::testing::TestParamInfo<Damage>& param) {
                             // GoogleTest builds the test's name from this, so the names must be
                             // unique and contain no spaces or punctuation.
                             return std::string(param.param.name);
                         });

TEST(KeyValueStore, AnUnusableFolderIsAnErrorNotDamage) {
    TempFolder dir;
    WriteBytes(dir.File("file"), "x");
    std::string error;
    // The "folder" of the store is a plain file: nothing to set aside, nothing can be opened.
    EXPECT_EQ(KeyValueStore::Open(dir.File("file/store.db"), "game", error), nullptr);
    EXPECT_FALSE(error.empty());
    // The file standing where the folder should be must be left as it was, neither moved nor
    // replaced.
    EXPECT_EQ(ReadBytes(dir.File("file")), "x");
}

TEST(PlayerPrefs, GoesThroughTheInstalledStore) {
    TempFolder dir;
    auto store = OpenOk(dir.File("store.db"));
    ASSERT_NE(store, nullptr);
    LogCapture log;

    PlayerPrefs::Install(nullptr);
    PlayerPrefs::SetInt("TotalCash", 5);
    // With no store installed the write is dropped and the read gives zero; the two calls together
    // log a single line.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 0);
    EXPECT_EQ(log.lines.size(), 1u);

    PlayerPrefs::Install(store.get());
    PlayerPrefs::SetInt("TotalCash", 5);
    PlayerPrefs::SetFloat("Sound", 0.5f);
    PlayerPrefs::SetString("PlayerName", "Kite");
    // Reading from the store itself shows that the write went through to it.
    EXPECT_EQ(store->GetInt("TotalCash"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sound"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Kite");

    // An empty key is what a key builder gives for a bad index: never written.
    PlayerPrefs::SetInt("", 1);
    EXPECT_FALSE(store->HasKey(""));
    // One line more than before, so the refused key was logged and the valid calls in between were
    // not.
    EXPECT_EQ(log.lines.size(), 2u);
    // Install was given a bare pointer, so it has to be cleared before `store` is destroyed at the
    // end of the test.
    PlayerPrefs::Install(nullptr);
}

TEST(KeyValueStore, ATableOfAnotherLayoutIsNotOurs) {
    TempFolder dir;
    std::string path = dir.File("store.db");
    // Made by the command-line shell, the one way to write a foreign table without linking SQLite here.
    std::string command = "sqlite3 '" + path + "' 'CREATE TABLE game (name TEXT, score INTEGER)' 2>/dev/null";
    // The test is skipped, not failed, when the command does not succeed, as on a machine without
    // the shell tool. When it does, the file is a sound database whose "game" table merely has
    // other columns, and Open still treats it like a damaged one.
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "no sqlite3 shell";
    std::string before = ReadBytes(path);

    LogCapture log;
    auto store = OpenOk(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->SetInt("TotalCash", 1));
    std::vector<std::string> aside = SetAsideMains(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(aside[0]) == before) << "the set-aside file differs";
}

TEST(StoreTransaction, WritesReachTheFileTogetherOrNotAtAll) {
    TempFolder dir;
    std::string path = dir.File("store.db");
    auto store = OpenOk(path);
    auto other = OpenOk(path); // another connection sees only what is committed
    ASSERT_TRUE(store && other);
    PlayerPrefs::Install(store.get());
    {
        // The transaction works on the store installed above and commits when this object goes out
        // of scope, so the braces around it decide when `other` may see the writes.
        StoreTransaction save;
        PlayerPrefs::SetInt("TotalCash", 700);
        {
            StoreTransaction inner; // joins the outer one
            PlayerPrefs::SetInt("TotalJems", 4);
        }
        EXPECT_EQ(PlayerPrefs::GetInt("TotalJems"), 4) << "reads see the open transaction";
        EXPECT_FALSE(other->HasKey("TotalCash"));
        EXPECT_FALSE(other->HasKey("TotalJems")) << "an inner scope committed on its own";
    }
    // The outer scope has ended, and both values become visible to the second connection.
    EXPECT_EQ(other->GetInt("TotalCash"), 700);
    EXPECT_EQ(other->GetInt("TotalJems"), 4);

    LogCapture log;
    // Each event tries to change the committed 700 and 4 in a transaction that must fail as a
    // whole.
    struct Case {
        const char* name;
        void (*event)();
    } cases[] = {
        {"a refused write inside", [] {
             StoreTransaction save;
             PlayerPrefs::SetInt("TotalCash", 1);
             // The refused NaN spoils the whole transaction: the write before it and the one after
             // it are both dropped, although nobody calls Rollback.
             PlayerPrefs::SetFloat("Sound", std::numeric_limits<float>::quiet_NaN());
             PlayerPrefs::SetInt("TotalJems", 1);
         }},
        {"an inner rollback", [] {
             StoreTransaction save;
             PlayerPrefs::SetInt("TotalCash", 2);
             StoreTransaction inner;
             PlayerPrefs::SetInt("TotalJems", 2);
             // Rolling back the inner scope also undoes the outer one's TotalCash, since the two
             // share one transaction.
             inner.Rollback();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.event();
        // The writing connection must see the old values again too, not just the other one.
        EXPECT_EQ(store->GetInt("TotalCash"), 700);
        EXPECT_EQ(store->GetInt("TotalJems"), 4);
        EXPECT_EQ(other->GetInt("TotalCash"), 700);
    }
    // After a dropped transaction the store writes again.
    PlayerPrefs::SetInt("TotalCash", 800);
    EXPECT_EQ(other->GetInt("TotalCash"), 800);
    PlayerPrefs::Install(nullptr);
}

namespace {
// A live store's file set, copied while its connection is open: the newest writes are only in the
// journal ("-wal"), as after the game was killed.
void MakeLiveFileSet(const std::string& path) {
    // The set is built under a ".src" name and then copied, so the files at `path` never had a
    // connection that could tidy them up on closing.
    auto store = OpenOk(path + ".src");
    for (int i = 0; i < 400; ++i)
        store->SetString("Key" + std::to_string(i), std::string(200, 'a' + i % 26));
    // Closing here moves the 400 rows into the main file. After reopening, the journal holds just
    // what is written from then on, the TotalCash of 900.
    store.reset();
    store = OpenOk(path + ".src");
    store->SetInt("TotalCash", 900);
    // The three copies must be made while the store is open, because closing it would fold the
    // journal into the main file and delete it.
    std::filesystem::copy_file(path + ".src", path);
    std::filesystem::copy_file(path + ".src-wal", path + "-wal");
    std::filesystem::copy_file(path + ".src-shm", path + "-shm");
    // Closing removes the source's journal and shared memory, which leaves one file to delete by
    // hand.
    store.reset();
    std::filesystem::remove(path + ".src");
}

void SetByte(const std::string& path, size_t at, char value) {
    std::string bytes = ReadBytes(path);
    // An offset past the end fails the test and leaves the file as it was.
    ASSERT_GT(bytes.size(), at);
    bytes[at] = value;
    WriteBytes(path, bytes);
}

// Unlike Damage, the maker returns nothing: a fault may span several files, so the test reads them
// back itself.
struct FileSetFault {
    const char* name;
    void (*make)(const std::string& path);
};
} // namespace

class DamagedFileSet : public ::testing::TestWithParam<FileSetFault> {};

// The main file, its journal and its shared memory go aside together, exactly as found; one log
// line says where; the fresh store takes writes.
TEST_P(DamagedFileSet, IsSetAsideWholeAndAFreshStoreSaves) {
    TempFolder dir;
    std::string path = dir.File("store.db");
    GetParam().make(path);
    // The contents are keyed by suffix and taken before Open moves the files. A journal that does
    // not exist gets no entry, so it is not expected among the set-aside files.
    std::map<std::string, std::string> before;
    for (const char* suffix : {"", "-wal"})
        if (std::filesystem::is_regular_file(path + suffix)) before[suffix] = ReadBytes(path + suffix);
    bool shmFolder = std::filesystem::is_directory(path + "-shm");

    LogCapture log;
    std::string error;
    auto store = KeyValueStore::Open(path, "game", error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_TRUE(store->All().empty());
    EXPECT_TRUE(store->SetInt("TotalCash", 300));

    std::vector<std::string> aside = SetAsideMains(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    for (auto& [suffix, bytes] : before)
        EXPECT_TRUE(ReadBytes(aside[0] + suffix) == bytes) << "the set-aside" << suffix << " differs";
    if (shmFolder) {
        EXPECT_TRUE(std::filesystem::is_directory(aside[0] + "-shm"));
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(aside[0]), std::string::npos) << log.lines[0];

    // This counts the companions as well as the main file, so the reopening below may not set
    // aside even a stray journal.
    size_t setAside = FilesStartingWith(dir.path(), "store.db.damaged-").size();
    store.reset();
    auto again = OpenOk(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetInt("TotalCash"), 300);
    EXPECT_EQ(FilesStartingWith(dir.path(), "store.db.damaged-").size(), setAside);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileSet,
    ::testing::Values(
        FileSetFault{"EmptyMainWithJournal",
                     [](const std::string& path) {
                         MakeLiveFileSet(path);
                         WriteBytes(path, "");
                     }},
        FileSetFault{"DamagedMainWithJournal",
                     [](const std::string& path) {
                         MakeLiveFileSet(path);
                         std::string bytes = ReadBytes(path);
                         for (size_t i = 4096; i < 4096 * 3 && i < bytes.size(); ++i)
                             bytes[i] = static_cast<char>(0xA5);
                         WriteBytes(path, bytes);
                     }},
        // Bytes 44-47 are the schema format number: above 4 the format is not one SQLite knows.
        FileSetFault{"UnsupportedFormat", [](const std::string& path) { MakeFilledStore(path), SetByte(path, 47, 5); }},
        FileSetFault{"SharedMemoryIsAFolder",
                     [](const std::string& path) {
                         MakeFilledStore(path);
                         std::filesystem::create_directory(path + "-shm");
                     }}),
    [](const ::testing::TestParamInfo<FileSetFault>& param) { return std::string(param.param.name); });

// Found by the store-file fuzz target, each kept in its seed corpus as the fuzz input (two bytes give
// the main file's length in 64-byte blocks, the rest is the journal):
// - a damaged file whose check always runs out of memory was taken for a passing problem, so no
//   start could ever save again;
// - a file whose table page holds its rows out of key order passed the quick check; the first write
//   then read back another row's value.
TEST(KeyValueStore, DamagedFilesFoundByFuzzingAreSetAsideAndAFreshStoreSaves) {
    for (const char* name : {"check-runs-out-of-memory", "rows-out-of-key-order"}) {
        SCOPED_TRACE(name);
        TempFolder dir;
        std::string path = dir.File("store.db");
        // SNIPER_SOURCE_DIR has to be a string literal, since it is joined to the path text at
        // compile time.
        std::string input = ReadBytes(std::string(SNIPER_SOURCE_DIR "/tools/fuzz/corpus/store/") + name);
        // This keeps the unsigned `size() - 2` below from wrapping and leaves at least one byte
        // for the main file.
        ASSERT_GT(input.size(), 2u);
        // The two leading bytes form a number, high byte first: 0 and 128 would mean 128 blocks,
        // or 8192 bytes. The result is capped at what the input holds, so a short input goes
        // wholly into the main file.
        size_t split = std::min(input.size() - 2, size_t(uint8_t(input[0]) << 8 | uint8_t(input[1])) * 64);
        WriteBytes(path, input.substr(2, split));
        // No journal is made when nothing is left over, so an empty one never appears.
        if (split < input.size() - 2) WriteBytes(path + "-wal", input.substr(2 + split));
        LogCapture log;
        std::string error;
        auto store = KeyValueStore::Open(path, "PlayerPrefs", error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_TRUE(store->All().empty());
        EXPECT_TRUE(store->SetInt("TotalCash", 1234));
        EXPECT_EQ(store->GetInt("TotalCash"), 1234);
        std::vector<std::string> aside = SetAsideMains(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == input.substr(2, split)) << "the set-aside file differs";
        store.reset();
        // The table has to be named again, since OpenOk would otherwise open "game" and find no
        // TotalCash there.
        auto again = OpenOk(path, "PlayerPrefs");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetInt("TotalCash"), 1234);
        EXPECT_EQ(SetAsideMains(dir.path()).size(), 1u);
    }
}

// Rows another program left in the file, read by the store: numbers beyond the 32-bit or float
// range read as the nearest value of the type (never wrapped into another sign); a value over the
// size limit reads as missing, is said once however often it is read, and is readable again once
// the game writes the key.
TEST(KeyValueStore, ForeignRowsReadSaturatedAndOversizedValuesAsMissing) {
    TempFolder dir;
    std::string path = dir.File("store.db");
    OpenOk(path).reset(); // makes the table
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string big(1 << 20, 'W');
        const std::string sql =
            "INSERT INTO game (key, type, value) VALUES "
            "('Cash32', 0, 4294967295), ('Over', 0, 2147483748), ('Under', 0, -1099511627776), "
            "('Least', 0, -2147483648), ('HugeFloat', 1, 1e300), ('NegHugeFloat', 1, -1e300), "
            "('NullFloat', 1, NULL), ('Name', 2, '" + big + "'), ('BigAsInt', 0, '" + big + "')";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    LogCapture log;
    auto store = OpenOk(path);
    ASSERT_NE(store, nullptr);
    constexpr int32_t max = std::numeric_limits<int32_t>::max(), min = std::numeric_limits<int32_t>::min();
    const std::pair<const char*, int32_t> ints[] = {
        {"Cash32", max}, {"Over", max}, {"Under", min}, {"Least", min}, {"BigAsInt", 0}};
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& [key, want] : ints)
            EXPECT_EQ(store->GetInt(key), want) << key;
        EXPECT_EQ(store->GetFloat("HugeFloat"), std::numeric_limits<float>::max());
        EXPECT_EQ(store->GetFloat("NegHugeFloat"), -std::numeric_limits<float>::max());
        EXPECT_EQ(store->GetFloat("NullFloat"), 0.0f);
        EXPECT_EQ(store->GetString("Name"), "");
        EXPECT_FALSE(store->HasKey("Name"));
    }
    std::vector<StoredEntry> all = store->All();
    EXPECT_EQ(all.size(), 7u) << "the two oversized rows are left out";
    for (const StoredEntry& e : all)
        if (e.key == "Cash32") {
            EXPECT_EQ(e.intValue, max);
        }
    auto said = [&](const std::string& words) {
        return std::count_if(log.lines.begin(), log.lines.end(),
                             [&](const std::string& l) { return l.find(words) != std::string::npos; });
    };
    EXPECT_EQ(said("'Name' is 1048576 bytes"), 1);
    EXPECT_EQ(said("'BigAsInt' is 1048576 bytes"), 1);
    EXPECT_EQ(said("'Cash32' holds 4294967295"), 1);
    // Written again by the game, the key reads as written; a value over the limit is not written.
    EXPECT_TRUE(store->SetString("Name", "Ann"));
    EXPECT_EQ(store->GetString("Name"), "Ann");
    EXPECT_FALSE(store->SetString("Name", std::string(KeyValueStore::kMaxValueBytes + 1, 'x')));
    EXPECT_EQ(store->GetString("Name"), "Ann");
}

namespace {
// A healthy store with the player's cash in it, closed cleanly.
void MakeCashStore(const std::string& path, int64_t userVersion = -1) {
    auto store = OpenOk(path, "PlayerPrefs");
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("TotalCash", 39200));
    store.reset();
    if (userVersion >= 0) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, ("PRAGMA user_version=" + std::to_string(userVersion)).c_str(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
}

// Opens the store as the player meets it and says what is wrong ("" when nothing): it opens
// read-only with the cash readable, refuses writes, and the file is byte for byte as it was.
std::string OpensReadOnlyUntouched(const std::string& path, bool newer) {
    const std::string before = ReadBytes(path);
    std::string error;
    auto store = KeyValueStore::Open(path, "PlayerPrefs", error);
    if (!store) return "not opened: " + error;
    std::string problems;
    if (store->writable()) problems += "writable; ";
    if (store->newerVersion() != newer) problems += "newerVersion() wrong; ";
    if (store->readOnlyReason().empty()) problems += "no reason; ";
    if (store->GetInt("TotalCash") != 39200) problems += "cash " + std::to_string(store->GetInt("TotalCash")) + "; ";
    if (store->SetInt("TotalCash", 500)) problems += "a write was taken; ";
    {
        StoreTransaction save; // with no store installed: a plain scope
    }
    if (store->BeginBatch() || store->SetInt("TotalCash", 1) || store->EndBatch(true))
        problems += "a batch was reported kept; ";
    store.reset();
    if (ReadBytes(path) != before) problems += "the file changed; ";
    // Reading a journalled file may leave an empty journal beside it, never any data.
    std::error_code ec;
    if (std::filesystem::file_size(path + "-wal", ec) > 0 && !ec) problems += "the journal holds writes; ";
    return problems;
}

// Runs `check` as the unprivileged `nobody`, the way a player who does not own the file meets it
// (root may write any file); "" when it found nothing wrong.
std::string AsNobody(const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string result = setgid(65534) == 0 && setuid(65534) == 0 ? check() : "cannot become nobody";
        if (write(fds[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string result;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "the check crashed";
}
} // namespace

// Stores this game cannot or must not write: opened read-only, their values readable, never
// written, never set aside; once the file can be written again, it saves.
TEST(KeyValueStore, ReadOnlyForeignAndNewerStoresAreReadNeverWrittenNorSetAside) {
    LogCapture log;
    const bool root = getuid() == 0;
    struct Case {
        const char* name;
        void (*make)(const std::string& folder, const std::string& path);
        bool asNobody; ///< the player does not own the file (root would write it anyway)
        bool newer;
    } cases[] = {
        // Read-only to its owner: the player's own file, made read-only.
        {"read-only file",
         [](const std::string& folder, const std::string& path) {
             MakeCashStore(path);
             chown(folder.c_str(), 65534, 65534);
             chown(path.c_str(), 65534, 65534);
             chmod(path.c_str(), 0444);
         },
         true, false},
        // Another user's file in another user's folder: no journal can be made beside it.
        {"another user's file",
         [](const std::string& folder, const std::string& path) {
             MakeCashStore(path);
             chmod(folder.c_str(), 0755);
             chmod(path.c_str(), 0644);
         },
         true, false},
        {"a newer game's store", [](const std::string&, const std::string& path) { MakeCashStore(path, 2); }, false, true},
        {"a newer SQLite's writer version",
         [](const std::string&, const std::string& path) { MakeCashStore(path), SetByte(path, 18, 3); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.File("saved-state.db");
        c.make(dir.path(), path);
        if (c.asNobody && !root) {
            // Not root: the file's permissions are the player's own already.
            EXPECT_EQ(OpensReadOnlyUntouched(path, c.newer), "");
        } else if (c.asNobody) {
            EXPECT_EQ(AsNobody([&] { return OpensReadOnlyUntouched(path, c.newer); }), "");
        } else {
            EXPECT_EQ(OpensReadOnlyUntouched(path, c.newer), "");
        }
        EXPECT_TRUE(FilesStartingWith(dir.path(), "saved-state.db.damaged-").empty());
        if (!c.newer) {
            // The disk (or the owner) lets the game write again: the next start saves.
            chmod(path.c_str(), 0644);
            auto again = OpenOk(path, "PlayerPrefs");
            ASSERT_NE(again, nullptr);
            EXPECT_TRUE(again->writable());
            EXPECT_EQ(again->GetInt("TotalCash"), 39200);
            EXPECT_TRUE(again->SetInt("TotalCash", 39300));
        }
    }
}

// A newer game's store this version cannot read at all stays where it is, untouched.
TEST(KeyValueStore, ANewerStoreThisVersionCannotReadIsLeftInPlace) {
    LogCapture log;
    const std::function<void(const std::string&)> makes[] = {
        [](const std::string& path) { MakeCashStore(path), SetByte(path, 19, 3); }, // a newer SQLite's reader
        [](const std::string& path) {                                                // a newer layout
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE PlayerPrefs (k, v, t, extra); PRAGMA user_version=7", nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
        },
    };
    for (const auto& make : makes) {
        TempFolder dir;
        const std::string path = dir.File("saved-state.db");
        make(path);
        const std::string before = ReadBytes(path);
        std::string error;
        EXPECT_EQ(KeyValueStore::Open(path, "PlayerPrefs", error), nullptr);
        EXPECT_NE(error.find("update the game"), std::string::npos) << error;
        EXPECT_TRUE(ReadBytes(path) == before);
        EXPECT_TRUE(FilesStartingWith(dir.path(), "saved-state.db.damaged-").empty());
    }
}
