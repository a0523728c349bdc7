/*
 * Checks punch tweens, which swing a value away from its start and back in shrinking oscillations,
 * on positions, scales, rotations and a plain vector. The tests step the engine frame by frame,
 * look at the extremes reached on the way, and require the start value to be restored at the end.
 * The swing count and waypoint helpers are also tested directly, because the extremes follow from
 * them.
 */
#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tf {
namespace {

class PunchTest : public ::testing::Test {
protected:
    EngineRunner runner;
    // Members initialise in declaration order, so the runner exists before the object is created.
    Transform* tr = GameObject::Create("punched")->transform();

    // Runs until the tween ends, recording `sample()` after every frame.
    template <class F>
    std::vector<float> Record(TweenHandle h, F sample) {
        std::vector<float> out;
        // The cap of 600 frames makes a tween that never ends fail its checks instead of hanging
        // the test.
        for (int i = 0; i < 600 && h.IsActive(); ++i) {
            runner.Frame();
            out.push_back(sample());
        }
        return out;
    }
};

// The tile's bump: toward the viewer by 3 and back, ending exactly where it started.
TEST_F(PunchTest, PositionPunchSwingsByThePunchAndReturnsExactlyToTheStart) {
    const Vector3 start{1.5f, -2, 0.25f};
    tr->SetLocalPosition(start);
    // Vibrato 2 over 0.5 s gives two swings, one out and one home, so even elasticity 1 leaves no
    // back swing past the start.
    TweenHandle h = Tweens::PunchPosition(tr, {0, 0, -3}, 0.5f, 2, 1);
    const auto z = Record(h, [&] { return tr->localPosition().z; });
    EXPECT_LT(z.front(), start.z) << "the first swing goes the punch's way";
    EXPECT_NEAR(*std::min_element(z.begin(), z.end()), start.z - 3, 0.05f);
    EXPECT_LE(*std::max_element(z.begin(), z.end()), start.z + 1e-6f) << "one swing out and back";
    EXPECT_EQ(tr->localPosition(), start);
}

TEST_F(PunchTest, ElasticityIsHowFarTheBackSwingsPassTheStart) {
    struct Case {
        float elasticity;
        float lowest;  // the deepest point past the start: the first back swing, at 19/20 strength
    };
    for (const Case c : {Case{1.f, -0.95f}, Case{0.5f, -0.475f}, Case{0.f, 0.f}}) {
        // The lambdas refer to this local, which outlives the tween because Record runs until the
        // tween ends.
        Vector3 v{0};
        TweenHandle h = Tweens::Punch([&] { return v; }, [&](Vector3 x) { v = x; }, {1, 0, 0}, 1.f, 10, c.elasticity)
                            ->SetEase(Ease::Linear);
        const auto x = Record(h, [&] { return v.x; });
        // Frames may fall on either side of a peak, hence the wide tolerance; the final value
        // below is compared exactly.
        EXPECT_NEAR(*std::max_element(x.begin(), x.end()), 1.f, 0.05f) << c.elasticity;
        EXPECT_NEAR(*std::min_element(x.begin(), x.end()), c.lowest, 0.05f) << c.elasticity;
        EXPECT_EQ(v, Vector3(0)) << c.elasticity;
    }
}

TEST_F(PunchTest, VibratoIsOscillationsPerSecond) {
    // Two swings make one oscillation: 10 per second for 1 s is 20 swings. The third case would
    // come to 1 and is raised to 2.
    EXPECT_EQ(detail::PunchSwings(10, 1.f), 20);
    EXPECT_EQ(detail::PunchSwings(2, 0.5f), 2);
    EXPECT_EQ(detail::PunchSwings(1, 0.5f), 2) << "at least one swing out and one back";
    // Waypoints of 4 swings with elasticity 0.5: out, back past the start, out again smaller, home.
    const Vector3 p{2, 0, 0};
    EXPECT_EQ(detail::PunchWaypoint(p, 0, 4, 0.5f), Vector3(2, 0, 0));
    // Strength drops by a quarter per swing and elasticity scales the back swings alone: 2 * 3/4 *
    // 0.5 = 0.75 backwards here, then 2 * 2/4 = 1 outwards.
    EXPECT_EQ(detail::PunchWaypoint(p, 1, 4, 0.5f), Vector3(-0.75f, 0, 0));
    EXPECT_EQ(detail::PunchWaypoint(p, 2, 4, 0.5f), Vector3(1, 0, 0));
    EXPECT_EQ(detail::PunchWaypoint(p, 3, 4, 0.5f), Vector3(0));
}

// The forged weapon's pop.
TEST_F(PunchTest, ScaleAndRotationPunchesEndOnTheirStart) {
    tr->SetLocalScale(Vector3(1));
    tr->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    const Quaternion rotation = tr->localRotation();
    TweenHandle scale = Tweens::PunchScale(tr, Vector3(1), 0.5f, 1, 0.5f);
    TweenHandle turn = Tweens::PunchRotation(tr, {0, 0, 45}, 0.5f, 4, 1);
    float largest = 0, widest = 0;
    while (scale.IsActive() || turn.IsActive()) {
        runner.Frame();
        largest = std::max(largest, tr->localScale().x);
        // Measured from the starting rotation, so the initial 30 degrees do not count towards the
        // 45.
        widest = std::max(widest, Quaternion::Angle(tr->localRotation(), rotation));
    }
    // The punch is added to the starting scale: 1 + 1 = 2.
    EXPECT_NEAR(largest, 2.f, 0.05f);
    EXPECT_NEAR(widest, 45.f, 1.f);
    EXPECT_EQ(tr->localScale(), Vector3(1));
    EXPECT_EQ(Quaternion::Angle(tr->localRotation(), rotation), 0.f);
}

}  // namespace
}  // namespace tf
