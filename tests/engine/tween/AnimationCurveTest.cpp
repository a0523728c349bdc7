/*
 * Checks a keyframe curve against values worked out by hand: Hermite blending between neighbouring
 * keys, held values beyond the ends, steps from infinite tangents, and keys kept in time order
 * through edits. Curves come from key lists or from the Linear and EaseInOut helpers and are then
 * sampled by time. A key is given as time, value, incoming slope and outgoing slope; slopes left
 * out are flat, and the smooth-step expectations rest on that.
 */
#include "engine/core/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tf {
namespace {

struct CurveCase {
    float time;
    float expected;
};

// Keys (1, 2) leaving with slope 4 and (3, 1) arriving with slope -1: a two-unit segment, so the
// tangents are scaled by the span. Values worked out by hand from the Hermite basis.
TEST(AnimationCurveTest, EvaluatesTheHermiteSegmentBetweenKeys) {
    const AnimationCurve curve{Keyframe(1, 2, 0, 4), Keyframe(3, 1, -1, 0)};
    const CurveCase cases[] = {
        {1.0f, 2.0f},     // on the first key
        {1.5f, 3.0625f},  // s = 0.25: 0.84375*2 + 0.140625*2*4 + 0.15625*1 + 0.046875*2*1
        {2.0f, 2.75f},    // s = 0.5: 0.5*2 + 0.125*2*4 + 0.5*1 + 0.125*2*1
        {3.0f, 1.0f},     // on the last key
    };
    for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "t=" << c.time;
}

TEST(AnimationCurveTest, EaseInOutIsTwoFlatKeysGivingTheSmoothStep) {
    const AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[0], Keyframe(0, 0, 0, 0));
    EXPECT_EQ(curve[1], Keyframe(1, 1, 0, 0));
    const CurveCase cases[] = {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}};
    // With flat tangents the Hermite blend reduces to 3s^2 - 2s^3: at s = 0.25 that is 0.1875 -
    // 0.03125 = 0.15625.
    for (const auto& c : cases) EXPECT_NEAR(curve(c.time), c.expected, 1e-6f) << "t=" << c.time;
}

TEST(AnimationCurveTest, FlatBumpRisesToOneAtTheMiddleAndComesBackWithoutOvershoot) {
    const AnimationCurve bump{{0, 0}, {0.5f, 1}, {1, 0}};
    const CurveCase cases[] = {
        {0.f, 0.f}, {0.125f, 0.15625f}, {0.25f, 0.5f}, {0.5f, 1.f}, {0.75f, 0.5f}, {0.875f, 0.15625f}, {1.f, 0.f},
    };
    for (const auto& c : cases) EXPECT_NEAR(bump.Evaluate(c.time), c.expected, 1e-6f) << "t=" << c.time;
    // The table above hits few points; this sweep of 101 samples looks for an overshoot between
    // them.
    for (int i = 0; i <= 100; ++i) {
        const float v = bump.Evaluate(static_cast<float>(i) / 100.f);
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f);
    }
}

TEST(AnimationCurveTest, HoldsTheEndValuesOutsideItsKeys) {
    // The slopes of 5 on the outer sides must not matter: extrapolating along them would change
    // the values at -10 and 42.
    const AnimationCurve curve{Keyframe(0.2f, 3, 5, 5), Keyframe(0.8f, -1, 5, 5)};
    EXPECT_EQ(curve.Evaluate(-10.f), 3.f);
    EXPECT_EQ(curve.Evaluate(0.2f), 3.f);
    EXPECT_EQ(curve.Evaluate(0.8f), -1.f);
    EXPECT_EQ(curve.Evaluate(42.f), -1.f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
    EXPECT_EQ(AnimationCurve{Keyframe(1, 7)}.Evaluate(0.f), 7.f);
}

TEST(AnimationCurveTest, LinearCurveIsAStraightLine) {
    const AnimationCurve line = AnimationCurve::Linear(0, 1, 2, 5);
    // The slope is (5 - 1) / (2 - 0) = 2, hence 1 + 2t.
    for (float t : {0.f, 0.3f, 1.f, 1.7f, 2.f}) EXPECT_NEAR(line.Evaluate(t), 1 + 2 * t, 1e-5f) << "t=" << t;
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step{Keyframe(0, 1, 0, inf), Keyframe(1, 4, inf, 0)};
    // An infinite tangent cancels the blend, so the left key's value holds until the right key's
    // time is reached.
    EXPECT_EQ(step.Evaluate(0.5f), 1.f);
    EXPECT_EQ(step.Evaluate(0.99f), 1.f);
    EXPECT_EQ(step.Evaluate(1.f), 4.f);
}

TEST(AnimationCurveTest, KeysStaySortedByTime) {
    AnimationCurve curve{{1, 10}, {0, 0}};
    EXPECT_EQ(curve[0].time, 0.f);
    EXPECT_EQ(curve.AddKey(0.5f, 20), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 30), -1) << "a key already sits at 0.5";
    // Moving a key can change its index: the key at time 0 goes to time 2, behind those at 0.5 and
    // 1, so 2 is returned.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 5)), 2);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[0].time, 0.5f);
    EXPECT_EQ(curve[1].time, 1.f);
    EXPECT_EQ(curve[2].time, 2.f);
    curve.RemoveKey(1);
    EXPECT_EQ(curve.length(), 2);
    EXPECT_NEAR(curve.Evaluate(1.25f), 12.5f, 1e-5f);  // flat keys 20 -> 5: the smooth step's middle
}

}  // namespace
}  // namespace tf
