#pragma once
#include "engine/core/Component.h"
#include "game/weapon/CharacterMotorRecords.h"

#include <vector>

namespace engine {
class CharacterController;
struct ControllerColliderHit;
} // namespace engine

namespace game {

/// Moves the player's character collider: movement input with limited acceleration, gravity,
/// jumping with extra height while the button is held, sliding down slopes that are too steep,
/// speed limits by direction and slope, and carrying by moving platforms.
///
/// Speeds are units per second, accelerations units per second². The object must carry an
/// engine::CharacterController. Sends "OnJump", "OnFall" and "OnLand" to its object (no receiver
/// needed) and "OnExternalVelocity" from SetVelocity.
class CharacterMotor : public engine::Component {
    ENGINE_COMPONENT(CharacterMotor)
public:
    bool canControl = true;         ///< input is accepted; without it input is cleared and no jump starts
    float boostMults = 1.0f;        ///< speed boost (> 0); 1.7 while Left Shift is held, decays to 1
    float maxForwardSpeed = 5.0f;   ///< speed limit straight ahead
    float maxSidewaysSpeed = 5.0f;  ///< speed limit sideways (> 0)
    float maxBackwardsSpeed = 5.0f; ///< speed limit backwards
    bool useFixedUpdate = true;     ///< move in the physics step (true) or every frame
    /// Speed factor by the slope of the movement: (angle in degrees, factor) keys in increasing
    /// angle, linear between them, held beyond the ends.
    std::vector<engine::Vec2> slopeSpeedMultiplier{{-90, 1}, {0, 1}, {90, 0}};
    float maxGroundAcceleration = 30.0f;
    float maxAirAcceleration = 20.0f;
    float gravity = 10.0f;
    float maxFallSpeed = 20.0f;
    engine::Vec3 inputMoveDirection{0}; ///< world-space movement input (FPSController::Move)
    bool inputJump = false;             ///< jump button state, set every frame by the input reader
    CharacterMotorMovement movement;
    CharacterMotorJumping jumping;
    CharacterMotorMovingPlatform movingPlatform;
    CharacterMotorSliding sliding;
    bool grounded = true;             ///< standing on ground
    engine::Vec3 groundNormal{0};     ///< normal of the ground touched in the last move (0: none)
    engine::Vec3 lastGroundNormal{0}; ///< groundNormal of the move before
    engine::Handle<engine::CharacterController> controller; ///< the object's collider, taken when loaded

    bool IsGrounded() const { return grounded; }
    bool IsJumping() const { return jumping.jumping; }
    bool IsSliding() const { return grounded && sliding.enabled && TooSteep(); }
    bool IsTouchingCeiling() const;
    /// The ground is steeper than the collider's slope limit.
    bool TooSteep() const;
    engine::Vec3 GetDirection() const { return inputMoveDirection; }
    void SetControllable(bool controllable) { canControl = controllable; }
    /// Throws the body: airborne with this velocity; sends "OnExternalVelocity".
    void SetVelocity(engine::Vec3 velocity);

    /// Speed limit for a local direction: an ellipse of the forward (or backward) and sideways
    /// limits; a boost b scales the straight-ahead limit by b³ and the sideways one by b.
    float MaxSpeedInDirection(engine::Vec3 desiredLocalDirection) const;
    /// √(2 × height × gravity).
    float CalculateJumpVerticalSpeed(float targetJumpHeight) const;
    /// The slope curve at `degrees`.
    float SlopeFactor(float degrees) const;

    /// One contact of the collider's move (delivered by the physics service).
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit);

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void UpdateFunction(float dt);
    engine::Vec3 ApplyInputVelocityChange(engine::Vec3 velocity, float dt);
    engine::Vec3 ApplyGravityAndJumping(engine::Vec3 velocity, float dt);
    engine::Vec3 GetDesiredHorizontalVelocity() const;
    bool MoveWithPlatform() const;
};

} // namespace game
