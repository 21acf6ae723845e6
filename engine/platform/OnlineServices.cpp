/*
 * Plays the part of the online game services inside the game itself: sign-in, achievement
 * progress, scores and two drawn screens, with the records kept in a local database. A request
 * samples the state it depends on, queues a closure through Later and is answered from a later
 * EndFrame, so no completion runs inside the call that asked. Only an accepted Authenticate turns
 * m_signedIn on, and reports, score pages and both screens are refused without it, so the working
 * order is Activate, Authenticate, then the rest. Records are reached through Store(), which opens
 * the database on demand.
 */
#include "engine/platform/OnlineServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace engine {
namespace {

// The fractions leave equal margins, 0.12 of the width at the sides and 0.08 of the height above
// and below, so the card is centred at any size. For 1000 by 500 pixels it is {120, 40, 760, 420}.
UiRect ScreenRect(float w, float h) {
    return {w * 0.12f, h * 0.08f, w * 0.76f, h * 0.84f};
}
// Sits 10 pixels in from the card's top right corner, as y grows upwards. Drawing and HitsClose
// both take the rectangle from here, so the button seen and the button hit cannot drift apart. At
// 1000 by 500 the 8 percent gives 40, so the floor of 48 applies and the result is {822, 402, 48,
// 48}.
UiRect CloseRect(float w, float h) {
    UiRect card = ScreenRect(w, h);
    float size = std::max(48.0f, h * 0.08f);
    return {card.x + card.w - size - 10, card.y + card.h - size - 10, size, size};
}

void Box(UiDrawList& list, UiRect r, Color c) {
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Rect;
    cmd.rect = r;
    cmd.color = c;
    list.commands.push_back(std::move(cmd));
}
void Label(UiDrawList& list, UiRect r, const std::string& text, float size, Color c, TextAnchor align,
           bool bold = false) {
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Text;
    cmd.rect = r;
    cmd.fontSize = size;
    cmd.align = align;
    cmd.wrap = false;
    cmd.runs = {{text, c, bold}};
    list.commands.push_back(std::move(cmd));
}

} // namespace

// HasCurrent is asked before Current, so a call made while no engine exists gets nullptr; callers
// must check for it.
OnlineServices* OnlineServices::Of() {
    return Engine::HasCurrent() ? Engine::Current().GetService<OnlineServices>() : nullptr;
}

LocalOnlineServices::LocalOnlineServices() = default;
LocalOnlineServices::~LocalOnlineServices() = default;

void LocalOnlineServices::Activate(const ClientConfig& config) {
    m_config = config;
    m_activated = true;
    if (m_config.debugLog) Log::Info("online services: client activated (local stand-in)");
}

// An empty argument keeps the value already set, so the id or the name can be changed alone.
void LocalOnlineServices::SetPlayer(const std::string& id, const std::string& name) {
    if (!id.empty()) m_playerId = id;
    if (!name.empty()) m_playerName = name;
}

// The latency is copied into the entry, so a later SetLatencyFrames changes only requests made
// after it.
void LocalOnlineServices::Later(std::function<void()> answer) {
    m_pending.push_back({m_latency, std::move(answer)});
}

