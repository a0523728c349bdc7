/*
 * Fades a canvas group between clear and opaque on real time, with one coroutine at a time held in
 * _fader. Closing activates the object and opening deactivates it at the end, so a closed curtain
 * stays active.
 */
#include "MorvalenTools/menus/transitions/UiFader.h"

#include "MorvalenTools/menus/transitions/TransitionTracks.h"
#include "engine/object/GameObject.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(UiFader, "UiFader", "MorvalenTools.Menus.Transitions.UiFader");

tf::CanvasGroup* UiFader::CanvasGroup() {
    if (!m_canvasGroup) m_canvasGroup = GetComponent<tf::CanvasGroup>();
    return m_canvasGroup.get();
}

void UiFader::Setup(const tf::Color& color, float closeDuration, float openDuration) {
    if (_background) _background->SetColor(color);
    _closeDuration = closeDuration;
    _openDuration = openDuration;
}

// A stopped fade never reaches its onEnd, so starting a new one drops the earlier callback.
void UiFader::StopFader() {
    if (_fader) StopCoroutine(_fader);
    _fader = {};
}

void UiFader::Close(const tf::AnimationCurve& curve, std::function<void()> onEnd) {
    // An earlier Open may have left the object inactive, and the coroutine needs it active.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    StopFader();
    _fader = StartCoroutine(FadeRoutine(true, curve, std::move(onEnd)));
}

void UiFader::Open(const tf::AnimationCurve& curve, std::function<void()> onEnd) {
    StopFader();
    _fader = StartCoroutine(FadeRoutine(false, curve, std::move(onEnd)));
}

void UiFader::CloseInstantly() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    StopFader();
    if (auto* g = CanvasGroup()) g->alpha = 1;
}

tf::Routine UiFader::FadeRoutine(bool closing, tf::AnimationCurve curve, std::function<void()> onEnd) {
    const float duration = closing ? _closeDuration : _openDuration;
    const double start = tf::Time::realtimeSinceStartupAsDouble();
    tf::CanvasGroup* group = CanvasGroup();
    if (group) group->alpha = closing ? 0.f : 1.f;
    // With a linear curve and 0.5 s, t = 0.125 gives p = 0.25: alpha 0.25 when closing, 0.75 when
    // opening. A zero duration skips the loop and ends at once.
    for (double t = 0; t < duration; t = tf::Time::realtimeSinceStartupAsDouble() - start) {
        const float p = Clamp01(CurveProgress(t, duration, curve));
        if (group) group->alpha = closing ? p : 1 - p;
        co_await tf::Wait::NextFrame();
    }
    if (group) group->alpha = closing ? 1.f : 0.f;
    // Forgotten first: the callback may start the next fade, which must not stop this one mid-call.
    _fader = {};
    if (onEnd) onEnd();
    // If the callback started another fade, _fader is set again and the object must stay active
    // for it.
    if (!closing && !_fader) gameObject()->SetActive(false);
}

}  // namespace MorvalenTools::Menus::Transitions
