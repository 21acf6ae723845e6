// The online services' stand-in: sign-in as the player or the network decides, records that keep
// to their rules in their own tables, and the player-centred page with ranks.
#include "TempFolder.h"

#include "engine/core/Engine.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/OnlineServices.h"
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace engine;

namespace {
// Reports, seeded scores and page requests share this id, so they all meet on one board.
constexpr const char* kBoard = "board.highest";

// An engine with active online services whose files go to a fresh folder. The member order
// matters: online refers into engine, so engine comes first, and folder is destroyed last, after
// the services that use it are gone.
struct OnlineWorld {
    engine::testing::TempFolder folder;
    Engine engine;
    LocalOnlineServices& online = engine.AddSystem<LocalOnlineServices>();
    // The data folder is set before the services are activated or asked for anything, so their
    // records go to this test's folder. The setting is static, which is why the destructor body
    // clears it before the members are destroyed.
    OnlineWorld() {
        engine.ProvideService<OnlineServices>(online);
        AppPaths::SetDataFolder(folder.path());
        engine.SetSceneList({{"Menu", [](Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
        online.Activate({{{"ach.one", "First"}, {"ach.two", "Second"}}, false});
    }
    ~OnlineWorld() { AppPaths::SetDataFolder(""); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60);
    }
    /// Signs in and waits for the answer; returns what the callback got.
    bool SignIn() {
        // The callback writes to these locals by reference, so the frames must run before this
        // method returns. Counting the answers catches a callback that never comes as well as one
        // that comes twice.
        int answers = 0;
        bool result = false;
        online.Authenticate([&](bool ok) {
            ++answers;
            result = ok;
        });
        EXPECT_EQ(answers, 0) << "the answer comes later, never inside the call";
        Frames(5);
        EXPECT_EQ(answers, 1);
        return result;
    }
    // Runs a call that answers through a callback, gives it five frames, and returns the answer. T
    // has to be named by the caller, since it cannot be deduced from a lambda. If no answer comes,
    // the count check fails and a default T is returned, such as false or an empty list.
    template <class T> T Await(std::function<void(std::function<void(T)>)> call) {
        T got{};
        int answers = 0;
        call([&](T v) {
            got = std::move(v);
            ++answers;
        });
        Frames(5);
        EXPECT_EQ(answers, 1);
        return got;
    }
    // False means the report was refused or could not be delivered. That no answer came at all is
    // caught separately, by the count in Await.
    bool Progress(const std::string& id, double percent) {
        return Await<bool>([&](auto done) { online.ReportProgress(id, percent, done); });
    }
    bool Score(int64_t score) {
        return Await<bool>([&](auto done) { online.ReportScore(score, kBoard, done); });
    }
    std::vector<LeaderboardScore> Page() {
        return Await<std::vector<LeaderboardScore>>([&](auto done) { online.LoadPlayerCentredScores(kBoard, done); });
    }
};
} // namespace

TEST(LocalOnlineServices, IsFoundThroughItsEngine) {
    OnlineWorld w;
    EXPECT_EQ(OnlineServices::Of(), &w.online);
}

TEST(LocalOnlineServices, SignInGoesAsThePlayerOrTheNetworkDecides) {
    struct Case {
        const char* what;
        LocalOnlineServices::SignInMode mode;
        bool signedIn, reportsWork;
    } cases[] = {
        {"the player accepts", LocalOnlineServices::SignInMode::Accepts, true, true},
        {"the player declines", LocalOnlineServices::SignInMode::Declines, false, false},
        {"the services cannot be reached", LocalOnlineServices::SignInMode::Failing, false, false},
    };
    // Each case gets its own world, so neither a sign-in nor a record from one case can reach the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnlineWorld w;
        w.online.SetSignInMode(c.mode);
        EXPECT_FALSE(w.online.IsSignedIn());
        EXPECT_EQ(w.SignIn(), c.signedIn);
        EXPECT_EQ(w.online.IsSignedIn(), c.signedIn);
        // The player id is empty exactly while nobody is signed in.
        EXPECT_EQ(w.online.LocalPlayerId().empty(), !c.signedIn);
        EXPECT_EQ(w.Progress("ach.one", 100), c.reportsWork);
        EXPECT_EQ(w.Score(10), c.reportsWork);
        // The single row is the score of 10 reported on the line before. Signed out, the page
        // still gets its answer, but with no rows.
        EXPECT_EQ(w.Page().size(), c.reportsWork ? 1u : 0u);
        w.online.ShowAchievementsUI();
        EXPECT_EQ(w.online.screen() == LocalOnlineServices::Screen::Achievements, c.signedIn)
            << "signed out, no screen opens";
    }
    {
        // A network that fails after a sign-in fails every report.
        OnlineWorld w;
        ASSERT_TRUE(w.SignIn());
        // The mode changes after a successful sign-in, so the reports below fail because of the
        // network and not because the player is missing.
        w.online.SetSignInMode(LocalOnlineServices::SignInMode::Failing);
        EXPECT_FALSE(w.Progress("ach.one", 100));
        EXPECT_FALSE(w.Score(10));
        EXPECT_TRUE(w.Page().empty());
    }
    // Before the client is activated no sign-in works.
    Engine bare;
    LocalOnlineServices& idle = bare.AddSystem<LocalOnlineServices>();
    bare.SetSceneList({{"Menu", [](Scene&, std::string&) { return true; }}});
    bare.LoadSceneNow(0);
    // Starts as true so that the false expected below proves the callback was called.
    bool answer = true;
    idle.Authenticate([&](bool ok) { answer = ok; });
    for (int i = 0; i < 5; ++i) bare.Frame(1.0 / 60);
    EXPECT_FALSE(answer);
}

TEST(LocalOnlineServices, AnUnlockIsKeptOnceAndProgressNeverFalls) {
    OnlineWorld w;
    ASSERT_TRUE(w.SignIn());
    // ach.two goes to 40 and is then reported at 20, so 40 stays. ach.one reaches 100 and keeps
    // both its progress and its unlock when 10 is reported later. Accepting a report therefore
    // does not mean that it changed anything.
    EXPECT_TRUE(w.Progress("ach.two", 40));
    EXPECT_TRUE(w.Progress("ach.two", 20)) << "a lower report is accepted and changes nothing";
    EXPECT_TRUE(w.Progress("ach.one", 100));
    EXPECT_TRUE(w.Progress("ach.one", 100)) << "unlocking twice is fine";
    EXPECT_TRUE(w.Progress("ach.one", 10));
    std::vector<AchievementState> states = w.online.Achievements();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].id, "ach.one");
    EXPECT_TRUE(states[0].unlocked);
    EXPECT_DOUBLE_EQ(states[0].progress, 100);
    EXPECT_EQ(states[1].id, "ach.two");
    EXPECT_FALSE(states[1].unlocked);
    EXPECT_DOUBLE_EQ(states[1].progress, 40);

