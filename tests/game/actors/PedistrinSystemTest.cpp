// People on their routes: arrival, the waiting stop, the alarm, escapes and deaths, on a baked
// street with the referee.
#include "ActorsFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/actors/PersonSounds.h"

using actorstest::Street;
using game::PedistrinSystem;
using Type = game::PedistrinSystem::PersonType;

namespace {

float DestX(const PedistrinSystem& p) {
    return p.m_Agent->destination().x;
}

} // namespace

TEST(PedistrinSystem, WalksItsRouteRoundAndRound) {
    struct Case {
        const char* name;
        std::vector<float> route;
        double seconds;
        std::vector<int> seen; // route indices the person heads for, in order
    };
    const std::vector<Case> cases = {
        {"three points wrap to 0", {10, 16, 22}, 16, {0, 1, 2, 0}},
        {"one point keeps returning to 0", {5}, 4, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Street s;
        PedistrinSystem* p = s.Person({5, 0.05f, 2}, c.route);
        p->Walk = true;
        std::vector<int> seen{p->currentpos};
        int arrivals = 0;
        bool waiting = false;
        for (int f = 0; f < int(c.seconds * 60); ++f) {
            s.Frames(1);
            if (seen.back() != p->currentpos) seen.push_back(p->currentpos);
            if (p->wait && !waiting) arrivals++;
            waiting = p->wait;
        }
        seen.resize(std::min(seen.size(), c.seen.size()));
        EXPECT_EQ(seen, c.seen);
        EXPECT_GE(arrivals, 2) << "each arrival is re-armed by Wait one second later";
        EXPECT_EQ(Street::State(*p), "Walk");
        EXPECT_FALSE(std::isinf(p->dist));
    }
}

TEST(PedistrinSystem, AStandingPersonKeepsItsStoredDistance) {
    Street s;
    PedistrinSystem* idle = s.Person({10, 0.05f, 2}, {10, 30});
    idle->Idle = true;
    PedistrinSystem* lost = s.Person({40, 0.05f, 2}, {40, 60});
    lost->Idle = true;
    s.Frames(2);
    EXPECT_EQ(Street::State(*idle), "Idle");
    // No path at all: never arrives.
    EXPECT_FALSE(lost->wait);
    // A path that ends where he stands: arrives on path status and remaining distance alone,
    // the stored distance (0) is never re-read.
    idle->m_Agent->SetDestination({10.5f, 0.05f, 2});
    s.Frames(3);
    EXPECT_TRUE(idle->wait);
    EXPECT_EQ(idle->currentpos, 1);
    EXPECT_EQ(idle->dist, 0.0f);
    EXPECT_FALSE(lost->wait);
}

TEST(PedistrinSystem, DeathIsReportedOnceAsTheRulesSay) {
    struct Case {
        const char* name;
        Type type;
        bool idle;
        bool stoppedFirst; // stopped by an escape before dying
        int kills;
        bool failed;
        bool enabledAfter;
    };
    const std::vector<Case> cases = {
        {"an innocent fails the mission once", Type::Normal, false, false, 0, true, false},
        {"a standing innocent too", Type::Normal, true, false, 0, true, false},
        {"a target is one kill", Type::Target, false, false, 1, false, true},
        {"a standing target is one kill", Type::Target, true, false, 1, false, true},
        {"a target already stopped reports nothing", Type::Target, false, true, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Street s;
        PedistrinSystem* p = s.Person({10, 0.05f, 2}, {20, 30}, c.type);
        (c.idle ? p->Idle : p->Walk) = true;
        s.Frames(30);
        if (c.stoppedFirst) p->m_Agent->SetStopped(true);
        p->Died = true;
        s.Frames(30);
        EXPECT_EQ(s.level->totalKilled, c.kills);
        EXPECT_EQ(s.Reason(), c.failed ? "You have Killed an Innocent Person" : "");
        EXPECT_EQ(s.level->SpecificNumber, c.failed ? game::LevelManager::kFailed : game::LevelManager::kStatement);
        EXPECT_EQ(p->enabled(), c.enabledAfter);
        EXPECT_EQ(Street::State(*p), c.stoppedFirst ? "Walk" : "Death");
        EXPECT_EQ(p->once, c.type == Type::Target && !c.stoppedFirst);
    }
}

TEST(PedistrinSystem, TargetWaitsAtHisStopUnlessRunning) {
    for (bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "walking");
        Street s;
        PedistrinSystem* p = s.Person({5, 0.05f, 2}, {10, 16, 22, 28}, Type::Target);
        p->StopOnSpecficNumber = 1;
        p->TimeToWait = 3;
        (running ? p->Run : p->Walk) = true;
        // Walk to the stop at 1.5 m/s (or run past it at 4).
        for (int f = 0; f < 60 * 12 && p->currentpos < 2 && !p->IsInvoking("WaitingforTarget"); ++f)
            s.Frames(1);
        s.Frames(2);
        if (running) {
            EXPECT_EQ(p->currentpos, 2);
            EXPECT_EQ(Street::State(*p), "Run");
            continue;
        }
        // He stands at the stop, arrival handling held for the whole wait.
        EXPECT_EQ(p->currentpos, 1);
        EXPECT_TRUE(p->wait);
        EXPECT_EQ(Street::State(*p), "Idle");
        EXPECT_NEAR(Street::X(*p), 16, 1.1);
        s.Seconds(2.5);
        EXPECT_EQ(p->currentpos, 1);
        EXPECT_TRUE(p->wait);
        s.Seconds(1.0);
        EXPECT_EQ(p->currentpos, 2);
        EXPECT_EQ(Street::State(*p), "Walk");
        EXPECT_FLOAT_EQ(p->m_Agent->speed, 1.5f);
    }
}

TEST(PedistrinSystem, AlarmedWhileWaitingRunsOnThenDropsToWalkingSpeed) {
    Street s;
    PedistrinSystem* p = s.Person({9, 0.05f, 2}, {10, 16, 22, 28, 34}, Type::Target);
    p->StopOnSpecficNumber = 0;
    p->TimeToWait = 4;
    p->Walk = true;
    s.Frames(20);
    ASSERT_TRUE(p->wait);
    ASSERT_EQ(Street::State(*p), "Idle");
    p->StartRunning();
    s.Frames(2);
    EXPECT_EQ(p->currentpos, 1);
    EXPECT_FLOAT_EQ(p->m_Agent->speed, 4.0f);
    EXPECT_EQ(Street::State(*p), "Run");
    EXPECT_FLOAT_EQ(DestX(*p), 16);
    // His wait ends later: one more point, walking speed, the running animation kept.
    s.Seconds(4);
    EXPECT_GE(p->currentpos, 2);
    EXPECT_FLOAT_EQ(p->m_Agent->speed, 1.5f);
    EXPECT_EQ(Street::State(*p), "Run");
}

TEST(PedistrinSystem, TargetBasedLevelsStandPeopleAtTheirNextPointExceptLevelTen) {
    for (int levelIndex : {2, 10}) {
        SCOPED_TRACE(levelIndex);
        Street s(2, levelIndex, true);
        PedistrinSystem* p = s.Person({5, 0.05f, 2}, {10, 16, 22, 28}, Type::Target);
        p->StopOnSpecficNumber = -1;
        p->Walk = true;
        s.Seconds(9);
        if (levelIndex == 10) {
            EXPECT_FALSE(p->OutSources2);
            EXPECT_FLOAT_EQ(p->m_Agent->speed, 1.5f);
            // The alarm makes him run, keeping his way.
            const float dest = DestX(*p);
            const int pos = p->currentpos;
            p->StartRunning();
            EXPECT_EQ(p->currentpos, pos + 1);
            EXPECT_FLOAT_EQ(DestX(*p), dest);
            continue;
        }
        // The first Wait set OutSources2: the next point he reached, he chose the following one and
        // stood still there.
        EXPECT_TRUE(p->OutSources2);
        EXPECT_FLOAT_EQ(p->m_Agent->speed, 0.0f);
        EXPECT_EQ(Street::State(*p), "Idle");
        EXPECT_EQ(p->currentpos, 2);
        EXPECT_NEAR(Street::X(*p), 16, 1.2);
        // The alarm sets him running on (a target moves on one more point); he stops again at the
        // next point he reaches.
        p->StartRunning();
        EXPECT_EQ(p->currentpos, 3);
        s.Seconds(0.5);
        EXPECT_GT(Street::X(*p), 16.5f);
        EXPECT_EQ(Street::State(*p), "Run");
        s.Seconds(4);
        EXPECT_FLOAT_EQ(p->m_Agent->speed, 0.0f);
        EXPECT_NEAR(Street::X(*p), 28, 1.2);
    }
}

TEST(PedistrinSystem, EscapesFailTheMissionOrCountInEndless) {
    {
        Street s(2);
        PedistrinSystem* p = s.Person({5, 0.05f, 2}, {10, 16}, Type::Target);
        p->StopOnSpecficNumber = -1;
        p->FailIfReachedEnable = true;
        p->FailIfReached = 1;
        p->Walk = true;
        s.Seconds(10);
        EXPECT_EQ(s.Reason(), "You have Missed the Target he is long gone");
        EXPECT_EQ(s.level->SpecificNumber, game::LevelManager::kFailed);
        EXPECT_TRUE(p->m_Agent->isStopped);
        EXPECT_TRUE(p->enabled());
        EXPECT_TRUE(p->wait);
    }
    Street s(3);
    std::vector<PedistrinSystem*> runners;
    for (int i = 0; i < 4; ++i) {
        PedistrinSystem* p = s.Person({float(5 + i * 12), 0.05f, 2}, {float(8 + i * 12)}, Type::Target);
        p->StopOnSpecficNumber = -1;
        p->FailIfReachedEnable = true;
        p->FailIfReached = 0;
        p->enabled(); // started one by one below
        p->SetEnabled(false);
        runners.push_back(p);
    }
    s.Frames(1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        runners[size_t(i)]->SetEnabled(true);
        runners[size_t(i)]->GothierforSpecifc();
        s.Seconds(3);
        EXPECT_EQ(s.level->MissedCounter, i + 1);
        EXPECT_FALSE(runners[size_t(i)]->enabled());
        EXPECT_TRUE(runners[size_t(i)]->m_Agent->isStopped);
        if (i < 2) {
            EXPECT_EQ(s.Reason(), "");
        }
        if (i == 2) {
            EXPECT_EQ(s.Reason(), "You have Missed 3 Targets GAMEOVER");
            EXPECT_EQ(s.level->SpecificNumber, game::LevelManager::kFailed);
            s.reason->SetText("");
            s.level->SpecificNumber = game::LevelManager::kNoOutcome;
        }
        if (i == 3) {
            EXPECT_EQ(s.Reason(), "") << "a later escape fails nothing again";
            EXPECT_EQ(s.level->SpecificNumber, game::LevelManager::kNoOutcome);
        }
    }
}

TEST(PedistrinSystem, StepsPastTheEndOfTheRouteEndWithoutADestination) {
    Street s;
    PedistrinSystem* p = s.Person({5, 0.05f, 2}, {10, 16}, Type::Target);
    p->StopOnSpecficNumber = 1;
    p->TimeToWait = 1;
    p->Walk = true;
    s.Seconds(10);
    // Waited at the last point; the end of the wait finds no point after it.
    EXPECT_EQ(p->currentpos, 1);
    EXPECT_FLOAT_EQ(DestX(*p), 16);
    EXPECT_TRUE(p->wait) << "no Wait was scheduled";
    EXPECT_FALSE(p->IsInvoking("Wait"));
    EXPECT_EQ(Street::State(*p), "Walk") << "the animation already changed stays";
    // The alarm likewise: running, no new point, nothing scheduled.
    p->StartRunning();
    EXPECT_TRUE(p->Run);
    EXPECT_EQ(p->currentpos, 1);
    EXPECT_FALSE(p->IsInvoking("Wait"));
    // An empty route gives nothing to head for and never reads out of it.
    PedistrinSystem* empty = s.Person({30, 0.05f, 2}, {}, Type::Target);
    empty->Walk = true;
    s.Frames(2);
    empty->GothierforSpecifc();
    empty->CalledBYCar(nullptr);
    empty->NextDestinationTarget();
    empty->NextDestinationNormal();
    EXPECT_EQ(empty->currentpos, 0);
    EXPECT_FALSE(empty->IsInvoking("Wait"));
}

TEST(PersonSounds, StepsAsHeWalksAndCriesOnceWhenHeRuns) {
    Street s;
    PedistrinSystem* p = s.Person({5, 0.05f, 2}, {30, 60});
    p->Walk = true;
    auto* source = p->gameObject().AddComponent<engine::AudioSource>();
    auto* sounds = p->gameObject().AddComponent<game::PersonSounds>();
    sounds->Person = p;
    sounds->Source = source;
    s.Seconds(4);
    // About 1.5 m/s for 4 s, a step every 0.6 m (the first second partly spent speeding up).
    EXPECT_GE(sounds->steps, 7);
    EXPECT_LE(sounds->steps, 11);
    EXPECT_FALSE(sounds->panicked);
    p->StartRunning();
    s.Frames(2);
    EXPECT_TRUE(sounds->panicked);
    const int before = sounds->steps;
    p->Died = true;
    s.Seconds(2);
    EXPECT_EQ(sounds->steps, before) << "quiet once dead";
}
