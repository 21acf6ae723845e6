#pragma once
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

/// The player's record as the menu shows it: the status panel's six rows and the badge shelf.
/// Everything is read from the saved state at the moment of the call.
class PlayerRecord {
public:
    /// The status panel's labels (any may be missing: its row is skipped).
    struct StatusLabels {
        engine::Handle<engine::Text> headShots, kills, score, training, missions, remaining;
    };
    /// Head shots, kills and score as numbers; "Completed" or "InComplete" for training; missions
    /// completed and the missions remaining (the mission count less those completed, also logged).
    static void FillStatus(const StatusLabels& labels);

    /// Whether badge `n` (0-4) is earned: 0 once training is complete, 1-4 once the missions its
    /// rule names (rules::kBadges) are completed.
    static bool Earned(int n);
    /// Makes each earned badge's button (children 0-4 of `shelf`) interactive and shows the last
    /// earned badge's picture in `current`; until training is complete `current` shows badge 0's
    /// picture in black. Unearned buttons keep their scene state; missing children are skipped.
    static void BuildBadgeShelf(engine::Handle<engine::GameObject> shelf, engine::Handle<engine::Image> current);
};

} // namespace game
