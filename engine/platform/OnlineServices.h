#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/platform/OnlineServicesStore.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct UiDrawList;

/// The platform's online game services as the game sees them: sign-in, achievements, one kind of
/// leaderboard, and the services' own screens. On a phone this wraps the services' SDK; here
/// `LocalOnlineServices` stands in for it. Found through the engine that owns it
/// (Engine::ProvideService<OnlineServices>, then `OnlineServices::Of`). Every completion runs
/// later on the main thread, never inside the call.
class OnlineServices {
public:
    virtual ~OnlineServices() = default;
    /// An achievement the game's services account defines, by its console identifier.
    struct Achievement {
        std::string id;
        std::string title;
    };
    /// The client set-up: the account's achievements (the stand-in's screen lists them) and
    /// whether the services write their own debug log lines.
    struct ClientConfig {
        std::vector<Achievement> achievements;
        bool debugLog = false;
    };
    /// The largest page of scores the services answer.
    static constexpr int kMaxPageSize = 25;

    /// The services of the current engine, or nullptr when it has none.
    static OnlineServices* Of();

    /// Sets up and activates the client. Calls before it do nothing (sign-in fails at once).
    virtual void Activate(const ClientConfig& config) = 0;
    virtual bool activated() const = 0;
    virtual bool IsSignedIn() const = 0;
    /// The signed-in player's identifier; empty while signed out.
    virtual std::string LocalPlayerId() const = 0;
    /// Interactive sign-in; `done(success)` once.
    virtual void Authenticate(std::function<void(bool)> done) = 0;
    virtual void SignOut() = 0;
    /// Raises an achievement's progress (percent); `done(success)` once. Signed out: false.
    virtual void ReportProgress(const std::string& achievementId, double percent,
                                std::function<void(bool)> done) = 0;
    /// Posts a score to a leaderboard, which keeps each player's best; `done(success)` once.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
    /// The page of at most kMaxPageSize public all-time scores centred on the signed-in player
    /// (the top page when the player has no score there); an empty list when it cannot be had.
    virtual void LoadPlayerCentredScores(const std::string& leaderboardId,
                                         std::function<void(std::vector<LeaderboardScore>)> done) = 0;
    /// The services' screens, drawn over the game until closed. Signed out: nothing opens.
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
};

/// The stand-in: the player's records live in tables of their own in the saved-state file
/// (OnlineServicesStore). How sign-in goes is set by `SetSignInMode` (the scenario runner's
/// `services` key "online"): the player accepts, declines, or the services cannot be reached, in
/// which case every report fails too. Answers arrive `SetLatencyFrames` frames later.
class LocalOnlineServices : public OnlineServices, public EngineSystem {
public:
    enum class SignInMode { Accepts, Declines, Failing };
    enum class Screen { None, Achievements, Leaderboard };

    LocalOnlineServices();
    ~LocalOnlineServices() override;
    const char* Name() const override { return "OnlineServices"; }

    void Activate(const ClientConfig& config) override;
    bool activated() const override { return m_activated; }
    bool IsSignedIn() const override { return m_signedIn; }
    std::string LocalPlayerId() const override { return m_signedIn ? m_playerId : std::string(); }
    void Authenticate(std::function<void(bool)> done) override;
    void SignOut() override;
    void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
    void LoadPlayerCentredScores(const std::string& leaderboardId,
                                 std::function<void(std::vector<LeaderboardScore>)> done) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;

    // --- stand-in controls (tests, the scenario runner, the screens' close control) ---
    void SetSignInMode(SignInMode mode) { m_mode = mode; }
    SignInMode signInMode() const { return m_mode; }
    void SetPlayer(const std::string& id, const std::string& name);
    void SetLatencyFrames(int frames) { m_latency = frames < 0 ? 0 : frames; }
    /// Puts another player's score on a board, as if they had played (for ranks below 1).
    bool SeedScore(const std::string& leaderboardId, const std::string& player, const std::string& name,
                   int64_t score);
    Screen screen() const { return m_screen; }
    void CloseScreen() { m_screen = Screen::None; }
    /// Counts for tests.
    int signInRequests() const { return m_signInRequests; }
    /// The signed-in player's achievement records (empty while signed out or with no store).
    std::vector<AchievementState> Achievements() const;
    std::vector<LeaderboardScore> Scores(const std::string& leaderboardId) const;
    const ClientConfig& config() const { return m_config; }

    /// The open screen as rectangles and texts, for the renderer's overlay.
    void AppendDrawCommands(UiDrawList& list, float screenWidth, float screenHeight) const;
    /// True when a screen point (pixels, origin bottom-left) hits the open screen's close control.
    bool HitsClose(float x, float y, float screenWidth, float screenHeight) const;

    void EndFrame() override; ///< delivers the answers that are due

private:
    /// The store in the current data folder, opened on first use and again when the folder changed.
    OnlineServicesStore* Store() const;
    void Later(std::function<void()> answer);

    bool m_activated = false;
    bool m_signedIn = false;
    SignInMode m_mode = SignInMode::Accepts;
    ClientConfig m_config;
    std::string m_playerId = "player-1";
    std::string m_playerName = "Player";
    int m_latency = 2;
    int m_signInRequests = 0;
    Screen m_screen = Screen::None;
    std::string m_shownBoard;
    struct Pending {
        int framesLeft;
        std::function<void()> answer;
    };
    std::vector<Pending> m_pending;
    mutable std::unique_ptr<OnlineServicesStore> m_store;
    mutable std::string m_storeFailedFor;
};

} // namespace engine
