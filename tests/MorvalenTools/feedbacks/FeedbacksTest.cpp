// Floating texts, icons and collect bursts through the frame loop, mostly with the game paused: they
// run on real time.
#include "FeedbackRig.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <vector>

namespace feedbacks_test {
namespace {

constexpr float kFrame = 1.f / 60.f;

TEST(UiFeedbackText, RisesStaysOpaqueThenFadesOnRealTimeAtAnyTimeScale) {
    for (float scale : {1.f, 0.f}) {
        SCOPED_TRACE(scale);
        FeedbackRig rig;
        rig.text->Duration = 1;
        rig.text->Velocity = {0, 200};
        rig.text->FadeOutDuration = 0.25f;
        tf::Time::SetTimeScale(scale);
        int ended = 0;
        tf::Text* label = rig.layer->Text.PlayFromViewport({0.5f, 0.25f}, 42, {}, [&] { ++ended; });
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "42");
        auto* rt = tf::RectTransform::Of(label->gameObject());
        auto* group = label->gameObject()->GetComponent<tf::CanvasGroup>();
        EXPECT_EQ(rt->anchoredPosition(), tf::Vector2(540, 480));
        EXPECT_EQ(rig.added, 1);
        EXPECT_EQ(rig.Live(), 1);
        const double start = tf::Time::unscaledTimeAsDouble();
        while (ended == 0 && tf::Time::unscaledTimeAsDouble() - start < 2) {
            rig.runner.Frame();
            if (ended) break;
            const float elapsed = static_cast<float>(tf::Time::unscaledTimeAsDouble() - start);
            // The routine moved last at the start of this frame's elapsed time: linear on the two-key curve.
            EXPECT_NEAR(rt->anchoredPosition().y, 480 + 200 * elapsed, 0.5f) << elapsed;
            if (elapsed < 0.75f - 1e-4f)
                EXPECT_FLOAT_EQ(group->alpha, 1) << elapsed;
            else
                EXPECT_NEAR(group->alpha, 1 - (elapsed - 0.75f) / 0.25f, 1e-3f) << elapsed;
        }
        EXPECT_EQ(ended, 1);
        EXPECT_NEAR(static_cast<float>(tf::Time::unscaledTimeAsDouble() - start), 1.f, kFrame * 1.5f);
        EXPECT_EQ(rt->anchoredPosition(), tf::Vector2(540, 680));
        EXPECT_FLOAT_EQ(group->alpha, 0);
        // Back in the pool, every addition paired with a removal.
        EXPECT_FALSE(label->gameObject()->activeSelf());
        EXPECT_EQ(rig.removed, 1);
        EXPECT_EQ(rig.Live(), 0);
        rig.runner.RunFrames(5);
        EXPECT_EQ(ended, 1);
    }
}

TEST(UiFeedbackText, AThreeKeyCurveIsFollowedAndMayOvershoot) {
    FeedbackRig rig;
    rig.text->Duration = 1;
    rig.text->Velocity = {100, 0};
    rig.text->MoveCurve = tf::AnimationCurve{{0, 0}, {0.5f, 1.5f}, {1, 1}};
    ASSERT_TRUE(rig.text->HasMoveCurve());
    tf::Text* label = rig.layer->Text.PlayFromViewport({0, 0}, "x");
    auto* rt = tf::RectTransform::Of(label->gameObject());
    float furthest = 0;
    rig.runner.RunFrames(30);  // elapsed 0.5 s: the top of the curve
    furthest = rt->anchoredPosition().x;
    EXPECT_NEAR(furthest, 150, 1);
    rig.runner.RunFrames(40);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 100);
}

TEST(UiFeedbackText, RidesAMovingWorldObjectAndKeepsItsLastPointOnceItIsGone) {
    FeedbackRig rig;
    rig.text->Duration = 1;
    rig.text->Velocity = {0, 100};
    tf::GameObject* enemy = tf::GameObject::Create("Enemy");
    enemy->transform()->SetPosition({0, 0, 10});
    tf::Text* label = rig.layer->Text.PlayFromTransform(enemy->transform(), "7", {}, nullptr, rig.camera);
    auto* rt = tf::RectTransform::Of(label->gameObject());
    EXPECT_NEAR(rt->anchoredPosition().x, 540, 0.01f);
    enemy->transform()->SetPosition({2, 0, 10});
    rig.runner.RunFrames(30);
    const tf::Vector3 vp = rig.camera->WorldToViewportPoint({2, 0, 10});
    EXPECT_NEAR(rt->anchoredPosition().x, vp.x * 1080, 0.01f);
    EXPECT_GT(rt->anchoredPosition().x, 600);
    EXPECT_NEAR(rt->anchoredPosition().y, vp.y * 1920 + 50, 2);
    tf::DestroyImmediate(enemy);
    const float x = rt->anchoredPosition().x;
    rig.runner.RunFrames(40);
    EXPECT_NEAR(rt->anchoredPosition().x, x, 0.01f);
    EXPECT_NEAR(rt->anchoredPosition().y, vp.y * 1920 + 100, 0.01f);
    EXPECT_EQ(rig.Live(), 0);
}

