// The puzzle's reward bursts on the effects menu, through the frame loop with the real templates: a burst
// ends at its 20th arrival and goes back to the pool, joins are turned by their seam, a whole picture
// sends four bursts to where the hero was when they started.
#include "_Game/Menus/AttractedUiParticles.h"
#include "_Game/Menus/UiFxMenu.h"
#include "engine/core/Log.h"
#include "engine/object/Transform.h"
#include "engine/ui/UiParticleAttractor.h"
#include "engine/ui/UiParticles.h"
#include "tests/scenarios/EndMenusRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace end_menus_test;
using Game::Scripts::TilePuzzle::DragMode;
using Menus::AttractedUiParticles;
using Menus::UiFxMenu;

// Shared start of these tests: the end menus built, the effects menu shown at once, and one frame
// run before a burst is played. The hero is a plain world point 8 units in front of the camera, in
// the middle of the view's width and a fifth of the way up.
struct FxRig : EndMenusRig {
    UiFxMenu* fx = nullptr;
    tf::Vector3 hero;
    FxRig() {
        Build();
        fx = UiFxMenu::Instance();
        fx->ShowImmediately(nullptr, false);
        hero = camera->ViewportToWorldPoint({0.5f, 0.2f, 8});
        runner.RunFrames(1);
    }
    // Lists the switched-on objects in the pool's own order, not in the order they were played.
    // The pointers are borrowed: the pool keeps ownership.
    std::vector<tf::GameObject*> Active() const {
        std::vector<tf::GameObject*> out;
        for (const auto& g : fx->objectPooler->PooledObjects())
            if (g && g->activeSelf()) out.push_back(g.get());
        return out;
    }
    static AttractedUiParticles* Burst(tf::GameObject* g) { return g->GetComponent<AttractedUiParticles>(); }
};

TEST(RewardBursts, ABurstSwitchesOffAtItsTwentiethArrivalAndGoesBackToThePool) {
    FxRig rig;
    tf::LogCapture log;
    // Taken before the first burst, so that any growth of the pool shows in the comparison at the
    // end.
    const std::size_t poolSize = rig.fx->objectPooler->PooledObjects().size();
    rig.fx->PlayPlayerRewardFx(rig.hero, {270, 800, 0}, DragMode::Horizontal);
    ASSERT_EQ(rig.Active().size(), 1u);
    tf::GameObject* first = rig.Active()[0];
    int arrived = 0;
    // Added after the burst has started, yet no arrival is missed, because no frame has run in
    // between.
    FxRig::Burst(first)->attractor->OnAttracted.Add([&] { ++arrived; });
    bool offTooEarly = false;
    ASSERT_TRUE(rig.runner.RunUntil([&] {
        // Latches, so one check that finds the object off with fewer than 20 arrivals fails the
        // test even if the count catches up later.
        offTooEarly |= !first->activeSelf() && arrived < 20;
        return !first->activeSelf();
    }, 180));
    EXPECT_FALSE(offTooEarly);
    EXPECT_EQ(arrived, 20);
    EXPECT_EQ(FxRig::Burst(first)->attractor->particleSystem->particleCount(), 0);

    // The next burst takes the same object again; the pool did not grow.
    rig.fx->PlayPlayerRewardFx(rig.hero, {270, 800, 0}, DragMode::Vertical);
    ASSERT_EQ(rig.Active().size(), 1u);
    EXPECT_EQ(rig.Active()[0], first);
    EXPECT_EQ(rig.fx->objectPooler->PooledObjects().size(), poolSize);
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
}

TEST(RewardBursts, ThreeJoinsGiveThreeBurstsEachTurnedByItsSeam) {
    FxRig rig;
    tf::LogCapture log;
    const tf::Vector3 seams[3] = {{200, 700, 0}, {300, 750, 0}, {350, 650, 0}};
    const DragMode modes[3] = {DragMode::Horizontal, DragMode::Vertical, DragMode::Horizontal};
    for (int i = 0; i < 3; ++i) rig.fx->PlayPlayerRewardFx(rig.hero, seams[i], modes[i]);
    auto active = rig.Active();
    ASSERT_EQ(active.size(), 3u);
    const float angles[3] = {0, 90, 0};
    // Pairing active[i] with seams[i] relies on the pool handing out its objects front to back.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(active[i]->transform()->eulerAngles().z, angles[i], 0.01f) << i;
        auto* particles = FxRig::Burst(active[i])->attractor->particleSystem.get();
        // The particle system's parent is what sits on the seam. Its world position is compared
        // directly with screen pixels, to within half a pixel.
        const tf::Vector3 emitter = particles->transform()->parent()->position();
        EXPECT_NEAR(emitter.x, seams[i].x, 0.5f) << i;
        EXPECT_NEAR(emitter.y, seams[i].y, 0.5f) << i;
        EXPECT_EQ(particles->particleCount(), 20);
    }
    // The spread of a vertical seam's sparks runs up the screen, a horizontal one's across it.
    auto spread = [](tf::GameObject* g) {
        auto* p = FxRig::Burst(g)->attractor->particleSystem.get();
        float lo = 1e9f, hi = -1e9f;
        for (const auto& q : p->particles()) {
            // Particle positions are local to the system, so the burst's 90 degree turn only shows
            // once they are taken to world space.
            const tf::Vector3 w = p->transform()->TransformPoint({q.position, 0});
            lo = std::min(lo, w.y);
            hi = std::max(hi, w.y);
        }
        return hi - lo;
    };
    EXPECT_GT(spread(active[1]), 2 * spread(active[0]));

    rig.fx->PlayPlayerRewardFx(rig.hero, seams[0], DragMode::None);
    EXPECT_EQ(rig.Active().size(), 3u) << "an unknown direction plays nothing";
    // The one error comes from the unknown direction. The log has been captured since before the
    // three joins, so this also shows that they logged none.
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 1);
}

