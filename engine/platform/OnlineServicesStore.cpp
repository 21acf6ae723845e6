/*
 * Keeps achievement progress and leaderboard scores in two SQLite tables, each with one row per
 * player and achievement or per player and board. Open makes the tables if needed and hands back
 * an object that owns the connection. Writes are upserts that only ever raise progress, unlock
 * state and score, so repeated or late reports do no harm. Each method prepares its own statement,
 * binds, steps and lets it finalise on return, so none is left when the destructor closes the
 * connection.
 */
#include "engine/platform/OnlineServicesStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Table names are fixed here; nothing from outside reaches the statements' text.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS OnlineAchievements ("
    " player TEXT NOT NULL, id TEXT NOT NULL, progress REAL NOT NULL, unlocked INTEGER NOT NULL,"
    " PRIMARY KEY (player, id));"
    "CREATE TABLE IF NOT EXISTS OnlineScores ("
    " board TEXT NOT NULL, player TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL,"
    " PRIMARY KEY (board, player));";

/// A prepared statement that finalises itself.
class Statement {
public:
    // A failed prepare leaves m_stmt null, so ok() must be checked before binding or stepping.
    Statement(sqlite3* db, const char* sql) {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return m_rc == SQLITE_OK && m_stmt; }
    sqlite3_stmt* get() const { return m_stmt; }
    // Parameters count from 1, while result columns count from 0. SQLITE_TRANSIENT makes SQLite
    // take its own copy, so the string need not outlive the call.
    void Text(int i, const std::string& s) { sqlite3_bind_text(m_stmt, i, s.data(), int(s.size()), SQLITE_TRANSIENT); }
    void Int64(int i, int64_t v) { sqlite3_bind_int64(m_stmt, i, v); }
    void Real(int i, double v) { sqlite3_bind_double(m_stmt, i, v); }
    int Step() { return sqlite3_step(m_stmt); }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_ERROR;
};

// The text is fetched before its byte count, as SQLite asks, because the fetch may convert the
// value and change its length. NULL becomes an empty string.
std::string Column(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, i))) : std::string();
}

} // namespace

std::unique_ptr<OnlineServicesStore> OnlineServicesStore::Open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // The message belongs to the handle, so it is copied out before the close. A failed open
        // can still return a handle, which has to be closed as well.
        error = Str("cannot open ", path, ": ", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    // The game's store holds the same file open in WAL mode; wait a little for its writes.
    sqlite3_busy_timeout(db, 250);
    char* message = nullptr;
    rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = Str("cannot make the online services' tables in ", path, ": ", message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    // From here the object owns the connection and its destructor closes it.
    return std::unique_ptr<OnlineServicesStore>(new OnlineServicesStore(path, db));
}

OnlineServicesStore::~OnlineServicesStore() {
    sqlite3_close(m_db);
}

// Progress never falls and an unlock is never taken back: 40 followed by 25 stays at 40.
// newlyUnlocked is true only for the report that first reaches 100; a second 100 succeeds with it
// false.
bool OnlineServicesStore::ReportProgress(const std::string& player, const std::string& achievement,
                                         double percent, bool& newlyUnlocked) {
    newlyUnlocked = false;
    // NaN has no place in the clamp's ordering and SQLite would store it as NULL, which the column
    // forbids. Finite values are clamped, so 120 counts as 100.
    if (!std::isfinite(percent)) return false;
    percent = std::clamp(percent, 0.0, 100.0);
    bool wasUnlocked = false;
    {
        // The old state has to be read before the upsert overwrites it. The enclosing block
        // finalises this statement, ending its read, before the write starts.
        Statement read(m_db, "SELECT unlocked FROM OnlineAchievements WHERE player = ?1 AND id = ?2");
        if (!read.ok()) return false;
        read.Text(1, player);
        read.Text(2, achievement);
        if (read.Step() == SQLITE_ROW) wasUnlocked = sqlite3_column_int(read.get(), 0) != 0;
    }
    // excluded is the row that could not be inserted, so MAX compares the stored value with the
    // reported one inside a single statement.
    Statement write(m_db,
                    "INSERT INTO OnlineAchievements (player, id, progress, unlocked) VALUES (?1, ?2, ?3, ?3 >= 100)"
                    " ON CONFLICT (player, id) DO UPDATE SET progress = MAX(progress, excluded.progress),"
                    " unlocked = MAX(unlocked, excluded.unlocked)");
    if (!write.ok()) return false;
    write.Text(1, player);
    write.Text(2, achievement);
    write.Real(3, percent);
    if (write.Step() != SQLITE_DONE) {
        Log::Warning(Str("online services: achievement ", achievement, " not saved: ", sqlite3_errmsg(m_db)));
        return false;
    }
    newlyUnlocked = !wasUnlocked && percent >= 100.0;
    return true;
}

std::vector<AchievementState> OnlineServicesStore::Achievements(const std::string& player) const {
    std::vector<AchievementState> out;
    Statement read(m_db, "SELECT id, progress, unlocked FROM OnlineAchievements WHERE player = ?1 ORDER BY id");
    if (!read.ok()) return out;
    read.Text(1, player);
    while (read.Step() == SQLITE_ROW)
        out.push_back({Column(read.get(), 0), sqlite3_column_double(read.get(), 1),
                       sqlite3_column_int(read.get(), 2) != 0});
    return out;
}

// A lower score still succeeds and still updates the name: with 500 stored, a post of 300 under a
// new name leaves 500 shown with that name.
bool OnlineServicesStore::ReportScore(const std::string& board, const std::string& player,
                                      const std::string& name, int64_t score) {
    Statement write(m_db, "INSERT INTO OnlineScores (board, player, name, score) VALUES (?1, ?2, ?3, ?4)"
                          " ON CONFLICT (board, player) DO UPDATE SET score = MAX(score, excluded.score),"
                          " name = excluded.name");
    if (!write.ok()) return false;
    write.Text(1, board);
    write.Text(2, player);
    write.Text(3, name);
    write.Int64(4, score);
    if (write.Step() != SQLITE_DONE) {
        Log::Warning(Str("online services: score not saved: ", sqlite3_errmsg(m_db)));
        return false;
    }
    return true;
}

std::vector<LeaderboardScore> OnlineServicesStore::Scores(const std::string& board) const {
    std::vector<LeaderboardScore> out;
    // Ordering ties by player keeps equal scores in the same order from one read to the next.
    Statement read(m_db, "SELECT player, name, score FROM OnlineScores WHERE board = ?1 ORDER BY score DESC, player");
    if (!read.ok()) return out;
    read.Text(1, board);
    while (read.Step() == SQLITE_ROW) {
        // The rank is not stored; the 0 is replaced just below. Scores 900, 700, 700, 400 get
        // ranks 1, 2, 2, 4, the last from the three rows already out plus one.
        LeaderboardScore s{Column(read.get(), 0), Column(read.get(), 1), sqlite3_column_int64(read.get(), 2), 0};
        // Equal scores share the rank of the first of them.
        s.rank = !out.empty() && out.back().score == s.score ? out.back().rank : int(out.size()) + 1;
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace engine
