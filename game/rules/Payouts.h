#pragma once
#include <cstdint>

/// What the game pays and saves for the player's results, each event in one store transaction: the
/// file keeps all of an event's writes or none of them. Every amount comes from Rules.h; the panels
/// only show what these functions return.
namespace game::rules {

/// A play scene's result as the complete panel receives it.
struct MissionResult {
    int kills = 0;       ///< kills in the scene
    int headShots = 0;   ///< head hits in the scene
    bool counts = false; ///< a mission of the mission scene: it counts towards progress, gems and badges
    int mission = 0;     ///< the mission played (0 to kMissionCount - 1) when counts
};

/// What a result paid and saved.
struct MissionPayout {
    int score = 0;                ///< kKillScore * kills, added to "TotalScores"
    int cash = 0;                 ///< score + kHeadShotCash * head shots, added to "TotalCash"
    bool firstCompletion = false; ///< the mission was completed for the first time
    int gemsBefore = 0;           ///< "TotalJems" before the completion gems (when firstCompletion)
    int gemsAfter = 0;            ///< "TotalJems" after them
    int badge = -1;               ///< the badge the completion earned (already paid), or -1
    bool saved = false;           ///< the store kept the writes; false when it refused them all
};

/// Pays and saves a play scene's result: the head shots, score and cash; for a mission completed
/// for the first time the progress ("LevelCompleted"), the completion gems and the badge that
/// progress earns, with that badge's cash and gems.
MissionPayout PayMission(const MissionResult& result);

/// Pays badge `badge` (0-4) once: its cash and gems. Returns false (nothing paid) for any other
/// number or when the store refused the writes.
bool PayBadge(int badge);

/// Marks the training completed the first time it is and pays the training badge with it. Returns
/// whether this call completed it (the badge popup is due).
bool CompleteTraining();

/// Pays one kill of the endless scene.
void PayEndlessKill();

/// Pays a rewarded video watched to the end.
void PayVideo();

/// The gem exchange: kExchangeGems gems for kExchangeCash cash, both or neither. False when the
/// player has too few gems (nothing changes).
bool ExchangeGems();

/// The cash of timed reward `step` (0-6), or 0 for any other step.
int TimedRewardCash(int step);

} // namespace game::rules