TEST(RewardBursts, AWholePictureSendsFourBurstsToWhereTheHeroWasOnScreen) {
    FxRig rig;
    // Projected before the camera moves; afterwards the same world point would land elsewhere on
    // screen.
    const tf::Vector3 heroOnScreen = rig.camera->WorldToScreenPoint(rig.hero);
    // The points after the hero are the top, bottom, left and right edge midpoints of a 300 pixel
    // square around (270, 750). Top and bottom play unturned, left and right turned by 90, which
    // gives the angles 0, 0, 90, 90 below.
    rig.fx->PlayPuzzleFinishFx(rig.hero, {270, 900, 0}, {270, 600, 0}, {120, 750, 0}, {420, 750, 0});
    auto active = rig.Active();
    ASSERT_EQ(active.size(), 4u);
    const float angles[4] = {0, 0, 90, 90};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(active[i]->transform()->eulerAngles().z, angles[i], 0.01f) << i;
        const tf::Vector3 a = FxRig::Burst(active[i])->attractor->transform()->position();
        EXPECT_NEAR(a.x, heroOnScreen.x, 0.5f);
        EXPECT_NEAR(a.y, heroOnScreen.y, 0.5f);
    }
    // The camera turns away: the bursts keep their target.
    rig.camera->transform()->SetPosition({3, 2, -1});
    rig.runner.RunFrames(10);
    for (tf::GameObject* g : active) {
        const tf::Vector3 a = FxRig::Burst(g)->attractor->transform()->position();
        EXPECT_NEAR(a.x, heroOnScreen.x, 0.5f);
        EXPECT_NEAR(a.y, heroOnScreen.y, 0.5f);
    }
    ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.Active().empty(); }, 180));
}

TEST(RewardBursts, ABurstOfFewerThanTwentyNeverEndsAndIsNeverReused) {
    FxRig rig;
    // Changes every pooled object, since the test does not choose which one the next burst takes.
    for (const auto& g : rig.fx->objectPooler->PooledObjects())
        FxRig::Burst(g.get())->attractor->particleSystem->burstCount = 19;
    rig.fx->PlayPlayerRewardFx(rig.hero, {270, 800, 0}, DragMode::Horizontal);
    tf::GameObject* first = rig.Active()[0];
    // As long as the limit within which a full burst of 20 must switch off in the other tests.
    rig.runner.RunFrames(180);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(FxRig::Burst(first)->attractor->particleSystem->particleCount(), 0) << "all 19 landed";
    rig.fx->PlayPlayerRewardFx(rig.hero, {270, 800, 0}, DragMode::Horizontal);
    // The first object is still on, so the pool has to supply another one.
    ASSERT_EQ(rig.Active().size(), 2u);
    EXPECT_NE(rig.Active()[1], first);
}

TEST(RewardBursts, BurstsCutShortByHidingTheMenuGoBackToThePoolAndCountAfresh) {
    FxRig rig;
    rig.fx->PlayPlayerRewardFx(rig.hero, {270, 800, 0}, DragMode::Horizontal);
    tf::GameObject* first = rig.Active()[0];
    int arrived = 0;
    FxRig::Burst(first)->attractor->OnAttracted.Add([&] { ++arrived; });
    ASSERT_TRUE(rig.runner.RunUntil([&] { return arrived >= 5; }, 120));
    // Several particles can land in one frame, so this makes sure the burst really is cut short.
    ASSERT_LT(arrived, 20);
    rig.fx->HideImmediately(nullptr);
    EXPECT_TRUE(rig.Active().empty());
    rig.fx->ShowImmediately(nullptr, false);
    // Only the counter is reset. The listener stays on the attractor, so it counts the second
    // burst too, provided the pool returns the same object, which is asserted below.
    arrived = 0;
    rig.fx->PlayPlayerRewardFx(rig.hero, {270, 800, 0}, DragMode::Horizontal);
    ASSERT_EQ(rig.Active()[0], first);
    ASSERT_TRUE(rig.runner.RunUntil([&] { return !first->activeSelf(); }, 180));
    // Had 5 arrivals been carried over, the object would switch off after 15 new ones and the
    // count would stop short of 20.
    EXPECT_EQ(arrived, 20) << "a full burst, not the rest of the one cut short";
}

}  // namespace