    // Each report's "newly unlocked" answer, straight from the tables.
    std::string error;
    // Opens the same file directly, without sign-in or frames. The store takes player and
    // achievement ids that were never given to Activate, so "p" and "a" start with no record.
    auto store = OnlineServicesStore::Open(AppPaths::StoreFile(), error);
    ASSERT_TRUE(store) << error;
    bool fresh = true;
    EXPECT_TRUE(store->ReportProgress("p", "a", 100, fresh));
    EXPECT_TRUE(fresh);
    EXPECT_TRUE(store->ReportProgress("p", "a", 100, fresh));
    EXPECT_FALSE(fresh);
    EXPECT_FALSE(store->ReportProgress("p", "a", std::nan(""), fresh)) << "not a number is refused";
    // fresh is still false from the repeated report, so true here shows that 250 was held to 100
    // and counted as a new unlock.
    EXPECT_TRUE(store->ReportProgress("p", "b", 250, fresh));
    EXPECT_TRUE(fresh) << "progress is held to 100 %";
}

TEST(LocalOnlineServices, TheBoardKeepsEachPlayersBestAndRanksTies) {
    OnlineWorld w;
    ASSERT_TRUE(w.SignIn());
    EXPECT_TRUE(w.Score(5000));
    EXPECT_TRUE(w.Score(2000)) << "a lower score is taken and the best kept";
    ASSERT_TRUE(w.online.SeedScore(kBoard, "ann", "Ann", 9000));
    ASSERT_TRUE(w.online.SeedScore(kBoard, "bob", "Bob", 5000));
    ASSERT_TRUE(w.online.SeedScore(kBoard, "cid", "Cid", 100));
    // The second, lower score for cid must not replace the first, so cid appears once on the page,
    // with 100.
    ASSERT_TRUE(w.online.SeedScore(kBoard, "cid", "Cid", 50));
    std::vector<LeaderboardScore> page = w.Page();
    ASSERT_EQ(page.size(), 4u);
    std::vector<std::tuple<std::string, int64_t, int>> got;
    for (const LeaderboardScore& s : page) got.emplace_back(s.playerId, s.score, s.rank);
    // A rank is one more than the number of better scores. The two players with 5000 share rank 2,
    // and cid, with three better scores above, gets 4 and not 3. Within the tie bob is listed
    // before player-1, although player-1's score was reported first.
    EXPECT_EQ(got, (std::vector<std::tuple<std::string, int64_t, int>>{
                       {"ann", 9000, 1}, {"bob", 5000, 2}, {"player-1", 5000, 2}, {"cid", 100, 4}}));
    // The board is the services' own: the game's table does not see it, and it outlives the engine.
    std::string error;
    // The game's own table lives in the same file. It must stay empty, because scores written into
    // it would mix with the game's saved values.
    auto prefs = KeyValueStore::Open(AppPaths::StoreFile(), "PlayerPrefs", error);
    ASSERT_TRUE(prefs) << error;
    EXPECT_TRUE(prefs->All().empty());
    // This object has no engine and was neither activated nor signed in, so the four rows can only
    // come from the file.
    LocalOnlineServices next; // another run's services on the same file
    EXPECT_EQ(next.Scores(kBoard).size(), 4u);
}

