/*
 * Fades, moves and presses the hand through coroutines: a public call checks the state flags,
 * stops what occupies its slot and hosts a new routine there. Fades write the canvas group's alpha
 * and the object's active state, moves write the anchored position, and taps and holds go to the
 * animator. A swipe chains the fade and glide routines inside its own slot. A routine that is
 * stopped early does not reach its onEnd call.
 */
#include "MorvalenTools/tutorial/UiTutorialHand.h"

#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Menus::Tutorial {

using Feedbacks::UiFeedback;

TF_REGISTER_TYPE(UiTutorialHand, "UiTutorialHand", "MorvalenTools.Menus.Tutorial.UiTutorialHand");

void UiTutorialHand::Awake() {
    rectTransform();
    canvasGroup();
}

void UiTutorialHand::OnDestroy() {
    // The routines live on the animation service's host, which outlives the hand.
    UiFeedback::StopHosted(_shower);
    UiFeedback::StopHosted(_mover);
    UiFeedback::StopHosted(_tapLooper);
    UiFeedback::StopHosted(_swiper);
}

tf::RectTransform* UiTutorialHand::rectTransform() {
    // Filled on first use, so calls before Awake work too; a missing component leaves null and is
    // looked up again next time.
    if (!m_rectTransform) m_rectTransform = tf::RectTransform::Of(gameObject());
    return m_rectTransform;
}

tf::CanvasGroup* UiTutorialHand::canvasGroup() {
    if (!m_canvasGroup) m_canvasGroup = gameObject()->GetComponent<tf::CanvasGroup>();
    return m_canvasGroup;
}

float UiTutorialHand::alpha() {
    tf::CanvasGroup* group = canvasGroup();
    return group ? group->alpha : (gameObject()->activeSelf() ? 1.f : 0.f);
}

void UiTutorialHand::SetAlpha(float a) {
    if (tf::CanvasGroup* group = canvasGroup()) group->alpha = a;
}

void UiTutorialHand::StopFade() { UiFeedback::StopHosted(_shower); }

void UiTutorialHand::StopMover() {
    UiFeedback::StopHosted(_mover);
    // A chase cut short by a glide is no longer a chase.
    _isFollowing = false;
}

void UiTutorialHand::FireTap() {
    if (UiHandAnimator* animator = _animator.get()) animator->SetTrigger(TAP);
}

// ---- show and hide ----

tf::Routine UiTutorialHand::Showing(OnEnd onEnd) {
    // Set before the first wait, so a second Show during the fade returns early.
    _isShowing = true;
    gameObject()->SetActive(true);
    float elapsed = 0;
    while (elapsed < FADE_DURATION) {
        SetAlpha(elapsed / FADE_DURATION);
        co_await tf::Wait::NextFrame();
        elapsed += tf::Time::unscaledDeltaTime();
    }
    SetAlpha(1);
    if (onEnd) onEnd();
}

tf::Routine UiTutorialHand::Hiding(OnEnd onEnd) {
    // A tap loop would otherwise go on firing while the hand is hidden.
    if (_isLoopingTap) StopLoopTap();
    // Cleared at the start of the fade, so a Show during it is accepted and replaces it.
    _isShowing = false;
    float elapsed = 0;
    while (elapsed < FADE_DURATION) {
        SetAlpha(1 - elapsed / FADE_DURATION);
        co_await tf::Wait::NextFrame();
        elapsed += tf::Time::unscaledDeltaTime();
    }
    SetAlpha(0);
    // The routine can still go on to onEnd after this, as its host is another object.
    gameObject()->SetActive(false);
    if (onEnd) onEnd();
}

void UiTutorialHand::Show(OnEnd onEnd) {
    // Already shown or fading in: onEnd is dropped without being called.
    if (_isShowing) return;
    StopFade();
    _shower = UiFeedback::Host(Showing(std::move(onEnd)));
}

void UiTutorialHand::ShowInstantly() {
    // A fade-out still running would dim the hand again and deactivate it.
    StopFade();
    _isShowing = true;
    SetAlpha(1);
    gameObject()->SetActive(true);
}

void UiTutorialHand::Hide(OnEnd onEnd) {
    if (!_isShowing) return;
    StopFade();
    _shower = UiFeedback::Host(Hiding(std::move(onEnd)));
}

void UiTutorialHand::HideInstantly() {
    StopFade();
    if (_isLoopingTap) StopLoopTap();
    _isShowing = false;
    SetAlpha(0);
    gameObject()->SetActive(false);
}

// ---- taps and holds ----

void UiTutorialHand::Tap() {
    // The loop and the hold are ended first, since the animator shows neither a new press nor a
    // ripple for a tap while held.
    if (_isLoopingTap) StopLoopTap();
    if (_isHold) Hold(false);
    if (!_isShowing) Show();
    FireTap();
}

void UiTutorialHand::Hold(bool onOff) {
    if (_isLoopingTap) StopLoopTap();
    if (!_isShowing) Show();
    if (onOff == _isHold) return;
    _isHold = onOff;
    if (UiHandAnimator* animator = _animator.get()) animator->SetBool(HOLD, onOff);
}

tf::Routine UiTutorialHand::LoopingTap(float delay, float initial) {
    _isLoopingTap = true;
    if (_isHold) {
        // Released without going through Hold(), which would end this very loop.
        _isHold = false;
        if (UiHandAnimator* animator = _animator.get()) animator->SetBool(HOLD, false);
    }
    if (initial > 0) co_await tf::Wait::RealSeconds(initial);
    while (_isLoopingTap) {
        FireTap();
        co_await tf::Wait::RealSeconds(delay);
    }
}

