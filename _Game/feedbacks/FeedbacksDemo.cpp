/*
 * Plays the feedbacks and hand gestures in an endless coroutine while Update sways the dummy that
 * several of them start from or follow. The coroutine paces itself with real-time waits and by
 * awaiting some gestures, and Update uses unscaled time, so a changed time scale does not slow
 * either. Coins earned along the way go through AddCoins, which keeps the total and its label in
 * step. Without a layer the coroutine ends at once, though the dummy still sways.
 */
#include "_Game/feedbacks/FeedbacksDemo.h"

#include "MorvalenTools/tutorial/UiTutorialHand.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

#include <cmath>
#include <fmt/format.h>

namespace Game {

TF_REGISTER_TYPE(FeedbacksDemo, "FeedbacksDemo", "Game.FeedbacksDemo");

void FeedbacksDemo::Start() { StartCoroutine(Cycle()); }

void FeedbacksDemo::Update() {
    sway_ += tf::Time::unscaledDeltaTime();
    if (tf::Transform* t = dummy.get()) {
        tf::Vector3 p = t->position();
        // Swings 1.3 units to either side of x = 0, a full swing taking 2π / 1.6, about 3.9 s. The
        // other coordinates are kept.
        p.x = 1.3f * std::sin(sway_ * 1.6f);
        t->SetPosition(p);
    }
}

void FeedbacksDemo::Caption(const char* text) {
    if (tf::Text* c = caption.get()) c->SetText(text);
}

void FeedbacksDemo::AddCoins(int coins) {
    coins_ += coins;
    if (tf::Text* a = amount.get()) a->SetText(fmt::format("{}", coins_));
}

tf::Routine FeedbacksDemo::Cycle() {
    using tf::Wait::RealSeconds;
    auto* fb = layer.get();
    if (!fb) co_return;
    fb->Collect.Prewarm({});
    auto* self = this;
    while (true) {
        Caption("Collect burst");
        // Each coin that lands adds its share; the burst's end settles the exact total.
        const int coins = fb->Collect.GetObjectsCount(250.0);
        // Integer division can lose coins: 8 objects give 31 each, 248 in all, and the closing
        // callback adds the missing 2. It works from the total before the burst, so it corrects
        // whatever the shares came to.
        const int before = coins_;
        fb->Collect.Play(250.0, chest.get(), counter.get(), {}, [self, before] { self->AddCoins(before + 250 - self->coins_); },
                         [self, coins] { self->AddCoins(250 / coins); });
        co_await RealSeconds(1.6f);

        Caption("Damage and rewards");
        for (int i = 0; i < 3; ++i) {
            // The three numbers shown are 12, 19 and 26.
            fb->Text.PlayFromTransform(dummy.get(), 12 + 7 * i, damage);
            co_await RealSeconds(0.3f);
        }
        fb->Text.PlayFromViewport({0.5f, 0.58f}, "COMBO x3", reward);
        co_await RealSeconds(1.3f);

        Caption("Floating icons");
        fb->Sprite.PlayFromTransform(dummy.get(), heart.asset());
        co_await RealSeconds(0.35f);
        // Takes a fixed point rather than the transform, with the origin standing in when there is
        // no dummy.
        fb->Sprite.PlayFromWorld(dummy ? dummy->position() : tf::Vector3(0), skull.asset());
        co_await RealSeconds(0.35f);
        fb->Sprite.PlayFromRectTransform(chest.get());
        co_await RealSeconds(1.f);

        Caption("Coins from the world");
        // No closing callback is needed here, as 12 shares of 5 make exactly 60.
        fb->Collect.PlayFromTransform(12, dummy.get(), counter.get(), {}, nullptr, [self] { self->AddCoins(5); });  // 12 coins of 5
        co_await RealSeconds(1.5f);

        auto& hand = fb->TutorialHand;
        Caption("Hand: tap");
        hand.Teleport(chest.get());
        hand.Show();
        hand.LoopTap(0.8f, 0.3f);
        co_await RealSeconds(2.2f);
        co_await hand.Hiding();

        Caption("Hand: swipe");
        const tf::Vector2 rowPoint = fb->GetPositionFromRectTransform(row.get());
        // Starting 180 to the right, a swipe of 360 ends 180 to the left, so the gesture is
        // centred on the row's point. The second swipe mirrors it.
        fb->tutorialHand()->Teleport(rowPoint + tf::Vector2(180, 0));
        co_await hand.SwipingLeft(360, 0.6f);
        fb->tutorialHand()->Teleport(rowPoint - tf::Vector2(180, 0));
        co_await hand.SwipingRight(360, 0.6f);
        co_await RealSeconds(0.3f);

        Caption("Hand: move");
        hand.Teleport(tf::Vector2(0.25f, 0.45f));
        co_await hand.Showing();
        co_await hand.MovingTo(counter.get(), 0.8f);
        hand.Tap();
        co_await RealSeconds(0.6f);
        co_await hand.Hiding();

        Caption("Hand: follow");
        // Placed on the dummy before it is shown, so the hand does not appear at the spot where
        // the previous gesture ended.
        if (dummy) hand.Teleport(dummy->position());
        hand.Show();
        hand.Follow(dummy.get());
        co_await RealSeconds(2.5f);
        // Following stops first, so the hand fades where it is instead of trailing the dummy.
        hand.StopFollow();
        co_await hand.Hiding();
        co_await RealSeconds(0.4f);
        // Counted only here, so Rounds leaves out a cycle that is still playing.
        ++rounds_;
    }
}

}  // namespace Game
