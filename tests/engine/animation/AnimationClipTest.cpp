// Clip sampling against poses worked out by hand: linear, step and cubic-spline keys, quaternions the
// short way round, and clamping outside the keys.
#include "engine/animation/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tf {
namespace {

ClipChannel Channel(ClipPath path, ClipInterpolation interp, std::vector<float> times, std::vector<Vector4> values) {
    ClipChannel c;
    c.target = "Bone";
    c.path = path;
    c.interpolation = interp;
    c.times = std::move(times);
    c.values = std::move(values);
    return c;
}

void ExpectNear(const Vector4& a, const Vector4& b, float eps = 1e-4f) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], eps) << "component " << i;
}

TEST(AnimationClipTest, SamplesTranslationsByInterpolation) {
    struct Case {
        const char* name;
        ClipInterpolation interp;
        std::vector<Vector4> values;
        float time;
        Vector4 expected;
    };
    // Two keys at 1 s and 3 s; the cubic keys are (in-tangent, value, out-tangent).
    const std::vector<Vector4> linear = {{0, 0, 0, 0}, {4, -2, 8, 0}};
    const std::vector<Vector4> cubic = {{0, 0, 0, 0}, {1, 1, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {2, 2, 2, 0}, {0, 0, 0, 0}};
    // Hermite at u = 0.5 over dt = 2: 0.5 p0 + 0.125 dt m0 + 0.5 p1 - 0.125 dt m1.
    const Case cases[] = {
        {"linear halfway", ClipInterpolation::Linear, linear, 2.f, {2, -1, 4, 0}},
        {"linear a quarter", ClipInterpolation::Linear, linear, 1.5f, {1, -0.5f, 2, 0}},
        {"step holds the earlier key", ClipInterpolation::Step, linear, 2.9f, {0, 0, 0, 0}},
        {"step reaches the later key on it", ClipInterpolation::Step, linear, 3.f, {4, -2, 8, 0}},
        {"cubic halfway", ClipInterpolation::CubicSpline, cubic, 2.f, {0.5f + 0.25f + 1 - 0.25f, 1.5f, 1.5f, 0}},
        {"before the first key", ClipInterpolation::Linear, linear, 0.f, {0, 0, 0, 0}},
        {"after the last key", ClipInterpolation::CubicSpline, cubic, 9.f, {2, 2, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationClip clip;
        std::string error;
        ASSERT_TRUE(clip.AddChannel(Channel(ClipPath::Translation, c.interp, {1, 3}, c.values), error)) << error;
        EXPECT_FLOAT_EQ(clip.length(), 3.f);
        ExpectNear(clip.Sample(0, c.time), c.expected);
    }
}

Vector4 ZRotation(float degrees) {
    float h = glm::radians(degrees) * 0.5f;
    return {0, 0, std::sin(h), std::cos(h)};
}

TEST(AnimationClipTest, RotationsTakeTheShortWayRound) {
    AnimationClip clip;
    std::string error;
    // 0 deg to 270 deg about z: the short way is -90 deg, so halfway is -45 deg (not +135).
    ASSERT_TRUE(clip.AddChannel(Channel(ClipPath::Rotation, ClipInterpolation::Linear, {0, 1}, {ZRotation(0), ZRotation(270)}), error));
    Vector4 mid = clip.Sample(0, 0.5f);
    if (mid.w < 0) mid = -mid;
    ExpectNear(mid, ZRotation(-45));
    // A slerp keeps constant speed: a quarter of 90 deg is 22.5 deg.
    AnimationClip even;
    ASSERT_TRUE(even.AddChannel(Channel(ClipPath::Rotation, ClipInterpolation::Linear, {0, 1}, {ZRotation(0), ZRotation(90)}), error));
    ExpectNear(even.Sample(0, 0.25f), ZRotation(22.5f));
    // A cubic rotation comes out unit length.
    AnimationClip spline;
    ASSERT_TRUE(spline.AddChannel(Channel(ClipPath::Rotation, ClipInterpolation::CubicSpline, {0, 1},
                                          {Vector4(0), ZRotation(0), Vector4(0), Vector4(0), ZRotation(90), Vector4(0)}), error));
    EXPECT_NEAR(glm::length(spline.Sample(0, 0.3f)), 1.f, 1e-5f);
}

TEST(AnimationClipTest, RefusesKeysThatDoNotFit) {
    AnimationClip clip;
    std::string error;
    EXPECT_FALSE(clip.AddChannel(Channel(ClipPath::Scale, ClipInterpolation::Linear, {0, 0}, {Vector4(1), Vector4(2)}), error));
    EXPECT_NE(error.find("do not increase"), std::string::npos) << error;
    EXPECT_FALSE(clip.AddChannel(Channel(ClipPath::Scale, ClipInterpolation::CubicSpline, {0, 1}, {Vector4(1), Vector4(2)}), error));
    EXPECT_FALSE(clip.AddChannel(Channel(ClipPath::Scale, ClipInterpolation::Linear, {}, {}), error));
    EXPECT_TRUE(clip.channels().empty());
}

}  // namespace
}  // namespace tf
