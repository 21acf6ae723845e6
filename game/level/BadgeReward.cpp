/*
 * Pays for a badge and fills in the popup that announces it. FunctionForCallingReward pays and
 * then shows, while ShowBadge only shows, for callers whose rule has paid already; choosing the
 * wrong one would pay twice or not at all.
 */
#include "game/level/BadgeReward.h"

#include "engine/core/Engine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rules/Payouts.h"
#include "game/rules/Rules.h"
#include "game/services/PlayGamesCode.h"
#include "game/state/SavedKeys.h"
#include "game/state/SavedState.h"

namespace game {

ENGINE_DEFINE_COMPONENT(BadgeReward, engine::Component) {
    b.Field("Badge", &BadgeReward::Badge, "badge picture");
    b.Field("badgesImages", &BadgeReward::badgesImages, "five badge pictures");
    b.Field("Status", &BadgeReward::Status, "message label");
    b.Field("Coins", &BadgeReward::Coins, "cash label");
    b.Field("Jems", &BadgeReward::Jems, "gems label");
    b.Field("BadgesName", &BadgeReward::BadgesName, "five badge names");
    b.Method("FunctionForCallingReward", &BadgeReward::FunctionForCallingReward);
    b.Method("DestroyObject", &BadgeReward::DestroyObject);
}

void BadgeReward::FunctionForCallingReward(int badge) {
    // Tested here as well as in ShowBadge, because PayBadge runs before ShowBadge gets to make its
    // own check.
    if (badge < 0 || badge >= rules::kBadgeCount) return;
    rules::PayBadge(badge);
    ShowBadge(badge);
}

// Labels and pictures that are not wired are skipped, so a partly built popup still works. The
// amounts come from rules::kBadges, not from the balance. The achievement number is one above the
// badge number: badge 0 asks for achievement 1.
void BadgeReward::ShowBadge(int badge) {
    if (badge < 0 || badge >= rules::kBadgeCount) return;
    const size_t i = size_t(badge);
    if (Badge && i < badgesImages.size()) Badge->SetPicture(badgesImages[i]);
    if (Status) {
        // A names list that is too short leaves the name blank instead of reading past its end.
        std::string name = i < BadgesName.size() ? BadgesName[i] : std::string();
        Status->SetText("Dear " + SavedState::PlayerName() +
                        " You Have Won the " + name);
    }
    if (Coins) Coins->SetText(std::to_string(rules::kBadges[i].cash));
    if (Jems) Jems->SetText(std::to_string(rules::kBadges[i].gems));
    // The online services are optional: without their component the unlock is skipped.
    if (PlayGamesCode* services = PlayGamesCode::Instance.Get()) services->achievementactive(badge + 1);
}

void BadgeReward::DestroyObject(engine::Handle<engine::GameObject> popup) {
    if (popup) engine::Destroy(popup.Get());
}

} // namespace game
