#include "TestComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using namespace enginetest;
using testing::ElementsAre;

namespace {
/// Creates another recorder during its own first Update.
class Spawner : public Component {
    ENGINE_COMPONENT(Spawner)
public:
    Handle<Recorder> spawned;

protected:
    void Update() override {
        // Without this guard a new recorder would appear in each frame, and the expected journal
        // would no longer match.
        if (spawned) return;
        GameObject* g = Engine::Current().CreateGameObject("Spawned");
        auto* r = g->AddComponent<Recorder>();
        r->label = "s"; // set after Awake, so Awake logs the default label
        spawned = r;
    }
};
ENGINE_DEFINE_COMPONENT(Spawner, Component) {}
} // namespace

TEST(Lifecycle, OrderAcrossFramesAndStates) {
    EngineFixture f;
    GameObject* g = f.engine.CreateGameObject("G");
    auto* r = g->AddComponent<Recorder>();
    EXPECT_THAT(Journal(), ElementsAre("r:Awake", "r:OnEnable"));
    EXPECT_EQ(r->updates, 0);
    f.Frames(1);
    // Start waits for the first frame and comes right before the first Update. Recorder journals
    // its first Update alone, so later frames are followed through the updates counter.
    EXPECT_THAT(Journal(), ElementsAre("r:Awake", "r:OnEnable", "r:Start", "r:Update"));

    Journal().clear();
    r->SetEnabled(false);
    f.Frames(2);
    EXPECT_EQ(r->updates, 1);
    // Enabling the component and toggling its object use the same pair of callbacks: SetEnabled
    // gives the first OnDisable and OnEnable, SetActive the second. They run inside the calls,
    // without waiting for a frame.
    r->SetEnabled(true);
    g->SetActive(false);
    g->SetActive(true);
    f.Frames(1);
    EXPECT_EQ(r->updates, 2);
    // Start ran once only, though the component was enabled again.
    EXPECT_THAT(Journal(), ElementsAre("r:OnDisable", "r:OnEnable", "r:OnDisable", "r:OnEnable"));

    Journal().clear();
    f.engine.Destroy(g);
    EXPECT_TRUE(Journal().empty()); // nothing happens until the end of the frame
    f.Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("r:OnDisable", "r:OnDestroy"));
}

TEST(Lifecycle, InactiveObjectWakesWhenFirstActivated) {
    EngineFixture f;
    GameObject* parent = f.engine.CreateGameObject("P");
    // Deactivated before the child exists, so the recorder is added under an inactive parent and
    // does not wake on AddComponent.
    parent->SetActive(false);
    GameObject* child = f.engine.CreateGameObject("C", &parent->transform());
    auto* r = child->AddComponent<Recorder>();
    f.Frames(3);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(r->updates, 0);
    parent->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("r:Awake", "r:OnEnable"));
    f.Frames(1);
    EXPECT_EQ(r->updates, 1);
}

TEST(Lifecycle, DisabledComponentAwakesButDoesNotStart) {
    EngineFixture f;
    GameObject* g = f.engine.CreateGameObject("G");
    g->SetActive(false);
    auto* r = g->AddComponent<Recorder>();
    r->SetEnabled(false);
    g->SetActive(true);
    f.Frames(2);
    EXPECT_THAT(Journal(), ElementsAre("r:Awake"));
    // Awake already ran on activation and is not repeated; OnEnable comes now, and Start with the
    // next frame.
    r->SetEnabled(true);
    f.Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("r:Awake", "r:OnEnable", "r:Start", "r:Update"));
}

TEST(Lifecycle, ObjectsCreatedDuringAFrameUpdateFromTheNext) {
    EngineFixture f;
    auto* sp = f.engine.CreateGameObject("Spawner")->AddComponent<Spawner>();
    f.Frames(1);
    ASSERT_TRUE(sp->spawned);
    EXPECT_EQ(sp->spawned->updates, 0); // created during Update: not updated in the same frame
    EXPECT_THAT(Journal(), ElementsAre("r:Awake", "r:OnEnable"));
    f.Frames(1);
    EXPECT_EQ(sp->spawned->updates, 1);
    // The spawned recorder journals Awake under "r" because its label was assigned after
    // AddComponent returned. Its Start and Update come a frame later, under "s".
    EXPECT_THAT(Journal(), ElementsAre("r:Awake", "r:OnEnable", "s:Start", "s:Update"));
}