// Leaves the fade alone: unlike Tap and Hold, it does not show the hand.
void UiTutorialHand::LoopTap(float loopDelay, float initialDelay) {
    UiFeedback::StopHosted(_tapLooper);
    _tapLooper = UiFeedback::Host(LoopingTap(loopDelay, initialDelay));
}

void UiTutorialHand::StopLoopTap() {
    UiFeedback::StopHosted(_tapLooper);
    _isLoopingTap = false;
}

// ---- moves ----

void UiTutorialHand::Teleport(const tf::Vector2& uiPoint) {
    tf::RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->SetAnchors({0, 0}, {0, 0});
    // A running glide is not stopped here and writes its own position again on its next step.
    rt->SetAnchoredPosition(uiPoint);
}

tf::Routine UiTutorialHand::MovingTo(tf::Vector2 to, float inTime, OnEnd onEnd) {
    tf::RectTransform* rt = rectTransform();
    // Read once, so the path stays a straight line from here. From x 500 to 200, a curve value of
    // 0.5 gives 350. An inTime of 0 skips the loop and lands at once.
    const tf::Vector2 start = rt->anchoredPosition();
    float elapsed = 0;
    while (elapsed < inTime) {
        // Not clamped: a curve that overshoots carries the hand past the point.
        rt->SetAnchoredPosition(start + (to - start) * _moveCurve.Evaluate(elapsed / inTime));
        co_await tf::Wait::NextFrame();
        elapsed += tf::Time::unscaledDeltaTime();
    }
    rt->SetAnchoredPosition(to);
    if (onEnd) onEnd();
}

void UiTutorialHand::MoveTo(const tf::Vector2& uiPoint, float inTime, OnEnd onEnd) {
    tf::RectTransform* rt = rectTransform();
    if (!rt) return;
    if (!_isShowing) Show();
    StopMover();
    rt->SetAnchors({0, 0}, {0, 0});
    _mover = UiFeedback::Host(MovingTo(uiPoint, inTime, std::move(onEnd)));
}

void UiTutorialHand::MoveFromTo(const tf::Vector2& fromUiPoint, const tf::Vector2& toUiPoint, float inTime,
                                OnEnd onEnd) {
    // Placed first because the glide takes its start from the current position.
    Teleport(fromUiPoint);
    MoveTo(toUiPoint, inTime, std::move(onEnd));
}

tf::Routine UiTutorialHand::Swiping(float offset, float inTime, OnEnd onEnd) {
    if (!_isShowing) {
        // Showing is awaited inside the swipe instead of being hosted in _shower, so an older fade
        // has to be stopped here or both would write alpha.
        StopFade();
        co_await Showing(nullptr);
    }
    const tf::Vector2 start = rectTransform()->anchoredPosition();
    co_await MovingTo(start + tf::Vector2(offset, 0), inTime, nullptr);
    co_await Hiding(nullptr);
    // Moved back after the hide, so the jump is not seen. With the defaults from x 500, SwipeLeft
    // glides to 200 and ends hidden at 500 again, about 0.15 + 0.5 + 0.15 s later.
    Teleport(start);
    if (onEnd) onEnd();
}

tf::Routine UiTutorialHand::SwipingLeft(float distance, float inTime, OnEnd onEnd) {
    return Swiping(-distance, inTime, std::move(onEnd));
}

tf::Routine UiTutorialHand::SwipingRight(float distance, float inTime, OnEnd onEnd) {
    return Swiping(distance, inTime, std::move(onEnd));
}

void UiTutorialHand::SwipeLeft(float distance, float inTime, OnEnd onEnd) {
    UiFeedback::StopHosted(_swiper);
    StopMover();
    _swiper = UiFeedback::Host(SwipingLeft(distance, inTime, std::move(onEnd)));
}

void UiTutorialHand::SwipeRight(float distance, float inTime, OnEnd onEnd) {
    UiFeedback::StopHosted(_swiper);
    StopMover();
    _swiper = UiFeedback::Host(SwipingRight(distance, inTime, std::move(onEnd)));
}

// ---- follow ----

tf::Routine UiTutorialHand::Following(tf::Ref<tf::RectTransform> follow, float speed) {
    _isFollowing = true;
    // Kept across frames, since SmoothDamp reads and updates it to carry the speed over.
    tf::Vector2 velocity(0);
    tf::RectTransform* rt = rectTransform();
    while (_isFollowing && follow) {
        rt->SetAnchoredPosition(tf::Mathf::SmoothDamp(rt->anchoredPosition(), follow->anchoredPosition(), velocity,
                                                      DEFAULT_SMOOTH_TIME, speed, tf::Time::unscaledDeltaTime()));
        co_await tf::Wait::NextFrame();
    }
    _isFollowing = false;
}

void UiTutorialHand::Follow(const tf::RectTransform* follow, float speed) {
    if (!rectTransform() || !follow) return;
    StopMover();
    // The const is cast away to fit the Ref; Following just reads the rectangle's position.
    _mover = UiFeedback::Host(Following(tf::Ref<tf::RectTransform>(const_cast<tf::RectTransform*>(follow)), speed));
}

void UiTutorialHand::StopFollow() {
    // _mover may hold a glide instead, which this must not stop.
    if (!_isFollowing) return;
    UiFeedback::StopHosted(_mover);
    _isFollowing = false;
}

}  // namespace MorvalenTools::Menus::Tutorial
