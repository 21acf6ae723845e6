#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;
using namespace physicstest;

namespace {

/// A row of unit boxes along +z at z = 5, 10, 15, 20 on layers 0, 3, 31, 0 (the last a trigger).
struct RayWorld : PhysicsFixture {
    BoxCollider* boxes[4];
    RayWorld() {
        boxes[0] = Box("A", {0, 0, 5}, Vec3(1), 0);
        boxes[1] = Box("B", {0, 0, 10}, Vec3(1), 3);
        boxes[2] = Box("C", {0, 0, 15}, Vec3(1), 31);
        boxes[3] = Box("T", {0, 0, 20}, Vec3(1), 0);
        boxes[3]->isTrigger = true;
        physics.SyncTransforms();
    }
    std::vector<std::string> AllNames(Vec3 origin, Vec3 dir, float len, LayerMask mask, bool triggers) {
        std::vector<std::string> names;
        for (const RaycastHit& h : physics.RaycastAll(origin, dir, len, mask, triggers))
            names.push_back(h.gameObject->name());
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct RayCase {
    const char* what;
    Vec3 origin, dir;
    float length;
    LayerMask mask;
    bool triggers;
    std::vector<std::string> expected; ///< sorted names
};

} // namespace

TEST(Raycast, TableOfMasksLengthsAndTriggers) {
    RayWorld w;
    const Vec3 o(0, 0, 0), fwd(0, 0, 1);
    const LayerMask L31 = LayerMask(1) << 31;
    const RayCase cases[] = {
        {"all layers with triggers", o, fwd, 100, kAllLayers, true, {"A", "B", "C", "T"}},
        {"triggers off", o, fwd, 100, kAllLayers, false, {"A", "B", "C"}},
        {"mask none", o, fwd, 100, 0, true, {}},
        {"only layer 3", o, fwd, 100, 1u << 3, true, {"B"}},
        {"only layer 31", o, fwd, 100, L31, true, {"C"}},
        {"everything but 31", o, fwd, 100, ~L31, false, {"A", "B"}},
        {"ends exactly on the first face", o, fwd, 4.5f, kAllLayers, true, {"A"}},
        {"ends just short of it", o, fwd, 4.49f, kAllLayers, true, {}},
        {"zero length", o, fwd, 0, kAllLayers, true, {}},
        {"negative length", o, fwd, -3, kAllLayers, true, {}},
        {"zero direction", o, Vec3(0), 100, kAllLayers, true, {}},
        {"NaN length", o, fwd, std::nanf(""), kAllLayers, true, {}},
        {"starts inside A: A is not reported", {0, 0, 5}, fwd, 100, kAllLayers, false, {"B", "C"}},
        {"unnormalised direction", o, fwd * 7.0f, 10.6f, kAllLayers, true, {"A", "B"}},
        {"infinite length", o, fwd, INFINITY, kAllLayers, true, {"A", "B", "C", "T"}},
        {"pointing away", o, -fwd, 100, kAllLayers, true, {}},
    };
    for (const RayCase& c : cases)
        EXPECT_EQ(w.AllNames(c.origin, c.dir, c.length, c.mask, c.triggers), c.expected) << c.what;
}

TEST(Raycast, NearestHitReportsPointNormalDistanceAndObject) {
    RayWorld w;
    RaycastHit hit;
    ASSERT_TRUE(w.physics.Raycast({0, 0.2f, 0}, {0, 0, 1}, hit, 100, kAllLayers));
    EXPECT_EQ(hit.collider, w.boxes[0]);
    EXPECT_EQ(hit.gameObject, &w.boxes[0]->gameObject());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // The nearest on the mask, skipping what the mask leaves out.
    ASSERT_TRUE(w.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1u << 31));
    EXPECT_EQ(hit.collider, w.boxes[2]);
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
    // Triggers off: the ray from past C sees nothing.
    EXPECT_FALSE(w.physics.Raycast({0, 0, 16}, {0, 0, 1}, hit, 100, kAllLayers, false));
    // The facade goes to the same world.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 5.0f, kAllLayers));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, kAllLayers));
}

TEST(Raycast, ManyHitsAlongOneRayEachOnceWithTheirOwnDistance) {
    PhysicsFixture f;
    for (int i = 0; i < 50; ++i)
        f.Sphere("S", {0, 0, 2.0f + i * 2.0f}, 0.5f);
    std::vector<RaycastHit> hits;
    ASSERT_EQ(f.physics.RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 200, kAllLayers), 50u);
    std::vector<float> distances;
    for (const RaycastHit& h : hits) {
        distances.push_back(h.distance);
        EXPECT_NEAR(glm::length(h.point - h.collider->transform().position()), 0.5f, 1e-3f);
    }
    std::sort(distances.begin(), distances.end());
    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR(distances[size_t(i)], 1.5f + i * 2.0f, 1e-3f);
}

