#include "PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physicstest;

namespace {

/// Counts collision-enter calls that reach it through its method table.
class ContactCounter : public Component {
    ENGINE_COMPONENT(ContactCounter)
public:
    int enters = 0;
    int triggerEnters = 0;
    Collision last;
    void OnCollisionEnter(const Collision& c) {
        enters++;
        last = c;
    }
    void OnTriggerEnter(const Collision&) { triggerEnters++; }
};
ENGINE_DEFINE_COMPONENT(ContactCounter, Component) {
    b.Method("OnCollisionEnter", &ContactCounter::OnCollisionEnter);
    b.Method("OnTriggerEnter", &ContactCounter::OnTriggerEnter);
}

GameObject* Body(PhysicsFixture& f, const char* name, Vec3 pos, Vec3 size = Vec3(1)) {
    GameObject* g = f.engine.CreateGameObject(name);
    g->transform().SetPosition(pos);
    g->AddComponent<BoxCollider>()->size = size;
    g->AddComponent<Rigidbody>();
    return g;
}

} // namespace

TEST(Rigidbody, FallsUnderGravityAsHalfGTSquared) {
    PhysicsFixture f;
    GameObject* g = Body(f, "Ball", {0, 100, 0});
    const int steps = 50; // one second
    f.Steps(steps);
    const float t = steps * 0.02f;
    // Semi-implicit Euler runs ahead of the exact curve by g·t·dt/2.
    EXPECT_NEAR(g->transform().position().y, 100 - 0.5f * 9.81f * t * t, 9.81f * t * 0.02f);
    EXPECT_NEAR(g->GetComponent<Rigidbody>()->velocity().y, -9.81f * t, 1e-3f);

    // Settable gravity; a body without gravity keeps its velocity; drag slows it.
    f.physics.SetGravity({0, 0, 0});
    auto* rb = g->GetComponent<Rigidbody>();
    rb->SetVelocity({1, 0, 0});
    f.Steps(10);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    rb->drag = 5;
    f.Steps(1);
    EXPECT_NEAR(rb->velocity().x, 1.0f - 5 * 0.02f, 1e-4f);
}

TEST(Rigidbody, ForceModesAndExplosion) {
    PhysicsFixture f;
    f.physics.SetGravity({0, 0, 0});
    struct Row {
        ForceMode mode;
        float mass;
        float expectedVelocity; ///< after one step with a push of 10 along x
    } rows[] = {
        {ForceMode::Force, 2, 10 / 2.0f * 0.02f},
        {ForceMode::Acceleration, 2, 10 * 0.02f},
        {ForceMode::Impulse, 2, 10 / 2.0f},
        {ForceMode::VelocityChange, 2, 10},
    };
    float x = 0;
    for (const Row& row : rows) {
        GameObject* g = Body(f, "B", {x += 10, 0, 0});
        auto* rb = g->GetComponent<Rigidbody>();
        rb->mass = row.mass;
        f.physics.SyncTransforms();
        rb->AddForce({10, 0, 0}, row.mode);
        f.Steps(1);
        EXPECT_NEAR(rb->velocity().x, row.expectedVelocity, 1e-3f) << int(row.mode);
        // A force lasts one step only.
        f.Steps(1);
        EXPECT_NEAR(rb->velocity().x, row.expectedVelocity, 1e-3f) << int(row.mode);
        f.engine.Destroy(g);
    }
    f.Steps(1);

    // Explosion: full force at the centre falling to nothing at the radius, aimed from below.
    GameObject* near = Body(f, "Near", {2, 0, 0});
    GameObject* far = Body(f, "Far", {20, 0, 0});
    f.Steps(1);
    for (GameObject* g : {near, far})
        g->GetComponent<Rigidbody>()->AddExplosionForce(100, {0, 0, 0}, 10, 2, ForceMode::Impulse);
    Vec3 v = near->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(glm::length(v), 100 * (1 - 2 / 10.0f), 1e-3f);
    EXPECT_GT(v.y, 0); // lifted by the upwards modifier
    EXPECT_GT(v.x, 0);
    EXPECT_EQ(far->GetComponent<Rigidbody>()->velocity(), Vec3(0));

    // Torque turns a free body; frozen rotation refuses it.
    auto* spin = near->GetComponent<Rigidbody>();
    spin->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(spin->angularVelocity().y, 5, 1e-4f);
    spin->freezeRotation = true;
    spin->SetAngularVelocity({0, 0, 0});
    f.Steps(1);
    spin->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(spin->angularVelocity(), Vec3(0));
}

