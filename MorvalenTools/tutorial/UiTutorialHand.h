// UiTutorialHand: the pointing hand on the feedback layer that shows a new player what to do. It fades
// in and out, taps once or in a loop, holds, swipes left or right, glides to a point and chases a
// rectangle. Positions are anchored positions on the layer with anchors (0, 0); the pivot is the
// fingertip. All timing is real time, so the hand animates while the game is paused.
//   hand->Teleport({500, 400});  hand->SwipeLeft();        // fade in, glide 300 left, fade out
//   hand->LoopTap(1.2f, 0.5f);                              // taps at 0.5 s, 1.7 s, 2.9 s ...
// Each activity has one routine slot (fade, glide/follow, tap loop, swipe): starting one cancels the
// previous in its slot. Routines run on the animation service's host. Usually reached through the
// layer's facade (UiFeedback::Instance()->TutorialHand), which converts world and viewport points.
#pragma once

#include "MorvalenTools/tutorial/UiHandAnimator.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace MorvalenTools::Menus::Tutorial {

class UiTutorialHand final : public tf::Behaviour {
public:
    using OnEnd = std::function<void()>;
    static constexpr float FADE_DURATION = 0.15f;
    static constexpr const char* HOLD = "Hold";
    static constexpr const char* TAP = "Tap";
    static constexpr float DEFAULT_MOVE_TIME = 0.75f;
    static constexpr float DEFAULT_MOVE_SPEED = 1000;
    static constexpr float DEFAULT_SMOOTH_TIME = 0.1f;
    static constexpr float DEFAULT_SWIPE_DISTANCE = 300;

    // Authored.
    tf::Ref<UiHandAnimator> _animator;  // may be empty: taps and holds then change only the flags
    tf::AnimationCurve _moveCurve = tf::AnimationCurve::EaseInOut(0, 0, 1, 1);

    template <class V> void Fields(V& v) { v("_animator", _animator); v("_moveCurve", _moveCurve); }
    TF_VISIT_FIELDS

    bool IsShowing() const { return _isShowing; }
    void SetIsShowing(bool v) { _isShowing = v; }
    bool IsHold() const { return _isHold; }
    void SetIsHold(bool v) { _isHold = v; }
    bool IsLoopingTap() const { return _isLoopingTap; }
    void SetIsLoopingTap(bool v) { _isLoopingTap = v; }
    bool IsFollowing() const { return _isFollowing; }
    void SetIsFollowing(bool v) { _isFollowing = v; }

    void Show(OnEnd onEnd = nullptr);
    void ShowInstantly();
    void Hide(OnEnd onEnd = nullptr);
    void HideInstantly();
    void Tap();
    void Hold(bool onOff);
    void LoopTap(float loopDelay, float initialDelay = 0);
    void StopLoopTap();
    void SwipeLeft(float distance = DEFAULT_SWIPE_DISTANCE, float inTime = 0.5f, OnEnd onEnd = nullptr);
    void SwipeRight(float distance = DEFAULT_SWIPE_DISTANCE, float inTime = 0.5f, OnEnd onEnd = nullptr);
    void Teleport(const tf::Vector2& uiPoint);
    void MoveTo(const tf::Vector2& uiPoint, float inTime = DEFAULT_MOVE_TIME, OnEnd onEnd = nullptr);
    void MoveFromTo(const tf::Vector2& fromUiPoint, const tf::Vector2& toUiPoint, float inTime = DEFAULT_MOVE_TIME,
                    OnEnd onEnd = nullptr);
    // The followed rectangle must share the hand's parent and anchoring (the layer's hand target does).
    void Follow(const tf::RectTransform* follow, float speed = DEFAULT_MOVE_SPEED);
    void StopFollow();

    tf::Routine Showing(OnEnd onEnd);
    tf::Routine Hiding(OnEnd onEnd);
    tf::Routine SwipingLeft(float distance, float inTime, OnEnd onEnd);
    tf::Routine SwipingRight(float distance, float inTime, OnEnd onEnd);
    tf::Routine MovingTo(tf::Vector2 to, float inTime, OnEnd onEnd);
    tf::Routine LoopingTap(float delay, float initial);
    tf::Routine Following(tf::Ref<tf::RectTransform> follow, float speed);

    tf::RectTransform* rectTransform();
    tf::CanvasGroup* canvasGroup();
    float alpha();

    void Awake() override;
    void OnDestroy() override;

private:
    void SetAlpha(float a);
    void StopFade();
    void StopMover();
    void FireTap();
    tf::Routine Swiping(float offset, float inTime, OnEnd onEnd);

    tf::CanvasGroup* m_canvasGroup = nullptr;
    tf::RectTransform* m_rectTransform = nullptr;
    bool _isShowing = false;
    bool _isHold = false;
    bool _isLoopingTap = false;
    bool _isFollowing = false;
    tf::RoutineHandle _shower;
    tf::RoutineHandle _mover;
    tf::RoutineHandle _tapLooper;
    tf::RoutineHandle _swiper;
};

}  // namespace MorvalenTools::Menus::Tutorial
