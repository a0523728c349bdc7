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
        _cached = true;
        m_image = gameObject()->GetComponentInChildren<tf::Image>(true);
    }
    return m_image;
}

tf::RectTransform* UiCollectObject::rectTransform() { return tf::RectTransform::Of(gameObject()); }

tf::RoutineHandle UiCollectObject::MoveTo(const tf::RectTransform* target, std::shared_ptr<UiCollectData> data,
                                          std::function<void(UiCollectObject*)> onEnd, tf::Vector2 layerSize) {
    if (!data) return {};
    return UiFeedback::Host(
        Moving(this, const_cast<tf::RectTransform*>(target), std::move(data), std::move(onEnd), layerSize));
}

tf::Routine UiCollectObject::Moving(tf::Ref<UiCollectObject> self, tf::Ref<tf::RectTransform> target,
                                    std::shared_ptr<UiCollectData> data, std::function<void(UiCollectObject*)> onEnd,
                                    tf::Vector2 layerSize) {
    tf::RectTransform* rt = self->rectTransform();
    if (!rt) co_return;
    const tf::Vector2 start = rt->anchoredPosition();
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
    rt->SetAnchoredPosition(targetPoint());
    if (self->MoveEnd) self->MoveEnd();
    if (self && onEnd) onEnd(self.get());
}

}  // namespace MorvalenTools::Menus::Feedbacks
