#include "engine/platform/SqliteKeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace engine {

enum class StoreSetup {
    Ok,          ///< read, checked and written: a store that saves
    Damaged,     ///< proven damaged or not a store: set aside
    CannotWrite, ///< sound as far as it could be read, but it takes no writes now: opened read-only
    Newer,       ///< written by a newer game: opened read-only, never written
    Unusable,    ///< cannot be read now, or a newer game's that this one cannot read: left in place
};

struct StoreSetupResult {
    StoreSetup outcome = StoreSetup::Ok;
    std::string detail;
    int rc = SQLITE_OK;
};

namespace {

// The type column's values. They are part of the file format: never renumber them.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeText = 2;
// Find: load the value whatever its type.
constexpr int kAnyType = -1;

bool TypeFromCode(int code, StoredType& type) {
    switch (code) {
    case kTypeInt:
        type = StoredType::Int;
        return true;
    case kTypeFloat:
        type = StoredType::Float;
        return true;
    case kTypeText:
        type = StoredType::Text;
        return true;
    default:
        return false;
    }
}

// The header's write version (byte 18) or read version (byte 19) of a store file: above 2 a newer
// SQLite wrote it, which this one may only read (write version) or cannot read at all (read version).
int HeaderVersion(const std::string& path, int offset) {
    std::ifstream in(path, std::ios::binary);
    char header[20] = {};
    if (!in.read(header, sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0) return 0;
    return static_cast<unsigned char>(header[offset]);
}
bool NeedsNewerReader(const std::string& path) {
    return HeaderVersion(path, 19) > 2;
}
bool NeedsNewerWriter(const std::string& path) {
    return HeaderVersion(path, 18) > 2;
}

// The store's own format version, kept in the file header's user_version (0: a store from before
// the version was written, read as this one). A file of a later version was written by a newer game:
// it is never written by this one.
constexpr int64_t kFormatVersion = 1;

// Problems of the moment, which setting the file aside would not cure: the disk is full or failing,
// the file or its folder cannot be written, another process holds the lock, memory ran out. Any
// other failure (damage, "not a database", an unknown schema) is a fault of the file itself.
// Out of memory is taken for damage when it comes twice in a row: a damaged file can ask SQLite for
// an allocation it can never have, and that file would otherwise stop every later start from saving.
bool IsOfTheMoment(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_NOMEM:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}


// A failed step: damage when the error is the file's own, else `otherwise`.
StoreSetupResult Fail(sqlite3* db, int rc, const std::string& what, StoreSetup otherwise) {
    StoreSetupResult result;
    result.outcome = IsOfTheMoment(rc) ? otherwise : StoreSetup::Damaged;
    result.detail = what + ": " + sqlite3_errmsg(db);
    result.rc = rc;
    return result;
}

std::string Quoted(const std::string& table) {
    return "\"" + table + "\"";
}

// Runs a statement that yields rows of one text column and collects them.
int Rows(sqlite3* db, const std::string& sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What the reading checks found.
struct FileFacts {
    bool hasTable = false;   ///< the table is there (with our layout)
    int64_t version = 0;     ///< user_version
};

// Reads and checks the file without writing to it: the integrity check, the version and the table's
// layout. Ok, Damaged, Newer (a later version whose table reads), or Unusable.
StoreSetupResult CheckFile(sqlite3* db, const std::string& table, FileFacts& facts) {
    // Another connection (an advertising or online-services table in the same file) may hold the
    // write lock for a moment.
    sqlite3_busy_timeout(db, 2000);
    // A file that is not a database fails here with SQLITE_NOTADB; damaged pages show up as rows
    // other than "ok" or as SQLITE_CORRUPT. The full check, not the quick one: a page whose rows are
    // out of key order passes the quick check, and a write into it is then lost or reads back another
    // row. The store is small, so checking it at every start is cheap.
    std::vector<std::string> rows;
    int rc = Rows(db, "PRAGMA integrity_check(1)", rows);
    if (rc != SQLITE_OK) return Fail(db, rc, "checking the file", StoreSetup::Unusable);
    if (rows.size() != 1 || rows[0] != "ok")
        return StoreSetupResult{StoreSetup::Damaged, "checking the file: " + (rows.empty() ? "no answer" : rows[0])};

    rows.clear();
    rc = Rows(db, "PRAGMA user_version", rows);
    if (rc != SQLITE_OK || rows.size() != 1) return Fail(db, rc, "reading the file's version", StoreSetup::Unusable);
    facts.version = std::strtoll(rows[0].c_str(), nullptr, 10);
    const bool newer = facts.version > kFormatVersion;

    // A table of that name made by something else is not ours to read or write into. Checked before
    // anything is written, so that a file set aside is exactly the file that was found.
    sqlite3_stmt* info = nullptr;
    rc = sqlite3_prepare_v2(db, ("PRAGMA table_info(" + Quoted(table) + ")").c_str(), -1, &info, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "reading the table layout", StoreSetup::Unusable);
    std::vector<std::string> columns;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(info, 1);
        columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) return Fail(db, rc, "reading the table layout", StoreSetup::Unusable);
    const bool known = columns == std::vector<std::string>{"key", "type", "value"};
    if (!columns.empty() && !known) {
        // A newer game may keep its keys otherwise: its file is left as it is.
        if (newer) return StoreSetupResult{StoreSetup::Unusable, "written by a newer version of the game, in a layout this version cannot read"};
        return StoreSetupResult{StoreSetup::Damaged, "table " + table + " has a layout this store does not know"};
    }
    facts.hasTable = known;
    if (newer) return StoreSetupResult{StoreSetup::Newer, "written by a newer version of the game (format " +
                                                    std::to_string(facts.version) + ")"};
    return StoreSetupResult{};
}

// Brings a checked read-write connection to a saving store: the journal, the table, and one real
// write. A write that fails for a reason of the moment leaves the file as it was: CannotWrite.
StoreSetupResult PrepareForWriting(sqlite3* db, const std::string& path, const std::string& table,
                                   const FileFacts& facts) {
    // SQLite opens some files read-only without a word (a header that asks for a newer writer, a
    // file or folder without write permission): every later write would fail.
    if (sqlite3_db_readonly(db, "main") == 1) {
        if (NeedsNewerWriter(path))
            return StoreSetupResult{StoreSetup::Newer, "written by a newer version of the game (its file format)"};
        return StoreSetupResult{StoreSetup::CannotWrite, "the file opens only read-only", SQLITE_READONLY};
    }

    std::vector<std::string> rows;
    int rc = Rows(db, "PRAGMA journal_mode=WAL", rows);
    if (rc != SQLITE_OK) return Fail(db, rc, "choosing the journal", StoreSetup::CannotWrite);
    // A file system without shared memory keeps the rollback journal; with synchronous=FULL each
    // write is still durable when it returns, only slower.
    if (rows.empty() || rows[0] != "wal")
        Log::Warning(Str("Saved-state store: write-ahead journal unavailable, using ",
                         rows.empty() ? "the default" : rows[0]));

    // FULL syncs the journal at every commit, so a write that returned survives a power cut as well
    // as a killed process (NORMAL with WAL only guarantees the latter). The game writes a handful
    // of keys per player action, so the cost of one sync per write is affordable.
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "choosing the sync mode", StoreSetup::CannotWrite);

    // One transaction: the table (when new) and the version, so that a failure leaves nothing.
    // The version write is also the proof, synced, that the whole set (main file, journal, shared
    // memory) takes writes.
    std::string sql = "BEGIN IMMEDIATE; ";
    if (!facts.hasTable)
        // The value column has no declared type, so SQLite keeps each value as bound.
        sql += "CREATE TABLE IF NOT EXISTS " + Quoted(table) +
               " (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID; ";
    sql += "PRAGMA user_version=" + std::to_string(std::max(facts.version, kFormatVersion)) + "; COMMIT";
    rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        StoreSetupResult failed = Fail(db, rc, "writing to the file", StoreSetup::CannotWrite);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failed;
    }
    return StoreSetupResult{};
}

