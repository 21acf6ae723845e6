#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

/// One row of a leaderboard as the online services answer it: rank 1 is the best score. Equal
/// scores share a rank (1, 2, 2, 4), ordered among themselves by player identifier.
struct LeaderboardScore {
    std::string playerId;
    std::string playerName;
    int64_t score = 0;
    int rank = 0;
};

/// An achievement's state for one player.
struct AchievementState {
    std::string id;
    double progress = 0; ///< percent, 0-100
    bool unlocked = false;
};

/// The local online services' records, in two tables of their own in the saved-state file
/// (beside the game's key-value table): achievements per player and the best score per player
/// and leaderboard. Every write is one statement with bound parameters; identifiers from the game
/// or from scenarios never change what a statement does.
///
/// Private to engine/platform: LocalOnlineServices is its one user.
class OnlineServicesStore {
public:
    /// Opens (or creates) the tables in the file. nullptr with a reason when the file cannot be
    /// opened or the tables cannot be made; the services then keep nothing between runs.
    static std::unique_ptr<OnlineServicesStore> Open(const std::string& path, std::string& error);
    ~OnlineServicesStore();
    OnlineServicesStore(const OnlineServicesStore&) = delete;
    OnlineServicesStore& operator=(const OnlineServicesStore&) = delete;

    /// Raises the player's progress on an achievement to `percent` (clamped to 0-100); progress
    /// never falls, and an achievement once unlocked (100) stays unlocked. Returns whether the
    /// write succeeded; `newlyUnlocked` tells whether this report was the one that unlocked it.
    bool ReportProgress(const std::string& player, const std::string& achievement, double percent,
                        bool& newlyUnlocked);
    /// The player's achievements that have any progress, ordered by identifier.
    std::vector<AchievementState> Achievements(const std::string& player) const;

    /// Keeps the better of the stored and the new score of a player on a leaderboard (a lower
    /// score changes nothing); the name shown is updated either way.
    bool ReportScore(const std::string& board, const std::string& player, const std::string& name,
                     int64_t score);
    /// Every score of a board, best first, with ranks.
    std::vector<LeaderboardScore> Scores(const std::string& board) const;

    const std::string& path() const { return m_path; }

private:
    OnlineServicesStore(std::string path, sqlite3* db) : m_path(std::move(path)), m_db(db) {}
    std::string m_path;
    sqlite3* m_db = nullptr;
};

} // namespace engine
