/*
 * Checks what the engine produces when it instantiates a template tree and when it swaps scenes.
 * The copy tests build a template in the engine's template store, instantiate it into the active
 * scene and read the shared Journal to see which lifecycle calls ran, and with which field values.
 * The scene test registers builders that count their runs, requests loads and steps frames,
 * because a requested load takes effect inside Frame.
 */
#include "TestComponents.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace enginetest;

namespace {
/// A template: Root(Recorder "root" -> target Child, peers [child recorder, outside recorder]) /
/// Child(Recorder).
struct TemplateFixture : EngineFixture {
    GameObject* tmpl;
    GameObject* outside;
    // Each value set here differs from Recorder's defaults, so a field that was not copied shows
    // up in the test. The outside recorder lives in the active scene and wakes at once, while the
    // template's recorders stay asleep in the store.
    TemplateFixture() {
        outside = engine.CreateGameObject("Outside");
        auto* outsideRec = outside->AddComponent<Recorder>();
        Scene& store = engine.templateStore();
        tmpl = store.CreateObject("Bullet");
        GameObject* child = store.CreateObject("Tip", &tmpl->transform());
        child->transform().SetLocalPosition({0, 0, 2});
        child->SetLayer(9);
        auto* rootRec = tmpl->AddComponent<Recorder>();
        auto* childRec = child->AddComponent<Recorder>();
        rootRec->label = "root";
        rootRec->calls = 7;
        rootRec->target = child;
        // One peer inside the template and one outside it, so a single list covers both the
        // reference that must be remapped and the one that must be kept.
        rootRec->peers = {childRec, outsideRec};
        childRec->label = "tip";
        childRec->SetEnabled(false);
    }
};
} // namespace

TEST(Copies, WholeTreeWithFieldsAndRemappedReferences) {
    TemplateFixture f;
    // The two entries are the outside recorder's Awake and OnEnable. The Journal is not cleared
    // afterwards, so the later checks count by label instead of comparing the whole list.
    EXPECT_EQ(Journal().size(), 2u); // only the outside recorder woke: templates never do
    GameObject* copy = f.engine.Instantiate(*f.tmpl, Vec3(5, 0, 0), math::Identity());
    ASSERT_NE(copy, f.tmpl);
    EXPECT_EQ(copy->name(), "Bullet(Clone)");
    EXPECT_EQ(copy->scene(), &f.engine.activeScene());
    auto* rec = copy->GetComponent<Recorder>();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->label, "root");
    EXPECT_EQ(rec->calls, 7);
    GameObject* tip = &copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(tip->layer(), 9);
    // The root lands at (5, 0, 0) without rotation and the tip keeps its local (0, 0, 2), which
    // gives world (5, 0, 2).
    EXPECT_NEAR(tip->transform().position().z, 2.0f, 1e-5);
    EXPECT_NEAR(tip->transform().position().x, 5.0f, 1e-5);
    // Inside references point into the copy, outside ones stay.
    EXPECT_EQ(rec->target.Get(), tip);
    ASSERT_EQ(rec->peers.size(), 2u);
    EXPECT_EQ(rec->peers[0].Get(), tip->GetComponent<Recorder>());
    EXPECT_EQ(rec->peers[1].Get(), f.outside->GetComponent<Recorder>());
    EXPECT_FALSE(tip->GetComponent<Recorder>()->enabled());
    // The copy wakes with its final fields and pose; the disabled one only awakes.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "root:Awake"), 1);
    // The label in these lines proves the order: had Awake run before the fields were copied, it
    // would have logged the default prefix "r" instead of "tip".
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "tip:Awake"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "tip:OnEnable"), 0);
    // The template is untouched.
    EXPECT_EQ(f.tmpl->GetComponent<Recorder>()->target.Get(), &f.tmpl->transform().GetChild(0)->gameObject());
}

