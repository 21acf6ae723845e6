#include "game/actors/DummyTarget.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace game {

ENGINE_DEFINE_COMPONENT(DummyTarget, engine::Component) {
    b.Field("Target", &DummyTarget::Target, "the object that can be knocked over");
    b.Field("positionTemp", &DummyTarget::positionTemp, "runtime: starting position");
    b.Field("rotationTemp", &DummyTarget::rotationTemp, "runtime: starting rotation");
    b.Field("timeTemp", &DummyTarget::timeTemp, "runtime: when it was knocked over");
    b.Field("hited", &DummyTarget::hited, "runtime: knocked over");
}

void DummyTarget::Start() {
    if (Target) {
        positionTemp = Target->transform().position();
        rotationTemp = Target->transform().rotation();
    }
    timeTemp = engine::Time::time();
}

void DummyTarget::Update() {
    if (!Target) return;
    engine::Transform& t = Target->transform();
    // A resting body's pose is written back from the simulation every step; a hundredth of a
    // degree keeps rounding from counting as a knock.
    if (!hited && engine::math::Angle(t.rotation(), rotationTemp) > 0.01f) {
        hited = true;
        timeTemp = engine::Time::time();
    }
    if (hited && engine::Time::time() > timeTemp + 5.0 * engine::Time::timeScale()) {
        t.SetPositionAndRotation(positionTemp, rotationTemp);
        // Put back at rest: a teleported body keeps its speed, and a plate that fell would slide
        // off its post at once.
        if (auto* body = Target->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(engine::Vec3(0));
            body->SetAngularVelocity(engine::Vec3(0));
        }
        hited = false;
    }
}

} // namespace game
