/*
 * Puts the tutorial hand to work through the feedback layer: each call fetches the hand from the
 * layer and does nothing to it when there is none. Positions go through the layer's conversions
 * first, so the hand receives points in the layer's own units. The calls that show, swipe or hide
 * the hand also keep _handIsShowing, whose changes raise the layer's FeedbackAdded and
 * FeedbackRemoved. The routine forms do the same work, but wait for the hand's own routine and
 * then carry on, instead of passing it a callback.
 */
#include "MorvalenTools/feedbacks/TutorialHandFeedback.h"

#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/tutorial/UiTutorialHand.h"

#include <memory>

namespace MorvalenTools::Menus::Feedbacks {

using Tutorial::UiTutorialHand;

// Raises FeedbackAdded on the change from uncounted to counted, so Added and Removed come in
// pairs. Show, Show, HideInstantly gives one of each, not two Added and one Removed.
void TutorialHandFeedback::Count() {
    if (_handIsShowing) return;
    _handIsShowing = true;
    layer_.FeedbackAdded.Invoke();
}

// The mirror of Count: several paths can end the same showing, and the flag lets the first of them
// raise FeedbackRemoved while the later ones do nothing.
void TutorialHandFeedback::Uncount() {
    if (!_handIsShowing) return;
    _handIsShowing = false;
    layer_.FeedbackRemoved.Invoke();
}

void TutorialHandFeedback::Show(OnEnd onEnd) {
    UiTutorialHand* hand = layer_.tutorialHand();
    if (!hand) return;
    // Counted before the hand starts to appear, so listeners to FeedbackAdded have reacted by the
    // time there is something to draw.
    Count();
    hand->Show(std::move(onEnd));
}

void TutorialHandFeedback::ShowInstantly() {
    UiTutorialHand* hand = layer_.tutorialHand();
    if (!hand) return;
    Count();
    hand->ShowInstantly();
}

void TutorialHandFeedback::Hide(OnEnd onEnd) {
    UiTutorialHand* hand = layer_.tutorialHand();
    if (!hand) return;
    // A hand already hidden (a swipe ends hidden) ignores Hide; it must not stay counted for ever.
    if (!hand->IsShowing()) {
        Uncount();
        return;
    }
    // The hand stays counted during the hide animation and is uncounted from its end callback;
    // uncounting here at once would report it gone while it is still fading or moving.
    hand->Hide([this, onEnd = std::move(onEnd)] {
        if (onEnd) onEnd();
        Uncount();
    });
}

void TutorialHandFeedback::HideInstantly() {
    UiTutorialHand* hand = layer_.tutorialHand();
    if (!hand) return;
    hand->HideInstantly();
    Uncount();
}

void TutorialHandFeedback::SwipeLeft(float distance, float inTime, OnEnd onEnd) {
    UiTutorialHand* hand = layer_.tutorialHand();
    if (!hand) return;
    Count();
    // The caller's callback is wrapped rather than passed on, since the end of a swipe must also
    // settle the count.
    hand->SwipeLeft(distance, inTime, AfterSwipe(std::move(onEnd)));
}

void TutorialHandFeedback::SwipeRight(float distance, float inTime, OnEnd onEnd) {
    UiTutorialHand* hand = layer_.tutorialHand();
    if (!hand) return;
    Count();
    hand->SwipeRight(distance, inTime, AfterSwipe(std::move(onEnd)));
}

TutorialHandFeedback::OnEnd TutorialHandFeedback::AfterSwipe(OnEnd onEnd) {
    // A swipe ends with the hand hidden: it is no longer a live feedback, unless onEnd shows it again.
    return [this, onEnd = std::move(onEnd)] {
        // The callback runs before the check so that it can chain another showing: its Count finds
        // the flag still set and raises nothing, and if the hand then reports itself showing, it
        // stays counted without a Removed and Added pair in between.
        if (onEnd) onEnd();
        if (!IsShowing()) Uncount();
    };
}

void TutorialHandFeedback::Teleport(const tf::Vector3& toWorldPosition, tf::Camera* fromCamera) {
    if (UiTutorialHand* hand = layer_.tutorialHand()) hand->Teleport(layer_.GetPosition(fromCamera, toWorldPosition));
}

void TutorialHandFeedback::Teleport(const tf::Vector2& toViewportPosition) {
    if (UiTutorialHand* hand = layer_.tutorialHand()) hand->Teleport(layer_.GetPositionFromViewport(toViewportPosition));
}

void TutorialHandFeedback::Teleport(const tf::RectTransform* rectTransform) {
    if (UiTutorialHand* hand = layer_.tutorialHand()) hand->Teleport(layer_.GetPositionFromRectTransform(rectTransform));
}

void TutorialHandFeedback::MoveTo(const tf::Vector3& worldPosition, float inTime, OnEnd onEnd, tf::Camera* fromCamera) {
    if (UiTutorialHand* hand = layer_.tutorialHand())
        hand->MoveTo(layer_.GetPosition(fromCamera, worldPosition), inTime, std::move(onEnd));
}

void TutorialHandFeedback::MoveTo(const tf::Vector2& toViewportPosition, float inTime, OnEnd onEnd) {
    if (UiTutorialHand* hand = layer_.tutorialHand())
        hand->MoveTo(layer_.GetPositionFromViewport(toViewportPosition), inTime, std::move(onEnd));
}

void TutorialHandFeedback::MoveTo(const tf::RectTransform* rectTransform, float inTime, OnEnd onEnd) {
    if (UiTutorialHand* hand = layer_.tutorialHand())
        hand->MoveTo(layer_.GetPositionFromRectTransform(rectTransform), inTime, std::move(onEnd));
}

void TutorialHandFeedback::Tap() {
    if (UiTutorialHand* hand = layer_.tutorialHand()) hand->Tap();
}

void TutorialHandFeedback::Hold(bool onOff) {
    if (UiTutorialHand* hand = layer_.tutorialHand()) hand->Hold(onOff);
}

void TutorialHandFeedback::LoopTap(float loopDelay, float initialDelay) {
    if (UiTutorialHand* hand = layer_.tutorialHand()) hand->LoopTap(loopDelay, initialDelay);
}

void TutorialHandFeedback::StopLoopTap() {
    if (UiTutorialHand* hand = layer_.tutorialHand()) hand->StopLoopTap();
}

void TutorialHandFeedback::Follow(const tf::Transform* follow, float speed, tf::Camera* worldCamera) {
    UiTutorialHand* hand = layer_.tutorialHand();
    if (!hand) return;
    // The hand never follows the caller's object directly. The layer moves _handTargetRect onto it
    // each frame, converting its position, and the hand chases that rectangle at its own speed;
    // this way world and UI targets look the same to the hand.
    layer_.HandTargetFollow(follow, worldCamera);
    hand->Follow(layer_._handTargetRect.get(), speed);
}

void TutorialHandFeedback::Follow(const tf::RectTransform* follow, float speed) {
    UiTutorialHand* hand = layer_.tutorialHand();
    if (!hand) return;
    layer_.HandTargetFollow(follow);
    hand->Follow(layer_._handTargetRect.get(), speed);
}

void TutorialHandFeedback::StopFollow() {
    if (UiTutorialHand* hand = layer_.tutorialHand()) hand->StopFollow();
    // Outside the hand check, so the layer's follower routine is stopped even when no hand could
    // be had.
    layer_.HandTargetStopFollow();
}

// ---- routine forms ----

tf::Routine TutorialHandFeedback::Showing() {
    UiTutorialHand* hand = layer_.tutorialHand();
    // A hand already on screen ends the routine at once, so a caller that awaits this goes
    // straight on.
    if (!hand || hand->IsShowing()) co_return;
    Count();
    co_await hand->Showing(nullptr);
}

tf::Routine TutorialHandFeedback::Hiding() {
    UiTutorialHand* hand = layer_.tutorialHand();
    if (!hand) co_return;
    co_await hand->Hiding(nullptr);
    // Reached after the awaited hide has finished, which keeps the hand counted until then, as in
    // Hide.
    Uncount();
}

tf::Routine TutorialHandFeedback::SwipingLeft(float distance, float inTime) {
    UiTutorialHand* hand = layer_.tutorialHand();
    if (!hand) co_return;
    Count();
    co_await hand->SwipingLeft(distance, inTime, nullptr);
    // Takes the place of AfterSwipe: no callback is passed, and the check for a hidden hand
    // follows the wait instead.
    if (!hand->IsShowing()) Uncount();
}

tf::Routine TutorialHandFeedback::SwipingRight(float distance, float inTime) {
    UiTutorialHand* hand = layer_.tutorialHand();
    if (!hand) co_return;
    Count();
    co_await hand->SwipingRight(distance, inTime, nullptr);
    if (!hand->IsShowing()) Uncount();
}

tf::Routine TutorialHandFeedback::MovingToPoint(tf::Vector2 point, float inTime) {
    UiTutorialHand* hand = layer_.tutorialHand();
    if (!hand) co_return;
    // The flag is shared because the hand keeps the callback, which may outlive this routine's
    // frame if the routine is stopped; a local bool would then be written after it was gone.
    auto done = std::make_shared<bool>(false);
    hand->MoveTo(point, inTime, [done] { *done = true; });
    // A move that finishes inside MoveTo has already set the flag, and then there is nothing to
    // wait for.
    if (!*done) co_await tf::Wait::Until([done] { return *done; });
}

tf::Routine TutorialHandFeedback::MovingTo(const tf::Vector3& worldPosition, float inTime, tf::Camera* fromCamera) {
    // The position is converted in a plain function and handed on by value. The routine therefore
    // holds no reference to the caller's argument, which may be a temporary, and it heads for the
    // point as it was at the call, not for a moving one.
    return MovingToPoint(layer_.GetPosition(fromCamera, worldPosition), inTime);
}

tf::Routine TutorialHandFeedback::MovingTo(const tf::Vector2& toViewportPosition, float inTime) {
    return MovingToPoint(layer_.GetPositionFromViewport(toViewportPosition), inTime);
}

tf::Routine TutorialHandFeedback::MovingTo(const tf::RectTransform* rectTransform, float inTime) {
    return MovingToPoint(layer_.GetPositionFromRectTransform(rectTransform), inTime);
}

// This and the queries below go through tutorialHand(), so even asking can create the hand; the
// layer hides a new one at once, and the answer is then that of a hidden hand.
bool TutorialHandFeedback::IsShowing() const {
    UiTutorialHand* hand = layer_.tutorialHand();
    return hand && hand->IsShowing();
}
bool TutorialHandFeedback::IsBeingHold() const {
    UiTutorialHand* hand = layer_.tutorialHand();
    return hand && hand->IsHold();
}
bool TutorialHandFeedback::IsLoopingTap() const {
    UiTutorialHand* hand = layer_.tutorialHand();
    return hand && hand->IsLoopingTap();
}
bool TutorialHandFeedback::IsFollowing() const {
    UiTutorialHand* hand = layer_.tutorialHand();
    return hand && hand->IsFollowing();
}

}  // namespace MorvalenTools::Menus::Feedbacks