void LocalOnlineServices::EndFrame() {
    // Answers queued by an answer wait for the next frame; taken out first so they may queue more.
    std::vector<Pending> due;
    // The counter is compared before it is lowered: a latency of 2 is seen as 2, 1, 0 and falls
    // due at the third EndFrame, while 0 falls due at the first. After an erase the index stays
    // put, because the next entry has moved into its place. Entries with equal latency therefore
    // keep the order in which they were asked.
    for (size_t i = 0; i < m_pending.size();) {
        if (m_pending[i].framesLeft-- <= 0) {
            due.push_back(std::move(m_pending[i]));
            m_pending.erase(m_pending.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    for (Pending& p : due)
        if (p.answer) p.answer();
}

void LocalOnlineServices::Authenticate(std::function<void(bool)> done) {
    m_signInRequests++;
    // The outcome is fixed when sign-in is asked for; changing the mode while the answer is queued
    // does not alter it.
    const bool accepted = m_activated && m_mode == SignInMode::Accepts;
    if (m_config.debugLog)
        Log::Info(Str("online services: sign-in requested (", m_activated ? "" : "client not active, ",
                      m_mode == SignInMode::Accepts    ? "the player accepts"
                      : m_mode == SignInMode::Declines ? "the player declines"
                                                       : "the services cannot be reached",
                      ")"));
    // The flag is set before the completion runs, so the completion may already report scores or
    // open a screen. A refused attempt also clears an earlier sign-in.
    Later([this, accepted, done = std::move(done)] {
        m_signedIn = accepted;
        if (done) done(accepted);
    });
}

void LocalOnlineServices::SignOut() {
    m_signedIn = false;
    m_screen = Screen::None;
}

// Const because the read-only queries need it too, hence the mutable members. The returned pointer
// belongs to this object and is good only until the store file changes, so callers fetch it anew
// for each use.
OnlineServicesStore* LocalOnlineServices::Store() const {
    const std::string file = AppPaths::StoreFile();
    if (file.empty()) return nullptr;
    if (m_store && m_store->path() == file) return m_store.get();
    m_store.reset();
    // A path that could not be opened is remembered, so screens that query on each draw neither
    // retry it nor repeat the warning. A different path is still tried.
    if (m_storeFailedFor == file) return nullptr;
    std::string error;
    m_store = OnlineServicesStore::Open(file, error);
    if (!m_store) {
        m_storeFailedFor = file;
        Log::Warning("online services: " + error + "; nothing is kept");
    }
    return m_store.get();
}

// The records are written when the answer is delivered, at the end of a frame, as a network
// round trip would: never while the game's own store is in the middle of a transaction.
void LocalOnlineServices::ReportProgress(const std::string& achievementId, double percent,
                                         std::function<void(bool)> done) {
    // Sign-in is judged at the time of the call, but the Failing mode at delivery, so services
    // that drop out in between make the report fail. The id is captured by copy because the
    // caller's string may be gone by then.
    const bool sent = m_signedIn && !achievementId.empty();
    Later([this, sent, achievementId, percent, done = std::move(done)] {
        bool ok = false, unlocked = false;
        if (sent && m_mode != SignInMode::Failing)
            if (OnlineServicesStore* store = Store()) ok = store->ReportProgress(m_playerId, achievementId, percent, unlocked);
        if (ok && unlocked && m_config.debugLog) Log::Info("online services: achievement unlocked: " + achievementId);
        if (done) done(ok);
    });
}

void LocalOnlineServices::ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
    const bool sent = m_signedIn && !leaderboardId.empty();
    // Remembered at once, signed in or not, as the board ShowLeaderboardUI will list.
    if (!leaderboardId.empty()) m_shownBoard = leaderboardId;
    Later([this, sent, score, leaderboardId, done = std::move(done)] {
        bool ok = false;
        if (sent && m_mode != SignInMode::Failing)
            if (OnlineServicesStore* store = Store()) ok = store->ReportScore(leaderboardId, m_playerId, m_playerName, score);
        if (done) done(ok);
    });
}

std::vector<LeaderboardScore> LocalOnlineServices::Scores(const std::string& leaderboardId) const {
    OnlineServicesStore* store = Store();
    return store ? store->Scores(leaderboardId) : std::vector<LeaderboardScore>{};
}

std::vector<AchievementState> LocalOnlineServices::Achievements() const {
    if (!m_signedIn) return {};
    OnlineServicesStore* store = Store();
    return store ? store->Achievements(m_playerId) : std::vector<AchievementState>{};
}

// Writes straight away, without the queue and without needing a sign-in. The board keeps the
// player's best, so seeding a lower score than the stored one leaves it unchanged.
bool LocalOnlineServices::SeedScore(const std::string& leaderboardId, const std::string& player,
                                    const std::string& name, int64_t score) {
    OnlineServicesStore* store = Store();
    return store && store->ReportScore(leaderboardId, player, name, score);
}

void LocalOnlineServices::LoadPlayerCentredScores(const std::string& leaderboardId,
                                                  std::function<void(std::vector<LeaderboardScore>)> done) {
    const bool sent = m_signedIn;
    if (sent) m_shownBoard = leaderboardId;
    // Answered in order with the reports made before it, so a score posted first is on the page.
    Later([this, sent, leaderboardId, done = std::move(done)] {
        std::vector<LeaderboardScore> page;
        if (sent && m_mode != SignInMode::Failing) {
            std::vector<LeaderboardScore> all = Scores(leaderboardId);
            // The page puts the player in the middle where the board allows it.
            size_t at = 0;
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i].playerId == m_playerId) at = i;
            const size_t size = size_t(kMaxPageSize);
            size_t first = 0;
            // The test against size / 2 keeps the unsigned subtraction from wrapping near the top,
            // and the min keeps the last page full. With 60 scores and pages of 25, index 30
            // starts at 18, index 5 at 0, and index 58 at 35 rather than 46.
            if (all.size() > size) first = std::min(at > size / 2 ? at - size / 2 : 0, all.size() - size);
            for (size_t i = first; i < all.size() && page.size() < size; ++i)
                page.push_back(all[i]);
        }
        if (done) done(std::move(page));
    });
}

