/*
 * Implements rotations, colour and bounds helpers, scalar and angle arithmetic, and damped motion
 * on top of GLM. Euler() and eulerAngles() share one axis order, so a change to one must be
 * matched in the other. Nothing here keeps state between calls: the spring functions carry their
 * velocity in a variable the caller owns and passes back each step.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace tf {

namespace {
glm::quat Axis(float degrees, const Vector3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }
}  // namespace

// The rightmost factor acts on a vector first, so the order of this product is what makes z come
// before x and x before y.
Quaternion Quaternion::Euler(float x, float y, float z) {
    return Axis(y, Vec3::up) * Axis(x, Vec3::right) * Axis(z, Vec3::forward);
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    float len = glm::length(axis);
    // Too short to give a direction, so the result is the identity instead of a division by almost
    // zero.
    if (len < 1e-8f) return {};
    return Axis(degrees, axis / len);
}

// Builds three perpendicular axes and uses them as matrix columns, the images of +x, +y and +z.
// The y axis is recomputed from the other two, so up only has to be a hint and need not be
// perpendicular to forward.
Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    float len = glm::length(forward);
    if (len < 1e-8f) return {};
    Vector3 z = forward / len;
    Vector3 x = glm::cross(up, z);
    // The fallback axis switches to Vec3::right when z is nearly vertical, so the second cross
    // product cannot vanish as well.
    if (glm::length(x) < 1e-6f) {
        // forward is parallel to up: pick any perpendicular right axis
        x = glm::cross(std::abs(z.y) < 0.99f ? Vec3::up : Vec3::right, z);
    }
    x = glm::normalize(x);
    Vector3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(static_cast<const glm::quat&>(a), static_cast<const glm::quat&>(b), std::clamp(t, 0.f, 1.f));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    glm::quat bb = b;
    // q and -q are the same rotation; flipping one when the dot product is negative makes the
    // blend take the shorter way round.
    if (glm::dot(static_cast<const glm::quat&>(a), bb) < 0) bb = -bb;
    return glm::normalize(glm::quat(a) * (1 - t) + bb * t);
}

float Quaternion::Dot(const Quaternion& a, const Quaternion& b) {
    return glm::dot(static_cast<const glm::quat&>(a), static_cast<const glm::quat&>(b));
}

// The dot product of unit quaternions is the cosine of half the angle, hence the doubling: 90
// degrees apart gives about 0.707, whose arc cosine is 45. The absolute value treats q and -q as
// equal, and the cap keeps rounding from pushing acos out of its domain. Differences below roughly
// 0.16 degrees return exactly 0.
float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::abs(Dot(a, b)), 1.f);
    return d > 1.f - 1e-6f ? 0.f : glm::degrees(std::acos(d) * 2.f);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Relies on Angle() returning an exact 0 for near-equal rotations, which also protects the
    // division below. With 90 degrees to go and maxDegrees 30, the slerp parameter is 1/3.
    if (angle == 0.f) return to;
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

// Both vectors must have non-zero length, since they are normalised here.
Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    return glm::rotation(glm::normalize(from), glm::normalize(to));
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(static_cast<const glm::quat&>(*this));
    // m[col][row]; with R = Ry Rx Rz: R[2][1] (row 1, col 2) = -sin(x)
    float sx = -m[2][1];
    // Rounding can push the value slightly past 1, where asin returns NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Near x = +-90 degrees cos(x) approaches 0 and both atan2 calls would work on vanishing
    // arguments. The limit is reached at about 89.2 degrees.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // gimbal lock: fold z into y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float rad) {
        float d = glm::degrees(rad);
        d = std::fmod(d, 360.f);
        if (d < 0) d += 360.f;
        // A tiny negative angle plus 360 can round to exactly 360; this keeps the result below it.
        if (d >= 360.f) d -= 360.f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// There is no empty state: a default Bounds is a point at the origin, which stays included. Centre
// 0 with extents 1 and a point at x = 3 spans -1..3 in x, so centre 1 and extent 2.
void Bounds::Encapsulate(const Vector3& p) {
    Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

// Points on the maximum faces count as inside, unlike in Rect::Contains.
bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

namespace Mathf {

// Also works for a falling range: (10, 0, 7.5) gives 0.25. An empty range gives 0.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Using floor keeps negative input in range: Repeat(-30, 360) is -30 + 360 = 330. The clamp
// absorbs rounding at the ends; length must not be zero.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }

// For length 3 and t = 4, 3 - |4 - 3| = 2: the value is on its way back down.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::abs(t - length);
}

// From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}

float Round(float v) { return std::nearbyint(v); }  // the default rounding mode rounds halves to even
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

// The tolerance scales with the larger magnitude, about 0.001 at 1000. Near zero it almost
// disappears, so 1e-7 does not count as equal to 0.
bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.f);
}

float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }

// From 0 to 10 at rest, with smoothTime 1, no speed limit and deltaTime 0.5: omega = 2, x = 1, e =
// 0.368, temp = -10, so the result is about 2.63 and velocity about 7.37. Pass that velocity back
// unchanged on the next step.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) by a rational function that stays within 0..1 for x >= 0, so long steps
    // do not blow up.
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the distance the spring feels; target is then moved to match, and
    // originalTarget keeps the real goal.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step rose past the goal, or fell to or past it; the motion then ends there at
    // rest.
    if ((originalTarget - current > 0.f) == (out > originalTarget)) {
        out = originalTarget;
        velocity = 0.f;
    }
    return out;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
}

namespace {
template <class V>
V SmoothDampVec(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - target;
    V originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float len = glm::length(change);
    // Limits the length rather than each component, so the direction of travel is kept.
    if (len > maxChange && len > 0) change = change / len * maxChange;
    target = current - change;
    V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    V out = target + (change + temp) * e;
    // A positive dot product means out lies beyond the target as seen from current.
    if (glm::dot(originalTarget - current, out - originalTarget) > 0) {
        out = originalTarget;
        velocity = (out - originalTarget) / deltaTime;
    }
    return out;
}
}  // namespace

Vector2 SmoothDamp(Vector2 c, Vector2 t, Vector2& v, float st, float ms, float dt) { return SmoothDampVec(c, t, v, st, ms, dt); }
Vector3 SmoothDamp(Vector3 c, Vector3 t, Vector3& v, float st, float ms, float dt) { return SmoothDampVec(c, t, v, st, ms, dt); }

}  // namespace Mathf

namespace Vec {
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // With a negative maxDistance the first test fails even at the target, so the zero check still
    // guards the division.
    if (len <= maxDistance || len == 0.f) return target;
    return current + d / len * maxDistance;
}
float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.f;
    return glm::degrees(std::acos(std::clamp(glm::dot(from, to) / denom, -1.f, 1.f)));
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    float sq = glm::dot(normal, normal);
    if (sq < 1e-15f) return v;
    // Dividing by the squared length lets normal have any length: (1, 2, 0) against (0, 2, 0)
    // gives (1, 0, 0).
    return v - normal * glm::dot(v, normal) / sq;
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength ? v / len * maxLength : v;
}
Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0);
}
Vector2 Normalized(const Vector2& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector2(0);
}
}  // namespace Vec

}  // namespace tf