TEST(UiFeedbackSprite, IconsTakeTheOverrideSpriteAndMissingDataIsAnError) {
    FeedbackRig rig;
    auto star = std::make_shared<tf::Sprite>();
    tf::Image* image = rig.layer->Sprite.PlayFromRectTransform(rig.Rect("From", {100, 200}), star);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite(), star.get());
    EXPECT_EQ(tf::RectTransform::Of(image->gameObject())->anchoredPosition(), tf::Vector2(100, 200));

    tf::LogCapture log;
    rig.layer->_defaultImageFeedback = {};
    EXPECT_EQ(rig.layer->Sprite.PlayFromViewport({0.5f, 0.5f}), nullptr);
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "No feedback data"), 1);
    EXPECT_EQ(rig.added, 1);
}

TEST(UiCollect, IconCountsFromCurrency) {
    UiCollectData data;
    struct Case {
        double currency;
        int icons;
    };
    for (Case c : {Case{10, 10}, Case{1000, 100}, Case{5000, 100}, Case{505, 55}, Case{0, 10}, Case{-3, 10},
                   Case{120, 20}})
        EXPECT_EQ(data.GetObjectsCount(c.currency), c.icons) << c.currency;
    // Halves go to the even neighbour: 10.5 -> 10, 11.5 -> 12.
    data._collectObjectsAmount = {10, 11};
    EXPECT_EQ(data.GetObjectsCount(505), 10);
    data._collectObjectsAmount = {11, 12};
    EXPECT_EQ(data.GetObjectsCount(505), 12);
    data._currencyAmount = {50, 50};
    EXPECT_EQ(data.GetObjectsCount(1e6), 11);
}

TEST(UiCollect, ABurstForNoCurrencySpawnsTheLeastIconsSpacedOverTheSpawnTimeAndLandsThem) {
    FeedbackRig rig;
    tf::Time::SetTimeScale(0);
    tf::RectTransform* from = rig.Rect("Chest", {100, 100});
    tf::RectTransform* to = rig.Rect("Counter", {900, 1700});
    int ended = 0, landed = 0;
    std::vector<double> spawns;
    rig.layer->FeedbackAdded.Add([&] { spawns.push_back(tf::Time::unscaledTimeAsDouble()); });
    const double start = tf::Time::unscaledTimeAsDouble();
    rig.layer->Collect.Play(0.0, from, to, {}, [&] { ++ended; }, [&] { ++landed; });
    // The first icon starts at the chest at once.
    ASSERT_EQ(rig.Live(), 1);
    EXPECT_EQ(tf::RectTransform::Of(rig.layer->MovingObjects()[0].get())->anchoredPosition(), tf::Vector2(100, 100));
    rig.runner.RunUntil([&] { return ended > 0; }, 200);
    ASSERT_EQ(spawns.size(), 10u);
    for (std::size_t i = 0; i < spawns.size(); ++i) EXPECT_NEAR(spawns[i] - start, 0.05 * double(i), 0.5 * kFrame) << i;
    EXPECT_EQ(landed, 10);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(rig.removed, 10);
    EXPECT_EQ(rig.Live(), 0);
    // The last icon spawned at 0.45 s and flew 0.5 s; the burst ends after its final wait of 0.5 s.
    EXPECT_NEAR(tf::Time::unscaledTimeAsDouble() - start, 1.0, 2 * kFrame);
    EXPECT_EQ(rig.Instances(rig.coinPrefab), 10);
}

