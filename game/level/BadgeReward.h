#pragma once
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

/// The badge popup a play scene raises when a badge is earned: shows the badge (paid by the rule that
/// earned it), and asks the online services to unlock its achievement.
class BadgeReward : public engine::Component {
    ENGINE_COMPONENT(BadgeReward)
public:
    engine::Handle<engine::Image> Badge;   ///< the badge picture
    std::vector<std::string> badgesImages; ///< five pictures, one per badge
    engine::Handle<engine::Text> Status;   ///< "Dear <name> You Have Won the <badge>"
    engine::Handle<engine::Text> Coins;    ///< cash paid
    engine::Handle<engine::Text> Jems;     ///< gems paid
    std::vector<std::string> BadgesName;   ///< five names, one per badge

    /// Pays badge `badge` (0-4) and shows it; any other number does nothing.
    void FunctionForCallingReward(int badge);
    /// Shows badge `number` (0-4), already paid by the rule that earned it, and asks the online
    /// services to unlock its achievement; any other number does nothing.
    void ShowBadge(int number);
    /// Removes the popup (a control of the popup calls it).
    void DestroyObject(engine::Handle<engine::GameObject> popup);
};

} // namespace game