TEST(Rigidbody, LandsOnStaticGroundAndCollisionEnterArrivesOnce) {
    PhysicsFixture f;
    BoxCollider* ground = f.Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* groundCounter = ground->gameObject().AddComponent<ContactCounter>();
    // The body's collider sits on a child: both the child's object and the body's object hear it.
    GameObject* body = f.engine.CreateGameObject("Casing");
    body->transform().SetPosition({0, 2, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    GameObject* shell = f.engine.CreateGameObject("Shell", &body->transform());
    auto* shellBox = shell->AddComponent<BoxCollider>();
    shellBox->size = Vec3(0.5f);
    auto* bodyCounter = body->AddComponent<ContactCounter>();
    auto* shellCounter = shell->AddComponent<ContactCounter>();

    f.Steps(150);
    EXPECT_NEAR(body->transform().position().y, 0.25f, 0.03f); // resting on the ground
    EXPECT_EQ(bodyCounter->enters, 1);
    EXPECT_EQ(shellCounter->enters, 1);
    EXPECT_EQ(groundCounter->enters, 1);
    EXPECT_EQ(shellCounter->last.collider.Get(), ground);
    EXPECT_EQ(groundCounter->last.collider.Get(), shellBox);
    EXPECT_EQ(groundCounter->last.rigidbody.Get(), rb);
    EXPECT_GT(shellCounter->last.normal.y, 0.9f);             // from the ground up to the shell
    EXPECT_GT(shellCounter->last.relativeVelocity.y, -10.0f); // it was falling when it hit
    EXPECT_LT(shellCounter->last.relativeVelocity.y, -1.0f);

    // Lifted off and dropped again: a new contact, a new call.
    body->transform().SetPosition({0, 2, 0});
    rb->SetVelocity(Vec3(0));
    f.Steps(100);
    EXPECT_EQ(shellCounter->enters, 2);
}

TEST(Rigidbody, TriggersReportEntryButDoNotStopBodies) {
    PhysicsFixture f;
    BoxCollider* zone = f.Box("Zone", {0, 0, 0}, Vec3(4));
    zone->isTrigger = true;
    auto* counter = zone->gameObject().AddComponent<ContactCounter>();
    GameObject* ball = Body(f, "Ball", {0, 5, 0}, Vec3(0.5f));
    f.Steps(80);
    EXPECT_LT(ball->transform().position().y, -4.0f); // fell through
    EXPECT_EQ(counter->triggerEnters, 1);
    EXPECT_EQ(counter->enters, 0);
}

TEST(Rigidbody, ABodyWithoutCollidersPassesThroughEverything) {
    // A bullet: it moves by its velocity and finds what it hits with rays of its own.
    PhysicsFixture f;
    f.Box("Wall", {0, 0, 5}, {10, 10, 1});
    GameObject* bullet = f.engine.CreateGameObject("Bullet");
    auto* body = bullet->AddComponent<Rigidbody>();
    body->useGravity = false;
    f.Steps(1);
    body->SetVelocity({0, 0, 50});
    f.Steps(20); // 0.4 s: 20 m, through the wall
    EXPECT_GT(bullet->transform().position().z, 15.0f);
}

TEST(Rigidbody, DisablingTakesItOutAndKinematicFollowsTransform) {
    PhysicsFixture f;
    GameObject* g = Body(f, "B", {0, 10, 0});
    auto* rb = g->GetComponent<Rigidbody>();
    auto* box = g->GetComponent<BoxCollider>();
    f.Steps(10);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    rb->SetEnabled(false);
    EXPECT_EQ(f.physics.bodyCount(), 0u);
    EXPECT_EQ(box->attachedRigidbody(), nullptr); // a static collider now
    const float y = g->transform().position().y;
    f.Steps(10);
    EXPECT_EQ(g->transform().position().y, y);
    RaycastHit hit;
    EXPECT_TRUE(f.physics.Raycast({0, y, -5}, {0, 0, 1}, hit, 10));
    rb->SetEnabled(true);
    f.Steps(1);
    EXPECT_LT(g->transform().position().y, y);

    rb->isKinematic = true;
    f.Steps(1);
    g->transform().SetPosition({5, 5, 5});
    f.Steps(10);
    EXPECT_EQ(g->transform().position(), Vec3(5, 5, 5));
    ASSERT_TRUE(f.physics.Raycast({5, 5, 0}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider, box);
}
