/*
 * Builds the rule table as JSON text in one string stream, key by key in a fixed order, with the
 * numbers taken straight from the constants in Rules.h. Because the text is compared whole with a
 * committed file, a change of spacing, key order or line ending here counts as a change too.
 */
#include "game/rules/RulesExport.h"

#include "game/rules/Rules.h"

#include <sstream>

namespace game::rules {

namespace {
// The separator goes before each value but the first, so kUpgradeBasePrices gives [500, 400, 450,
// 350, 300] and an empty array gives [].
template <typename Array> std::string List(const Array& values) {
    std::ostringstream out;
    out << "[";
    for (size_t i = 0; i < values.size(); ++i)
        out << (i ? ", " : "") << values[i];
    out << "]";
    return out.str();
}
} // namespace

std::string RulesJson() {
    std::ostringstream out;
    out << "{\n";
    out << "  \"missionCount\": " << kMissionCount << ",\n";
    out << "  \"trainingKills\": " << kTrainingKills << ",\n";
    out << "  \"killScore\": " << kKillScore << ",\n";
    out << "  \"headShotCash\": " << kHeadShotCash << ",\n";
    out << "  \"firstCompletionGems\": " << kFirstCompletionGems << ",\n";
    out << "  \"endlessKillCash\": " << kEndlessKillCash << ",\n";
    out << "  \"badges\": [\n";
    // JSON allows no comma after the last element: with five badges, rows 0 to 3 get one and row 4
    // does not.
    for (size_t i = 0; i < kBadges.size(); ++i)
        out << "    {\"missions\": " << kBadges[i].missions << ", \"cash\": " << kBadges[i].cash
            << ", \"gems\": " << kBadges[i].gems << "}" << (i + 1 < kBadges.size() ? "," : "") << "\n";
    out << "  ],\n";
    out << "  \"timedRewardCash\": " << List(kTimedRewardCash) << ",\n";
    out << "  \"videoCash\": " << kVideoCash << ",\n";
    out << "  \"exchange\": {\"gems\": " << kExchangeGems << ", \"cash\": " << kExchangeCash << "},\n";
    out << "  \"riflePrices\": " << List(kRiflePrices) << ",\n";
    out << "  \"firstGemRifle\": " << kFirstGemRifle << ",\n";
    out << "  \"upgradeBasePrices\": " << List(kUpgradeBasePrices) << ",\n";
    out << "  \"scopePriceStep\": " << kScopePriceStep << ",\n";
    // The last key carries no comma; a key added after it needs one here.
    out << "  \"levelPriceStep\": " << kLevelPriceStep << "\n";
    out << "}\n";
    return out.str();
}

} // namespace game::rules
