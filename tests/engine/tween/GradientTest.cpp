/*
 * Checks that a gradient evaluates its colour keys and alpha keys as two independent tracks, in
 * blended and in fixed mode. Colour keys pair a colour with a time and alpha keys an alpha with a
 * time; the tracks meet again in the one colour that Evaluate returns.
 */
#include "engine/core/Gradient.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

void ExpectColor(const Color& actual, const Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << what;
}

TEST(GradientTest, NewGradientIsOpaqueWhite) {
    const Gradient g;
    ExpectColor(g.Evaluate(0), Color::white(), "start");
    ExpectColor(g.Evaluate(0.5f), Color::white(), "middle");
    ExpectColor(g.Evaluate(1), Color::white(), "end");
}

TEST(GradientTest, BlendsColourAndAlphaKeysSeparately) {
    Gradient g;
    // Given out of order on purpose.
    g.SetKeys({{Color::blue(), 1}, {Color::red(), 0}}, {{0, 0.5f}, {1, 0}});
    // Colour is halfway from red to blue, while alpha sits on its key at 0.5 and is 0. At 0.25
    // alpha is halfway from 1 to 0, giving 0.5.
    ExpectColor(g.Evaluate(0.5f), {0.5f, 0, 0.5f, 0}, "colour middle, alpha key");
    ExpectColor(g.Evaluate(0.25f), {0.75f, 0, 0.25f, 0.5f}, "quarter");
    ExpectColor(g.Evaluate(-1), {1, 0, 0, 1}, "before the keys");
    ExpectColor(g.Evaluate(2), {0, 0, 1, 0}, "after the keys");
}

TEST(GradientTest, FixedModeGivesEachKeyTheSpanEndingAtIt) {
    Gradient g;
    g.SetKeys({{Color::red(), 0}, {Color::green(), 0.5f}, {Color::blue(), 1}}, {{1, 0}});
    g.SetMode(GradientMode::Fixed);
    ExpectColor(g.Evaluate(0), Color::red(), "on the first key");
    // Fixed mode takes the next key at or after the time, so 0.25 already shows the green key at
    // 0.5.
    ExpectColor(g.Evaluate(0.25f), Color::green(), "before the middle key");
    ExpectColor(g.Evaluate(0.5f), Color::green(), "on the middle key");
    ExpectColor(g.Evaluate(0.51f), Color::blue(), "past the middle key");
}

TEST(GradientTest, WithoutKeysAChannelIsWhiteOrOpaque) {
    Gradient g;
    // The single alpha key at time 0 still holds at 0.7, and the empty colour track falls back to
    // white.
    g.SetKeys({}, {{0.25f, 0}});
    ExpectColor(g.Evaluate(0.7f), {1, 1, 1, 0.25f}, "no colour keys");
    g.SetKeys({{Color::black(), 0}}, {});
    ExpectColor(g.Evaluate(0.7f), Color::black(), "no alpha keys");
}

}  // namespace
}  // namespace tf