void LocalOnlineServices::ShowAchievementsUI() {
    if (!m_signedIn) return;
    m_screen = Screen::Achievements;
    // What the screen lists, for whoever reads the log.
    std::string unlocked;
    for (const AchievementState& s : Achievements()) {
        if (!s.unlocked) continue;
        std::string title = s.id;
        // The record holds only the id, so the title comes from the client config; without one the
        // id is shown.
        for (const Achievement& a : m_config.achievements)
            if (a.id == s.id && !a.title.empty()) title = a.title;
        unlocked += (unlocked.empty() ? "" : ", ") + title;
    }
    Log::Info("online services: achievements screen open; unlocked: " + (unlocked.empty() ? "none" : unlocked));
}

void LocalOnlineServices::ShowLeaderboardUI() {
    if (!m_signedIn) return;
    m_screen = Screen::Leaderboard;
    std::string rows;
    for (const LeaderboardScore& s : Scores(m_shownBoard))
        rows += Str(rows.empty() ? "" : ", ", "#", s.rank, " ", s.playerName.empty() ? s.playerId : s.playerName, " ",
                    s.score);
    Log::Info("online services: leaderboard screen open: " + (rows.empty() ? "no scores" : rows));
}

// Commands are appended back to front: dimmed game, card, header band, rows, close button. The
// records are read again on each call, so an open screen follows reports as they are delivered.
void LocalOnlineServices::AppendDrawCommands(UiDrawList& list, float w, float h) const {
    if (m_screen == Screen::None) return;
    const Color white{1, 1, 1, 1}, dim{0.7f, 0.75f, 0.8f, 1}, gold{1.0f, 0.8f, 0.25f, 1};
    Box(list, {0, 0, w, h}, {0, 0, 0, 0.65f});
    const UiRect card = ScreenRect(w, h);
    Box(list, card, {0.1f, 0.13f, 0.18f, 0.97f});
    const float title = h * 0.05f, row = h * 0.05f, font = h * 0.028f;
    const float left = card.x + card.w * 0.05f, width = card.w * 0.9f;
    // y is the bottom edge of the next line and moves down from the card's top. The header band is
    // 2.2 rows deep and the first line starts 3.3 rows down, which leaves a tenth of a row between
    // them.
    float y = card.y + card.h - title * 1.9f;
    Box(list, {card.x, card.y + card.h - title * 2.2f, card.w, title * 2.2f}, {0.16f, 0.45f, 0.3f, 1});
    Label(list, {left, y, width, title * 1.5f},
          m_screen == Screen::Achievements ? "Achievements" : "Leaderboard", title, white, TextAnchor::MiddleLeft,
          true);
    y -= row * 1.4f;
    if (m_screen == Screen::Achievements) {
        std::vector<AchievementState> states = Achievements();
        auto stateOf = [&](const std::string& id) -> const AchievementState* {
            for (const AchievementState& s : states)
                if (s.id == id) return &s;
            return nullptr;
        };
        // The account's achievements in its order, then any reported that it does not list.
        std::vector<Achievement> shown = m_config.achievements;
        // Without this, progress reported under an id missing from the config would be stored but
        // not listed; its id doubles as its title.
        for (const AchievementState& s : states)
            if (std::none_of(shown.begin(), shown.end(), [&](const Achievement& a) { return a.id == s.id; }))
                shown.push_back({s.id, s.id});
        int unlocked = 0;
        for (const AchievementState& s : states) unlocked += s.unlocked ? 1 : 0;
        Label(list, {left, y, width, row}, Str(unlocked, " of ", shown.size(), " unlocked"), font, dim,
              TextAnchor::MiddleLeft);
        y -= row;
        for (const Achievement& a : shown) {
            // Stops before a row would run over the card's bottom edge. The card is 16.8 rows high
            // at any screen size, so thirteen rows fit below the summary line; the rest are left
            // out.
            if (y < card.y + row * 0.3f) break;
            const AchievementState* s = stateOf(a.id);
            const bool on = s && s->unlocked;
            Box(list, {left, y + row * 0.12f, width, row * 0.8f}, on ? Color{0.2f, 0.32f, 0.22f, 1} : Color{0.16f, 0.18f, 0.22f, 1});
            Label(list, {left + row * 0.3f, y, width * 0.7f, row}, a.title.empty() ? a.id : a.title, font,
                  on ? white : dim, TextAnchor::MiddleLeft, on);
            // The cast cuts off the fraction, so 99.9 reads as 99 % and a locked achievement does
            // not appear complete. No record at all reads as Locked.
            Label(list, {left, y, width - row * 0.3f, row},
                  on ? "Unlocked" : s ? Str(int(s->progress), " %") : "Locked", font, on ? gold : dim,
                  TextAnchor::MiddleRight, on);
            y -= row;
        }
    } else {
        std::vector<LeaderboardScore> all = Scores(m_shownBoard);
        Label(list, {left, y, width, row}, "Highest score, all time", font, dim, TextAnchor::MiddleLeft);
        y -= row;
        if (all.empty()) {
            Label(list, {left, y, width, row}, "No scores yet", font, dim, TextAnchor::MiddleLeft);
        }
        for (const LeaderboardScore& s : all) {
            // The same limit as for achievements. Rows run from the top of the board, so a player
            // ranked far down may not be on the card.
            if (y < card.y + row * 0.3f) break;
            const bool me = s.playerId == m_playerId;
            Box(list, {left, y + row * 0.12f, width, row * 0.8f}, me ? Color{0.2f, 0.32f, 0.22f, 1} : Color{0.16f, 0.18f, 0.22f, 1});
            Label(list, {left + row * 0.3f, y, width * 0.15f, row}, Str("#", s.rank), font, me ? gold : white,
                  TextAnchor::MiddleLeft, true);
            Label(list, {left + width * 0.18f, y, width * 0.5f, row}, s.playerName.empty() ? s.playerId : s.playerName,
                  font, me ? white : dim, TextAnchor::MiddleLeft, me);
            Label(list, {left, y, width - row * 0.3f, row}, Str(s.score), font, me ? gold : white,
                  TextAnchor::MiddleRight, me);
            y -= row;
        }
    }
    const UiRect close = CloseRect(w, h);
    Box(list, close, {0.85f, 0.2f, 0.2f, 1});
    Label(list, close, "X", close.h * 0.7f, white, TextAnchor::MiddleCenter, true);
}

// Takes the same screen size as AppendDrawCommands; another size would test a different rectangle.
// False while no screen is open.
bool LocalOnlineServices::HitsClose(float x, float y, float w, float h) const {
    return m_screen != Screen::None && CloseRect(w, h).Contains(x, y);
}

} // namespace engine
