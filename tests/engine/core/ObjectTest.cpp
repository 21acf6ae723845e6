/*
 * Covers the object model that other engine features build on: transforms, the hierarchy, lookups,
 * handles and messages sent by name. The tests build small trees in the fixture's scene, change
 * one thing and check the effect on related objects, such as a child whose parent moved.
 * Destruction needs a frame to complete, so the handle test checks both before and after stepping.
 */
#include "TestComponents.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace enginetest;

namespace {
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Transform, WorldAndLocalAcrossParentChanges) {
    EngineFixture f;
    GameObject* parent = f.engine.CreateGameObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    GameObject* child = f.engine.CreateGameObject("Child");
    child->transform().SetPosition({10, 0, 5});

    struct Step {
        const char* what;
        bool stays;
        Vec3 expectWorld;
        Vec3 expectLocal;
    };
    // Keeping the world pose: forward (z) of the parent is world +x, so world (10,0,5) is local (-5,0,0).
    child->transform().SetParent(&parent->transform(), true);
    ExpectVec(child->transform().position(), {10, 0, 5});
    ExpectVec(child->transform().localPosition(), {-5, 0, 0});
    ExpectVec(child->transform().forward(), {0, 0, 1});

    // Moving the parent carries the child.
    parent->transform().SetPosition({0, 0, 0});
    // The local offset (-5, 0, 0) is unchanged, and the parent's yaw of 90 turns local x into
    // world -z, which gives (0, 0, 5).
    ExpectVec(child->transform().position(), {0, 0, 5});

    // Keeping the local pose instead.
    child->transform().SetParent(nullptr, false);
    // The local values become the world values once there is no parent, so the child jumps from
    // (0, 0, 5) to (-5, 0, 0).
    ExpectVec(child->transform().position(), {-5, 0, 0});
    EXPECT_EQ(child->transform().parent(), nullptr);
    // A detached object joins the end of the scene's root list.
    EXPECT_EQ(f.engine.activeScene().roots().back(), child);
}

