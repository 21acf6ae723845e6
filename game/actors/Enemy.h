#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string>

namespace engine {
class CharacterController;
}

namespace game {

/// A creature that wanders on a character collider: every 100 to 500 frames it picks a spot within
/// 200 m of the origin and either runs toward it or stands, turning to face it either way. Off the
/// ground it falls ever faster; the fall speed is kept after landing, so a landed creature goes on
/// pressing down at the speed it last fell with.
class Enemy : public engine::Component {
    ENGINE_COMPONENT(Enemy)
public:
    float GravityMult = 1;                 ///< multiplies the fall acceleration of 90 units/s²
    float Slip = 10;                       ///< 1/s, how fast the heading blends toward the goal
    float fallvelocity = 0;                ///< units/s (before Speed), vertical part of every move
    engine::Vec3 moveDirection{0};         ///< this frame's move before Speed and frame time
    engine::Handle<engine::GameObject> Myself; ///< the object whose clips play; own object when unset
    float Speed = 3;                       ///< units/s at a full moveDirection
    engine::Vec3 targetPosition{0};        ///< the spot it heads for (height follows its own)
    int timethink = 0;                     ///< frames until the next plan
    std::string RunPose = "Run";           ///< clip played while running
    std::string IdlePose = "Idle";         ///< clip played while standing
    int state = 0;                         ///< 0 runs toward targetPosition, 1 stands
    engine::Handle<engine::CharacterController> controller; ///< the body it moves, found at start
    float DistanceToGround = 0.1f;         ///< units below the collider's centre that count as ground (+ 0.1)
    bool isGrounded = false;               ///< result of this frame's ground check

protected:
    void Start() override;
    void Update() override;

private:
    bool GroundCheck() const;
    bool m_noBodyLogged = false;
};

} // namespace game