namespace {
// Keeps the world position it had when Awake ran, so a test can tell a copy that was placed first
// from one that was moved after waking.
class PoseAtAwake : public Component {
    ENGINE_COMPONENT(PoseAtAwake)
public:
    // Starts away from the expected pose, so a copy whose Awake did not run fails the comparison.
    Vec3 seen{-1};

protected:
    void Awake() override { seen = transform().position(); }
};
ENGINE_DEFINE_COMPONENT(PoseAtAwake, Component) {}
} // namespace

TEST(Copies, PlacedCopiesWakeAtTheirPlace) {
    TemplateFixture f;
    f.tmpl->AddComponent<PoseAtAwake>();
    GameObject* copy = f.engine.Instantiate(*f.tmpl, Vec3(3, 4, 5), math::Identity());
    Vec3 seen = copy->GetComponent<PoseAtAwake>()->seen;
    EXPECT_FLOAT_EQ(seen.x, 3);
    EXPECT_FLOAT_EQ(seen.y, 4);
    EXPECT_FLOAT_EQ(seen.z, 5);
    EXPECT_TRUE(f.tmpl->activeSelf()); // the template is never touched
}

TEST(Copies, UnderAParentKeepsLocalPose) {
    TemplateFixture f;
    GameObject* holder = f.engine.CreateGameObject("Holder");
    holder->transform().SetPosition({0, 10, 0});
    GameObject* copy = f.engine.Instantiate(*f.tmpl, &holder->transform());
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    // The template root was never moved, so its local position is the origin and the holder's
    // height of 10 becomes its world height. Keeping the world pose instead would leave it at 0.
    EXPECT_NEAR(copy->transform().position().y, 10.0f, 1e-5);
    EXPECT_TRUE(copy->activeInHierarchy());
}

TEST(Scenes, ByIndexAndNameReplacedAtEndOfFrame) {
    // Counts the builder runs per scene, which shows at the end that the failed load did not
    // rebuild Training.
    int builds[2] = {0, 0};
    Engine engine;
    engine.SetSceneList({{"Menu",
                          [&](Scene& s, std::string&) {
                              builds[0]++;
                              s.CreateObject("MenuThing");
                              return true;
                          }},
                         {"Training",
                          [&](Scene& s, std::string&) {
                              builds[1]++;
                              s.CreateObject("Range");
                              return true;
                          }},
                         {"Broken", [](Scene&, std::string& e) {
                              e = "missing file";
                              return false;
                          }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
    EXPECT_EQ(engine.activeScene().name(), "Menu");
    EXPECT_EQ(engine.activeScene().buildIndex(), 0);

    GameObject* keeper = engine.CreateGameObject("Services");
    keeper->AddComponent<Recorder>();
    keeper->DontDestroyOnLoad();
    // A handle rather than a pointer, because the object is gone after the scene change and the
    // handle must then read empty.
    Handle<GameObject> menuThing(engine.Find("MenuThing"));

    // True means that the request was accepted. The old scene stays active until the next Frame
    // carries out the swap.
    EXPECT_TRUE(engine.LoadScene("Training"));
    EXPECT_EQ(engine.activeScene().name(), "Menu"); // not yet
    engine.Frame(0.016);
    EXPECT_EQ(engine.activeScene().name(), "Training");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_FALSE(menuThing);
    EXPECT_NE(engine.Find("Range"), nullptr);
    ASSERT_NE(engine.Find("Services"), nullptr); // survived
    EXPECT_NE(engine.FindObjectOfType<Recorder>(), nullptr);

    // The list has indices 0 to 2, so 7 and the unknown name are refused at the call. Index 2
    // exists and is accepted; its failure comes only when the builder runs during the frame.
    EXPECT_FALSE(engine.LoadScene(7));
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    EXPECT_TRUE(engine.LoadScene(2));
    engine.Frame(0.016);
    EXPECT_EQ(engine.activeScene().name(), "Training"); // a scene that fails to build leaves the old one
    EXPECT_NE(engine.Find("Range"), nullptr);
    EXPECT_EQ(builds[1], 1);
}
