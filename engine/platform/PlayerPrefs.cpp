#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace engine {
namespace {
KeyValueStore* g_installed = nullptr;
PlayerPrefs::ReadLimits g_limits;
bool g_toldNoStore = false; ///< the log said that writes are dropped (once until a store comes)

// An empty key is what a key builder gives for an index out of range: the step is skipped.
bool Writable(const std::string& key) {
    if (key.empty()) {
        Log::Warning("Saved state: refused a write without a key");
        return false;
    }
    if (!g_installed) {
        // Said once: a game that plays without a store would otherwise log every write.
        if (!g_toldNoStore)
            Log::Warning(Str("Saved state: no store installed, dropped the write of '", key,
                             "' (further writes are dropped without a word)"));
        g_toldNoStore = true;
        return false;
    }
    return true;
}
bool Readable(const std::string& key) {
    return g_installed && !key.empty();
}
} // namespace

StoreTransaction::StoreTransaction() : m_store(g_installed) {
    m_open = m_store && m_store->BeginBatch();
}

StoreTransaction::~StoreTransaction() {
    Commit();
}

bool StoreTransaction::Commit() {
    if (!m_open) return m_store != nullptr;
    m_open = false;
    return m_store->EndBatch(true);
}

void StoreTransaction::Rollback() {
    if (!m_open) return;
    m_open = false;
    m_store->EndBatch(false);
}

void PlayerPrefs::Install(KeyValueStore* store) {
    g_installed = store;
    if (store) g_toldNoStore = false;
}
KeyValueStore* PlayerPrefs::Installed() {
    return g_installed;
}

void PlayerPrefs::SetReadLimits(ReadLimits limits) {
    g_limits = limits;
}

int32_t PlayerPrefs::GetInt(const std::string& key) {
    const int32_t stored = Readable(key) ? g_installed->GetInt(key) : 0;
    return g_limits.intValue ? g_limits.intValue(key, stored) : stored;
}
float PlayerPrefs::GetFloat(const std::string& key) {
    const float stored = Readable(key) ? g_installed->GetFloat(key) : 0.0f;
    return g_limits.floatValue ? g_limits.floatValue(key, stored) : stored;
}
std::string PlayerPrefs::GetString(const std::string& key) {
    return Readable(key) ? g_installed->GetString(key) : std::string();
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
    if (Writable(key)) g_installed->SetInt(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (Writable(key)) g_installed->SetFloat(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (Writable(key)) g_installed->SetString(key, value);
}

} // namespace engine