TEST(Transform, PointsDirectionsAndVersions) {
    EngineFixture f;
    GameObject* g = f.engine.CreateGameObject("G");
    g->transform().SetPosition({1, 2, 3});
    g->transform().SetEulerAngles({0, 90, 0});
    g->transform().SetLocalScale({2, 2, 2});
    // Scale, rotation and position apply in that order: (0, 0, 1) becomes (0, 0, 2), yaw 90 turns
    // it to (2, 0, 0), and adding (1, 2, 3) gives (3, 2, 3).
    ExpectVec(g->transform().TransformPoint({0, 0, 1}), {3, 2, 3});
    ExpectVec(g->transform().InverseTransformPoint({3, 2, 3}), {0, 0, 1});
    // Directions take the rotation but neither the scale of 2 nor the position, so the length
    // stays 1.
    ExpectVec(g->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    GameObject* c = f.engine.CreateGameObject("C", &g->transform());
    // The child's version must grow although only its parent moves; otherwise code that compares
    // versions would keep using an outdated world pose.
    uint64_t before = c->transform().worldVersion();
    g->transform().Translate({0, 0, 1}, Space::World);
    EXPECT_GT(c->transform().worldVersion(), before);
    // A parent cycle is refused.
    g->transform().SetParent(&c->transform());
    // The refused call leaves g as a root instead of making it a child of its own child.
    EXPECT_EQ(g->transform().parent(), nullptr);
}

TEST(Hierarchy, ChildrenOrderFindAndPaths) {
    EngineFixture f;
    GameObject* root = f.engine.CreateGameObject("Canvas");
    GameObject* a = f.engine.CreateGameObject("A", &root->transform());
    GameObject* b = f.engine.CreateGameObject("B", &root->transform());
    GameObject* deep = f.engine.CreateGameObject("Deep", &b->transform());
    EXPECT_EQ(root->transform().GetChild(0), &a->transform());
    EXPECT_EQ(root->transform().GetChild(1), &b->transform());
    // An index past the end or below zero gives null, so callers have to check the result.
    EXPECT_EQ(root->transform().GetChild(2), nullptr);
    EXPECT_EQ(root->transform().GetChild(-1), nullptr);
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    EXPECT_EQ(root->transform().Find("B/Deep"), &deep->transform());
    EXPECT_EQ(root->transform().Find("B/Nope"), nullptr);
    EXPECT_EQ(deep->transform().Path(), "Canvas/B/Deep");
    EXPECT_EQ(f.engine.Find("Canvas/B/Deep"), deep);
    // A bare name matches at any depth, while a name with slashes is followed as a path from the
    // root.
    EXPECT_EQ(f.engine.Find("Deep"), deep);
    // Inactive objects are not found by name, but are by transform path.
    b->SetActive(false);
    EXPECT_EQ(f.engine.Find("Deep"), nullptr);
    EXPECT_EQ(root->transform().Find("B/Deep"), &deep->transform());
    // Switching B off changes what Deep inherits, not Deep's own flag, so Deep becomes active
    // again together with B.
    EXPECT_FALSE(deep->activeInHierarchy());
    EXPECT_TRUE(deep->activeSelf());
}

TEST(Hierarchy, TagsLayersAndComponentSearch) {
    EngineFixture f;
    GameObject* root = f.engine.CreateGameObject("Root");
    GameObject* kid = f.engine.CreateGameObject("Kid", &root->transform());
    kid->SetTag("Player");
    kid->SetLayer(31);
    EXPECT_EQ(kid->layer(), 31);
    kid->SetLayer(40); // clamped
    EXPECT_EQ(kid->layer(), 31);
    auto* r = kid->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    // The upward search begins at the object itself, as the downward one does; plain GetComponent
    // looks at a single object.
    EXPECT_EQ(kid->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(f.engine.FindObjectOfType<Recorder>(), r);
    EXPECT_EQ(f.engine.FindGameObjectsWithTag("Player").size(), 1u);
    kid->SetActive(false);
    // Searches pass over inactive objects unless the argument true asks for them.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(f.engine.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(f.engine.FindObjectOfType<Recorder>(true), r);
    EXPECT_EQ(kid->GetComponent(Recorder::StaticType()), r);
    EXPECT_TRUE(Recorder::StaticType().IsA(Component::StaticType()));
    // The registry returns the very same type object as StaticType, so types can be compared by
    // address.
    EXPECT_EQ(TypeRegistry::Find("Recorder"), &Recorder::StaticType());
}

TEST(Handles, ReadEmptyOnceTheTargetIsRemoved) {
    EngineFixture f;
    GameObject* g = f.engine.CreateGameObject("G");
    auto* r = g->AddComponent<Recorder>();
    Handle<GameObject> hg(g);
    Handle<Recorder> hr(r);
    // Static storage outlives the engine in f. The handle must not keep its target alive and must
    // read empty once the target is gone.
    static Handle<Recorder> s_instance; // a process-wide current-instance registration
    s_instance = r;
    f.engine.Destroy(g);
    EXPECT_TRUE(hg); // marked, still there until the end of the frame
    EXPECT_TRUE(g->IsDestroying());
    f.Frames(1);
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hr);
    EXPECT_FALSE(s_instance);
    EXPECT_EQ(s_instance.Get(), nullptr);
    // A new object in the reused slot does not answer to the old handle.
    GameObject* n = f.engine.CreateGameObject("N");
    EXPECT_FALSE(hg);
    // Comparing the slot alone would make these two equal and let an old handle reach an unrelated
    // new object.
    EXPECT_NE(Handle<GameObject>(n), hg);
}

TEST(Messages, ReachObjectAndAncestorsWithoutReceiver) {
    EngineFixture f;
    GameObject* top = f.engine.CreateGameObject("Top");
    GameObject* mid = f.engine.CreateGameObject("Mid", &top->transform());
    GameObject* leaf = f.engine.CreateGameObject("Leaf", &mid->transform());
    auto* rt = top->AddComponent<Recorder>();
    auto* rl = leaf->AddComponent<Recorder>();
    // Mid has no component that takes the message, yet it still travels on to top, so both
    // recorders add 5.
    leaf->SendMessageUpwards("Add", {Value(5)});
    EXPECT_EQ(rl->calls, 5);
    EXPECT_EQ(rt->calls, 5);
    // SendMessage addresses one object and does not climb, so top keeps its 5.
    mid->SendMessage("Add", {Value(1)}); // mid has no receiver: nothing happens, nothing breaks
    EXPECT_EQ(rt->calls, 5);
    // A name that no receiver has registered is ignored, so the Ping that follows raises 5 to 6.
    leaf->SendMessageUpwards("NoSuchMethod");
    top->SendMessage("Ping");
    EXPECT_EQ(rt->calls, 6);
}
