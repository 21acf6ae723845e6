/*
 * Moves a character through a CharacterController from input, gravity, jumps, slope sliding and
 * moving platforms. Each step turns the last velocity and the input into a wanted velocity, hands
 * the resulting offset to the controller, and then derives the stored velocity from how far the
 * body really got. Ground contact comes back through OnControllerColliderHit, which has to run
 * during that move: the ground normal and hit platform are cleared just before it and read just
 * after. The grounded flag links the parts, choosing acceleration, gravity, push-down and platform
 * carrying. Platform speed is measured in the physics step, even when the body itself moves per
 * frame.
 */
#include "game/weapon/CharacterMotor.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <cmath>

namespace game {

using engine::Vec3;
namespace math = engine::math;

// The table is static because the returned span only points at it and must stay valid after the
// call.
std::span<const engine::EnumEntry> EnumEntries(MovementTransferOnJump*) {
    static constexpr std::array<engine::EnumEntry, 4> entries{
        {{"None", 0}, {"InitTransfer", 1}, {"PermaTransfer", 2}, {"PermaLocked", 3}}};
    return entries;
}

ENGINE_DEFINE_COMPONENT(CharacterMotor, engine::Component) {
    b.Field("canControl", &CharacterMotor::canControl, "input is accepted");
    b.Field("boostMults", &CharacterMotor::boostMults, "speed boost factor");
    b.Field("maxForwardSpeed", &CharacterMotor::maxForwardSpeed, "units/s straight ahead");
    b.Field("maxSidewaysSpeed", &CharacterMotor::maxSidewaysSpeed, "units/s sideways");
    b.Field("maxBackwardsSpeed", &CharacterMotor::maxBackwardsSpeed, "units/s backwards");
    b.Field("useFixedUpdate", &CharacterMotor::useFixedUpdate, "move in the physics step");
    b.Field("slopeSpeedMultiplier", &CharacterMotor::slopeSpeedMultiplier, "(degrees, factor) keys");
    b.Field("maxGroundAcceleration", &CharacterMotor::maxGroundAcceleration, "units/s² on the ground");
    b.Field("maxAirAcceleration", &CharacterMotor::maxAirAcceleration, "units/s² in the air");
    b.Field("gravity", &CharacterMotor::gravity, "units/s²");
    b.Field("maxFallSpeed", &CharacterMotor::maxFallSpeed, "units/s");
    b.Field("inputMoveDirection", &CharacterMotor::inputMoveDirection, "world-space movement input");
    b.Field("inputJump", &CharacterMotor::inputJump, "jump button held");
    b.Field("movement", &CharacterMotor::movement, "velocity record");
    b.Field("jumping", &CharacterMotor::jumping, "jump record");
    b.Field("movingPlatform", &CharacterMotor::movingPlatform, "platform record");
    b.Field("sliding", &CharacterMotor::sliding, "slide record");
    b.Field("grounded", &CharacterMotor::grounded, "standing on ground");
    b.Field("groundNormal", &CharacterMotor::groundNormal, "normal of the last ground contact");
    b.Field("lastGroundNormal", &CharacterMotor::lastGroundNormal, "groundNormal of the move before");
    b.Method("SetVelocity", &CharacterMotor::SetVelocity);
    b.Method("SetControllable", &CharacterMotor::SetControllable);
    b.Method("OnControllerColliderHit", &CharacterMotor::OnControllerColliderHit);
}

namespace {
// An exact comparison without tolerance: it guards divisions and tells "no contact" or "no input"
// from very small values.
bool IsZero(const Vec3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}
// The part of v along onto, which need not be unit length. A near-zero onto gives zero instead of
// a division by almost nothing.
Vec3 Project(const Vec3& v, const Vec3& onto) {
    float sq = math::Dot(onto, onto);
    return sq < math::kEpsilon ? Vec3(0) : onto * (math::Dot(v, onto) / sq);
}
/// Turns a horizontal velocity so that it runs along the ground, keeping its speed.
Vec3 AdjustGroundVelocityToNormal(const Vec3& hVelocity, const Vec3& normal) {
    // Up × velocity is the horizontal axis across the movement; crossing it with the normal gives
    // the direction along the ground. Velocity (0,0,4) on normal (0,0.8,-0.6) gives (4,0,0), then
    // (0,2.4,3.2): uphill, still at speed 4.
    Vec3 sideways = math::Cross(math::Up(), hVelocity);
    return math::Normalized(math::Cross(sideways, normal)) * math::Magnitude(hVelocity);
}
} // namespace

void CharacterMotor::Awake() {
    controller = gameObject().GetComponent<engine::CharacterController>();
    if (!controller)
        engine::Log::Warning(engine::Str(transform().Path(), ": CharacterMotor needs a CharacterController"));
}

// The y of a unit normal is the cosine of the slope angle, so a smaller y means steeper: with a
// limit of 45° (0.707), a normal with y 0.6 is too steep. A zero normal, as after a move without
// ground contact, also passes as too steep, so callers check grounded first.
bool CharacterMotor::TooSteep() const {
    float limit = controller ? controller->slopeLimit : 90.0f;
    return groundNormal.y <= std::cos(limit * math::kDeg2Rad);
}

bool CharacterMotor::IsTouchingCeiling() const {
    return (movement.collisionFlags & engine::CollisionAbove) != 0;
}

// Clearing grounded makes the next step treat the body as airborne, so neither ground acceleration
// nor the push-down eats the new velocity. Speed carried over from a platform is dropped.
void CharacterMotor::SetVelocity(Vec3 velocity) {
    grounded = false;
    movement.velocity = velocity;
    movement.frameVelocity = Vec3(0);
    gameObject().SendMessage("OnExternalVelocity");
}

// From v² = 2gh, for a rise against one gravity: height 1.25 with gravity 10 gives 5 units/s. The
// product must not be negative.
float CharacterMotor::CalculateJumpVerticalSpeed(float targetJumpHeight) const {
    return std::sqrt(2.0f * targetJumpHeight * gravity);
}

// Linear interpolation between keys, which must be in ascending order of angle. Outside their
// range the nearest end key holds, and no keys means no change. Keys (0,1) and (90,0) give 0.5 at
// 45°.
float CharacterMotor::SlopeFactor(float degrees) const {
    const auto& keys = slopeSpeedMultiplier;
    if (keys.empty()) return 1.0f;
    if (degrees <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (degrees <= keys[i].x) {
            float span = keys[i].x - keys[i - 1].x;
            float t = span > 0 ? (degrees - keys[i - 1].x) / span : 1.0f;
            return math::LerpUnclamped(keys[i - 1].y, keys[i].y, t);
        }
    }
    return keys.back().y;
}

float CharacterMotor::MaxSpeedInDirection(Vec3 l) const {
    if (IsZero(l)) return 0.0f;
    if (maxSidewaysSpeed <= 0 || boostMults <= 0) return 0.0f; // the ellipse below divides by both
    float b = boostMults;
    float f = l.z > 0 ? maxForwardSpeed : maxBackwardsSpeed;
    // The top speeds form an ellipse, stretched along z by this ratio; the direction is squeezed
    // to a circle, normalised and stretched back. With boost 1, forward 6 and sideways 3 the ratio
    // is 2, and a diagonal (1,0,1) gets about 3.79.
    float zAxisEllipseMultiplier = (f * b / maxSidewaysSpeed) * b;
    Vec3 temp = math::Normalized(Vec3(l.x, 0, l.z / zAxisEllipseMultiplier));
    temp.z *= zAxisEllipseMultiplier;
    return math::Magnitude(Vec3(temp.x, 0, temp.z)) * maxSidewaysSpeed * b;
}

// The local input keeps its length, so a half-pressed stick gives half the speed.
Vec3 CharacterMotor::GetDesiredHorizontalVelocity() const {
    Vec3 local = transform().InverseTransformDirection(inputMoveDirection);
    float maxSpeed = MaxSpeedInDirection(local);
    if (grounded) {
        // The slope is the climb angle of the last real movement, not of the ground: positive
        // uphill, negative downhill, so the keys can treat the two differently. The clamp keeps
        // rounding from pushing asin out of its range.
        float slope =
            std::asin(math::Clamp(math::Normalized(movement.velocity).y, -1.0f, 1.0f)) * math::kRad2Deg;
        maxSpeed *= SlopeFactor(slope);
    }
    return transform().TransformDirection(local * maxSpeed);
}

// UpdateFunction asks this twice: before the move to carry the body along, and after it to record
// the new anchor. PermaLocked keeps the tie in the air as well.
bool CharacterMotor::MoveWithPlatform() const {
    return movingPlatform.enabled &&
           (grounded || movingPlatform.movementTransfer == MovementTransferOnJump::PermaLocked) &&
           movingPlatform.activePlatform;
}

Vec3 CharacterMotor::ApplyInputVelocityChange(Vec3 velocity, float dt) {
    // The field itself is overwritten, so input set while control is off does not come back when
    // control returns.
    if (!canControl) inputMoveDirection = Vec3(0);

    Vec3 desired;
    if (grounded && TooSteep()) {
        // Down the slope at sliding speed; input steers weakly along it and fully across it.
        Vec3 down = math::Normalized(Vec3(groundNormal.x, 0, groundNormal.z));
        // With down (1,0,0), input (-1,0,0) and speedControl 0.4, the sum is 0.6 of the sliding
        // speed: pushing uphill slows the slide.
        Vec3 along = Project(inputMoveDirection, down);
        desired =
            down + along * sliding.speedControl + (inputMoveDirection - along) * sliding.sidewaysControl;
        desired *= sliding.slidingSpeed;
    } else {
        desired = GetDesiredHorizontalVelocity();
    }

    // The platform speed kept at take-off is part of the target; without it, air acceleration
    // would brake the body back to its own input speed.
    if (movingPlatform.enabled && movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer) {
        desired += movement.frameVelocity;
        desired.y = 0;
    }

    // In the air the vertical speed is set aside so the acceleration limit is spent on horizontal
    // change; ApplyGravityAndJumping takes it up again from movement.velocity.y.
    if (grounded)
        desired = AdjustGroundVelocityToNormal(desired, groundNormal);
    else
        velocity.y = 0;

    // The limit is per step: 30 units/s² over 0.02 s allows a change of 0.6. A smaller difference
    // is applied whole, so the velocity lands on the target without overshooting.
    float maxChange = (grounded ? maxGroundAcceleration : maxAirAcceleration) * dt;
    Vec3 change = desired - velocity;
    if (math::SqrMagnitude(change) > maxChange * maxChange) change = math::Normalized(change) * maxChange;
    // Without control a body on the ground brakes to a stop, while one in the air keeps its
    // momentum.
    if (grounded || canControl) velocity += change;
    if (grounded) velocity.y = std::min(velocity.y, 0.0f);
    return velocity;
}

Vec3 CharacterMotor::ApplyGravityAndJumping(Vec3 velocity, float dt) {
    double now = engine::Time::time();
    if (!inputJump || !canControl) {
        jumping.holdingJumpButton = false;
        jumping.lastButtonDownTime = -100;
    }
    // -100 stands for "no press waiting". Only the first step of a hold sets the time, so holding
    // the button does not keep renewing the jump window.
    if (inputJump && jumping.lastButtonDownTime < 0 && canControl) jumping.lastButtonDownTime = now;

    if (grounded) {
        velocity.y = std::min(0.0f, velocity.y) - gravity * dt;
    } else {
        // Falling pulls with twice the gravity; a held button lifts against half of it for as long
        // as the extra height takes.
        velocity.y = movement.velocity.y - gravity * 2.0f * dt;
        // The lift lasts extraHeight divided by the launch speed: 1 unit at 5 units/s gives 0.2 s.
        // It acts along jumpDir, so a leaning jump is also pushed sideways.
        if (jumping.jumping && jumping.holdingJumpButton &&
            now <
                jumping.lastStartTime + jumping.extraHeight / CalculateJumpVerticalSpeed(jumping.baseHeight))
            velocity += jumping.jumpDir * gravity * dt;
        velocity.y = std::max(velocity.y, -maxFallSpeed);
    }

    if (grounded) {
        // A press up to 0.2 s before landing still counts.
        if (jumping.enabled && canControl && now - jumping.lastButtonDownTime < 0.2) {
            // Cleared before the offset is built, so UpdateFunction skips the push-down that would
            // hold the body on the ground, and does not report this take-off as a fall.
            grounded = false;
            jumping.jumping = true;
            jumping.lastStartTime = now;
            jumping.lastButtonDownTime = -100;
            jumping.holdingJumpButton = true;
            // 0 jumps straight up, 1 jumps along the ground normal.
            float lean = math::Clamp01(TooSteep() ? jumping.steepPerpAmount : jumping.perpAmount);
            jumping.jumpDir = IsZero(groundNormal) ? math::Up() : math::Slerp(math::Up(), groundNormal, lean);
            // Removes the gravity just added above, so the launch speed starts from zero.
            velocity.y = 0;
            velocity += jumping.jumpDir * CalculateJumpVerticalSpeed(jumping.baseHeight);
            if (movingPlatform.enabled &&
                (movingPlatform.movementTransfer == MovementTransferOnJump::InitTransfer ||
                 movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer)) {
                // Added once to the launch here; the kept copy is what PermaTransfer goes on
                // adding to the target in later steps.
                movement.frameVelocity = movingPlatform.platformVelocity;
                velocity += movingPlatform.platformVelocity;
            }
            gameObject().SendMessage("OnJump");
        } else {
            jumping.holdingJumpButton = false;
        }
    }
    return velocity;
}

// One step of movement: wanted velocity, platform carry, controller move, then velocity and ground
// state from the result. The order matters, since each part reads what the one before it stored.
void CharacterMotor::UpdateFunction(float dt) {
    engine::CharacterController* body = controller.Get();
    if (!body || !(dt > 0)) return; // velocities below are divided by dt
    engine::Transform& tr = transform();

    Vec3 velocity = movement.velocity;
    velocity = ApplyInputVelocityChange(velocity, dt);
    velocity = ApplyGravityAndJumping(velocity, dt);

    if (MoveWithPlatform()) {
        engine::Transform& platform = movingPlatform.activePlatform->transform();
        // How far the anchor point fixed to the platform has travelled since the last step, so a
        // turning platform also carries the body around its pivot.
        Vec3 moveDistance =
            platform.TransformPoint(movingPlatform.activeLocalPoint) - movingPlatform.activeGlobalPoint;
        if (!IsZero(moveDistance)) body->Move(moveDistance);
        engine::Quat newGlobal = platform.rotation() * movingPlatform.activeLocalRotation;
        engine::Quat diff = newGlobal * glm::inverse(movingPlatform.activeGlobalRotation);
        // Only the turn about the vertical axis is passed on, so a tilting platform does not tip
        // the body over.
        float yaw = math::EulerAngles(diff).y;
        if (yaw != 0) tr.Rotate(Vec3(0, yaw, 0));
    }

    // Taken after the platform carry, so that the carry does not count as the body's own velocity.
    Vec3 lastPosition = tr.position();
    Vec3 offset = velocity * dt;
    // Pressing down by at least the step height keeps the body on the ground over steps and slopes.
    float pushDown = std::max(body->stepOffset, math::Magnitude(Vec3(offset.x, 0, offset.z)));
    if (grounded) offset -= pushDown * math::Up();

    movingPlatform.hitPlatform.Reset();
    groundNormal = Vec3(0);
    movement.collisionFlags = body->Move(offset);
    // Copied after the move, so during the next one OnControllerColliderHit can compare its
    // contacts with those of this move.
    movement.lastHitPoint = movement.hitPoint;
    lastGroundNormal = groundNormal;

    // With no platform hit the old one stays active, so its speed is still there for a fall and
    // PermaLocked can follow it in the air.
    if (movingPlatform.enabled && !(movingPlatform.activePlatform == movingPlatform.hitPlatform)) {
        if (movingPlatform.hitPlatform) {
            movingPlatform.activePlatform = movingPlatform.hitPlatform;
            movingPlatform.lastMatrix = movingPlatform.hitPlatform->transform().localToWorldMatrix();
            movingPlatform.newPlatform = true;
        }
    }

    Vec3 oldH(velocity.x, 0, velocity.z);
    // Measured from the real displacement, so speed lost against obstacles is not kept for the
    // next step.
    movement.velocity = (tr.position() - lastPosition) / dt;
    Vec3 newH(movement.velocity.x, 0, movement.velocity.z);
    if (IsZero(oldH)) {
        movement.velocity = Vec3(0, movement.velocity.y, 0);
    } else {
        // Never faster than asked and no sideways gain from sliding along walls.
        float projected = math::Dot(newH, oldH) / math::SqrMagnitude(oldH);
        movement.velocity = oldH * math::Clamp01(projected) + movement.velocity.y * math::Up();
    }

    // The push-down can take a grounded body lower than its velocity asked; putting the asked
    // value back keeps that extra drop from building up as fall speed.
    if (movement.velocity.y < velocity.y - 0.001f) {
        if (movement.velocity.y < 0)
            movement.velocity.y = velocity.y; // the ground stopped the fall: keep the pull
        else
            jumping.holdingJumpButton = false; // something stopped the rise: the head hit
    }

    // The normal is still zero when nothing was touched. Slopes beyond the limit count as ground
    // too; they make the body slide rather than fall.
    bool onGround = groundNormal.y > 0.01f;
    if (grounded && !onGround) {
        grounded = false;
        if (movingPlatform.enabled &&
            (movingPlatform.movementTransfer == MovementTransferOnJump::InitTransfer ||
             movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer)) {
            // Walking off a platform passes on its speed just as a jump does.
            movement.frameVelocity = movingPlatform.platformVelocity;
            movement.velocity += movingPlatform.platformVelocity;
        }
        gameObject().SendMessage("OnFall");
        tr.SetPosition(tr.position() + pushDown * math::Up()); // undo this move's push-down
    } else if (!grounded && onGround) {
        grounded = true;
        jumping.jumping = false;
        gameObject().SendMessage("OnLand");
    }

    if (MoveWithPlatform()) {
        engine::Transform& platform = movingPlatform.activePlatform->transform();
        // The anchor is the centre of the capsule's lower sphere: centre 1, height 2 and radius
        // 0.4 put it 0.4 above the body's position. It is recorded last, so the next step measures
        // only the platform's own motion.
        movingPlatform.activeGlobalPoint =
            tr.position() + math::Up() * (body->center.y - body->height * 0.5f + body->radius);
        movingPlatform.activeLocalPoint = platform.InverseTransformPoint(movingPlatform.activeGlobalPoint);
        movingPlatform.activeGlobalRotation = tr.rotation();
        movingPlatform.activeLocalRotation =
            glm::inverse(platform.rotation()) * movingPlatform.activeGlobalRotation;
    }
}

void CharacterMotor::FixedUpdate() {
    float dt = engine::Time::deltaTime();
    if (movingPlatform.enabled) {
        if (engine::GameObject* platform = movingPlatform.activePlatform.Get()) {
            const engine::Mat4& now = platform->transform().localToWorldMatrix();
            // A platform just stepped on is skipped once, so its speed is measured only from a
            // matrix this method has stored itself.
            if (!movingPlatform.newPlatform && dt > 0) {
                // The same local point through the new and the old matrix gives the speed under
                // the body, including what a turning platform adds away from its pivot.
                engine::Vec4 p(movingPlatform.activeLocalPoint, 1.0f);
                movingPlatform.platformVelocity = Vec3(now * p - movingPlatform.lastMatrix * p) / dt;
            }
            movingPlatform.lastMatrix = now;
            movingPlatform.newPlatform = false;
        } else {
            // Without this, a platform that is gone would still pass its last speed to the next
            // jump.
            movingPlatform.platformVelocity = Vec3(0);
        }
    }
    // Runs after the platform measurement, so a jump in this step uses the current speed. Update
    // checks the opposite flag, so the body is moved by only one of the two.
    if (useFixedUpdate) UpdateFunction(dt);
}

void CharacterMotor::Update() {
    if (!useFixedUpdate) UpdateFunction(engine::Time::deltaTime());
}

void CharacterMotor::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    // Of several contacts in one move, the one facing most upward wins. Only downward movement
    // counts, so brushing a ledge while rising is not a landing.
    if (hit.normal.y > 0 && hit.normal.y > groundNormal.y && hit.moveDirection.y < 0) {
        // Within about 0.03 units of the last contact the earlier normal is reused, so resting on
        // one spot does not make the slope jump between steps.
        bool samePoint = math::SqrMagnitude(hit.point - movement.lastHitPoint) <= 0.001f;
        groundNormal = samePoint && !IsZero(lastGroundNormal) ? lastGroundNormal : hit.normal;
        movingPlatform.hitPlatform = hit.gameObject;
        movement.hitPoint = hit.point;
        // Touching ground ends the speed carried over from a platform.
        movement.frameVelocity = Vec3(0);
    }
}

} // namespace game
