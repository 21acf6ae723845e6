/*
 * Connects the game to the platform's online services: sign-in, achievements, the leaderboard and
 * the player's rank. One instance registers itself in Awake and survives scene loads; its Start
 * hands the achievement list to the service and then signs in. A successful sign-in leads on to a
 * rank request, whose answer arrives later through a callback and is kept in RankNo and
 * rankLooded. Calls that need a signed-in player check for it first, and either start a sign-in or
 * do nothing.
 */
#include "game/services/PlayGamesCode.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/OnlineServices.h"
#include "engine/ui/Text.h"

namespace game {

engine::Handle<PlayGamesCode> PlayGamesCode::Instance;

ENGINE_DEFINE_COMPONENT(PlayGamesCode, engine::Component) {
    b.Field("achievement_trainee", &PlayGamesCode::achievement_trainee, "console id, value 1");
    b.Field("achievement_beginner", &PlayGamesCode::achievement_beginner, "console id, value 2");
    b.Field("achievement_professional", &PlayGamesCode::achievement_professional, "console id, value 3");
    b.Field("achievement_expert", &PlayGamesCode::achievement_expert, "console id, value 4");
    b.Field("achievement_master", &PlayGamesCode::achievement_master, "console id, value 5");
    b.Field("achievement_vetaron_assault_rifle", &PlayGamesCode::achievement_vetaron_assault_rifle, "value 6");
    b.Field("achievement_vetaron_battle_rifle", &PlayGamesCode::achievement_vetaron_battle_rifle, "value 7");
    b.Field("achievement_sg550", &PlayGamesCode::achievement_sg550, "value 8");
    b.Field("achievement_france_fa_mas", &PlayGamesCode::achievement_france_fa_mas, "value 9");
    b.Field("achievement_colt_canada_c7", &PlayGamesCode::achievement_colt_canada_c7, "value 10");
    b.Field("achievement_gewehr_43_scoped", &PlayGamesCode::achievement_gewehr_43_scoped, "value 11");
    b.Field("achievement_steyr_ssg_69", &PlayGamesCode::achievement_steyr_ssg_69, "value 12");
    b.Field("achievement_unlocked_last_gun", &PlayGamesCode::achievement_unlocked_last_gun, "value 13");
    b.Field("leaderboard_highest_score", &PlayGamesCode::leaderboard_highest_score, "console id of the board");
    b.Field("rankLooded", &PlayGamesCode::rankLooded, "the rank was fetched in this run");
    b.Field("RankNo", &PlayGamesCode::RankNo, "the player's rank");
    b.Method("SignIn", &PlayGamesCode::SignIn);
    b.Method("SignInCallback", &PlayGamesCode::SignInCallback);
    // GetUserRank is overloaded, so the cast picks the version without parameters; the plain
    // member pointer would be ambiguous.
    b.Method("GetUserRank", static_cast<void (PlayGamesCode::*)()>(&PlayGamesCode::GetUserRank));
    b.Method("ShowAchievements", &PlayGamesCode::ShowAchievements);
    b.Method("ShowLeaderboards", &PlayGamesCode::ShowLeaderboards);
    b.Method("achievementactive", &PlayGamesCode::achievementactive);
    b.Method("AddScoretoLeaderBoard", &PlayGamesCode::AddScoretoLeaderBoard);
}

// Maps the values 1 to 13 to the id fields in the order of the array: 1 gives achievement_trainee,
// 13 gives achievement_unlocked_last_gun. Other values, such as 0 or 14, give an empty string,
// which is static so that the returned reference stays valid.
const std::string& PlayGamesCode::AchievementId(int value) const {
    static const std::string none;
    const std::string* ids[] = {&achievement_trainee,
                                &achievement_beginner,
                                &achievement_professional,
                                &achievement_expert,
                                &achievement_master,
                                &achievement_vetaron_assault_rifle,
                                &achievement_vetaron_battle_rifle,
                                &achievement_sg550,
                                &achievement_france_fa_mas,
                                &achievement_colt_canada_c7,
                                &achievement_gewehr_43_scoped,
                                &achievement_steyr_ssg_69,
                                &achievement_unlocked_last_gun};
    return value >= 1 && value <= 13 ? *ids[value - 1] : none;
}

void PlayGamesCode::Awake() {
    // Registered as soon as it is loaded, so that the menu finds it whichever starts first.
    if (Instance) return;
    // Only the instance that gets here keeps its object across scene loads; a later one has
    // already returned and is dealt with in Start.
    Instance = engine::Handle<PlayGamesCode>(this);
    gameObject().DontDestroyOnLoad();
}

void PlayGamesCode::Start() {
    // The menu scene loads again at every return to the menu: the first instance survives.
    if (Instance.Get() != this) {
        // The return matters as much as the destruction: a second instance must not activate the
        // services again or reach SignIn, which would sign a signed-in player out.
        engine::Destroy(this);
        return;
    }
    if (engine::OnlineServices* services = engine::OnlineServices::Of()) {
        engine::OnlineServices::ClientConfig config;
        config.debugLog = true;
        const char* titles[] = {"Trainee",      "Beginner",          "Professional",      "Expert",
                                "Master",       "Assault rifle veteran", "Battle rifle veteran", "SG550",
                                "FA-MAS",       "Colt Canada C7",    "Gewehr 43 scoped",  "Steyr SSG 69",
                                "The last gun"};
        // Titles pair with ids by position, so both arrays must keep the same order: v = 8 takes
        // achievement_sg550 and titles[7], "SG550".
        for (int v = 1; v <= 13; ++v)
            config.achievements.push_back({AchievementId(v), titles[v - 1]});
        services->Activate(config);
    }
    SignIn();
}

// Works as a toggle: a signed-in player is signed out, anyone else is asked to authenticate.
// Callers that only want a sign-in must therefore check IsSignedIn first, as the other methods
// here do.
void PlayGamesCode::SignIn() {
    engine::OnlineServices* services = engine::OnlineServices::Of();
    if (!services) return;
    if (services->IsSignedIn()) {
        services->SignOut();
        return;
    }
    // The answer may come after this component is gone, so the callback holds a handle and tests
    // it instead of capturing the bare pointer.
    engine::Handle<PlayGamesCode> self(this);
    services->Authenticate([self](bool success) {
        if (self) self->SignInCallback(success);
    });
}

void PlayGamesCode::SignInCallback(bool success) {
    if (!success) {
        engine::Log::Info("(Quenmarsh) Sign-in failed...");
        return;
    }
    engine::Log::Info("(Quenmarsh) Signed in!");
    // Also completes a rank request made while signed out: GetUserRank starts the sign-in, and its
    // success comes back here to ask again.
    GetUserRank();
}

void PlayGamesCode::GetUserRank() {
    engine::OnlineServices* services = engine::OnlineServices::Of();
    if (!services || !services->IsSignedIn()) {
        // The player is not signed in at this point, so SignIn authenticates rather than signs
        // out; without services it returns at once.
        SignIn();
        return;
    }
    GetUserRank(services->LocalPlayerId(), [](int) {});
}

// Looks for the user's entry among the scores the service returns around the player. The lambda
// copies the user id, since the caller's string may no longer exist when the scores arrive. With
// no scores, or none for this user, the callback is not called and RankNo and rankLooded keep
// their values.
void PlayGamesCode::GetUserRank(const std::string& user, std::function<void(int)> callback) {
    engine::OnlineServices* services = engine::OnlineServices::Of();
    if (!services) return;
    engine::Handle<PlayGamesCode> self(this);
    services->LoadPlayerCentredScores(
        leaderboard_highest_score, [self, user, callback = std::move(callback)](std::vector<engine::LeaderboardScore> scores) {
            if (!self) return;
            if (scores.empty()) {
                engine::Log::Info("Failed to retrieved score");
                return;
            }
            engine::Log::Info(engine::Str("Retrieved ", scores.size(), " scores"));
            for (const engine::LeaderboardScore& s : scores) {
                if (s.playerId != user) continue;
                if (callback) callback(s.rank);
                // Listeners get the rank as the argument; RankNo and rankLooded are set only after
                // they have run, so reading those fields in a listener still gives the earlier
                // values.
                self->rankArrived.Emit(s.rank);
                self->RankNo = s.rank;
                self->rankLooded = true;
                return;
            }
        });
}

void PlayGamesCode::ShowAchievements() {
    engine::OnlineServices* services = engine::OnlineServices::Of();
    if (services && services->IsSignedIn()) {
        services->ShowAchievementsUI();
        return;
    }
    engine::Log::Info("Cannot show Achievements, not logged in");
    // A successful sign-in fetches the rank but does not open the achievements, so the player has
    // to ask for them again. ShowLeaderboards behaves the same way.
    SignIn();
}

void PlayGamesCode::ShowLeaderboards() {
    engine::OnlineServices* services = engine::OnlineServices::Of();
    if (services && services->IsSignedIn()) {
        services->ShowLeaderboardUI();
        return;
    }
    engine::Log::Info("Cannot show leaderboard: not authenticated");
    SignIn();
}

// Reports the achievement numbered as in AchievementId as fully reached. A request made while
// signed out is dropped, not kept for later, and no sign-in is started.
void PlayGamesCode::achievementactive(int value) {
    engine::OnlineServices* services = engine::OnlineServices::Of();
    if (!services || !services->IsSignedIn()) return;
    // This check also guards the index below: values 1 to 13 become slots 0 to 12 of m_unlockDone.
    if (value < 1 || value > 13) return;
    // The callbacks are filled in once, on the first report that passes the checks, and reused
    // afterwards; they capture nothing, so they do not depend on this object's lifetime.
    if (!m_callbacksMade) {
        for (auto& done : m_unlockDone)
            done = [](bool success) {
                engine::Log::Info(std::string("(Quenmarsh) Welcome Unlock: ") + (success ? "True" : "False"));
            };
        m_callbacksMade = true;
    }
    services->ReportProgress(AchievementId(value), 100.0, m_unlockDone[size_t(value - 1)]);
}

// A score that arrives while signed out is dropped here without a log line; the result of a sent
// one is only logged, with no retry.
void PlayGamesCode::AddScoretoLeaderBoard(int score) {
    engine::OnlineServices* services = engine::OnlineServices::Of();
    if (!services || !services->IsSignedIn()) return;
    services->ReportScore(int64_t(score), leaderboard_highest_score, [](bool success) {
        engine::Log::Info(std::string("(Quenmarsh) Leaderboard update success: ") + (success ? "True" : "False"));
    });
}

} // namespace game
