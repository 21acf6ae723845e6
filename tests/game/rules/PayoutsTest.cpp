/*
 * Checks the payout rules from both sides: what a rule reports to its caller and what it leaves in
 * the saved values. PlayerPrefs is reached through static calls, so a test that reads or writes
 * saved values first declares a store, then sets the starting values and calls the rule. Most
 * tests use a RecordingStore, while the last one uses a store whose commits fail on demand, to see
 * that a result is kept whole or not at all. One test stands apart and compares the committed
 * rules table with the text that the code produces.
 */
#include "game/rules/Payouts.h"
#include "RecordingStore.h"
#include "game/rules/Rules.h"
#include "game/rules/RulesExport.h"
#include "game/state/SavedKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using engine::PlayerPrefs;
using game::SavedKeys;
namespace rules = game::rules;

namespace {

// One row of the table below: the saved values before, the result handed in, and what must be paid
// and saved. A badge of -1 stands for none.
struct MissionCase {
    const char* what;
    int completedBefore; ///< "LevelCompleted" before the result
    int gemsBefore;
    rules::MissionResult result;
    int score, cash, completedAfter, gemsAfter, badge;
};

TEST(PayoutsTest, MissionResultPaysAndSavesWhatTheRulesSay) {
    // The rows follow from 500 per kill for the score, and the same plus 100 per head shot for the
    // cash: 4 kills with 1 head shot give 2000 and 2100. A first completion adds 2 gems, so 3
    // become 5. The mission number, last in the result, counts from 0, so 4 is the fifth mission;
    // the sums such as 2 + 2 are completion gems plus badge gems.
    const MissionCase cases[] = {
        {"first completion", 0, 3, {4, 1, true, 0}, 2000, 2100, 1, 5, -1},
        {"a replay pays cash but no gems", 5, 3, {2, 0, true, 1}, 1000, 1000, 5, 3, -1},
        {"the fifth mission earns the second badge", 4, 0, {1, 1, true, 4}, 500, 600, 5, 2 + 2, 1},
        {"the last mission earns the last badge", 19, 10, {3, 3, true, 19}, 1500, 1800, 20, 12 + 4, 4},
        {"training and endless count no progress", 0, 0, {5, 2, false, 0}, 2500, 2700, 0, 0, -1},
        {"kills past the 32-bit range stop at the limit",
         0,
         0,
         {2147483647, 0, false, 0},
         2147483647,
         2147483647,
         0,
         0,
         -1},
    };
    for (const MissionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each row, so totals paid in one row do not carry into the next.
        game::testing::RecordingStore store;
        PlayerPrefs::SetInt(SavedKeys::LevelCompleted, c.completedBefore);
        PlayerPrefs::SetInt(SavedKeys::TotalJems, c.gemsBefore);
        const rules::MissionPayout pay = rules::PayMission(c.result);
        EXPECT_EQ(pay.score, c.score);
        EXPECT_EQ(pay.cash, c.cash);
        EXPECT_EQ(pay.badge, c.badge);
        EXPECT_TRUE(pay.saved);
        EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TotalScores), c.score);
        EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::HeadShot), c.result.headShots);
        EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::LevelCompleted), c.completedAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TotalJems), c.gemsAfter);
        // The badge's cash goes to the saved total but is not part of pay.cash, so it is added
        // here. Badge 0 belongs to training and is not paid by a mission, hence the test for more
        // than 0.
        const int badgeCash = c.badge > 0 ? rules::kBadges[size_t(c.badge)].cash : 0;
        // The sum is compared in 64 bits, because the last row already sits at the 32-bit limit;
        // the plain int sum is used only when it fits.
        EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TotalCash),
                  int64_t(c.cash) + badgeCash > 2147483647 ? 2147483647 : c.cash + badgeCash);
        if (pay.firstCompletion) {
            EXPECT_EQ(pay.gemsBefore, c.gemsBefore);
            // The reported gems cover the completion alone. For the fifth mission they go from 0
            // to 2, while the saved total reaches 4 with the badge.
            EXPECT_EQ(pay.gemsAfter, c.gemsBefore + rules::kFirstCompletionGems);
        }
    }
}

TEST(PayoutsTest, TrainingBadgeIsPaidOnceWithTheCompletion) {
    game::testing::RecordingStore store;
    EXPECT_TRUE(rules::CompleteTraining());
    // The second call must report false and pay nothing, so the totals below still equal a single
    // badge.
    EXPECT_FALSE(rules::CompleteTraining());
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::Training), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TotalCash), rules::kBadges[0].cash);
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TotalJems), rules::kBadges[0].gems);
}

TEST(PayoutsTest, BadgeNumbersOutsideTheTablePayNothing) {
    game::testing::RecordingStore store;
    // Valid badges run from 0 to kBadgeCount - 1; these are the numbers just outside at either
    // end. The refusal must come before anything is written, which the empty list of writes shows.
    EXPECT_FALSE(rules::PayBadge(-1));
    EXPECT_FALSE(rules::PayBadge(rules::kBadgeCount));
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(rules::TimedRewardCash(7), 0);
    EXPECT_EQ(rules::TimedRewardCash(-1), 0);
}