// The file's name as an SQLite URI, for opening it read-only.
std::string FileUri(const std::string& path, bool immutable) {
    std::string uri = "file:";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (c == '?' || c == '#' || c == '%' || c < 0x21 || c >= 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}


std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Moves a damaged file (with its journal files, which belong to it) out of the way under a name no
// other file has. Nothing is deleted: the old data stays available to whoever wants to rescue it.
bool SetAside(const std::string& path, std::string& movedTo, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string base = path + ".damaged-" + Timestamp();
    movedTo = base;
    for (int n = 1; fs::exists(movedTo, ec) || fs::exists(movedTo + "-wal", ec); ++n)
        movedTo = base + "-" + std::to_string(n);
    fs::rename(path, movedTo, ec);
    if (ec) {
        error = "cannot move the damaged store " + path + " aside: " + ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, movedTo + suffix, ec);
        if (ec) {
            error = "cannot move " + path + suffix + " aside: " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace

void SqliteKeyValueStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path, const std::string& table,
                                                   std::string& error) {
    return SqliteKeyValueStore::Open(path, table, error);
}

bool KeyValueStore::IsValidTableName(std::string_view table) {
    if (table.empty() || (table[0] >= '0' && table[0] <= '9')) return false;
    for (char c : table) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_') return false;
    }
    // SQLite keeps its own tables under this prefix (in any letter case) and refuses new ones there.
    std::string lower(table.substr(0, 7));
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower != "sqlite_";
}

std::unique_ptr<KeyValueStore> SqliteKeyValueStore::Open(const std::string& path, const std::string& table,
                                                         std::string& error) {
    if (!IsValidTableName(table)) {
        error = "refused store table name '" + table + "': only letters, digits and underscores";
        return nullptr;
    }
    if (path.empty()) {
        error = "no store file given";
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    // A header only a newer SQLite can read: a newer game's file, kept as it is.
    if (NeedsNewerReader(path)) {
        error = "cannot use store " + path + ": written by a newer version of the game; update the game";
        return nullptr;
    }

    // At most one set-aside: the second attempt works on a file that did not exist a moment ago.
    bool retriedOutOfMemory = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        StoreSetupResult setup;
        FileFacts facts;
        sqlite3* db = nullptr;
        // SQLite takes an empty main file for a new store and deletes the journal beside it, which
        // holds the newest writes: such a pair is set aside untouched instead.
        std::uintmax_t mainSize = std::filesystem::file_size(path, ec);
        bool emptyMain = !ec && mainSize == 0;
        std::uintmax_t walSize = std::filesystem::file_size(path + "-wal", ec);
        const bool journalWithData = !ec && walSize > 0;
        // A journal or shared-memory file that is not a file (a folder, a device) breaks the set
        // for good: it is no passing trouble of the disk.
        std::string strange;
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::file_status status = std::filesystem::symlink_status(path + suffix, ec);
            if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
                strange = path + suffix;
        }
        if (emptyMain && journalWithData) {
            setup = StoreSetupResult{StoreSetup::Damaged, "an empty file with a journal beside it"};
        } else if (!strange.empty()) {
            setup = StoreSetupResult{StoreSetup::Damaged, strange + " is not a file"};
        } else {
            int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            if (rc != SQLITE_OK) {
                std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
                sqlite3_close(db);
                db = nullptr;
                // Nothing there to read: the folder itself refuses the file.
                if (!std::filesystem::exists(path, ec)) {
                    error = "cannot open store " + path + ": " + why;
                    return nullptr;
                }
                setup = StoreSetupResult{IsOfTheMoment(rc) ? StoreSetup::CannotWrite : StoreSetup::Damaged, "opening the file: " + why, rc};
            } else {
                setup = CheckFile(db, table, facts);
                if (setup.outcome == StoreSetup::Ok) setup = PrepareForWriting(db, path, table, facts);
            }
        }
        if (setup.outcome == StoreSetup::Ok) {
            std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(path, table, db, true, false));
            if (!store->Prepare(error)) return nullptr;
            return store;
        }
        // A file set that is going to be set aside must be moved as it was found, and a file this
        // game does not write must not be written by closing it either: no checkpoint at close.
        if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
        if ((setup.rc & 0xff) == SQLITE_NOMEM && !retriedOutOfMemory) {
            retriedOutOfMemory = true; // once more on the same file before calling it damaged
            --attempt;
            continue;
        }
        if ((setup.rc & 0xff) == SQLITE_NOMEM && setup.outcome != StoreSetup::Ok) setup.outcome = StoreSetup::Damaged;
        if (setup.outcome == StoreSetup::CannotWrite || setup.outcome == StoreSetup::Newer ||
            setup.outcome == StoreSetup::Unusable) {
            // Read what can be read; play goes on without saving. The file stays as it is.
            std::unique_ptr<KeyValueStore> store = OpenReadOnly(path, table, setup, error);
            if (store || setup.outcome != StoreSetup::Damaged) return store;
            // Read on its own, the file proved damaged after all: set aside below.
        }
        if (attempt > 0) {
            error = "cannot use store " + path + ": " + setup.detail;
            return nullptr;
        }
        std::string movedTo;
        if (!SetAside(path, movedTo, error)) return nullptr;
        Log::Warning(Str("Saved-state store ", path, " was damaged (", setup.detail, "); moved it to ",
                         movedTo, " and started a fresh store"));
    }
    error = "cannot use store " + path;
    return nullptr;
}

