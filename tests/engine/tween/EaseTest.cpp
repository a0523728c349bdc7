/*
 * Checks the easing functions, which map progress from 0 to 1 onto eased progress, and their
 * conversion to and from names. A shared table of eases drives the end-point and name tests, while
 * a second table holds a hand-computed point for most of them. The exact end points matter to the
 * tweens built on top, which are expected to land on their end value without any rounding left
 * over.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tf {
namespace {

// The end-point and round-trip tests loop over this table, so an ease missing here escapes both.
constexpr Ease kPenner[] = {
    Ease::Linear,
    Ease::InSine, Ease::OutSine, Ease::InOutSine,
    Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
    Ease::InQuart, Ease::OutQuart, Ease::InOutQuart,
    Ease::InQuint, Ease::OutQuint, Ease::InOutQuint,
    Ease::InExpo, Ease::OutExpo, Ease::InOutExpo,
    Ease::InCirc, Ease::OutCirc, Ease::InOutCirc,
    Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
    Ease::InBack, Ease::OutBack, Ease::InOutBack,
    Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
};

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease e : kPenner) {
        // Exact equality is intended at 0 and 1, and progress outside that range is clamped to the
        // nearer end.
        EXPECT_EQ(EvaluateEase(e, 0.f), 0.f) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 1.f), 1.f) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0.f) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 1.5f), 1.f) << EaseName(e);
        // Close to the ends the curves approach them continuously (no curve jumps at its end).
        EXPECT_NEAR(EvaluateEase(e, 0.99999f), 1.f, 0.01f) << EaseName(e);
        // The tolerance leaves room for steep starts: OutCirc at 0.00001 is already about
        // sqrt(0.00002) = 0.0045.
        EXPECT_NEAR(EvaluateEase(e, 0.00001f), 0.f, 0.01f) << EaseName(e);
    }
}

// Each ease name maps to its own Penner formula: values at chosen points, computed by hand.
TEST(EaseTest, EachEaseFollowsItsPennerCurve) {
    const double pi = 3.14159265358979323846;
    struct Case {
        Ease ease;
        float t;
        double expected;
    };
    // InOut cases run the In half at doubled time and halve the result, so InOutQuad at 0.25 is
    // 0.5 * 0.5^2 = 0.125. In and Out mirror each other: InBounce at 0.5 is 1 minus OutBounce at
    // 0.5. OutElastic at 0.5 comes to 0.03125 * 0.5 + 1 = 1.015625.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3},
        {Ease::InSine, 0.5f, 1 - std::cos(pi / 4)},
        {Ease::OutSine, 0.5f, std::sin(pi / 4)},
        {Ease::InOutSine, 0.25f, (1 - std::cos(pi / 4)) / 2},
        {Ease::InQuad, 0.5f, 0.25},
        {Ease::OutQuad, 0.5f, 0.75},
        {Ease::InOutQuad, 0.25f, 0.125},
        {Ease::InCubic, 0.5f, 0.125},
        {Ease::OutCubic, 0.5f, 0.875},
        {Ease::InOutCubic, 0.25f, 0.0625},
        {Ease::InQuart, 0.5f, 0.0625},
        {Ease::OutQuart, 0.5f, 0.9375},
        {Ease::InOutQuart, 0.75f, 0.96875},
        {Ease::InQuint, 0.5f, 0.03125},
        {Ease::OutQuint, 0.5f, 0.96875},
        {Ease::InOutQuint, 0.25f, 0.015625},
        {Ease::InExpo, 0.5f, std::pow(2.0, -5)},
        {Ease::OutExpo, 0.5f, 1 - std::pow(2.0, -5)},
        {Ease::InOutExpo, 0.25f, 0.5 * std::pow(2.0, -5)},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
        {Ease::InOutCirc, 0.25f, (1 - std::sqrt(0.75)) / 2},
        {Ease::InBack, 0.5f, 0.125 * 2.70158 - 0.25 * 1.70158},
        {Ease::OutBack, 0.5f, 1 - 0.125 * 2.70158 + 0.25 * 1.70158},
        {Ease::InOutBack, 0.25f, 0.5 * (0.25 * (3.5949095 * 0.5 - 2.5949095))},
        {Ease::InBounce, 0.5f, 1 - 0.765625},
        {Ease::OutBounce, 0.5f, 0.765625},
        {Ease::InOutBounce, 0.75f, 0.5 + 0.5 * 0.765625},
        {Ease::OutElastic, 0.5f, std::pow(2.0, -5) * std::sin((0.5 - 0.075) * 2 * pi / 0.3) + 1},
        {Ease::InElastic, 0.5f, -std::pow(2.0, -5) * std::sin((-0.5 - 0.075) * 2 * pi / 0.3)},
    };
    for (const auto& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4) << EaseName(c.ease);
}

TEST(EaseTest, BackAndElasticLeaveTheUnitRangeWhileBounceDoesNot) {
    // OutBack at 0.6 is about 1.099 and InBack at 0.3 about -0.080, so both miss the unit range by
    // a clear margin.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.6f), 1.f);
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f), 0.f);
    bool elasticOvershoots = false;
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.f;
        // One sample above 1 is enough, whereas the bounce must stay in range at each of the 99
        // steps.
        elasticOvershoots |= EvaluateEase(Ease::OutElastic, t) > 1.f;
        EXPECT_GE(EvaluateEase(Ease::OutBounce, t), 0.f);
        EXPECT_LE(EvaluateEase(Ease::OutBounce, t), 1.f);
    }
    EXPECT_TRUE(elasticOvershoots);
}

TEST(EaseTest, NamesRoundTrip) {
    // Two eases sharing a name would fail here, since the name could lead back to just one of
    // them.
    for (Ease e : kPenner) EXPECT_EQ(EaseFromName(EaseName(e)), e);
    EXPECT_EQ(EaseName(Ease::OutBack), "OutBack");
    // An unknown name yields an empty optional and not a default ease, which leaves the fallback
    // to the caller.
    EXPECT_EQ(EaseFromName("Wobbly"), std::nullopt);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace tf