TEST(LocalOnlineServices, ThePageIsCentredOnThePlayer) {
    OnlineWorld w;
    ASSERT_TRUE(w.SignIn());
    // Sixty players 100 apart; the local player in 31st place.
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(w.online.SeedScore(kBoard, "p" + std::to_string(i), "", 10000 - i * 100));
    // This is 7050, between p29 with 7100 and p30 with 7000. Thirty players are ahead, which gives
    // rank 31, and the extra 50 avoids a tie.
    EXPECT_TRUE(w.Score(10000 - 30 * 100 + 50));
    std::vector<LeaderboardScore> page = w.Page();
    ASSERT_EQ(int(page.size()), OnlineServices::kMaxPageSize);
    // Stays -1 when the local player is not on the page, which the assertion below turns into a
    // clear failure.
    int at = -1;
    for (size_t i = 0; i < page.size(); ++i)
        if (page[i].playerId == "player-1") at = int(i);
    ASSERT_GE(at, 0);
    EXPECT_EQ(page[size_t(at)].rank, 31);
    // With twelve rows ahead of rank 31 and no ties, the page begins at rank 19.
    EXPECT_EQ(at, 12) << "in the middle of the page";
}

TEST(LocalOnlineServices, APlayerWithoutAScoreGetsTheTopPage) {
    OnlineWorld top;
    ASSERT_TRUE(top.SignIn());
    // Thirty distinct scores from 1000 down to 971, enough to fill a page. The local player signs
    // in but reports nothing, so there is no row to centre on and the page begins at rank 1.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(top.online.SeedScore(kBoard, "p" + std::to_string(i), "", 1000 - i));
    std::vector<LeaderboardScore> first = top.Page();
    ASSERT_EQ(int(first.size()), OnlineServices::kMaxPageSize);
    EXPECT_EQ(first.front().rank, 1);
    for (const LeaderboardScore& s : first) EXPECT_NE(s.playerId, "player-1");
}

