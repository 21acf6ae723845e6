#pragma once
#include "engine/platform/KeyValueStore.h"

#include <map>
#include <memory>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct StoreSetupResult;

/// The key-value store kept in one table of an SQLite file (WAL journal, synchronous=FULL, one
/// transaction per write, or per batch). Rows are (key, type, value): the type column says which of the three
/// value types the row holds, so a value reads back with the type it was written with. Reads come
/// from a copy of the table that is reloaded whenever another connection has committed since.
///
/// Private to engine/platform: the rest of the code reaches it through KeyValueStore::Open.
class SqliteKeyValueStore final : public KeyValueStore {
public:
    /// See KeyValueStore::Open.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path, const std::string& table,
                                               std::string& error);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    int32_t GetInt(const std::string& key) const override;
    float GetFloat(const std::string& key) const override;
    std::string GetString(const std::string& key) const override;
    bool HasKey(const std::string& key) const override;
    bool SetInt(const std::string& key, int32_t value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool SetString(const std::string& key, const std::string& value) override;
    std::vector<StoredEntry> All() const override;
    const std::string& path() const override { return m_path; }
    bool BeginBatch() override;
    bool EndBatch(bool commit) override;
    bool writable() const override { return m_writable; }
    bool newerVersion() const override { return m_newer; }
    const std::string& readOnlyReason() const override { return m_readOnlyReason; }
    bool Commit() override;

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    /// One key's row: the type code and the value of that type.
    struct Row {
        int type = -1;
        int64_t integer = 0;
        double real = 0.0;
        std::string text;
    };

    SqliteKeyValueStore(std::string path, std::string table, sqlite3* db, bool writable, bool newer);
    /// Opens a file this game cannot or must not write (`why` says which) for reading only; nullptr
    /// when it cannot be read either (`why` becomes Damaged when reading it proved it damaged).
    static std::unique_ptr<KeyValueStore> OpenReadOnly(const std::string& path, const std::string& table,
                                                       StoreSetupResult& why, std::string& error);
    /// Prepares the statements the store uses.
    bool Prepare(std::string& error);
    /// Brings the copy of the table up to date: reloaded when another connection committed since
    /// it was read (PRAGMA data_version), else kept. False (logged) when the file cannot be read.
    bool Fresh() const;
    /// The row of a key from the up-to-date copy; false when the key is missing, its value is over
    /// kMaxValueBytes (said once) or the file cannot be read (logged).
    bool Find(const std::string& key, Row& row) const;
    void Remember(const std::string& key, Row row);
    static bool Oversized(sqlite3_stmt* s, int column);
    void RefuseOversized(const std::string& key, sqlite3_stmt* s, int column) const;
    /// A stored integer as the nearest 32-bit value (said once per key when it had to move).
    int32_t SaturatedInt(const std::string& key, int64_t value) const;
    static float FiniteFloat(double value);
    /// Runs the prepared upsert with the key and type bound; `bindValue` binds parameter 3.
    template <class BindValue> bool Write(const std::string& key, Row row, BindValue bindValue);
    void LogFailure(const char* what, const std::string& key, int rc) const;

    std::string m_path;
    std::string m_table;
    sqlite3* m_db = nullptr;
    Statement m_version; ///< PRAGMA data_version: moves when another connection commits
    Statement m_upsert; ///< insert or replace one key's row
    Statement m_all;    ///< every row, ordered by key
    bool m_writable = true;      ///< false: opened read-only, every write refused
    bool m_newer = false;        ///< written by a newer version of the game
    bool m_hasTable = true;      ///< false: a read-only file without the table (every key missing)
    std::string m_readOnlyReason;
    mutable bool m_toldReadOnly = false;
    bool m_batchWithoutSql = false; ///< the open batch has no SQL transaction (it could not start)
    int m_batchDepth = 0;       ///< open StoreTransaction scopes; the outermost owns the SQL transaction
    bool m_batchFailed = false; ///< a write inside the open batch failed: it is rolled back at its end
    bool m_batchDropped = false; ///< a scope asked for a rollback
    /// The table as last read, with this connection's writes since: the game reads its keys every
    /// frame, and a lookup in the file itself may have to load whole rows it passes on the way.
    mutable std::map<std::string, Row> m_cache;
    mutable bool m_cacheValid = false;
    mutable int64_t m_dataVersion = -1;
    mutable std::set<std::string> m_oversized;  ///< keys whose value was refused as too large
    mutable std::set<std::string> m_outOfRange; ///< keys whose 64-bit value was said to be clamped
};

} // namespace engine
