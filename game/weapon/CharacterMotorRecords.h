#pragma once
// The records the body movement keeps its state in: velocity, jumping, moving platforms, sliding.
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

#include <limits>
#include <span>

namespace game {

/// What happens to a moving platform's velocity when the body leaves it.
enum class MovementTransferOnJump : int { None = 0, InitTransfer = 1, PermaTransfer = 2, PermaLocked = 3 };
std::span<const engine::EnumEntry> EnumEntries(MovementTransferOnJump*);

/// Velocity of the body (units per second) and the contacts of its last move.
struct CharacterMotorMovement {
    static constexpr const char* kRecordName = "CharacterMotorMovement";
    int collisionFlags = 0;        ///< engine::CollisionFlags touched in the last move
    engine::Vec3 velocity{0};      ///< current velocity
    engine::Vec3 frameVelocity{0}; ///< velocity inherited from a platform
    engine::Vec3 hitPoint{0};      ///< contact point of the last ground contact
    engine::Vec3 lastHitPoint{std::numeric_limits<float>::infinity(), 0, 0}; ///< hitPoint of the move before

    template <class B> static void Describe(B& b) {
        b.Field("collisionFlags", &CharacterMotorMovement::collisionFlags)
            .Field("velocity", &CharacterMotorMovement::velocity)
            .Field("frameVelocity", &CharacterMotorMovement::frameVelocity)
            .Field("hitPoint", &CharacterMotorMovement::hitPoint);
    }
};

/// Jump settings (heights in units) and the state of the jump in progress.
struct CharacterMotorJumping {
    static constexpr const char* kRecordName = "CharacterMotorJumping";
    bool enabled = true;              ///< jumps can start
    float baseHeight = 1.6f;          ///< units reached by a tap
    float extraHeight = 1.6f;         ///< units more while the button is held
    float perpAmount = 2.0f;          ///< how far the jump leans toward the ground normal (clamped 0-1)
    float steepPerpAmount = 1.5f;     ///< the same on a too-steep slope
    bool jumping = false;             ///< a jump is in progress (until the next landing)
    bool holdingJumpButton = false;   ///< the button is held since the jump started
    double lastStartTime = 0;         ///< game-clock time the jump started
    double lastButtonDownTime = -100; ///< game-clock time the button went down; -100 when not down
    engine::Vec3 jumpDir{0, 1, 0};    ///< direction of the jump impulse

    template <class B> static void Describe(B& b) {
        b.Field("enabled", &CharacterMotorJumping::enabled)
            .Field("baseHeight", &CharacterMotorJumping::baseHeight)
            .Field("extraHeight", &CharacterMotorJumping::extraHeight)
            .Field("perpAmount", &CharacterMotorJumping::perpAmount)
            .Field("steepPerpAmount", &CharacterMotorJumping::steepPerpAmount)
            .Field("jumping", &CharacterMotorJumping::jumping)
            .Field("holdingJumpButton", &CharacterMotorJumping::holdingJumpButton)
            .Field("lastStartTime", &CharacterMotorJumping::lastStartTime)
            .Field("lastButtonDownTime", &CharacterMotorJumping::lastButtonDownTime)
            .Field("jumpDir", &CharacterMotorJumping::jumpDir);
    }
};

/// The platform the body stands on and how its motion carries over.
struct CharacterMotorMovingPlatform {
    static constexpr const char* kRecordName = "CharacterMotorMovingPlatform";
    bool enabled = true;
    MovementTransferOnJump movementTransfer = MovementTransferOnJump::PermaTransfer;
    engine::Handle<engine::GameObject> hitPlatform;    ///< platform touched in the last move
    engine::Handle<engine::GameObject> activePlatform; ///< platform the body moves with
    engine::Vec3 activeLocalPoint{0};                  ///< the body's foot point in platform space
    engine::Vec3 activeGlobalPoint{0};                 ///< the same in world space
    engine::Quat activeLocalRotation{1, 0, 0, 0};
    engine::Quat activeGlobalRotation{1, 0, 0, 0};
    engine::Mat4 lastMatrix{1};       ///< platform local-to-world matrix of the last step
    engine::Vec3 platformVelocity{0}; ///< units per second
    bool newPlatform = false;         ///< lastMatrix was just taken; skip one velocity estimate

    template <class B> static void Describe(B& b) {
        b.Field("enabled", &CharacterMotorMovingPlatform::enabled)
            .Field("movementTransfer", &CharacterMotorMovingPlatform::movementTransfer)
            .Field("activePlatform", &CharacterMotorMovingPlatform::activePlatform)
            .Field("platformVelocity", &CharacterMotorMovingPlatform::platformVelocity);
    }
};

/// Sliding down slopes steeper than the collider's slope limit.
struct CharacterMotorSliding {
    static constexpr const char* kRecordName = "CharacterMotorSliding";
    bool enabled = true;
    float slidingSpeed = 15.0f;   ///< units per second down the slope
    float sidewaysControl = 1.0f; ///< share of input across the slope
    float speedControl = 0.4f;    ///< share of input along the slope

    template <class B> static void Describe(B& b) {
        b.Field("enabled", &CharacterMotorSliding::enabled)
            .Field("slidingSpeed", &CharacterMotorSliding::slidingSpeed)
            .Field("sidewaysControl", &CharacterMotorSliding::sidewaysControl)
            .Field("speedControl", &CharacterMotorSliding::speedControl);
    }
};

} // namespace game
