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
    /// Opens (or creates) the store file. A file that is damaged or not a store is renamed aside
    /// (never deleted), a fresh store is created in its place and one log line says where the old
    /// file went. Returns nullptr with a reason only when no store can be made at all.
    /// The table name must be an identifier (letters, digits, underscore, not starting with a digit,
    /// not SQLite's reserved "sqlite_" prefix); any other name is refused with nullptr and a reason.
    /// The file's folder is created if missing.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path, const std::string& table,
                                               std::string& error);
    static bool IsValidTableName(std::string_view table);
    virtual ~KeyValueStore() = default;

    /// Missing keys read as 0, 0.0 and "". A key stored with another type reads as that type's zero.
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

    /// Every entry, ordered by key.
    virtual std::vector<StoredEntry> All() const = 0;
    /// Where the file lives.
    virtual const std::string& path() const = 0;
};

/// The game's store, as the game's code reaches it. The application opens the store at start-up
/// and installs it here; with none installed reads give zeros and writes are dropped with a log line.
/// An empty key (what a composite key builder gives for an index out of range) reads as zero and
/// is never written.
class PlayerPrefs {
public:
    static void Install(KeyValueStore* store);
    static KeyValueStore* Installed();

    static int32_t GetInt(const std::string& key);
    static float GetFloat(const std::string& key);
    static std::string GetString(const std::string& key);
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
};

} // namespace engine