TEST(Raycast, CollidersFollowMovedParentAndDisablingRemovesThem) {
    PhysicsFixture f;
    GameObject* parent = f.engine.CreateGameObject("Parent");
    BoxCollider* box = f.Box("Zone", {0, 0, 5}, Vec3(1), 0, &parent->transform());
    RaycastHit hit;
    ASSERT_TRUE(f.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 10));

    // Moved through its parent, without any frame in between: the next query sees it there.
    parent->transform().SetPosition({3, 0, 0});
    EXPECT_FALSE(f.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 10));
    ASSERT_TRUE(f.physics.Raycast({3, 0, 0}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider, box);
    // Scaled through the parent: the box grows with it.
    parent->transform().SetLocalScale(Vec3(4));
    ASSERT_TRUE(f.physics.Raycast({3, 0, -30}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.point.z, 20.0f - 2.0f, 1e-3f); // local z 5 scaled to 20, half size 0.5 scaled to 2

    box->SetEnabled(false);
    EXPECT_FALSE(f.physics.Raycast({3, 0, -30}, {0, 0, 1}, hit, 100));
    box->SetEnabled(true);
    EXPECT_TRUE(f.physics.Raycast({3, 0, -30}, {0, 0, 1}, hit, 100));
    parent->SetActive(false);
    EXPECT_FALSE(f.physics.Raycast({3, 0, -30}, {0, 0, 1}, hit, 100));
    parent->SetActive(true);
    f.engine.Destroy(parent);
    f.Steps(1);
    EXPECT_FALSE(f.physics.Raycast({3, 0, -30}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(f.physics.colliderCount(), 0u);
}

TEST(Raycast, ShapesCapsuleSphereMeshAndBodyChildren) {
    PhysicsFixture f;
    GameObject* cap = f.engine.CreateGameObject("Capsule");
    cap->transform().SetPosition({0, 0, 10});
    auto* c = cap->AddComponent<CapsuleCollider>();
    c->radius = 0.25f;
    c->height = 2.0f;
    c->direction = CapsuleDirection::X; // lies across the ray's path from x = -1 to 1

    GameObject* ground = f.engine.CreateGameObject("Ground");
    auto* mesh = ground->AddComponent<MeshCollider>();
    // Two triangles of a floor at y = -1, wound so that their normal points up.
    mesh->SetTriangles({{-50, -1, -50}, {50, -1, -50}, {50, -1, 50}, {-50, -1, 50}}, {0, 2, 1, 0, 3, 2});

    // A body with two children on different layers: each child is its own collider in hits.
    GameObject* body = f.engine.CreateGameObject("Body");
    body->transform().SetPosition({0, 5, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* head = f.engine.CreateGameObject("Head", &body->transform());
    head->SetLayer(7);
    head->transform().SetLocalPosition({0, 1, 0});
    auto* headBox = head->AddComponent<BoxCollider>();
    GameObject* torso = f.engine.CreateGameObject("Torso", &body->transform());
    auto* torsoBox = torso->AddComponent<BoxCollider>();
    f.physics.SyncTransforms();

    RaycastHit hit;
    ASSERT_TRUE(f.physics.Raycast({0.5f, 0, 0}, {0, 0, 1}, hit, 20, kAllLayers));
    EXPECT_EQ(hit.collider, c);
    EXPECT_NEAR(hit.distance, 10 - 0.25f, 1e-3f);
    EXPECT_FALSE(f.physics.Raycast({1.05f, 0, 0}, {0, 0, 1}, hit, 20, kAllLayers)); // past the rounded end

    ASSERT_TRUE(f.physics.Raycast({3, 3, 3}, {0, -1, 0}, hit, 20, kAllLayers));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // The floor's back face is not hit from below.
    EXPECT_FALSE(f.physics.Raycast({3, -3, 3}, {0, 1, 0}, hit, 20, 1u));

    ASSERT_TRUE(f.physics.Raycast({0, 6, -5}, {0, 0, 1}, hit, 20, kAllLayers));
    EXPECT_EQ(hit.collider, headBox);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(headBox->attachedRigidbody(), rb);
    ASSERT_TRUE(f.physics.Raycast({0, 5, -5}, {0, 0, 1}, hit, 20, kAllLayers));
    EXPECT_EQ(hit.collider, torsoBox);
    EXPECT_FALSE(f.physics.Raycast({0, 6, -5}, {0, 0, 1}, hit, 20, ~(1u << 7)));
}

TEST(Raycast, QueryBatchSkipsTheScanButSyncsOnOpening) {
    PhysicsFixture f;
    BoxCollider* box = f.Box("Zone", {0, 0, 5}, Vec3(1));
    box->transform().SetPosition({0, 0, 8});
    PhysicsSystem::QueryBatch batch(f.physics);
    RaycastHit hit;
    ASSERT_TRUE(f.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 20));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

// A short ray that starts a hair outside a capsule still finds it: the bullet prediction casts 1 m
// steps, and a step that begins just short of a person must lock onto them, not pass through.
TEST(Raycast, ShortRayStartingJustOutsideACapsuleHitsIt) {
    PhysicsFixture f;
    // A person's hit zone: a kinematic body with an upright capsule (0.3 radius, 1.6 tall) and a head.
    GameObject* person = f.engine.CreateGameObject("Person");
    person->transform().SetPosition({2, 0, 3});
    auto* rb = person->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* body = person->AddComponent<CapsuleCollider>();
    body->center = {0, 0.8f, 0};
    body->radius = 0.3f;
    body->height = 1.6f;
    auto* head = person->AddComponent<SphereCollider>();
    head->center = {0, 1.75f, 0};
    head->radius = 0.15f;
    // The same capsule standing alone.
    GameObject* post = f.engine.CreateGameObject("Post");
    post->transform().SetPosition({-20, 0, 7});
    auto* postCap = post->AddComponent<CapsuleCollider>();
    postCap->center = {0, 0.8f, 0};
    postCap->radius = 0.3f;
    postCap->height = 1.6f;
    f.physics.SyncTransforms();

    struct Target {
        Vec3 base;
        Collider* expected;
    };
    const Target targets[] = {{{2, 0, 3}, body}, {{-20, 0, 7}, postCap}};
    // Directions of a shot from a rooftop: steep, shallow, and level, from several sides.
    const Vec3 directions[] = {{0.3f, -0.9f, 0.2f}, {-0.7f, -0.3f, 0.6f}, {1, 0, 0}, {0.1f, -0.5f, -0.8f}};
    const float gaps[] = {0.0f, 0.0002f, 0.0005f, 0.001f, 0.002f, 0.003f, 0.005f};
    int misses = 0, cases = 0;
    for (const Target& t : targets)
        for (Vec3 d : directions) {
            d = math::Normalized(d);
            // Where the ray meets the capsule's side at mid height, facing the shot.
            const Vec3 entry = t.base + Vec3(0, 0.8f, 0) - math::Normalized(Vec3(d.x, 0, d.z)) * 0.3f;
            for (float gap : gaps) {
                const Vec3 origin = entry - d * gap;
                RaycastHit hit;
                cases++;
                if (!f.physics.Raycast(origin, d, hit, 1.0f, kAllLayers) || hit.collider != t.expected) {
                    misses++;
                    ADD_FAILURE() << "gap " << gap << " dir " << d.x << "," << d.y << "," << d.z;
                } else {
                    EXPECT_NEAR(hit.distance, gap, 2e-4f);
                }
            }
        }
    EXPECT_EQ(misses, 0) << "of " << cases;
}

// A solid collider without a body that moves while nothing simulated is awake (a walking person's
// hit zone) waits for the next query instead of being pushed to the broadphase by every frame's
// and step's sync: the frames leave it behind and the query still meets it where it now stands.
TEST(Raycast, ASolidColliderMovedBetweenFramesIsMetWhereItStands) {
    PhysicsFixture f;
    BoxCollider* box = f.Box("Zone", {0, 0, 5}, Vec3(1), 0);
    f.Steps(1);
    for (int frame = 1; frame <= 3; ++frame) {
        box->transform().SetPosition({float(frame), 0, 5});
        f.Steps(1);
        EXPECT_EQ(f.physics.lastSyncedCount(), 0u) << "left for the next query, frame " << frame;
    }
    RaycastHit hit;
    EXPECT_FALSE(f.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 10));
    ASSERT_TRUE(f.physics.Raycast({3, 0, 0}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider, box);
}
