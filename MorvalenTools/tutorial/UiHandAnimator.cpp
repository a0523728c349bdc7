/*
 * Turns two named inputs, a trigger and a bool, into the hand's scale and the ring's scale and
 * alpha. Both inputs set state and call Apply, which derives the whole pose from the hold flag and
 * the tap clock; Update advances that clock and applies again. Nothing accumulates in the pose, so
 * repeated Apply calls do no harm.
 */
#include "MorvalenTools/tutorial/UiHandAnimator.h"

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Ease.h"

#include <algorithm>

namespace MorvalenTools::Menus::Tutorial {

TF_REGISTER_TYPE(UiHandAnimator, "UiHandAnimator", "MorvalenTools.Menus.Tutorial.UiHandAnimator");

void UiHandAnimator::SetTrigger(std::string_view name) {
    if (name != "Tap") return;
    ++_taps;
    _tapTime = 0;
    Apply();
}

void UiHandAnimator::SetBool(std::string_view name, bool value) {
    if (name != "Hold") return;
    ++_holdChanges;
    _hold = value;
    Apply();
}

bool UiHandAnimator::GetBool(std::string_view name) const { return name == "Hold" && _hold; }

void UiHandAnimator::OnEnable() {
    // A tap cut off by disabling is dropped instead of resuming; the hold flag is kept.
    _tapTime = -1;
    Apply();
}

void UiHandAnimator::Update() {
    if (_tapTime >= 0) {
        _tapTime += tf::Time::unscaledDeltaTime();
        // The longer part decides: 0.45 s of ripple against 0.1 + 0.25 s of press.
        if (_tapTime > std::max(PRESS_DURATION + RELEASE_DURATION, RIPPLE_DURATION)) _tapTime = -1;
    }
    Apply();
}

void UiHandAnimator::Apply() {
    float press = _hold ? 1.f : 0.f;
    if (!_hold && _tapTime >= 0) {
        if (_tapTime < PRESS_DURATION)
            press = tf::EvaluateEase(tf::Ease::OutCubic, _tapTime / PRESS_DURATION);
        else if (_tapTime < PRESS_DURATION + RELEASE_DURATION)
            press = 1 - tf::EvaluateEase(tf::Ease::OutBack, (_tapTime - PRESS_DURATION) / RELEASE_DURATION);
    }
    _press = press;
    // With 0.82, half a press gives 1 - 0.18 * 0.5 = 0.91. OutBack passes 1 before it settles, so
    // press dips below 0 and the hand briefly swells.
    const float s = 1 + (_pressedScale - 1) * press;
    transform()->SetLocalScale({s, s, 1});
    if (tf::RectTransform* ripple = _ripple.get()) {
        const bool playing = _tapTime >= 0 && !_hold;
        const float t = playing ? std::min(_tapTime / RIPPLE_DURATION, 1.f) : 1.f;
        const float grow = 0.35f + 0.9f * tf::EvaluateEase(tf::Ease::OutCubic, t);
        ripple->transform()->SetLocalScale({grow, grow, 1});
        if (auto* image = ripple->gameObject()->GetComponent<tf::Image>()) {
            tf::Color c = image->color();
            c.a = playing ? 0.9f * (1 - t) : 0.f;
            if (c != image->color()) image->SetColor(c);
        }
    }
}

}  // namespace MorvalenTools::Menus::Tutorial
