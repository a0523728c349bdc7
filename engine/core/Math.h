// Math types of the engine, on GLM.
// World space is left-handed: +x right, +y up, +z forward (away from an unrotated camera).
// Angles in APIs are degrees; a rotation of +90 degrees about y turns +z into +x.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>

namespace tf {

// a + b held to the int range: counters read from saves may sit at either end of it.
constexpr int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum);
}

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Matrix4x4 = glm::mat4;

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
}  // namespace Vec3

// A rotation. Derives from glm::quat so GLM's operators apply; adds the engine's constructors.
struct Quaternion : glm::quat {
    Quaternion() : glm::quat(1, 0, 0, 0) {}
    Quaternion(float w_, float x_, float y_, float z_) : glm::quat(w_, x_, y_, z_) {}
    Quaternion(const glm::quat& q) : glm::quat(q) {}  // NOLINT: implicit on purpose

    static Quaternion identity() { return {}; }
    // Rotates about z, then x, then y (degrees).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Points +z along forward, keeping +y as close to up as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Inverse(const Quaternion& q) { return glm::inverse(static_cast<const glm::quat&>(q)); }
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b);
    // The Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
    Vector3 eulerAngles() const;
};

inline Vector3 operator*(const Quaternion& q, const Vector3& v) {
    return static_cast<const glm::quat&>(q) * v;
}
inline Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return static_cast<const glm::quat&>(a) * static_cast<const glm::quat&>(b);
}

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color Lerp(const Color& a, const Color& b, float t);
    Vector4 ToVector4() const { return {r, g, b, a}; }
    friend bool operator==(const Color&, const Color&) = default;
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
};

// An axis-aligned rectangle: position is the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(const Vector2& p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    int xMin() const { return x; }
    int yMin() const { return y; }
    int xMax() const { return x + width; }
    int yMax() const { return y + height; }
    bool Contains(const Vector2Int& p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    friend bool operator==(const RectInt&, const RectInt&) = default;
};

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};  // normalised
    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(glm::normalize(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned bounds given by centre and half extents.
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};
    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void Encapsulate(const Vector3& p);
    bool Contains(const Vector3& p) const;
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
inline constexpr float Epsilon = 1.401298e-45f;
inline constexpr float Infinity = INFINITY;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float SmoothStep(float from, float to, float t);
// Rounds to the nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
float Round(float v);
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
bool Approximately(float a, float b);
float Sign(float v);  // 1 for v >= 0, else -1
// The critically damped spring: moves current toward target, carrying velocity between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed, float deltaTime);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);
}  // namespace Mathf

// Vector helpers with the engine's clamped semantics.
namespace Vec {
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
float Angle(const Vector3& from, const Vector3& to);  // degrees
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float Distance(const Vector2& a, const Vector2& b) { return glm::length(a - b); }
Vector3 Normalized(const Vector3& v);  // zero stays zero
Vector2 Normalized(const Vector2& v);
}  // namespace Vec

}  // namespace tf
