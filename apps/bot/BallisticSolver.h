#pragma once
#include "engine/math/Math.h"

#include <vector>

namespace sniper::bot {

/// What a rifle round does once it leaves the muzzle: the bullet's own muzzle speed, the world's
/// gravity when the round feels it, the scene's wind, and the physics step it is flown with.
struct Ballistics {
    float muzzleVelocity = 790.0f;      ///< units/s
    engine::Vec3 gravity{0, -9.81f, 0}; ///< units/s² (zero for a round without gravity)
    engine::Vec3 wind{0};               ///< units/s², added every step
    float step = 0.02f;                 ///< s: one physics step
    float startDelay = 0.0f;            ///< s between the press and the first step of flight
};

/// A point the shooter wants to hit, moving at a steady velocity (units/s).
struct MovingPoint {
    engine::Vec3 position{0};
    engine::Vec3 velocity{0};
};

/// One solution: the direction to fire along and when and where the round meets the point.
struct AimSolution {
    engine::Vec3 direction{0, 0, 1}; ///< unit vector to fire along
    engine::Vec3 meetPoint{0};       ///< where the round crosses the target's path
    float flightTime = 0;            ///< s from the press to the meeting
    float miss = 1e9f;               ///< units: how far the modelled round passes from the point
};

/// Flies a round step by step the way the physics does (wind, then gravity, then the move) and
/// records its positions, up to `range` units from `from` or `maxTime` seconds.
std::vector<engine::Vec3> FlyRound(const Ballistics& b, const engine::Vec3& from, const engine::Vec3& direction,
                                   float range, float maxTime = 4.0f);

/// Finds the firing direction from `from` that brings a round onto `target` (leading it by its
/// velocity over the flight time, holding over for drop and off for wind). A few passes of
/// correction on the modelled flight; `miss` says how well it worked.
AimSolution SolveAim(const Ballistics& b, const engine::Vec3& from, const MovingPoint& target);

} // namespace sniper::bot
