/*
 * Animates a rectangle's size on real time, from full size to zero for closing and from zero to
 * full size for opening. Close and Open differ in direction and in activation, and both hand the
 * work to one coroutine after stopping the run in progress. That run's handle is the shared state:
 * it lets a new request cancel the old one, and lets a finished opening see whether its callback
 * has started another.
 */
#include "MorvalenTools/menus/transitions/UiSizeAnimator.h"

#include "MorvalenTools/menus/transitions/TransitionTracks.h"
#include "engine/object/GameObject.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(UiSizeAnimator, "UiSizeAnimator", "MorvalenTools.Menus.Transitions.UiSizeAnimator");

tf::RectTransform* UiSizeAnimator::RectTransform() {
    if (!m_rectTransform) m_rectTransform = tf::RectTransform::Of(gameObject());
    return m_rectTransform.get();
}

void UiSizeAnimator::Setup(std::shared_ptr<tf::Sprite> sprite, const tf::Color& color, float closeDuration,
                           float openDuration) {
    if (_spriteImage) _spriteImage->SetSprite(std::move(sprite));
    if (_background) _background->SetColor(color);
    _closeDuration = closeDuration;
    _openDuration = openDuration;
}

void UiSizeAnimator::StopPlayer() {
    if (_player) StopCoroutine(_player);
    _player = {};
}

void UiSizeAnimator::Close(const tf::AnimationCurve& curve, std::function<void()> onEnd) {
    // A finished Open deactivates the object, so closing has to wake it first.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    StopPlayer();
    _player = StartCoroutine(SizeRoutine(true, curve, std::move(onEnd)));
}

void UiSizeAnimator::Open(const tf::AnimationCurve& curve, std::function<void()> onEnd) {
    StopPlayer();
    _player = StartCoroutine(SizeRoutine(false, curve, std::move(onEnd)));
}

void UiSizeAnimator::CloseInstantly() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    StopPlayer();
    if (auto* r = RectTransform()) r->SetSizeDelta({0, 0});
}

// The curve and callback are held by value because the coroutine outlives the call that started
// it.
tf::Routine UiSizeAnimator::SizeRoutine(bool closing, tf::AnimationCurve curve, std::function<void()> onEnd) {
    const float duration = closing ? _closeDuration : _openDuration;
    const double start = tf::Time::realtimeSinceStartupAsDouble();
    tf::RectTransform* rect = RectTransform();
    const tf::Vector2 full = _fullSize;
    if (rect) rect->SetSizeDelta(closing ? full : tf::Vector2(0));
    for (double t = 0; t < duration; t = tf::Time::realtimeSinceStartupAsDouble() - start) {
        const float p = CurveProgress(t, duration, curve);  // unclamped: a curve may overshoot
        // With a full size of (800, 600) and p = 0.25, closing gives (600, 450) and opening gives
        // (200, 150).
        if (rect) rect->SetSizeDelta(closing ? full + (tf::Vector2(0) - full) * p : full * p);
        co_await tf::Wait::NextFrame();
    }
    if (rect) rect->SetSizeDelta({0, 0});
    // Cleared before the callback: if onEnd calls Close, the new handle survives and the check
    // below leaves the object active.
    _player = {};
    if (onEnd) onEnd();
    if (!closing && !_player) gameObject()->SetActive(false);
}

}  // namespace MorvalenTools::Menus::Transitions
