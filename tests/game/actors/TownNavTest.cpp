// The town's navigation mesh as shipped: people keep to sidewalks and crossings, cars to roads,
// and both reach their points over it.
#include "ActorsFixture.h"

namespace {

// Holds an engine with one empty scene and the shipped mesh loaded into its navigation system. One
// test puts an agent on that mesh and steps time until it should have arrived; the other only
// queries points, so it runs no frames.
struct Town {
    // Must stay declared before nav: members initialise in declaration order, and nav is bound to
    // a system added to this engine.
    engine::Engine engine;
    engine::NavigationSystem& nav;
    Town() : nav(engine.AddSystem<engine::NavigationSystem>()) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine.SetSceneList({{"Town", [](engine::Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
        EXPECT_TRUE(nav.LoadNavMesh(SNIPER_SOURCE_DIR "/assets/nav/town.nav"));
    }
    engine::NavMeshAgent* Agent(engine::Vec3 at, std::vector<engine::NavArea> areas, float speed) {
        engine::GameObject* g = engine.CreateGameObject("Agent");
        g->transform().SetPosition(at);
        auto* a = g->AddComponent<engine::NavMeshAgent>();
        a->areas = std::move(areas);
        a->speed = speed;
        a->radius = 0.35f;
        return a;
    }
    void Seconds(double s) {
        // The cast drops any part frame; 25 s gives 750 steps.
        for (int i = 0; i < int(s * 30); ++i)
            engine.Frame(1.0 / 30.0);
    }
};

// Crossing is in both lists, so the two masks overlap there and nowhere else.
std::vector<engine::NavArea> Feet() { return actorstest::Areas({"Sidewalk", "Crossing"}); }
std::vector<engine::NavArea> Wheels() { return actorstest::Areas({"Road", "Crossing"}); }

} // namespace

TEST(TownNav, PeopleAndCarsReachTheirPointsOnTheirOwnGround) {
    struct Case {
        const char* name;
        engine::Vec3 from, to;
        bool car;
        double seconds;
    };
    // Each time limit covers the trip with little to spare: 60 m at 1.2 m/s takes 50 s of 60, the
    // corner at most 47 m or about 39 s of 40, and the car's 135 m at 7 m/s about 19 s of 25.
    const std::vector<Case> cases = {
        {"along a sidewalk and over a crossing", {-34, 0.07f, 6.5f}, {26, 0.07f, 6.5f}, false, 60},
        {"round a block corner", {-30, 0.07f, 6.5f}, {-6.5f, 0.07f, 30}, false, 40},
        {"a car along its lane through a junction", {-95, 0.02f, -2.5f}, {40, 0.02f, -2.5f}, true, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Town t;
        engine::NavMeshAgent* a = t.Agent(c.from, c.car ? Wheels() : Feet(), c.car ? 7.0f : 1.2f);
        a->SetDestination(c.to);
        t.Seconds(c.seconds);
        // A path that stops short of the goal could still be walked to its end, so status and
        // actual position are checked as well as remaining distance.
        EXPECT_EQ(a->pathStatus(), engine::NavPathStatus::Complete);
        EXPECT_LE(a->remainingDistance(), 1.0f);
        EXPECT_LT(glm::distance(a->transform().position(), c.to), 1.0f);
    }
}

TEST(TownNav, PeopleStayOffTheRoadAndCarsOffTheSidewalks) {
    Town t;
    const uint16_t feet = engine::NavAreaMask(Feet()), wheels = engine::NavAreaMask(Wheels());
    struct Case {
        const char* name;
        engine::Vec3 at;
        bool walkable, drivable;
    };
    const std::vector<Case> cases = {
        {"mid road", {-20, 0.02f, 0}, false, true},
        {"sidewalk", {-20, 0.07f, 6.5f}, true, false},
        {"crossing over a road", {0, 0.05f, 6.5f}, true, true},
        {"crossing over the other road", {6.5f, 0.05f, 40}, true, true},
        {"roof of a building", {-20, 12, 20}, false, false},
    };
    // Both masks are tried at the same point, so a mislabelled area shows up even where some mesh
    // exists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::NavMeshHit hit;
        EXPECT_EQ(t.nav.SamplePosition(c.at, 0.8f, hit, feet), c.walkable);
        EXPECT_EQ(t.nav.SamplePosition(c.at, 0.8f, hit, wheels), c.drivable);
    }
}

