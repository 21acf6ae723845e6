#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace engine {
namespace {
/// Which store the saved values go to.
struct Hookup {
    KeyValueStore* installed = nullptr;
    bool toldNoStore = false; ///< the log said that writes are dropped (once until a store comes)
};
Hookup& Process() {
    static Hookup process;
    return process;
}
/// The hookup that answers: the current engine's when it has a store of its own, else the
/// process's (whose store, if any, was installed while no engine ran).
Hookup& Answering() {
    if (Hookup* own = Engine::CurrentLocal<Hookup>(); own && own->installed) return *own;
    return Process();
}
KeyValueStore* Installed() {
    return Answering().installed;
}
PlayerPrefs::ReadLimits g_limits;
// The process's count of writes the store did not keep: a run without a window reports them at
// its end, whichever engine made them.
int g_unsaved = 0;          ///< writes and transactions the store did not keep since the last clear
std::string g_firstUnsaved; ///< what the first of them was

void NoteUnsaved(const std::string& what) {
    if (g_unsaved++ == 0) g_firstUnsaved = what;
}

// An empty key is what a key builder gives for an index out of range: the step is skipped.
bool Writable(const std::string& key) {
    if (key.empty()) {
        Log::Warning("Saved state: refused a write without a key");
        return false;
    }
    Hookup& prefs = Answering();
    if (!prefs.installed) {
        // Said once: a game that plays without a store would otherwise log every write.
        if (!prefs.toldNoStore)
            Log::Warning(Str("Saved state: no store installed, dropped the write of '", key,
                             "' (further writes are dropped without a word)"));
        prefs.toldNoStore = true;
        return false;
    }
    return true;
}
bool Readable(const std::string& key) {
    return Installed() && !key.empty();
}
} // namespace

StoreTransaction::StoreTransaction() : m_store(Installed()) {
    // Entered even when the transaction cannot start: the store then refuses the scope's writes and
    // its end reports that nothing was kept.
    m_open = m_store != nullptr;
    if (m_store) m_store->BeginBatch();
}

StoreTransaction::~StoreTransaction() {
    Commit();
}

bool StoreTransaction::Commit() {
    if (!m_open) return m_store != nullptr && m_committed;
    m_open = false;
    m_committed = m_store->EndBatch(true);
    if (!m_committed) NoteUnsaved("a transaction's writes were not kept");
    return m_committed;
}

void StoreTransaction::Rollback() {
    if (!m_open) return;
    m_open = false;
    m_store->EndBatch(false);
}

void PlayerPrefs::Install(KeyValueStore* store) {
    Hookup* own = Engine::CurrentLocal<Hookup>();
    // Taking a store away takes the most particular one: the engine's own, else the process's.
    Hookup& at = own && (store || own->installed) ? *own : Process();
    at.installed = store;
    if (store) Process().toldNoStore = false; // a store came: a later loss of it is said again
}
KeyValueStore* PlayerPrefs::Installed() {
    return engine::Installed();
}

void PlayerPrefs::SetReadLimits(ReadLimits limits) {
    g_limits = limits;
}

int32_t PlayerPrefs::GetInt(const std::string& key) {
    const int32_t stored = Readable(key) ? Installed()->GetInt(key) : 0;
    return g_limits.intValue ? g_limits.intValue(key, stored) : stored;
}
float PlayerPrefs::GetFloat(const std::string& key) {
    const float stored = Readable(key) ? Installed()->GetFloat(key) : 0.0f;
    return g_limits.floatValue ? g_limits.floatValue(key, stored) : stored;
}
std::string PlayerPrefs::GetString(const std::string& key) {
    return Readable(key) ? Installed()->GetString(key) : std::string();
}

// A write that fails is tried once more (a passing failure of the disk); inside a transaction that
// already failed the store refuses it again at once, and the transaction's end reports it.
void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
    if (Writable(key) && !Installed()->SetInt(key, value) && !Installed()->SetInt(key, value))
        NoteUnsaved("'" + key + "' was not saved");
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (Writable(key) && !Installed()->SetFloat(key, value) && !Installed()->SetFloat(key, value))
        NoteUnsaved("'" + key + "' was not saved");
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (Writable(key) && !Installed()->SetString(key, value) && !Installed()->SetString(key, value))
        NoteUnsaved("'" + key + "' was not saved");
}

int PlayerPrefs::UnsavedWrites() {
    return g_unsaved;
}
const std::string& PlayerPrefs::FirstUnsaved() {
    return g_firstUnsaved;
}
void PlayerPrefs::RestoreUnsaved(int count) {
    if (count >= g_unsaved) return;
    g_unsaved = count < 0 ? 0 : count;
    if (g_unsaved == 0) g_firstUnsaved.clear();
}
void PlayerPrefs::ClearUnsaved() {
    g_unsaved = 0;
    g_firstUnsaved.clear();
}

} // namespace engine
