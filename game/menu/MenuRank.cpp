#include "game/menu/MenuRank.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/services/PlayGamesCode.h"
#include "game/state/SavedKeys.h"

namespace game {

engine::Handle<engine::Text> MenuRank::s_label;

std::string MenuRank::Line(int rank) {
    return "You Rank is " + std::to_string(rank);
}

void MenuRank::AtMenuStart(engine::Handle<engine::Text> label) {
    s_label = label;
    PlayGamesCode* services = PlayGamesCode::Instance.Get();
    if (!services) return;
    services->AddScoretoLeaderBoard(engine::PlayerPrefs::GetInt(SavedKeys::TotalScores));
    if (services->rankLooded)
        Show(services->RankNo);
    else
        services->GetUserRank();
}

void MenuRank::Show(int rank) {
    // The handle reads as empty once the menu scene that owned the label is gone.
    if (engine::Text* text = s_label.Get()) text->SetText(Line(rank));
}

} // namespace game
