#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiSignal.h"

#include <array>
#include <functional>
#include <string>

namespace engine {
class Text;
}

namespace game {

/// The link to the platform's online game services: signs the player in at start, unlocks
/// achievements, posts the lifetime score, fetches the player's rank for the menu and opens the
/// services' own screens. Lives on a menu object that survives scene loads; the first instance of
/// a run stays and later copies remove themselves. Everything is best effort: signed out, reports
/// are skipped and the screens ask for a sign-in instead.
class PlayGamesCode : public engine::Component {
    ENGINE_COMPONENT(PlayGamesCode)
public:
    // Console identifiers of the game's services account (settings of the account).
    std::string achievement_trainee = "CgkIsniper_trainee";           ///< badge 0 (value 1)
    std::string achievement_beginner = "CgkIsniper_beginner";         ///< badge 1 (value 2)
    std::string achievement_professional = "CgkIsniper_professional"; ///< badge 2 (value 3)
    std::string achievement_expert = "CgkIsniper_expert";             ///< badge 3 (value 4)
    std::string achievement_master = "CgkIsniper_master";             ///< badge 4 (value 5)
    std::string achievement_vetaron_assault_rifle = "CgkIsniper_vetaron_assault_rifle"; ///< value 6
    std::string achievement_vetaron_battle_rifle = "CgkIsniper_vetaron_battle_rifle";   ///< value 7
    std::string achievement_sg550 = "CgkIsniper_sg550";                                 ///< value 8
    std::string achievement_france_fa_mas = "CgkIsniper_france_fa_mas";                 ///< value 9
    std::string achievement_colt_canada_c7 = "CgkIsniper_colt_canada_c7";               ///< value 10
    std::string achievement_gewehr_43_scoped = "CgkIsniper_gewehr_43_scoped";           ///< value 11
    std::string achievement_steyr_ssg_69 = "CgkIsniper_steyr_ssg_69";                   ///< value 12
    std::string achievement_unlocked_last_gun = "CgkIsniper_unlocked_last_gun";         ///< value 13
    std::string leaderboard_highest_score = "CgkIsniper_highest_score"; ///< the lifetime-score board

    /// The one live instance of the run (empty before the first menu starts).
    static engine::Handle<PlayGamesCode> Instance;
    /// Called with the player's rank whenever one arrives: the rank line of the menu that is up
    /// (MenuRank sets its one listener at each menu start).
    engine::UiSignal<int> rankArrived;
    bool rankLooded = false; ///< the player's rank was fetched in this run
    int RankNo = 0;          ///< the player's rank, valid when rankLooded is set

    void SignIn();
    void SignInCallback(bool success);
    /// Fetches the signed-in player's rank (signed out: starts a sign-in instead).
    void GetUserRank();
    /// Fetches the rank of `user` on the leaderboard and passes it to `callback`.
    void GetUserRank(const std::string& user, std::function<void(int)> callback);
    void ShowAchievements();
    void ShowLeaderboards();
    /// Unlocks achievement 1-13 (see the identifiers above); other values, or signed out, do nothing.
    void achievementactive(int value);
    /// Posts `score` to the lifetime-score board; signed out it does nothing.
    void AddScoretoLeaderBoard(int score);

    /// The console identifier of achievement `value` (1-13), or empty.
    const std::string& AchievementId(int value) const;

protected:
    void Awake() override;
    void Start() override;

private:
    bool m_callbacksMade = false;
    std::array<std::function<void(bool)>, 13> m_unlockDone; ///< one completion per achievement, made once
};

} // namespace game
