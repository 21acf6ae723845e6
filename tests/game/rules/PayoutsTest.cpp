#include "game/rules/Payouts.h"
#include "RecordingStore.h"
#include "game/rules/Rules.h"
#include "game/rules/RulesExport.h"
#include "game/state/SavedKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using engine::PlayerPrefs;
using game::SavedKeys;
namespace rules = game::rules;

namespace {

struct MissionCase {
    const char* what;
    int completedBefore; ///< "LevelCompleted" before the result
    int gemsBefore;
    rules::MissionResult result;
    int score, cash, completedAfter, gemsAfter, badge;
};

TEST(PayoutsTest, MissionResultPaysAndSavesWhatTheRulesSay) {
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
        const int badgeCash = c.badge > 0 ? rules::kBadges[size_t(c.badge)].cash : 0;
        EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TotalCash),
                  int64_t(c.cash) + badgeCash > 2147483647 ? 2147483647 : c.cash + badgeCash);
        if (pay.firstCompletion) {
            EXPECT_EQ(pay.gemsBefore, c.gemsBefore);
            EXPECT_EQ(pay.gemsAfter, c.gemsBefore + rules::kFirstCompletionGems);
        }
    }
}

TEST(PayoutsTest, TrainingBadgeIsPaidOnceWithTheCompletion) {
    game::testing::RecordingStore store;
    EXPECT_TRUE(rules::CompleteTraining());
    EXPECT_FALSE(rules::CompleteTraining());
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::Training), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TotalCash), rules::kBadges[0].cash);
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TotalJems), rules::kBadges[0].gems);
}

TEST(PayoutsTest, BadgeNumbersOutsideTheTablePayNothing) {
    game::testing::RecordingStore store;
    EXPECT_FALSE(rules::PayBadge(-1));
    EXPECT_FALSE(rules::PayBadge(rules::kBadgeCount));
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(rules::TimedRewardCash(7), 0);
    EXPECT_EQ(rules::TimedRewardCash(-1), 0);
}

TEST(PayoutsTest, ExchangeNeedsEnoughGems) {
    game::testing::RecordingStore store;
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
    EXPECT_EQ(rules::BadgeForMissionsCompleted(5), 1);
    EXPECT_EQ(rules::BadgeForMissionsCompleted(6), -1);
    EXPECT_EQ(rules::BadgeForMissionsCompleted(rules::kMissionCount), 4);
}

// The scene generator reads the rules from assets/rules.json; that file must say what Rules.h says.
TEST(RulesExportTest, CommittedTableMatchesTheCode) {
    std::ifstream file(std::string(SNIPER_SOURCE_DIR) + "/assets/rules.json", std::ios::binary);
    ASSERT_TRUE(file) << "assets/rules.json is missing";
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), rules::RulesJson())
        << "assets/rules.json is out of date: run build/debug/tools/rules/rules_export assets/rules.json, "
           "then python3 tools/scenegen/generate.py";
}

} // namespace
