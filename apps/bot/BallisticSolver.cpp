/*
 * Aims by trial: it flies a modelled round, sees by how much it passes the target, shifts the aim
 * point by that amount and flies again. The flight is a list of positions one physics step apart,
 * and the nearest-point search works between them, because a step at the default speed spans 790 *
 * 0.02 = 15.8 units.
 */
#include "bot/BallisticSolver.h"

#include <cmath>

namespace sniper::bot {

using engine::Vec3;
namespace math = engine::math;

std::vector<Vec3> FlyRound(const Ballistics& b, const Vec3& from, const Vec3& direction, float range, float maxTime) {
    std::vector<Vec3> points{from};
    Vec3 p = from, v = math::Normalized(direction) * b.muzzleVelocity;
    const float dt = b.step > 0 ? b.step : 0.02f;
    for (float t = 0; t < maxTime; t += dt) {
        v += b.wind * dt;
        v += b.gravity * dt;
        p += v * dt;
        points.push_back(p);
        // Tested after the point is stored, so the last sample lies past `range` unless `maxTime`
        // ends the flight first.
        if (math::Distance(p, from) > range) break;
    }
    return points;
}

namespace {

/// Where along a flight the round passes a point: the sample nearest to it (refined between the
/// two neighbouring samples) and the time it gets there.
void Closest(const std::vector<Vec3>& path, float dt, const Vec3& point, Vec3& at, float& time) {
    float best = 1e30f;
    at = path.front();
    time = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        Vec3 a = path[i - 1], seg = path[i] - a;
        float len2 = math::Dot(seg, seg);
        float u = len2 > 0 ? math::Clamp(math::Dot(point - a, seg) / len2, 0.0f, 1.0f) : 0.0f;
        Vec3 q = a + seg * u;
        float d = math::Distance(q, point);
        if (d < best) {
            best = d;
            at = q;
            // Segment i starts at sample i - 1: with i = 3, u = 0.5 and a 0.02 s step, the time is
            // 2.5 * 0.02 = 0.05 s.
            time = (float(i - 1) + u) * dt;
        }
    }
}

} // namespace

AimSolution SolveAim(const Ballistics& b, const Vec3& from, const MovingPoint& target) {
    AimSolution s;
    const float dt = b.step > 0 ? b.step : 0.02f;
    // The first guess ignores drop and wind: 395 units at 790 units/s gives 0.5 s. The floor of 1
    // prevents division by zero.
    float t = math::Distance(from, target.position) / std::max(1.0f, b.muzzleVelocity);
    Vec3 aimPoint = target.position + target.velocity * (t + b.startDelay);
    for (int pass = 0; pass < 8; ++pass) {
        Vec3 goal = target.position + target.velocity * (t + b.startDelay);
        Vec3 dir = math::Normalized(aimPoint - from);
        std::vector<Vec3> path = FlyRound(b, from, dir, math::Distance(from, goal) + 20.0f);
        Vec3 at;
        float flight = 0;
        Closest(path, dt, goal, at, flight);
        s.direction = dir;
        s.meetPoint = at;
        s.flightTime = flight + b.startDelay;
        s.miss = math::Distance(at, goal);
        // Kept without the start delay, which the next pass adds again when it leads the target.
        t = flight;
        // Leaving before the correction keeps the result matched to the direction just flown. If
        // eight passes do not get this close, the last try is returned, so callers must judge
        // `miss` themselves.
        if (s.miss < 0.002f) break;
        aimPoint += goal - at; // hold over by what the round missed by
    }
    return s;
}

} // namespace sniper::bot