std::unique_ptr<KeyValueStore> SqliteKeyValueStore::OpenReadOnly(const std::string& path, const std::string& table,
                                                                 StoreSetupResult& why, std::string& error) {
    const bool newer = why.outcome == StoreSetup::Newer;
    std::error_code ec;
    if (why.outcome == StoreSetup::Unusable && why.rc == SQLITE_OK) {
        // A newer game's layout: nothing this version can show.
        error = "cannot use store " + path + ": " + why.detail + "; update the game";
        return nullptr;
    }
    // Without a journal beside it the file can be read as it stands even where SQLite could not
    // make the shared-memory file a journal needs (a folder this user cannot write).
    const bool journal = std::filesystem::exists(path + "-wal", ec);
    for (bool immutable : {false, true}) {
        if (immutable && journal) break;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(FileUri(path, immutable).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        FileFacts facts;
        StoreSetupResult check = rc == SQLITE_OK ? CheckFile(db, table, facts)
                                            : StoreSetupResult{StoreSetup::Unusable, std::string("opening the file read-only: ") +
                                                                               (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), rc};
        if (check.outcome == StoreSetup::Ok || check.outcome == StoreSetup::Newer) {
            std::unique_ptr<SqliteKeyValueStore> store(
                new SqliteKeyValueStore(path, table, db, false, newer || check.outcome == StoreSetup::Newer));
            store->m_hasTable = facts.hasTable;
            if (!store->Prepare(error)) return nullptr;
            const std::string reason = store->m_newer ? check.outcome == StoreSetup::Newer ? check.detail : why.detail
                                                      : why.detail;
            store->m_readOnlyReason = reason;
            Log::Warning(Str("Saved-state store ", path, " opened read-only (", reason, "): play goes on without saving",
                             store->m_newer ? "; update the game to save again" : ""));
            return store;
        }
        if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
        if (check.outcome == StoreSetup::Damaged && !newer) {
            why = check;
            return nullptr;
        }
        if (check.outcome == StoreSetup::Unusable && check.rc == SQLITE_OK) {
            error = "cannot use store " + path + ": " + check.detail + "; update the game";
            return nullptr;
        }
        why.detail += "; read-only: " + check.detail;
    }
    error = "cannot use store " + path + ": " + why.detail + (newer ? "; update the game" : "");
    return nullptr;
}

bool SqliteKeyValueStore::Prepare(std::string& error) {
    std::string q = Quoted(m_table);
    struct {
        Statement* target;
        std::string sql;
        bool needed;
    } statements[] = {
        {&m_version, "PRAGMA data_version", true},
        {&m_upsert,
         "INSERT INTO " + q +
             " (key, type, value) VALUES (?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
         m_writable},
        {&m_all, "SELECT key, type, value FROM " + q + " ORDER BY key", m_hasTable},
    };
    for (auto& s : statements) {
        if (!s.needed) continue;
        sqlite3_stmt* prepared = nullptr;
        int rc = sqlite3_prepare_v3(m_db, s.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        if (rc != SQLITE_OK) {
            error = "cannot prepare store statements for " + m_path + ": " + sqlite3_errmsg(m_db);
            return false;
        }
        s.target->reset(prepared);
    }
    return true;
}

SqliteKeyValueStore::SqliteKeyValueStore(std::string path, std::string table, sqlite3* db, bool writable,
                                         bool newer)
    : m_path(std::move(path)), m_table(std::move(table)), m_db(db), m_writable(writable), m_newer(newer) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // A batch still open when the store goes (a scope that outlived it) is dropped whole.
    if (m_db && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Statements go before the connection, or the close would be refused as busy.
    m_version.reset();
    m_upsert.reset();
    m_all.reset();
    sqlite3_close(m_db);
}

void SqliteKeyValueStore::LogFailure(const char* what, const std::string& key, int rc) const {
    Log::Error(Str("Saved-state store ", m_path, ": ", what, " '", key, "' failed: ", sqlite3_errstr(rc),
                   " (", sqlite3_errmsg(m_db), ")"));
}

bool SqliteKeyValueStore::Fresh() const {
    if (!m_hasTable) {
        m_cache.clear();
        m_cacheValid = true;
        return true;
    }
    // data_version moves when another connection (another table's owner in this file, another
    // process) committed; this connection's own writes are in the copy already.
    sqlite3_stmt* v = m_version.get();
    int rc = sqlite3_step(v);
    int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(v, 0) : -1;
    sqlite3_reset(v);
    if (rc != SQLITE_ROW) {
        LogFailure("checking for changes to", m_table, rc);
        m_cacheValid = false;
        return false;
    }
    if (m_cacheValid && version == m_dataVersion) return true;
    std::map<std::string, Row> rows;
    sqlite3_stmt* s = m_all.get();
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(s, 0);
        std::string name(key ? reinterpret_cast<const char*>(key) : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        Row row;
        row.type = sqlite3_column_int(s, 1);
        if (Oversized(s, 2)) {
            RefuseOversized(name, s, 2);
            continue;
        }
        if (row.type == kTypeInt) {
            row.integer = sqlite3_column_int64(s, 2);
        } else if (row.type == kTypeFloat) {
            row.real = sqlite3_column_double(s, 2);
        } else if (row.type == kTypeText) {
            const unsigned char* text = sqlite3_column_text(s, 2);
            row.text.assign(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        }
        rows.emplace(std::move(name), std::move(row));
    }
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        LogFailure("reading", m_table, rc);
        m_cacheValid = false;
        return false;
    }
    m_cache = std::move(rows);
    m_cacheValid = true;
    m_dataVersion = version;
    return true;
}

bool SqliteKeyValueStore::Find(const std::string& key, Row& row) const {
    if (!Fresh()) return false;
    auto it = m_cache.find(key);
    if (it == m_cache.end()) return false;
    row = it->second;
    return true;
}

bool SqliteKeyValueStore::Oversized(sqlite3_stmt* s, int column) {
    int kind = sqlite3_column_type(s, column);
    return (kind == SQLITE_TEXT || kind == SQLITE_BLOB) && sqlite3_column_bytes(s, column) > kMaxValueBytes;
}

void SqliteKeyValueStore::RefuseOversized(const std::string& key, sqlite3_stmt* s, int column) const {
    if (!m_oversized.insert(key).second) return; // said once
    Log::Warning(Str("Saved-state store ", m_path, ": the value of '", key, "' is ", sqlite3_column_bytes(s, column),
                     " bytes, over the ", kMaxValueBytes, " a value may have; it reads as missing"));
}

int32_t SqliteKeyValueStore::GetInt(const std::string& key) const {
    Row row;
    if (!Find(key, row) || row.type != kTypeInt) return 0;
    return SaturatedInt(key, row.integer);
}

int32_t SqliteKeyValueStore::SaturatedInt(const std::string& key, int64_t value) const {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    if (value >= lowest && value <= highest) return static_cast<int32_t>(value);
    // Another writer (an older tool, a damaged row that still passes the check) left a 64-bit
    // number: it reads as the nearest 32-bit one, never wrapped into another sign.
    if (m_outOfRange.insert(key).second)
        Log::Warning(Str("Saved-state store ", m_path, ": '", key, "' holds ", value,
                         ", outside the 32-bit range; it reads as ", value < lowest ? lowest : highest));
    return static_cast<int32_t>(value < lowest ? lowest : highest);
}

float SqliteKeyValueStore::FiniteFloat(double value) {
    // A finite double beyond the float range has no float of its own (the conversion is
    // undefined): it reads as the largest float of its sign; infinities stay infinite. SQLite keeps
    // no NaN (it stores NULL, read as 0).
    constexpr double highest = std::numeric_limits<float>::max();
    if (std::isnan(value)) return 0.0f;
    if (std::isinf(value)) return static_cast<float>(value);
    if (value > highest) return std::numeric_limits<float>::max();
    if (value < -highest) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

float SqliteKeyValueStore::GetFloat(const std::string& key) const {
    Row row;
    if (!Find(key, row) || row.type != kTypeFloat) return 0.0f;
    return FiniteFloat(row.real);
}

std::string SqliteKeyValueStore::GetString(const std::string& key) const {
    Row row;
    if (!Find(key, row) || row.type != kTypeText) return {};
    return row.text;
}

bool SqliteKeyValueStore::HasKey(const std::string& key) const {
    Row row;
    return Find(key, row);
}

template <class BindValue>
bool SqliteKeyValueStore::Write(const std::string& key, Row row, BindValue bindValue) {
    if (!m_writable) {
        if (!m_toldReadOnly)
            Log::Warning(Str("Saved-state store ", m_path, " is read-only (", m_readOnlyReason, "): the write of '",
                             key, "' and every later one are not kept"));
        m_toldReadOnly = true;
        if (m_batchDepth > 0) m_batchFailed = true;
        return false;
    }
    // A batch that already failed keeps nothing: no more work for it.
    if (m_batchDepth > 0 && m_batchFailed) return false;
    // One statement in autocommit mode is one transaction: it is on disk when step returns. Inside
    // a batch it joins the batch's transaction.
    sqlite3_stmt* s = m_upsert.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, row.type);
    bindValue(s);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) {
        LogFailure("writing", key, rc);
        if (m_batchDepth > 0) m_batchFailed = true;
        return false;
    }
    m_oversized.erase(key);
    m_outOfRange.erase(key);
    Remember(key, std::move(row));
    return true;
}

void SqliteKeyValueStore::Remember(const std::string& key, Row row) {
    // Kept only while the copy is current; otherwise the next read loads the file again anyway.
    if (m_cacheValid) m_cache[key] = std::move(row);
}

bool SqliteKeyValueStore::BeginBatch() {
    if (m_batchDepth == 0) {
        m_batchFailed = false;
        m_batchDropped = false;
        m_batchWithoutSql = false;
        // IMMEDIATE takes the write lock now, so the batch cannot fail half-way for want of it.
        int rc = m_writable ? sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_READONLY;
        if (rc != SQLITE_OK) {
            // The batch is still entered, as failed: its writes are refused rather than made one by
            // one outside a transaction, and its end reports that nothing was kept.
            if (m_writable) LogFailure("starting a transaction for", m_table, rc);
            m_batchFailed = true;
            m_batchWithoutSql = true;
        }
    }
    m_batchDepth++;
    return !m_batchFailed;
}

bool SqliteKeyValueStore::Commit() {
    // A read-only store has nothing of its own to fold in, and a newer game's file is never written.
    if (!m_writable) return true;
    if (m_batchDepth > 0) {
        Log::Error("Saved state: not committed while a batch of writes is open");
        return false;
    }
    int logFrames = 0, moved = 0;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &moved);
    if (rc != SQLITE_OK) {
        // Busy: another connection reads; the writes are durable in the log all the same.
        Log::Warning(Str("Saved state: the write-ahead log could not be folded in (", sqlite3_errstr(rc), ")"));
        return false;
    }
    return true;
}