TEST(LocalOnlineServices, TheScreensListTheRecordsAndCloseByTheirControl) {
    OnlineWorld w;
    ASSERT_TRUE(w.SignIn());
    ASSERT_TRUE(w.Progress("ach.two", 100));
    ASSERT_TRUE(w.Score(777));
    // Joins the text runs in drawing order with a bar after each. A search for
    // "First|Locked|Second|Unlocked" then checks that each state follows its own achievement as
    // well as checking the words.
    auto texts = [&] {
        UiDrawList list;
        w.online.AppendDrawCommands(list, 1280, 720);
        std::string all;
        for (const UiDrawCommand& c : list.commands)
            for (const TextRun& r : c.runs) all += r.text + "|";
        return all;
    };
    EXPECT_EQ(texts(), "") << "nothing while no screen is open";
    w.online.ShowAchievementsUI();
    const std::string a = texts();
    EXPECT_NE(a.find("1 of 2 unlocked"), std::string::npos) << a;
    EXPECT_NE(a.find("First|Locked|Second|Unlocked"), std::string::npos) << a;
    // Opened while the achievements are still showing: the new screen takes over without a close
    // in between. The row shows the display name "Player", not the id player-1.
    w.online.ShowLeaderboardUI();
    const std::string l = texts();
    EXPECT_NE(l.find("#1|Player|777"), std::string::npos) << l;
    EXPECT_FALSE(w.online.HitsClose(640, 360, 1280, 720));
    // The close control sits in the card's top right corner.
    EXPECT_TRUE(w.online.HitsClose(1280 * 0.88f - 40, 720 * 0.92f - 40, 1280, 720));
    w.online.CloseScreen();
    EXPECT_EQ(w.online.screen(), LocalOnlineServices::Screen::None);
}

TEST(LocalOnlineServices, AReportMadeDuringASaveOfTheGameIsKept) {
    // The badge's payout is saved in one transaction of the game's store, and the unlock is
    // reported inside it: the services write their table once the save is over.
    OnlineWorld w;
    std::string error;
    auto prefs = KeyValueStore::Open(AppPaths::StoreFile(), "PlayerPrefs", error);
    ASSERT_TRUE(prefs) << error;
    // Install takes a plain pointer and prefs keeps the ownership, so PlayerPrefs has to be
    // detached again before prefs goes out of scope at the end of the test.
    PlayerPrefs::Install(prefs.get());
    ASSERT_TRUE(w.SignIn());
    // Declared outside the block because the answer may arrive in the frames after it, when the
    // locals of the block are gone.
    bool answer = false;
    {
        // The transaction lasts until the closing brace. The report is made while it is open, and
        // the frames that deliver the answer run only after it has ended.
        StoreTransaction save;
        PlayerPrefs::SetInt("TotalCash", 300);
        w.online.ReportProgress("ach.one", 100, [&](bool ok) { answer = ok; });
    }
    w.Frames(5);
    PlayerPrefs::Install(nullptr);
    EXPECT_TRUE(answer);
    // Two achievements were configured but only one was reported, and only that one is listed.
    ASSERT_EQ(w.online.Achievements().size(), 1u);
    EXPECT_TRUE(w.online.Achievements()[0].unlocked);
    // Read from the store itself, as PlayerPrefs is already detached. The game's value and the
    // unlock must both have survived.
    EXPECT_EQ(prefs->GetInt("TotalCash"), 300);
}
