#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class StoredType { Int, Float, Text };

struct StoredEntry {
    std::string key;
    StoredType type = StoredType::Int;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string textValue;
};

/// The persistent key-value store: integer, float and text values by key, in one table of an
/// SQLite file. Every write is durable when it returns. Keys are case-sensitive.
///
/// Several owners share one file, each in its own table (the game's keys, the advertising
/// service's, the online services'); a table name is fixed by code, never taken from input.
class KeyValueStore {
public:
    /// Opens (or creates) the store file. A file proven damaged (its integrity check fails, it is
    /// not a store) is renamed aside (never deleted), a fresh store is created in its place and one
    /// log line says where the old file went. A sound file that cannot be written now, or that a
    /// newer version of the game wrote, is opened read-only (see writable()) and never written.
    /// Returns nullptr with a reason when no store can be made or read at all (a newer game's file
    /// this version cannot read is left as it is; the reason then ends in "update the game").
    /// The table name must be an identifier (letters, digits, underscore, not starting with a digit,
    /// not SQLite's reserved "sqlite_" prefix); any other name is refused with nullptr and a reason.
    /// The file's folder is created if missing.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path, const std::string& table,
                                               std::string& error);
    static bool IsValidTableName(std::string_view table);
    virtual ~KeyValueStore() = default;

    /// A stored value longer than this (a text or a blob) is refused when read, as if the key
    /// were missing (said once in the log), and never written.
    static constexpr int kMaxValueBytes = 64 * 1024;

    /// Missing keys read as 0, 0.0 and "". A key stored with another type reads as that type's zero.
    /// An integer outside the 32-bit range (written by another program) reads as the nearest 32-bit
    /// value, never wrapped; a number beyond the float range reads as the largest float of its sign.
    virtual int32_t GetInt(const std::string& key) const = 0;
    virtual float GetFloat(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    /// Replaces any earlier value of the key, whatever its type. False (logged) if the write failed.
    /// The value reads back with the type it was written with (a float as the same float). A NaN
    /// float is refused: the file cannot keep it as a number.
    virtual bool SetInt(const std::string& key, int32_t value) = 0;
    virtual bool SetFloat(const std::string& key, float value) = 0;
    virtual bool SetString(const std::string& key, const std::string& value) = 0;

    /// False when the store was opened read-only: its file takes no writes now (a full or failing
    /// disk, a file or folder this user cannot write) or was written by a newer version of the game
    /// (newerVersion()). Every write is then refused (said once) and play goes on without saving;
    /// the next start that can write saves again. readOnlyReason() says why.
    virtual bool writable() const { return true; }
    virtual bool newerVersion() const { return false; }
    virtual const std::string& readOnlyReason() const {
        static const std::string none;
        return none;
    }

    /// Every entry, ordered by key.
    virtual std::vector<StoredEntry> All() const = 0;
    /// Where the file lives.
    virtual const std::string& path() const = 0;

    /// One transaction around several writes (see StoreTransaction, which is how callers use it).
    /// Calls nest: only the outermost EndBatch commits. While a batch is open, reads see its
    /// writes; the file holds either every write of the batch or none of them. EndBatch(true)
    /// commits, unless a write inside failed, in which case the whole batch is rolled back (logged)
    /// and EndBatch returns false; EndBatch(false) rolls back. A store without transactions (a test
    /// double) keeps these defaults and writes as it goes.
    virtual bool BeginBatch() { return true; }
    /// Folds every write into the store file itself (SQLite's write-ahead log is checkpointed and
    /// emptied), so that nothing waits in a side file when the app is sent away or ends. Writes
    /// are durable without it. False (logged) inside an open batch or when the file refuses.
    virtual bool Commit() { return true; }
    virtual bool EndBatch(bool commit) {
        (void)commit;
        return true;
    }
};

/// Makes every PlayerPrefs write until the end of the scope one transaction of the installed store:
/// a player event that changes several keys (a completed level's score, cash and gems; a purchase's
/// price and ownership; a badge's cash and gems; a timed reward's cash, "Gotit" and next unlock)
/// reaches the file whole or not at all, whenever the process dies.
///
///     {
///         engine::StoreTransaction save;          // begins
///         SavedState::Add(SavedKeys::TotalCash, -price);
///         PlayerPrefs::SetInt(SavedKeys::RifleOwnedKey(rifle), 1);
///     }                                           // commits here (or save.Commit() earlier)
///
/// Scopes nest (an event inside another joins it; the outermost commits). Reads inside see the
/// scope's own writes. Keep a scope to one event on the main thread: no scene load, no waiting.
/// With no store installed it does nothing.
class StoreTransaction {
public:
    StoreTransaction();
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;
    /// Commits now; false (logged) when the writes could not be kept, in which case none of them was.
    bool Commit();
    /// Drops every write of the scope (and of the scopes it is inside).
    void Rollback();

private:
    KeyValueStore* m_store = nullptr;
    bool m_open = false;
    bool m_committed = false;
};

/// The game's store, as the game's code reaches it. The application opens the store at start-up
/// and installs it here; with none installed reads give zeros and writes are dropped with a log line.
/// An empty key (what a composite key builder gives for an index out of range) reads as zero and
/// is never written.
class PlayerPrefs {
public:
    /// A store installed while an engine runs is that engine's: it is gone with the engine, and no
    /// other engine writes to it. One installed while no engine runs serves code outside engines
    /// and every engine that has none of its own. Installing nullptr takes away the engine's own
    /// store, or when it has none the process's.
    static void Install(KeyValueStore* store);
    static KeyValueStore* Installed();

    /// What keeps each stored number inside its field's range as it is read: the game installs its
    /// own (game/state/StoredRanges), so every reader sees a value the field can hold whatever the
    /// file says. Either function may be null: values pass as stored.
    struct ReadLimits {
        int32_t (*intValue)(const std::string& key, int32_t stored) = nullptr;
        float (*floatValue)(const std::string& key, float stored) = nullptr;
    };
    static void SetReadLimits(ReadLimits limits);

    static int32_t GetInt(const std::string& key);
    static float GetFloat(const std::string& key);
    static std::string GetString(const std::string& key);
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    /// Writes (and transactions) the installed store did not keep since the last ClearUnsaved: a
    /// run without a window ends with a failure when any progress went unsaved. A write dropped
    /// for want of a store, or refused for an empty key, does not count.
    static int UnsavedWrites();
    /// What the first unsaved write was ("'TotalCash' was not saved").
    static const std::string& FirstUnsaved();
    static void ClearUnsaved();
    /// Takes back the failures noted since UnsavedWrites() was `count`: an event retried whole that
    /// then saved was saved after all.
    static void RestoreUnsaved(int count);
};

} // namespace engine
