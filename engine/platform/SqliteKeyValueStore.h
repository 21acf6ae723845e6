#pragma once
#include "engine/platform/KeyValueStore.h"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The key-value store kept in one table of an SQLite file (WAL journal, synchronous=FULL, one
/// transaction per write, or per batch). Rows are (key, type, value): the type column says which of the three
/// value types the row holds, so a value reads back with the type it was written with.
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
    bool Commit() override;

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    struct Row;

    SqliteKeyValueStore(std::string path, std::string table, sqlite3* db);
    /// Reads the row of a key; false when the key is missing or the read failed (logged).
    bool Find(const std::string& key, Row& row) const;
    /// Runs the prepared upsert with the key and type bound; `bindValue` binds parameter 3.
    template <class BindValue> bool Write(const std::string& key, StoredType type, BindValue bindValue);
    void LogFailure(const char* what, const std::string& key, int rc) const;

    std::string m_path;
    std::string m_table;
    sqlite3* m_db = nullptr;
    Statement m_select; ///< type and value of one key
    Statement m_upsert; ///< insert or replace one key's row
    Statement m_all;    ///< every row, ordered by key
    int m_batchDepth = 0;       ///< open StoreTransaction scopes; the outermost owns the SQL transaction
    bool m_batchFailed = false; ///< a write inside the open batch failed: it is rolled back at its end
    bool m_batchDropped = false; ///< a scope asked for a rollback
};

} // namespace engine
