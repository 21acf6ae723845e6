#include "engine/platform/SqliteKeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace engine {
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

// Problems of the moment that setting the file aside would not cure: another process holds the
// lock, memory or the disk ran out. Anything else that keeps a store file from being opened
// read-write and verified (damage, "not a database", an unsupported format, a file or journal that
// only opens read-only) is a fault of the file set.
// Out of memory is taken for damage when it comes twice in a row: a damaged file can ask SQLite for
// an allocation it can never have, and that file would otherwise stop every later start from saving.
bool IsTransient(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_FULL ||
           primary == SQLITE_INTERRUPT;
}

enum class Setup { Ok, Damaged, Failed };

struct SetupResult {
    Setup outcome = Setup::Ok;
    std::string detail;
    int rc = SQLITE_OK;
};

SetupResult Fail(sqlite3* db, int rc, const std::string& what) {
    SetupResult result;
    result.outcome = IsTransient(rc) ? Setup::Failed : Setup::Damaged;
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

// Brings an opened connection to a usable store: checks the file, sets the journal, makes the table.
SetupResult PrepareFile(sqlite3* db, const std::string& table) {
    // Another connection (an advertising or online-services table in the same file) may hold the
    // write lock for a moment.
    sqlite3_busy_timeout(db, 2000);
    // SQLite opens some files read-only without a word (a header that asks for a newer writer, a
    // file without write permission): every later write would fail.
    if (sqlite3_db_readonly(db, "main") == 1)
        return SetupResult{Setup::Damaged, "the file opens only read-only"};

    // A file that is not a database fails here with SQLITE_NOTADB; damaged pages show up as rows
    // other than "ok" or as SQLITE_CORRUPT. The full check, not the quick one: a page whose rows are
    // out of key order passes the quick check, and a write into it is then lost or reads back another
    // row. The store is small, so checking it at every start is cheap.
    std::vector<std::string> rows;
    int rc = Rows(db, "PRAGMA integrity_check(1)", rows);
    if (rc != SQLITE_OK) return Fail(db, rc, "checking the file");
    if (rows.size() != 1 || rows[0] != "ok") {
        SetupResult result{Setup::Damaged, "checking the file: " + (rows.empty() ? "no answer" : rows[0])};
        return result;
    }

    // A table of that name made by something else is not ours to read or write into. Checked before
    // anything is written, so that a file set aside is exactly the file that was found.
    sqlite3_stmt* info = nullptr;
    rc = sqlite3_prepare_v2(db, ("PRAGMA table_info(" + Quoted(table) + ")").c_str(), -1, &info, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "reading the table layout");
    std::vector<std::string> columns;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(info, 1);
        columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) return Fail(db, rc, "reading the table layout");
    if (!columns.empty() && columns != std::vector<std::string>{"key", "type", "value"})
        return SetupResult{Setup::Damaged, "table " + table + " has a layout this store does not know"};

    rows.clear();
    rc = Rows(db, "PRAGMA journal_mode=WAL", rows);
    if (rc != SQLITE_OK) return Fail(db, rc, "choosing the journal");
    // A file system without shared memory keeps the rollback journal; with synchronous=FULL each
    // write is still durable when it returns, only slower.
    if (rows.empty() || rows[0] != "wal")
        Log::Warning(Str("Saved-state store: write-ahead journal unavailable, using ",
                         rows.empty() ? "the default" : rows[0]));

    // FULL syncs the journal at every commit, so a write that returned survives a power cut as well
    // as a killed process (NORMAL with WAL only guarantees the latter). The game writes a handful
    // of keys per player action, so the cost of one sync per write is affordable.
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "choosing the sync mode");

    // The value column has no declared type, so SQLite keeps each value as bound: integer, real or text.
    std::string create = "CREATE TABLE IF NOT EXISTS " + Quoted(table) +
                         " (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
    rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "creating the table");

    // One real write, synced, proves the whole set (main file, journal, shared memory) takes
    // writes: rewriting the header's user version changes nothing of ours.
    rows.clear();
    rc = Rows(db, "PRAGMA user_version", rows);
    if (rc != SQLITE_OK || rows.size() != 1) return Fail(db, rc, "reading the file's version");
    std::string version = std::to_string(std::strtoll(rows[0].c_str(), nullptr, 10));
    rc = sqlite3_exec(db, ("PRAGMA user_version=" + version).c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "writing to the file");
    return SetupResult{};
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

    // At most one set-aside: the second attempt works on a file that did not exist a moment ago.
    bool retriedOutOfMemory = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        SetupResult setup;
        sqlite3* db = nullptr;
        // SQLite takes an empty main file for a new store and deletes the journal beside it, which
        // holds the newest writes: such a pair is set aside untouched instead.
        std::uintmax_t mainSize = std::filesystem::file_size(path, ec);
        bool emptyMain = !ec && mainSize == 0;
        std::uintmax_t walSize = std::filesystem::file_size(path + "-wal", ec);
        if (emptyMain && !ec && walSize > 0) {
            setup = SetupResult{Setup::Damaged, "an empty file with a journal beside it"};
        } else {
            int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            if (rc != SQLITE_OK) {
                std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
                sqlite3_close(db);
                db = nullptr;
                // Nothing there to set aside: the folder itself refuses the file.
                if (IsTransient(rc) || !std::filesystem::exists(path, ec)) {
                    error = "cannot open store " + path + ": " + why;
                    return nullptr;
                }
                setup = SetupResult{Setup::Damaged, "opening the file: " + why};
            } else {
                setup = PrepareFile(db, table);
            }
        }
        if (setup.outcome == Setup::Ok) {
            std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(path, table, db));
            std::string q = Quoted(table);
            struct {
                Statement* target;
                std::string sql;
            } statements[] = {
                {&store->m_version, "PRAGMA data_version"},
                {&store->m_upsert,
                 "INSERT INTO " + q +
                     " (key, type, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
                {&store->m_all, "SELECT key, type, value FROM " + q + " ORDER BY key"},
            };
            for (auto& s : statements) {
                sqlite3_stmt* prepared = nullptr;
                int rc = sqlite3_prepare_v3(db, s.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
                if (rc != SQLITE_OK) {
                    error = "cannot prepare store statements for " + path + ": " + sqlite3_errmsg(db);
                    return nullptr;
                }
                s.target->reset(prepared);
            }
            return store;
        }
        // A file set that is going to be set aside must be moved as it was found: closing must not
        // fold the journal into the main file first.
        if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
        if ((setup.rc & 0xff) == SQLITE_NOMEM && !retriedOutOfMemory) {
            retriedOutOfMemory = true; // once more on the same file before calling it damaged
            --attempt;
            continue;
        }
        if (setup.outcome == Setup::Failed || attempt > 0) {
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

SqliteKeyValueStore::SqliteKeyValueStore(std::string path, std::string table, sqlite3* db)
    : m_path(std::move(path)), m_table(std::move(table)), m_db(db) {}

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
        // IMMEDIATE takes the write lock now, so the batch cannot fail half-way for want of it.
        int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            LogFailure("starting a transaction for", m_table, rc);
            return false;
        }
        m_batchFailed = false;
        m_batchDropped = false;
    }
    m_batchDepth++;
    return true;
}

bool SqliteKeyValueStore::Commit() {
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
