/*
 * Reads the player's saved progress and writes it into the menu's widgets, keeping no state of its
 * own. FillStatus turns saved values into label text, while BuildBadgeShelf asks Earned about each
 * badge and makes a button interactive only where the answer is yes. The small helpers skip a
 * missing label or child, so a partly wired scene still gets the rest.
 */
#include "game/menu/PlayerRecord.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rules/Rules.h"
#include "game/state/SavedKeys.h"

#include <string>

namespace game {
namespace {
void Set(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}
// Callers pass n from 0 up: only a null parent and an index past the last child are answered with
// nullptr.
engine::GameObject* Child(engine::GameObject* parent, int n) {
    if (!parent || n >= parent->transform().childCount()) return nullptr;
    return &parent->transform().GetChild(n)->gameObject();
}
} // namespace

void PlayerRecord::FillStatus(const StatusLabels& l) {
    using engine::PlayerPrefs;
    Set(l.headShots, std::to_string(PlayerPrefs::GetInt(SavedKeys::HeadShot)));
    Set(l.kills, std::to_string(PlayerPrefs::GetInt(SavedKeys::Kills)));
    Set(l.score, std::to_string(PlayerPrefs::GetInt(SavedKeys::TotalScores)));
    Set(l.training, PlayerPrefs::GetInt(SavedKeys::Training) == 1 ? "Completed" : "InComplete");
    const int done = PlayerPrefs::GetInt(SavedKeys::LevelCompleted);
    Set(l.missions, std::to_string(done));
    // A damaged store could hold anything: the subtraction is done wide so it cannot overflow.
    const long long remaining = (long long)rules::kMissionCount - done;
    Set(l.remaining, std::to_string(remaining));
    engine::Log::Info("Remaining missions: " + std::to_string(remaining));
}

// The training badge is tested before the range check and depends on its own flag; the others
// compare the completed missions with their threshold, and reaching it exactly is enough.
bool PlayerRecord::Earned(int n) {
    if (n == rules::kTrainingBadge) return engine::PlayerPrefs::GetInt(SavedKeys::Training) == 1;
    if (n < 0 || n >= rules::kBadgeCount) return false;
    return engine::PlayerPrefs::GetInt(SavedKeys::LevelCompleted) >= rules::kBadges[size_t(n)].missions;
}

void PlayerRecord::BuildBadgeShelf(engine::Handle<engine::GameObject> shelf, engine::Handle<engine::Image> current) {
    engine::GameObject* parent = shelf.Get();
    engine::Image* badge = current.Get();
    // Badge n belongs to child n, and going upwards lets a later earned badge replace the picture:
    // with 0, 1 and 2 earned, badge 2's stays.
    for (int n = 0; n < rules::kBadgeCount; ++n) {
        if (!Earned(n)) continue;
        engine::GameObject* child = Child(parent, n);
        if (!child) continue;
        if (auto* button = child->GetComponent<engine::Button>()) button->SetInteractable(true);
        if (auto* image = child->GetComponent<engine::Image>(); image && badge) badge->SetPicture(image->picture());
    }
    // Runs after the loop so that it overrides a mission badge's picture set there.
    if (engine::PlayerPrefs::GetInt(SavedKeys::Training) == 0 && badge) {
        // Until training is complete the current badge is the first badge's silhouette.
        if (engine::GameObject* first = Child(parent, 0))
            if (auto* image = first->GetComponent<engine::Image>()) badge->SetPicture(image->picture());
        badge->SetColor({0, 0, 0, 1});
    }
}

} // namespace game
