/*
 * Constructing the struct starts an engine, adds physics and loads a scene, so a test can create
 * colliders at once and then query them or advance time.
 */
#pragma once
// A fresh engine with physics and one empty live scene, plus helpers that build colliders.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {

struct PhysicsFixture {
    // Must stay declared before physics: members initialise in declaration order, and that
    // reference binds to a system added to this engine.
    engine::Engine engine;
    engine::PhysicsSystem& physics;
    PhysicsFixture() : physics(engine.AddSystem<engine::PhysicsSystem>()) {
        engine.SetSceneList({{"Empty", [](engine::Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
        // Equal to the frame time passed in Steps, so 50 steps simulate one second.
        engine::Time::SetFixedDeltaTime(0.02f);
    }
    /// One frame of exactly one physics step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02);
    }
    // Size holds full edge lengths: a height of 1 centred at y = -0.5 puts the top face at y = 0.
    engine::BoxCollider* Box(const char* name, engine::Vec3 pos, engine::Vec3 size, int layer = 0,
                             engine::Transform* parent = nullptr) {
        engine::GameObject* g = engine.CreateGameObject(name, parent);
        g->SetLayer(layer);
        g->transform().SetPosition(pos);
        auto* b = g->AddComponent<engine::BoxCollider>();
        b->size = size;
        engine.activeScene(); // keep the scene alive for the object
        // Comes after position and size are set, so physics takes up the finished box without
        // running a frame.
        physics.SyncTransforms();
        return b;
    }
    engine::SphereCollider* Sphere(const char* name, engine::Vec3 pos, float radius, int layer = 0) {
        engine::GameObject* g = engine.CreateGameObject(name);
        g->SetLayer(layer);
        g->transform().SetPosition(pos);
        auto* s = g->AddComponent<engine::SphereCollider>();
        s->radius = radius;
        physics.SyncTransforms();
        return s;
    }
};

} // namespace physicstest
