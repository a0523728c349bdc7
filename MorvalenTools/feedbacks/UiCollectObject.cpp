/*
 * Flies one icon to its target and reports its landing. MoveTo stores the target and callback and
 * starts Moving, which sets the position every frame; both the natural end and Land finish in
 * Arrive, which places the icon, runs MoveEnd and then the stored callback.
 */
#include "MorvalenTools/feedbacks/UiCollectObject.h"

#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace MorvalenTools::Menus::Feedbacks {

TF_REGISTER_TYPE(UiCollectObject, "UiCollectObject", "MorvalenTools.Menus.Feedbacks.UiCollectObject");

tf::Image* UiCollectObject::image() {
    if (!_cached) {
        // Marks the search as done even when it finds nothing, so an icon without an image is not
        // searched again on each call.
        _cached = true;
        m_image = gameObject()->GetComponentInChildren<tf::Image>(true);
    }
    return m_image;
}

tf::RectTransform* UiCollectObject::rectTransform() { return tf::RectTransform::Of(gameObject()); }

tf::RoutineHandle UiCollectObject::MoveTo(const tf::RectTransform* target, std::shared_ptr<UiCollectData> data,
                                          std::function<void(UiCollectObject*)> onEnd, tf::Vector2 layerSize) {
    if (!data) return {};
    _target = const_cast<tf::RectTransform*>(target);
    // Kept in the member, not given to the routine, because Land stops the routine and must still
    // be able to run it. It is set before Host, as a flight of zero length arrives without a
    // single wait.
    _onEnd = std::move(onEnd);
    _flight = UiFeedback::Host(Moving(this, _target, std::move(data), nullptr, layerSize));
    return _flight;
}

tf::Routine UiCollectObject::Moving(tf::Ref<UiCollectObject> self, tf::Ref<tf::RectTransform> target,
                                    std::shared_ptr<UiCollectData> data, std::function<void(UiCollectObject*)> onEnd,
                                    tf::Vector2 layerSize) {
    tf::RectTransform* rt = self->rectTransform();
    if (!rt) co_return;
    const tf::Vector2 start = rt->anchoredPosition();
    // On a 1080 by 1920 layer s is 1080, so a roll of 0.5 bends the path by up to 540 units with
    // the default curve, which peaks at 1 halfway.
    const float s = std::min(layerSize.x, layerSize.y);
    const float shiftX = s * data->RollHorizontalShift();
    const float shiftY = s * data->RollVerticalShift();
    const double startTime = tf::Time::unscaledTimeAsDouble();
    const float duration = data->Duration();
    tf::Vector2 end = start;
    auto targetPoint = [&]() {
        // A target that went away leaves the icon heading for where it last was.
        if (target && UiFeedback::Exists()) end = UiFeedback::Instance()->GetPositionFromRectTransform(target.get());
        return end;
    };
    // Unscaled time keeps the icon flying while the game is paused. A zero duration skips the
    // loop, so t is never divided by zero.
    while (tf::Time::unscaledTimeAsDouble() < startTime + duration) {
        if (!self) co_return;
        const float t = static_cast<float>((tf::Time::unscaledTimeAsDouble() - startTime) / duration);
        const tf::Vector2 to = targetPoint();
        rt->SetAnchoredPosition(start + (to - start) * data->MoveCurve().Evaluate(t) +
                                tf::Vector2(shiftX * data->HorizontalShiftCurve().Evaluate(t),
                                            shiftY * data->VerticalShiftCurve().Evaluate(t)));
        co_await tf::Wait::NextFrame();
    }
    if (!self) co_return;
    (void)onEnd;
    // Cleared before Arrive, so a Land called from one of its callbacks finds no flight to stop.
    self->_flight = {};
    self->Arrive(targetPoint());
}

void UiCollectObject::Arrive(tf::Vector2 point) {
    if (tf::RectTransform* rt = rectTransform()) rt->SetAnchoredPosition(point);
    tf::Ref<UiCollectObject> self(this);
    if (MoveEnd) MoveEnd();
    std::function<void(UiCollectObject*)> onEnd = std::move(_onEnd);
    // Emptied before the call, so the callback runs once, and a new flight it starts keeps its own
    // callback.
    _onEnd = nullptr;
    if (self && onEnd) onEnd(this);
}

void UiCollectObject::Land() {
    // Stopping the flight first keeps Moving from arriving a second time.
    if (_flight) tf::Routines::Stop(_flight);
    _flight = {};
    tf::Vector2 point = rectTransform() ? rectTransform()->anchoredPosition() : tf::Vector2(0);
    if (_target && UiFeedback::Exists()) point = UiFeedback::Instance()->GetPositionFromRectTransform(_target.get());
    Arrive(point);
}

}  // namespace MorvalenTools::Menus::Feedbacks