TEST(Lifecycle, FixedUpdateOnlyWhileEnabledAndActive) {
    EngineFixture f;
    GameObject* g = f.engine.CreateGameObject("G");
    auto* r = g->AddComponent<Recorder>();
    f.Frames(1, 0.02); // one step of 0.02
    EXPECT_EQ(r->fixedUpdates, 1);
    g->SetActive(false);
    // Time for five more fixed steps passes, yet the count stays at 1 because the object is
    // inactive.
    f.Frames(5, 0.02);
    EXPECT_EQ(r->fixedUpdates, 1);
}

// Whichever order two destroy requests come in, the one that falls due first decides when the
// object goes.
TEST(Destroy, DelayedRemovalEarliestWins) {
    struct Case {
        float first, second, expectGoneAfter;
    } cases[] = {
        {1.0f, 3.0f, 1.0f}, // a later second request does not postpone
        {3.0f, 1.0f, 1.0f}, // an earlier second request brings it forward
        {2.0f, 0.0f, 0.0f}, // destroy now wins over any delay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        EngineFixture f;
        GameObject* g = f.engine.CreateGameObject("G");
        Handle<GameObject> h(g);
        f.engine.Destroy(g, c.first);
        f.engine.Destroy(g, c.second);
        double t = 0;
        // The limit of 10 seconds turns an object that is never removed into a failed check
        // instead of an endless loop.
        while (h && t < 10) {
            f.engine.Frame(0.1);
            t += 0.1;
        }
        // A delay of 0 still needs one frame for the removal, so 0.1 is expected there. The
        // tolerance of 0.11 allows one frame of 0.1 either way, for example 0.9 to 1.1 for a delay
        // of 1.
        EXPECT_NEAR(t, c.expectGoneAfter + 0.1 * (c.expectGoneAfter == 0 ? 1 : 0), 0.11);
    }
}

TEST(Destroy, ComponentAloneAndSubtree) {
    EngineFixture f;
    GameObject* g = f.engine.CreateGameObject("G");
    GameObject* kid = f.engine.CreateGameObject("Kid", &g->transform());
    auto* r = g->AddComponent<Recorder>();
    Handle<Recorder> hr(r);
    // Destroying the component leaves its object alive. The lookup stops finding it at once, but
    // the handle empties only after the frame.
    f.engine.Destroy(r);
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr); // marked components are not found
    f.Frames(1);
    EXPECT_FALSE(hr);
    EXPECT_TRUE(Handle<GameObject>(g));
    Handle<GameObject> hk(kid);
    // The kid is never destroyed by itself; it goes because its parent does.
    f.engine.Destroy(g);
    f.Frames(1);
    EXPECT_FALSE(hk);
    EXPECT_TRUE(f.engine.activeScene().roots().empty());
}

namespace {
/// Keeps the base class's empty per-frame calls: the frame loop learns to leave it out.
class Idle : public Component {};
/// The same reflected type as its base (it declares none of its own) but with an Update of its own.
class BusyIdle : public Idle {
public:
    int updates = 0;

protected:
    void Update() override { updates++; }
};
} // namespace

// The frame loop calls each phase only on types that do something in it. It learns that from the
// C++ type, not the reflected one, so a subclass sharing its base's reflected type keeps its calls,
// and a component added after the lists were made joins them in the next frame.
TEST(Lifecycle, PerFrameCallsReachOnlyTypesThatHaveThem) {
    EngineFixture f;
    GameObject* g = f.engine.CreateGameObject("G");
    g->AddComponent<Idle>();
    auto* first = g->AddComponent<BusyIdle>();
    auto* recorder = g->AddComponent<Recorder>();
    f.Frames(3, 0.02);
    EXPECT_EQ(first->updates, 3);
    EXPECT_EQ(recorder->updates, 3);
    EXPECT_EQ(recorder->fixedUpdates, 3);
    auto* late = f.engine.CreateGameObject("Late")->AddComponent<BusyIdle>();
    f.Frames(2, 0.02);
    EXPECT_EQ(first->updates, 5);
    EXPECT_EQ(late->updates, 2);
    late->SetEnabled(false);
    f.Frames(1, 0.02);
    EXPECT_EQ(late->updates, 2);
    EXPECT_EQ(first->updates, 6);
}
