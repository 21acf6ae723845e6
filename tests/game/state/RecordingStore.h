/*
 * Keeps saved values in a map and logs each successful set call, so a test can check both what is
 * stored and in which order it was written. Constructing the store installs it behind PlayerPrefs,
 * and destroying it leaves none installed, so two of them should not be alive at once. The setters
 * go through one helper that replaces the whole entry, then append to the public log. Reads leave
 * the log alone.
 */
#pragma once
#include "engine/platform/KeyValueStore.h"

#include <map>
#include <string>
#include <vector>

namespace game::testing {

/// An in-memory store that remembers every write in order, installed as the game's store while alive.
class RecordingStore final : public engine::KeyValueStore {
public:
    // The defaulted comparison lets a test compare the whole log with an expected list.
    struct Write {
        std::string key;
        engine::StoredType type;
        std::string value; ///< the value as text: "1", "0.3", "Kite"
        bool operator==(const Write&) const = default;
    };

    RecordingStore() { engine::PlayerPrefs::Install(this); }
    ~RecordingStore() override { engine::PlayerPrefs::Install(nullptr); }
    // A copy's destructor would uninstall the store while the first one was still in use.
    RecordingStore(const RecordingStore&) = delete;
    RecordingStore& operator=(const RecordingStore&) = delete;

    // A key stored under another type reads as 0, just like a missing key; the other getters
    // follow the same rule with their own defaults.
    int32_t GetInt(const std::string& key) const override {
        auto it = m_entries.find(key);
        return it != m_entries.end() && it->second.type == engine::StoredType::Int ? it->second.intValue : 0;
    }
    float GetFloat(const std::string& key) const override {
        auto it = m_entries.find(key);
        return it != m_entries.end() && it->second.type == engine::StoredType::Float ? it->second.floatValue
                                                                                     : 0.0f;
    }
    std::string GetString(const std::string& key) const override {
        auto it = m_entries.find(key);
        return it != m_entries.end() && it->second.type == engine::StoredType::Text ? it->second.textValue
                                                                                    : "";
    }
    bool HasKey(const std::string& key) const override { return m_entries.count(key) > 0; }
    bool SetInt(const std::string& key, int32_t value) override {
        engine::StoredEntry& e = Entry(key, engine::StoredType::Int);
        e.intValue = value;
        writes.push_back({key, e.type, std::to_string(value)});
        return true;
    }
    bool SetFloat(const std::string& key, float value) override {
        engine::StoredEntry& e = Entry(key, engine::StoredType::Float);
        e.floatValue = value;
        std::string text = std::to_string(value);
        // Six decimals come in, and the trailing zeros go: 0.3 turns from 0.300000 into 0.3, and 2
        // from 2.000000 into 2. and then, with the point dropped, 2.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        writes.push_back({key, e.type, text});
        return true;
    }
    bool SetString(const std::string& key, const std::string& value) override {
        Entry(key, engine::StoredType::Text).textValue = value;
        writes.push_back({key, engine::StoredType::Text, value});
        return true;
    }
    // Entries come out sorted by key, not in the order they were written.
    std::vector<engine::StoredEntry> All() const override {
        std::vector<engine::StoredEntry> all;
        for (auto& [key, entry] : m_entries)
            all.push_back(entry);
        return all;
    }
    const std::string& path() const override { return m_path; }

    // Repeated writes of one key are all kept, even with an unchanged value.
    std::vector<Write> writes;

private:
    // Clears the entry first, so a key that changes type keeps nothing of its old value.
    engine::StoredEntry& Entry(const std::string& key, engine::StoredType type) {
        engine::StoredEntry& e = m_entries[key];
        e = engine::StoredEntry{};
        e.key = key;
        e.type = type;
        return e;
    }
    std::map<std::string, engine::StoredEntry> m_entries;
    std::string m_path = ":memory:";
};

} // namespace game::testing