bool SqliteKeyValueStore::EndBatch(bool commit) {
    if (m_batchDepth == 0) return false;
    if (!commit) m_batchDropped = true;
    if (--m_batchDepth > 0) return !m_batchFailed && !m_batchDropped;
    if (m_batchWithoutSql) return false;
    if (!m_batchFailed && !m_batchDropped) {
        int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return true;
        LogFailure("committing the writes to", m_table, rc);
    } else if (m_batchFailed) {
        Log::Error(Str("Saved-state store ", m_path, ": a write of a transaction failed; none of its writes was kept"));
    }
    // A failed commit or statement may have ended the transaction already.
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    // The copy holds the dropped writes: the next read loads the file as it is.
    m_cacheValid = false;
    return false;
}

bool SqliteKeyValueStore::SetInt(const std::string& key, int32_t value) {
    return Write(key, Row{kTypeInt, value, 0.0, {}}, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

bool SqliteKeyValueStore::SetFloat(const std::string& key, float value) {
    // SQLite turns a NaN into NULL, which would read back as 0.0 without a word.
    if (std::isnan(value)) {
        Log::Error(Str("Saved-state store ", m_path, ": refused to write NaN under '", key, "'"));
        if (m_batchDepth > 0) m_batchFailed = true;
        return false;
    }
    return Write(key, Row{kTypeFloat, 0, static_cast<double>(value), {}},
                 [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

bool SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) {
    // What could not be read back is not written.
    if (value.size() > size_t(kMaxValueBytes)) {
        Log::Error(Str("Saved-state store ", m_path, ": refused to write ", value.size(), " bytes under '", key,
                       "' (a value has at most ", kMaxValueBytes, ")"));
        if (m_batchDepth > 0) m_batchFailed = true;
        return false;
    }
    return Write(key, Row{kTypeText, 0, 0.0, value}, [&value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

std::vector<StoredEntry> SqliteKeyValueStore::All() const {
    std::vector<StoredEntry> entries;
    if (!Fresh()) return entries;
    for (const auto& [key, row] : m_cache) {
        StoredEntry entry;
        entry.key = key;
        if (!TypeFromCode(row.type, entry.type)) {
            Log::Warning(Str("Saved-state store ", m_path, ": skipped '", key, "' of unknown type"));
            continue;
        }
        switch (entry.type) {
        case StoredType::Int:
            entry.intValue = SaturatedInt(key, row.integer);
            break;
        case StoredType::Float:
            entry.floatValue = FiniteFloat(row.real);
            break;
        case StoredType::Text:
            entry.textValue = row.text;
            break;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace engine