TEST(UiCollect, IconsArcSidewaysAndLandOnAMovingTarget) {
    FeedbackRig rig;
    rig.collect->_spawnDuration = 0;
    rig.collect->_duration = 1;
    rig.collect->_horizontalShiftBounds = {0.5f, 0.5f};  // always half the smaller side (540) to the right
    rig.collect->_verticalShiftBounds = {0, 0};
    tf::RectTransform* from = rig.Rect("From", {100, 100});
    tf::RectTransform* to = rig.Rect("To", {100, 1100});
    tf::Vector2 arrival{0};
    rig.layer->Collect.Play(1, from, to, {}, nullptr, [&] {
        arrival = tf::RectTransform::Of(rig.layer->MovingObjects()[0].get())->anchoredPosition();
    });
    auto* icon = tf::RectTransform::Of(rig.layer->MovingObjects()[0].get());
    rig.runner.RunFrames(30);  // half way: the bump of the shift curve is at its top
    EXPECT_NEAR(icon->anchoredPosition().x, 100 + 540, 2);
    EXPECT_NEAR(icon->anchoredPosition().y, 600, 30);
    to->SetAnchoredPosition({300, 1500});
    rig.runner.RunFrames(40);
    EXPECT_EQ(arrival, tf::Vector2(300, 1500));
}

TEST(UiCollect, AnExplicitZeroShowsNothingAndNeverEnds) {
    FeedbackRig rig;
    int ended = 0;
    rig.layer->Collect.Play(0, rig.Rect("A", {0, 0}), rig.Rect("B", {1, 1}), {}, [&] { ++ended; });
    rig.layer->Collect.PlayFromWorld(0, {0, 0, 10}, rig.Rect("C", {1, 1}), {}, [&] { ++ended; }, nullptr, nullptr,
                                     rig.camera);
    rig.runner.RunFrames(120);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(rig.added, 0);
    EXPECT_EQ(rig.Instances(rig.coinPrefab), 0);
}

TEST(UiCollect, AnIconWithoutAnImageSaysSoAndStillFlies) {
    FeedbackRig rig;
    rig.collect->_prefab = PrefabFrom("Bare", R"({"name": "Bare", "components": [
        {"$type": "RectTransform"}, {"$type": "UiCollectObject"}]})");
    tf::LogCapture log;
    int landed = 0;
    rig.layer->Collect.Play(1, rig.Rect("A", {0, 0}), rig.Rect("B", {50, 50}), {}, nullptr, [&] { ++landed; },
                            std::make_shared<tf::Sprite>());
    EXPECT_TRUE(log.Contains(tf::LogLevel::Error, "Unable to find an Image component on UiCollectObject named Bare |0!"));
    rig.runner.RunFrames(60);
    EXPECT_EQ(landed, 1);
}

TEST(UiCollect, TrackingPointsFollowTheirObjectsAndGoBackToThePool) {
    FeedbackRig rig;
    tf::GameObject* enemy = tf::GameObject::Create("Enemy");
    enemy->transform()->SetPosition({-2, 0, 10});
    tf::GameObject* chest = tf::GameObject::Create("Chest");
    chest->transform()->SetPosition({2, 3, 10});
    int ended = 0;
    tf::Vector2 arrival{0};
    rig.layer->Collect.PlayBetweenTransforms(5, enemy->transform(), chest->transform(), {}, [&] { ++ended; }, [&] {
        for (const auto& o : rig.layer->MovingObjects())
            if (o && o->GetComponent<UiCollectObject>()) arrival = tf::RectTransform::Of(o.get())->anchoredPosition();
    }, nullptr, rig.camera);
    chest->transform()->SetPosition({1, 1, 10});
    rig.runner.RunUntil([&] { return ended > 0; }, 200);
    const tf::Vector3 vp = rig.camera->WorldToViewportPoint({1, 1, 10});
    EXPECT_NEAR(arrival.x, vp.x * 1080, 0.01f);
    EXPECT_NEAR(arrival.y, vp.y * 1920, 0.01f);
    // Both temporary points are back in the pool, inactive.
    const UiPool::PoolData* points = rig.layer->pool()->Pool(rig.layer->_pointPlaceholder.get());
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->Destroyed.size(), 2u);
    EXPECT_TRUE(points->Alive.empty());
    EXPECT_EQ(rig.Live(), 0);
}

