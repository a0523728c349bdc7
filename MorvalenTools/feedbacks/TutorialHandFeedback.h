// TutorialHandFeedback: the tutorial hand's facade on the feedback layer (UiFeedback::Instance()->
// TutorialHand). It turns world, viewport and UI positions into the layer's coordinates and counts the
// hand as a live feedback object while it is shown, so the screen-space camera keeps drawing it.
//   auto& hand = UiFeedback::Instance()->TutorialHand;
//   hand.Teleport(rowStartRect);  hand.SwipeRight(400, 0.6f);     // shows a drag to the right
//   hand.Follow(enemy->transform());  ...  hand.StopFollow();
//   co_await hand.MovingTo(buttonRect);                           // inside a routine
// The hand itself (UiTutorialHand) is made on first use. A swipe ends with the hand hidden, and then
// uncounted; Hide on a hidden hand uncounts it too.
#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

#include <functional>

namespace tf {
class Camera;
class RectTransform;
class Transform;
}  // namespace tf

namespace MorvalenTools::Menus::Feedbacks {

class UiFeedback;

class TutorialHandFeedback {
public:
    using OnEnd = std::function<void()>;
    static constexpr float DEFAULT_SWIPE_DISTANCE = 300;

    explicit TutorialHandFeedback(UiFeedback& layer) : layer_(layer) {}

    void Show(OnEnd onEnd = nullptr);
    void ShowInstantly();
    void Hide(OnEnd onEnd = nullptr);
    void HideInstantly();
    void SwipeLeft(float distance = DEFAULT_SWIPE_DISTANCE, float inTime = 0.5f, OnEnd onEnd = nullptr);
    void SwipeRight(float distance = DEFAULT_SWIPE_DISTANCE, float inTime = 0.5f, OnEnd onEnd = nullptr);
    void Teleport(const tf::Vector3& toWorldPosition, tf::Camera* fromCamera = nullptr);
    void Teleport(const tf::Vector2& toViewportPosition);
    void Teleport(const tf::RectTransform* rectTransform);
    void MoveTo(const tf::Vector3& worldPosition, float inTime = 1, OnEnd onEnd = nullptr, tf::Camera* fromCamera = nullptr);
    void MoveTo(const tf::Vector2& toViewportPosition, float inTime = 1, OnEnd onEnd = nullptr);
    void MoveTo(const tf::RectTransform* rectTransform, float inTime = 0.75f, OnEnd onEnd = nullptr);
    void Tap();
    void Hold(bool onOff);
    void LoopTap(float loopDelay, float initialDelay = 0);
    void StopLoopTap();
    void Follow(const tf::Transform* follow, float speed = 1000, tf::Camera* worldCamera = nullptr);
    void Follow(const tf::RectTransform* follow, float speed = 1000);
    void StopFollow();

    tf::Routine Showing();
    tf::Routine Hiding();
    tf::Routine SwipingLeft(float distance = DEFAULT_SWIPE_DISTANCE, float inTime = 0.5f);
    tf::Routine SwipingRight(float distance = DEFAULT_SWIPE_DISTANCE, float inTime = 0.5f);
    tf::Routine MovingTo(const tf::Vector3& worldPosition, float inTime = 0.75f, tf::Camera* fromCamera = nullptr);
    tf::Routine MovingTo(const tf::Vector2& toViewportPosition, float inTime = 0.75f);
    tf::Routine MovingTo(const tf::RectTransform* rectTransform, float inTime = 0.75f);

    bool IsShowing() const;
    bool IsBeingHold() const;
    bool IsLoopingTap() const;
    bool IsFollowing() const;
    // Whether the hand is counted as a live feedback object.
    bool HandIsCounted() const { return _handIsShowing; }

private:
    void Count();
    void Uncount();
    OnEnd AfterSwipe(OnEnd onEnd);
    tf::Routine MovingToPoint(tf::Vector2 point, float inTime);
    UiFeedback& layer_;
    bool _handIsShowing = false;
};

}  // namespace MorvalenTools::Menus::Feedbacks
