/*
 * Supplies the scalar, vector, colour and quaternion helpers that sit on top of glm. Public angles
 * are mostly in degrees and are converted where glm or the standard library expects radians. The
 * functions keep no state; many clamp their blend factor to 0..1 and return a fixed result for
 * zero-length input instead of dividing by zero.
 */
#include "engine/math/Math.h"

#include <glm/gtx/quaternion.hpp>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

float InverseLerp(float a, float b, float value) {
    // An empty range would divide by zero. Reversed ranges work: a = 10, b = 0, value = 2.5 gives
    // 0.75.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot and lets callers compare for equality on
    // arrival.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // The zero test still protects the division below when maxDistance is negative.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float Repeat(float t, float length) {
    if (length <= 0) return 0;
    // floor rounds down, so negative input wraps upward: -30 with length 360 gives -30 + 360 =
    // 330. The clamp absorbs rounding at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For t = 7 and length 5, Repeat over 10 leaves 7, and 5 - |7 - 5| = 3, which is on the way
    // back.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Picks the shorter way round: 10 to 350 gives 340, then -20. An exact half turn stays +180.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

float Magnitude(const Vec3& v) {
    return glm::length(v);
}
float SqrMagnitude(const Vec3& v) {
    return glm::dot(v, v);
}
Vec3 Normalized(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0);
}
float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}
float Dot(const Vec3& a, const Vec3& b) {
    return glm::dot(a, b);
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return glm::cross(a, b);
}

float Angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float c = Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    float len = glm::length(v);
    if (len > maxLength && len > 0) return v / len * maxLength;
    return v;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
    float n2 = Dot(normal, normal);
    if (n2 < kEpsilon) return v;
    // Dividing by the squared length means the normal need not be a unit vector.
    return v - normal * Dot(v, normal) / n2;
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < kEpsilon || lb < kEpsilon) return Lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float angle = std::acos(Clamp(Dot(na, nb), -1.0f, 1.0f));
    float len = la + (lb - la) * t;
    if (angle < 1e-5f) return Normalized(Lerp(na, nb, t)) * len;
    Vec3 axis = Cross(na, nb);
    // Opposite vectors have a zero cross product and so no unique turning plane. Any perpendicular
    // axis will do, and the test on x avoids crossing na with an axis it nearly matches.
    if (SqrMagnitude(axis) < 1e-10f) axis = std::fabs(na.x) < 0.9f ? Cross(na, Right()) : Cross(na, Up());
    Quat q = glm::angleAxis(angle * t, glm::normalize(axis));
    return q * na * len;
}

Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadians, float maxMagnitude) {
    float lc = glm::length(current), lt = glm::length(target);
    // A zero vector has no direction to turn, so the step becomes a straight line limited by
    // maxMagnitude.
    if (lc < kEpsilon || lt < kEpsilon) return MoveTowards(current, target, maxMagnitude);
    Vec3 nc = current / lc, nt = target / lt;
    float angle = std::acos(Clamp(Dot(nc, nt), -1.0f, 1.0f));
    float len = MoveTowards(lc, lt, maxMagnitude);
    if (angle <= maxRadians || angle < 1e-6f) return nt * len;
    Vec3 axis = Cross(nc, nt);
    if (SqrMagnitude(axis) < 1e-12f) axis = std::fabs(nc.x) < 0.9f ? Cross(nc, Right()) : Cross(nc, Up());
    Quat q = glm::angleAxis(maxRadians, glm::normalize(axis));
    return q * nc * len;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = Normalized(axis);
    if (SqrMagnitude(n) == 0) return Identity();
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat Euler(const Vec3& d) {
    // The rightmost factor acts first: roll about forward, then pitch, then yaw.
    return AngleAxis(d.y, Up()) * AngleAxis(d.x, Right()) * AngleAxis(d.z, Forward());
}

Vec3 EulerAngles(const Quat& q) {
    // The rotation matrix of yaw * pitch * roll has m[1][2] = -sin(pitch) in row/column terms.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm stores matrices by column, so the indices are swapped here to let the formulas read as
    // row, column.
    auto at = [&](int row, int col) { return m[col][row]; };
    float sp = Clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sp);
    float y, z;
    if (std::fabs(sp) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Near a pitch of 90 degrees up or down, yaw and roll turn about the same axis, so the
        // whole turn is given to yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    auto wrap = [](float rad) {
        float deg = rad * kRad2Deg;
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // Values a hair below 360 become 0, so a tiny negative rounding error does not read as
        // almost a full turn.
        if (deg >= 360.0f - 1e-4f) deg = 0.0f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Normalized(forward);
    if (SqrMagnitude(f) == 0) return Identity();
    Vec3 r = Cross(up, f);
    if (SqrMagnitude(r) < 1e-10f) {
        // Looking straight along up: keep the world's right axis, as a pure pitch would.
        r = Right();
    }
    r = glm::normalize(r);
    // Rebuilding up from the other two makes the axes perpendicular even when the given up is
    // tilted against forward.
    Vec3 u = Cross(f, r);
    glm::mat3 m(r, u, f); // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = Normalized(from), b = Normalized(to);
    if (SqrMagnitude(a) == 0 || SqrMagnitude(b) == 0) return Identity();
    return glm::rotation(a, b);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping the sign blends along the shorter way.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(
        Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

float Angle(const Quat& a, const Quat& b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    // Differences under about 0.16 degrees count as 0, where acos is too coarse in float.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Covers the near-equal case and protects the division. Otherwise 30 degrees of a 90 degree
    // gap gives a factor of 1/3.
    if (angle == 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

} // namespace math
} // namespace engine