// A pool at its cap hands out its oldest object again: that one ends at once (its onEnd, its arrival),
// so nothing is lost track of and the pool stays at the cap.
TEST(UiFeedbackPools, AtTheCapTheOldestEndsAndIsReused) {
    FeedbackRig rig;
    rig.layer->_maxObjectsPerPool = 5;
    std::vector<int> ended;
    for (int i = 0; i < 8; ++i) rig.layer->Text.PlayFromViewport({0.5f, 0.5f}, i, {}, [&ended, i] { ended.push_back(i); });
    EXPECT_EQ(ended, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(rig.Instances(rig.textPrefab), 5);
    EXPECT_EQ(rig.Live(), 5);
    EXPECT_EQ(rig.added - rig.removed, 5);
    rig.runner.RunFrames(70);
    EXPECT_EQ(ended.size(), 8u);
    EXPECT_EQ(rig.added, rig.removed);

    rig.collect->_spawnDuration = 0;  // one a frame
    rig.collect->_duration = 1;
    int landed = 0, done = 0;
    rig.layer->Collect.Play(10, rig.Rect("A", {0, 0}), rig.Rect("B", {500, 500}), {}, [&] { ++done; }, [&] { ++landed; });
    rig.runner.RunFrames(5);
    EXPECT_EQ(landed, 1);  // the sixth icon made the first land early
    rig.runner.RunUntil([&] { return done > 0; }, 200);
    EXPECT_EQ(landed, 10);
    EXPECT_EQ(rig.Instances(rig.coinPrefab), 5);
    EXPECT_EQ(rig.Live(), 0);

    // A text with no duration ends inside the call, once.
    rig.text->Duration = 0;
    int once = 0;
    rig.layer->Text.PlayFromViewport({0, 0}, "now", {}, [&] { ++once; });
    EXPECT_EQ(once, 1);
    rig.runner.RunFrames(3);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(rig.Live(), 0);
}

// Ten minutes of play: a burst of 20 coins every second, three at once every tenth second, and texts
// and icons riding a world object. The pools reach the peak need and never grow past it.
TEST(UiFeedbackPools, TenMinutesOfBurstsReuseAndNeverGrowPastTheirCap) {
    FeedbackRig rig;
    rig.collect->_prewarmObjectsCount = 60;
    rig.layer->Collect.Prewarm({});
    EXPECT_TRUE(rig.layer->Collect.WasPrewarmed({}));
    ASSERT_EQ(rig.Instances(rig.coinPrefab), 60);
    tf::GameObject* enemy = tf::GameObject::Create("Enemy");
    enemy->transform()->SetPosition({0, 0, 10});
    tf::RectTransform* counter = rig.Rect("Counter", {900, 1800});
    tf::RectTransform* chest = rig.Rect("Chest", {540, 300});
    rig.text->Duration = 0.9f;
    rig.icon->Duration = 0.9f;
    int peakText = 0, peakIcon = 0, peakCoin = 0;
    for (int frame = 0; frame < 36000; ++frame) {
        if (frame % 60 == 0) {
            const int bursts = frame % 600 == 0 ? 3 : 1;
            for (int b = 0; b < bursts; ++b) rig.layer->Collect.PlayFromTransform(20, enemy->transform(), counter, {}, nullptr, nullptr, nullptr, rig.camera);
            rig.layer->Collect.Play(20, chest, counter);
        }
        if (frame % 20 == 0) rig.layer->Text.PlayFromTransform(enemy->transform(), frame, {}, nullptr, rig.camera);
        if (frame % 30 == 0) rig.layer->Sprite.PlayFromWorld({0, 0, 10}, nullptr, {}, nullptr, rig.camera);
        enemy->transform()->SetPosition({std::sin(frame * 0.01f), 0, 10});
        rig.runner.Frame();
        peakText = std::max(peakText, rig.Instances(rig.textPrefab));
        peakIcon = std::max(peakIcon, rig.Instances(rig.iconPrefab));
        peakCoin = std::max(peakCoin, rig.Instances(rig.coinPrefab));
    }
    rig.runner.RunFrames(120);
    // 0.9 s of life: at most 3 texts (one every 20 frames) and 2 icons at a time; coins: four bursts
    // of 20 in flight together fit the 60 made ahead plus one burst.
    EXPECT_LE(peakText, 3);
    EXPECT_LE(peakIcon, 2);
    EXPECT_LE(peakCoin, 80);
    EXPECT_EQ(rig.Instances(rig.coinPrefab), peakCoin);
    EXPECT_EQ(rig.Live(), 0);
    EXPECT_EQ(rig.added, rig.removed);
    EXPECT_GT(rig.added, 36000 / 60 * 40);
    EXPECT_EQ(static_cast<int>(rig.PoolOf(rig.coinPrefab)->Alive.size()), 0);
    // The start points tracking the enemy: one per burst in flight at most.
    EXPECT_LE(rig.layer->pool()->Pool(rig.layer->_pointPlaceholder.get())->NextIndex(), 4);
}

}  // namespace
}  // namespace feedbacks_test
