#pragma once
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

/// The badge popup a play scene raises when a badge is earned: shows the badge, pays its cash and
/// gems once, and asks the online services to unlock its achievement.
class BadgeReward : public engine::Component {
    ENGINE_COMPONENT(BadgeReward)
public:
    engine::Handle<engine::Image> Badge;   ///< the badge picture
    std::vector<std::string> badgesImages; ///< five pictures, one per badge
    engine::Handle<engine::Text> Status;   ///< "Dear <name> You Have Won the <badge>"
    engine::Handle<engine::Text> Coins;    ///< cash paid
    engine::Handle<engine::Text> Jems;     ///< gems paid
    std::vector<std::string> BadgesName;   ///< five names, one per badge

    /// Shows badge `Number` (0-4) and pays its reward; any other number does nothing.
    void FunctionForCallingReward(int Number);
    /// Removes the popup (a control of the popup calls it).
    void DestroyObject(engine::Handle<engine::GameObject> Obj);

    /// Cash and gems of each badge.
    static constexpr int kCash[5] = {300, 500, 800, 1000, 1500};
    static constexpr int kGems[5] = {1, 2, 3, 3, 4};
};

} // namespace game
