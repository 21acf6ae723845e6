/*
 * Makes a creature wander: at random intervals it picks a spot and a state, then turns toward the
 * spot and runs or stands. Update works in a fixed order: plan, ground check, turn, clip, move,
 * gravity. The fall speed gained at the end is used by the next frame's move, and the ground check
 * sees where the previous move left the creature. Without a CharacterController, looked up in
 * Start, it turns and plays clips but does not move.
 */
#include "game/actors/Enemy.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Enemy, engine::Component) {
    b.Field("GravityMult", &Enemy::GravityMult, "multiplies the fall acceleration of 90 units/s2");
    b.Field("Slip", &Enemy::Slip, "1/s, how fast the heading follows the goal");
    b.Field("fallvelocity", &Enemy::fallvelocity, "units/s, vertical part of every move");
    b.Field("moveDirection", &Enemy::moveDirection, "this frame's move before speed");
    b.Field("Myself", &Enemy::Myself, "object whose clips play; own object when unset");
    b.Field("Speed", &Enemy::Speed, "units/s");
    b.Field("targetPosition", &Enemy::targetPosition, "the spot it heads for");
    b.Field("timethink", &Enemy::timethink, "frames until the next plan");
    b.Field("RunPose", &Enemy::RunPose, "clip while running");
    b.Field("IdlePose", &Enemy::IdlePose, "clip while standing");
    b.Field("state", &Enemy::state, "0 runs, 1 stands");
    b.Field("controller", &Enemy::controller, "runtime: the character collider it moves");
    b.Field("DistanceToGround", &Enemy::DistanceToGround, "units below the centre that count as ground");
    b.Field("isGrounded", &Enemy::isGrounded, "runtime: on the ground this frame");
}

void Enemy::Start() {
    if (!Myself) Myself = &gameObject();
    controller = gameObject().GetComponent<engine::CharacterController>();
    if (auto* clips = Myself->GetComponent<engine::Animation>()) clips->PlayQueued(IdlePose);
}

// An object without a Collider is never on the ground. Otherwise the controller's own contact is
// enough, and the ray is a second chance when there is none: with DistanceToGround 1 it accepts
// ground up to 1.1 below the centre.
bool Enemy::GroundCheck() const {
    const engine::Collider* collider = gameObject().GetComponent<engine::Collider>();
    if (!collider) return false;
    if (controller && controller->isGrounded()) return true;
    // The capsule's centre stands for the middle of its bounds; a ray that starts inside a shape
    // does not report it, so the creature never finds itself.
    engine::Vec3 centre = transform().position();
    if (controller) centre += controller->center;
    return engine::Physics::Raycast(centre, engine::Vec3(0, -1, 0), DistanceToGround + 0.1f);
}

void Enemy::Update() {
    const float dt = engine::Time::deltaTime();
    if (timethink <= 0) {
        // The spot is chosen around the world's origin, not around the creature; its height is
        // replaced below.
        targetPosition = engine::Vec3(float(engine::Random::Range(-200, 200)), 0,
                                      float(engine::Random::Range(-200, 200)));
        // Counted in frames, not seconds: 300 lasts 5 s at 60 frames per second but 10 s at 30.
        timethink = engine::Random::Range(100, 500);
        state = engine::Random::Range(0, 2);
    } else {
        timethink -= 1;
    }

    isGrounded = GroundCheck();

    engine::Transform& t = transform();
    const engine::Vec3 position = t.position();
    // Levelled with the creature so the heading has no vertical part and the turn does not tilt
    // it.
    targetPosition.y = position.y;
    const engine::Vec3 toward = engine::math::Normalized(targetPosition - position);
    // Standing on the goal leaves no heading to turn to: keep the present one.
    if (toward != engine::Vec3(0))
        t.SetRotation(engine::math::Lerp(t.rotation(), engine::math::LookRotation(toward), dt * 5.0f));

    engine::Animation* clips = Myself ? Myself->GetComponent<engine::Animation>() : nullptr;
    // A clip the player lacks was reported once at start; asking for it every frame would only
    // repeat that line.
    auto fadeTo = [clips](const std::string& name) {
        if (clips && clips->GetState(name)) clips->CrossFade(name, 0.3f);
    };
    if (state == 0) {
        fadeTo(RunPose);
        // Closes a share of the gap each frame: with Slip 5 and dt 0.02 it is a tenth, so the
        // course bends gradually. The y this leaves is overwritten below.
        moveDirection = engine::math::Lerp(moveDirection, toward, dt * Slip);
    } else if (state == 1) {
        fadeTo(IdlePose);
        moveDirection = engine::Vec3(0);
    }

    moveDirection.y = fallvelocity;
    if (controller) {
        // Speed scales the fall too: fallvelocity -3 with Speed 2 moves down at 6 units/s.
        controller->Move(moveDirection * Speed * dt);
    } else if (!m_noBodyLogged) {
        m_noBodyLogged = true;
        engine::Log::Warning(engine::Str(t.Path(), ": Enemy has no CharacterController to move"));
    }

    if (!isGrounded) fallvelocity += GravityMult * -90.0f * dt;
}

} // namespace game
