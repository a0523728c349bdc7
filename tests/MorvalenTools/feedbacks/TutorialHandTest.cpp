// The tutorial hand through the frame loop with the game paused: its gestures run on real time.
#include "FeedbackRig.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace feedbacks_test {
namespace {

// Drives the tutorial hand through fades, glides, taps, holds and following, and compares its
// position, alpha and counters with a timeline worked out by hand. HandRig pauses the game and
// fetches the hand, and each test then steps the runner and reads real time through Now or counts
// frames. Some tests call the hand directly, others go through the layer's TutorialHand facade,
// which also counts a shown hand as a live feedback. The frame counts and tolerances rely on the
// runner advancing 1/60 s a frame, so 60 frames stand for one second.
constexpr float kFrame = 1.f / 60.f;

// The base rig is complete before this constructor runs, so the layer is already awake when it is
// asked for the hand.
struct HandRig : FeedbackRig {
    UiTutorialHand* hand = nullptr;
    UiHandAnimator* animator = nullptr;
    tf::RectTransform* rt = nullptr;
    HandRig() {
        // With scaled time stopped, a gesture can only progress if it reads unscaled time. The
        // base destructor sets the scale back to 1.
        tf::Time::SetTimeScale(0);
        hand = layer->tutorialHand();
        animator = hand->_animator.get();
        rt = hand->rectTransform();
    }
    float Now() const { return static_cast<float>(tf::Time::unscaledTimeAsDouble()); }
};

TEST(UiTutorialHand, IsMadeOnFirstUseHiddenUnderTheLayer) {
    HandRig rig;
    ASSERT_NE(rig.hand, nullptr);
    ASSERT_NE(rig.animator, nullptr);
    EXPECT_EQ(rig.hand->gameObject()->parent(), rig.root);
    EXPECT_FALSE(rig.hand->gameObject()->activeSelf());
    EXPECT_FALSE(rig.hand->IsShowing());
    EXPECT_FLOAT_EQ(rig.hand->alpha(), 0);
    // A second request has to return the same hand, not make another one.
    EXPECT_EQ(rig.layer->tutorialHand(), rig.hand);
}

// Follows one swipe along its timeline: fade in up to 0.15 s, glide from x 500 to 500 - 300 = 200
// up to 0.65 s, fade out up to 0.8 s, then the jump back to the start.
TEST(UiTutorialHand, SwipeLeftFadesInGlidesFadesOutAndComesBackOnlyWhenShownAgain) {
    HandRig rig;
    rig.hand->Teleport({500, 400});
    float endedAt = -1;
    tf::Vector2 atEnd{0};
    const float start = rig.Now();
    rig.layer->TutorialHand.SwipeLeft(300, 0.5f, [&] {
        endedAt = rig.Now() - start;
        atEnd = rig.rt->anchoredPosition();
    });
    EXPECT_EQ(rig.added, 1);  // counted as a live feedback
    EXPECT_TRUE(rig.hand->IsShowing());
    EXPECT_TRUE(rig.hand->gameObject()->activeSelf());
    float lowestX = 500;
    bool fadedIn = false, fadedOut = false;
    // The 2 s limit ends the loop if onEnd never comes; endedAt is then still -1 and the check
    // against 0.8 fails.
    while (endedAt < 0 && rig.Now() - start < 2) {
        rig.runner.Frame();
        const float t = rig.Now() - start;
        const float a = rig.hand->alpha();
        lowestX = std::min(lowestX, rig.rt->anchoredPosition().x);
        // Frame 9 falls on 9 / 60 = 0.15 s, right on the boundary. The 1e-4 margin sends it to the
        // next phase even if rounding puts it slightly early.
        if (t < 0.15f - 1e-4f) {
            EXPECT_NEAR(a, t / 0.15f, 1e-3f) << t;  // fading in, still at the start
            EXPECT_FLOAT_EQ(rig.rt->anchoredPosition().x, 500) << t;
        } else if (t < 0.65f - 1e-4f) {
            fadedIn = true;
            EXPECT_FLOAT_EQ(a, 1) << t;
        } else if (endedAt < 0 && t < 0.8f - 1e-4f) {
            fadedOut = true;
            EXPECT_FLOAT_EQ(rig.rt->anchoredPosition().x, 200) << t;
            // For example at 0.7 s the alpha is 1 - 0.05 / 0.15, about 0.67.
            EXPECT_NEAR(a, 1 - (t - 0.65f) / 0.15f, 1e-3f) << t;
        }
    }
    EXPECT_TRUE(fadedIn && fadedOut);
    EXPECT_FLOAT_EQ(lowestX, 200);
    EXPECT_NEAR(endedAt, 0.8f, 1.5f * kFrame);
    // onEnd runs after the teleport back; the hand stays hidden there.
    EXPECT_EQ(atEnd, tf::Vector2(500, 400));
    EXPECT_FALSE(rig.hand->gameObject()->activeSelf());
    EXPECT_FALSE(rig.hand->IsShowing());
    EXPECT_FLOAT_EQ(rig.hand->alpha(), 0);
    // Hidden at the end, it no longer keeps the screen-space camera on.
    EXPECT_EQ(rig.removed, 1);
    EXPECT_FALSE(rig.layer->TutorialHand.HandIsCounted());
}

TEST(UiTutorialHand, ShowAndHideIgnoreTheStateTheyWouldReachAndCountTheHandOnce) {
    HandRig rig;
    int shown = 0, hidden = 0;
    // This callback must be dropped, not kept for later: hidden is expected to be 1, not 2, after
    // the real hide below.
    rig.hand->Hide([&] { ++hidden; });  // already hidden
    rig.layer->TutorialHand.Show([&] { ++shown; });
    rig.layer->TutorialHand.Show([&] { ++shown; });  // already showing: onEnd is not called
    // 12 frames are 0.2 s, enough for the 0.15 s fade.
    rig.runner.RunFrames(12);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(rig.hand->alpha(), 1);
    EXPECT_EQ(rig.added, 1);
    rig.layer->TutorialHand.Hide([&] { ++hidden; });
    // 5 frames are 0.083 s, still inside the fade; the 8 after them bring it to 0.217 s, past its
    // end.
    rig.runner.RunFrames(5);
    EXPECT_EQ(rig.removed, 0);  // uncounted only once the fade is over
    rig.runner.RunFrames(8);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(rig.removed, 1);
    EXPECT_FALSE(rig.hand->gameObject()->activeSelf());
    rig.layer->TutorialHand.ShowInstantly();
    EXPECT_FLOAT_EQ(rig.hand->alpha(), 1);
    rig.layer->TutorialHand.HideInstantly();
    rig.layer->TutorialHand.HideInstantly();
    // One addition for Show and one for ShowInstantly. The second Show and the second
    // HideInstantly change neither counter.
    EXPECT_EQ(rig.added, 2);
    EXPECT_EQ(rig.removed, 2);
}

TEST(UiTutorialHand, TapLoopsHoldsAndTheirInteractions) {
    HandRig rig;
    std::vector<float> taps;
    const float start = rig.Now();
    int seen = 0;
    rig.hand->ShowInstantly();
    // The first tap waits for the 0.5 s delay and the others follow every 1.2 s: 0.5, 1.7 and 2.9
    // s. The fourth would come at 4.1 s, after the 3 s watched here.
    rig.hand->LoopTap(1.2f, 0.5f);
    EXPECT_TRUE(rig.hand->IsLoopingTap());
    while (rig.Now() - start < 3.0f) {
        rig.runner.Frame();
        if (rig.animator->TapsFired() != seen) {
            seen = rig.animator->TapsFired();
            taps.push_back(rig.Now() - start);
        }
    }
    ASSERT_EQ(taps.size(), 3u);
    EXPECT_NEAR(taps[0], 0.5f, kFrame);
    EXPECT_NEAR(taps[1], 1.7f, kFrame);
    EXPECT_NEAR(taps[2], 2.9f, kFrame);

    // A single tap ends the loop.
    rig.hand->Tap();
    EXPECT_FALSE(rig.hand->IsLoopingTap());
    EXPECT_EQ(rig.animator->TapsFired(), 4);
    // 2 s is longer than the 1.2 s period, so a loop that was still running would show up as a
    // fifth tap.
    rig.runner.RunFrames(120);
    EXPECT_EQ(rig.animator->TapsFired(), 4);

    // Holding twice sets the parameter once; a loop on a held hand releases it and goes on tapping.
    rig.hand->Hold(true);
    rig.hand->Hold(true);
    EXPECT_EQ(rig.animator->HoldChanges(), 1);
    EXPECT_TRUE(rig.animator->GetBool("Hold"));
    rig.hand->LoopTap(0.5f);
    EXPECT_FALSE(rig.hand->IsHold());
    EXPECT_FALSE(rig.animator->GetBool("Hold"));
    EXPECT_TRUE(rig.hand->IsLoopingTap());
    // 60 frames reach 1.0 s, where the third tap is due; the extra frame absorbs rounding.
    rig.runner.RunFrames(61);
    EXPECT_EQ(rig.animator->TapsFired(), 4 + 3);  // at 0, 0.5 and 1.0 s
    rig.hand->StopLoopTap();
    EXPECT_FALSE(rig.hand->IsLoopingTap());
    rig.runner.RunFrames(60);
    EXPECT_EQ(rig.animator->TapsFired(), 7);

    // Hiding ends a loop; a hand without a controller only keeps its flags.
    rig.hand->LoopTap(0.2f);
    rig.hand->HideInstantly();
    EXPECT_FALSE(rig.hand->IsLoopingTap());
    rig.hand->_animator = nullptr;
    rig.hand->Hold(true);
    EXPECT_TRUE(rig.hand->IsHold());
    // The hand was hidden a few lines up, so this expects the hold itself to have marked it as
    // showing again.
    EXPECT_TRUE(rig.hand->IsShowing());
}

TEST(UiTutorialHand, GlidesAlongItsCurveAndACurveThatOvershootsCarriesItPast) {
    HandRig rig;
    rig.hand->ShowInstantly();
    int ended = 0;
    rig.hand->MoveFromTo({0, 0}, {600, 0}, 1.f, [&] { ++ended; });
    rig.runner.RunFrames(30);
    EXPECT_NEAR(rig.rt->anchoredPosition().x, 300, 1);  // the ease-in-out's middle
    // 61 frames in all, one more than the 1 s glide needs, so the end point is reached exactly and
    // onEnd has run once.
    rig.runner.RunFrames(31);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(rig.rt->anchoredPosition(), tf::Vector2(600, 0));

    // The curve scales the distance travelled: the glide covers 400 units from 600, so the key of
    // 1.25 at 0.6 s carries the hand to 1100 before the last key brings it back to 1000.
    rig.hand->_moveCurve = tf::AnimationCurve{{0, 0}, {0.6f, 1.25f}, {1, 1}};
    rig.hand->MoveTo({1000, 0}, 1.f);
    float furthest = 0;
    for (int i = 0; i < 70; ++i) {
        rig.runner.Frame();
        furthest = std::max(furthest, rig.rt->anchoredPosition().x);
    }
    EXPECT_NEAR(furthest, 600 + 400 * 1.25f, 2);
    EXPECT_FLOAT_EQ(rig.rt->anchoredPosition().x, 1000);
}

TEST(UiTutorialHand, FollowNeverOutrunsItsSpeedAndSettlesOnTheTarget) {
    HandRig rig;
    tf::RectTransform* target = rig.layer->_handTargetRect.get();
    target->SetAnchoredPosition({600, 400});
    rig.hand->Teleport({100, 400});
    rig.hand->ShowInstantly();
    rig.hand->Follow(target, 1000);
    EXPECT_TRUE(rig.hand->IsFollowing());
    float fastest = 0;
    tf::Vector2 last = rig.rt->anchoredPosition();
    for (int i = 0; i < 120; ++i) {
        rig.runner.Frame();
        // Distance moved in one frame divided by the frame time gives units per second; the cap of
        // 1000 allows about 16.7 units a frame.
        fastest = std::max(fastest, glm::length(rig.rt->anchoredPosition() - last) / kFrame);
        last = rig.rt->anchoredPosition();
    }
    EXPECT_LE(fastest, 1000.5f);
    EXPECT_GT(fastest, 900);  // it did run at the cap on the way
    EXPECT_NEAR(rig.rt->anchoredPosition().x, 600, 0.5f);
    rig.hand->StopFollow();
    EXPECT_FALSE(rig.hand->IsFollowing());
    // Moving the target after StopFollow shows that the hand has let go: it must stay near 600.
    target->SetAnchoredPosition({900, 400});
    rig.runner.RunFrames(30);
    EXPECT_NEAR(rig.rt->anchoredPosition().x, 600, 0.5f);
}

// The hand over a world object that moves: the layer's target is on the object's canvas point every
// frame, and the hand, smoothing towards it, comes to rest on it once the object stops.
TEST(UiTutorialHand, FollowsAMovingWorldObjectWithinAFrameAndRestsOnItWhenItStops) {
    HandRig rig;
    tf::GameObject* enemy = tf::GameObject::Create("Enemy");
    enemy->transform()->SetPosition({-2, 0, 10});
    auto& facade = rig.layer->TutorialHand;
    facade.Teleport(enemy->transform()->position(), rig.camera);
    facade.ShowInstantly();
    facade.Follow(enemy->transform(), 1000, rig.camera);
    EXPECT_TRUE(facade.IsFollowing());
    tf::RectTransform* target = rig.layer->_handTargetRect.get();
    // Taken before the first move, so the allowance of one frame already holds for i = 0.
    tf::Vector2 previousPoint = rig.layer->GetPosition(rig.camera, enemy->transform()->position());
    for (int i = 0; i < 120; ++i) {
        enemy->transform()->SetPosition({-2 + 4 * float(i) / 120, 0, 10});
        rig.runner.Frame();
        const tf::Vector2 point = rig.layer->GetPosition(rig.camera, enemy->transform()->position());
        // At this frame's point, or at the last one's: never further behind than one frame.
        const float behind = std::min(glm::length(target->anchoredPosition() - point),
                                      glm::length(target->anchoredPosition() - previousPoint));
        EXPECT_LT(behind, 0.01f) << i;
        previousPoint = point;
    }
    // One second at rest lets the smoothing close the remaining gap.
    rig.runner.RunFrames(60);
    const tf::Vector2 rest = rig.layer->GetPosition(rig.camera, enemy->transform()->position());
    EXPECT_NEAR(glm::length(rig.rt->anchoredPosition() - rest), 0, 1);

    // Following again replaces the follower; stopping ends both the chase and the target.
    facade.Follow(enemy->transform(), 1000, rig.camera);
    facade.Follow(enemy->transform(), 1000, rig.camera);
    EXPECT_TRUE(rig.layer->IsHandTargetFollowing());
    facade.StopFollow();
    EXPECT_FALSE(rig.layer->IsHandTargetFollowing());
    EXPECT_FALSE(facade.IsFollowing());
    const tf::Vector2 held = target->anchoredPosition();
    // The object moves on after the stop, and the target must keep the point it held.
    enemy->transform()->SetPosition({0, 2, 10});
    rig.runner.RunFrames(10);
    EXPECT_EQ(target->anchoredPosition(), held);

    // The follower ends by itself once its object is gone.
    rig.layer->HandTargetFollow(enemy->transform(), rig.camera);
    tf::DestroyImmediate(enemy);
    rig.runner.RunFrames(2);
    EXPECT_FALSE(rig.layer->IsHandTargetFollowing());
}

TEST(UiTutorialHand, RoutineFormsFinishWithTheirGesture) {
    HandRig rig;
    auto& facade = rig.layer->TutorialHand;
    struct Driver : tf::Behaviour {
        // The routine keeps references to the test's locals, so these must outlive it. It writes
        // end last, which is what RunUntil waits for.
        tf::Routine Run(TutorialHandFeedback& f, tf::Vector2& at, float& end, float start) {
            co_await f.Showing();
            co_await f.MovingTo(tf::Vector2(0.5f, 0.5f), 0.5f);
            // Not a position: it records as 1 or 0 whether the hand was showing once the move was
            // over.
            at = f.IsShowing() ? tf::Vector2(1) : tf::Vector2(0);
            co_await f.Hiding();
            end = static_cast<float>(tf::Time::unscaledTimeAsDouble()) - start;
        }
    };
    auto* driver = tf::GameObject::Create("Driver")->AddComponent<Driver>();
    tf::Vector2 shownWhileThere{0};
    float end = -1;
    driver->StartCoroutine(driver->Run(facade, shownWhileThere, end, rig.Now()));
    rig.runner.RunUntil([&] { return end >= 0; }, 120);
    // Fade, move and fade add up to 0.8 s; three frames of slack allow one for each awaited step.
    EXPECT_NEAR(end, 0.15f + 0.5f + 0.15f, 3 * kFrame);
    EXPECT_EQ(shownWhileThere, tf::Vector2(1));
    // MovingTo took a viewport point, so {0.5, 0.5} becomes {540, 960} on the layer.
    EXPECT_EQ(rig.rt->anchoredPosition(), tf::Vector2(540, 960));
    EXPECT_FALSE(facade.IsShowing());
    EXPECT_EQ(rig.added, rig.removed);
}

}  // namespace
}  // namespace feedbacks_test
