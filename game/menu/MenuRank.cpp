#include "game/menu/MenuRank.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/services/PlayGamesCode.h"
#include "game/state/SavedKeys.h"

namespace game {

std::string MenuRank::Line(int rank) {
    return "You Rank is " + std::to_string(rank);
}

void MenuRank::AtMenuStart(engine::Handle<engine::Text> label) {
    PlayGamesCode* services = PlayGamesCode::Instance.Get();
    if (!services) return;
    // The handle reads as empty once the menu scene that owned the label is gone; the services
    // outlive the menu, so each menu start replaces the listener of the one before.
    auto show = [label](int rank) {
        if (engine::Text* text = label.Get()) text->SetText(Line(rank));
    };
    services->rankArrived.Clear();
    services->rankArrived.Add(show);
    services->AddScoretoLeaderBoard(engine::PlayerPrefs::GetInt(SavedKeys::TotalScores));
    if (services->rankLooded)
        show(services->RankNo);
    else
        services->GetUserRank();
}

} // namespace game