TEST(PayoutsTest, ExchangeNeedsEnoughGems) {
    game::testing::RecordingStore store;
    // One gem short must be refused without any cash; the exact price must be accepted and leave 0
    // gems.
    PlayerPrefs::SetInt(SavedKeys::TotalJems, rules::kExchangeGems - 1);
    EXPECT_FALSE(rules::ExchangeGems());
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TotalCash), 0);
    PlayerPrefs::SetInt(SavedKeys::TotalJems, rules::kExchangeGems);
    EXPECT_TRUE(rules::ExchangeGems());
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TotalJems), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TotalCash), rules::kExchangeCash);
}

TEST(PayoutsTest, BadgesFollowTheMissionsCompleted) {
    EXPECT_EQ(rules::BadgeForMissionsCompleted(0), -1); // the training badge comes from the range
    // The argument is a count of missions, not an index. A badge falls due at the exact count: 5
    // gives badge 1, and 6 gives none.
    EXPECT_EQ(rules::BadgeForMissionsCompleted(5), 1);
    EXPECT_EQ(rules::BadgeForMissionsCompleted(6), -1);
    EXPECT_EQ(rules::BadgeForMissionsCompleted(rules::kMissionCount), 4);
}

// The scene generator reads the rules from assets/rules.json; that file must say what Rules.h says.
TEST(RulesExportTest, CommittedTableMatchesTheCode) {
    // Binary mode keeps line endings as they are, since the text must match to the byte.
    std::ifstream file(std::string(SNIPER_SOURCE_DIR) + "/assets/rules.json", std::ios::binary);
    ASSERT_TRUE(file) << "assets/rules.json is missing";
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), rules::RulesJson())
        << "assets/rules.json is out of date: run build/debug/tools/rules/rules_export assets/rules.json, "
           "then python3 tools/scenegen/generate.py";
}

} // namespace

namespace {
// A store whose next `failCommits` transactions fail at their commit, keeping none of their writes.
class FailingStore final : public engine::KeyValueStore {
public:
    // Counts down by one each time an outermost batch ends without being kept.
    int failCommits = 0;
    // The store registers itself, and the destructor takes it out again so that PlayerPrefs is not
    // left pointing at a dead object. Only one such store should live at a time.
    FailingStore() { PlayerPrefs::Install(this); }
    ~FailingStore() override { PlayerPrefs::Install(nullptr); }
    int32_t GetInt(const std::string& key) const override { return m_ints.count(key) ? m_ints.at(key) : 0; }
    float GetFloat(const std::string&) const override { return 0; }
    std::string GetString(const std::string&) const override { return {}; }
    bool HasKey(const std::string& key) const override { return m_ints.count(key) > 0; }
    // Writes land at once, inside a batch too, so later reads in that batch see them; a failed
    // EndBatch takes them back. Only ints are kept, the other types are stubs.
    bool SetInt(const std::string& key, int32_t value) override {
        m_ints[key] = value;
        return true;
    }
    bool SetFloat(const std::string&, float) override { return true; }
    bool SetString(const std::string&, const std::string&) override { return true; }
    std::vector<engine::StoredEntry> All() const override { return {}; }
    const std::string& path() const override { return m_path; }
    bool BeginBatch() override {
        // Only the outermost batch takes the snapshot. One taken by a nested batch would include
        // writes that a failure has to undo.
        if (m_depth++ == 0) m_snapshot = m_ints;
        return true;
    }
    // An inner batch just passes its answer on; the outermost one decides. With failCommits at 1,
    // the first outermost commit restores the snapshot and returns false, and the next one keeps
    // its writes and returns true.
    bool EndBatch(bool commit) override {
        if (--m_depth > 0) return commit;
        if (commit && failCommits == 0) return true;
        if (failCommits > 0) --failCommits;
        m_ints = m_snapshot; // nothing of the transaction is kept
        return false;
    }

private:
    std::map<std::string, int32_t> m_ints, m_snapshot;
    int m_depth = 0;
    std::string m_path = "failing";
};
} // namespace

// A result whose save fails is tried once more: a second failure leaves the store as it was, says
// so (the run is not a success) and still reports what was due, for the panel to show unsaved.
TEST(PayoutsTest, AResultThatFailsToSaveIsTriedOnceMoreAndNeverHalfKept) {
    // No failure saves at once, one failure saves on the retry, and two use up both tries.
    for (int failures : {0, 1, 2}) {
        SCOPED_TRACE(failures);
        FailingStore store;
        // The count of unsaved writes belongs to PlayerPrefs and not to the store, so it outlives
        // each round and is cleared before the next.
        PlayerPrefs::ClearUnsaved();
        PlayerPrefs::SetInt(SavedKeys::TotalCash, 100);
        // Set after the starting cash is in, so that the failures are left for PayMission's own
        // commits.
        store.failCommits = failures;
        const rules::MissionPayout pay = rules::PayMission({3, 1, true, 0});
        EXPECT_EQ(pay.cash, 1600) << "what was due, saved or not";
        EXPECT_EQ(pay.saved, failures < 2);
        // 3 kills and 1 head shot pay 3 x 500 + 100 = 1600, so the 100 already there becomes 1700,
        // or stays 100 when both tries fail.
        EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TotalCash), failures < 2 ? 1700 : 100);
        EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::LevelCompleted), failures < 2 ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::UnsavedWrites() > 0, failures == 2) << "a retry that saved is a success";
    }
    // The last round leaves unsaved writes on record, which later tests in the same process would
    // otherwise see.
    PlayerPrefs::ClearUnsaved();
}
