/*
 * Looks up the parts of a pooled feedback once and carries one play at a time from start to end.
 * Playing stores the routine and the caller's callback, and both Finish and a routine that ends by
 * itself go through Ended. The accessors search on first use, so they also work before Awake has
 * run.
 */
#include "MorvalenTools/feedbacks/UiFeedbackObject.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Menus::Feedbacks {

TF_REGISTER_TYPE(UiFeedbackObject, "UiFeedbackObject", "MorvalenTools.Menus.Feedbacks.UiFeedbackObject");

void UiFeedbackObject::Cache() {
    if (_cached) return;
    _cached = true;
    m_rectTransform = tf::RectTransform::Of(gameObject());
    m_canvasGroup = gameObject()->GetComponent<tf::CanvasGroup>();
    m_image = gameObject()->GetComponentInChildren<tf::Image>(true);
    m_text = gameObject()->GetComponentInChildren<tf::Text>(true);
}

tf::RectTransform* UiFeedbackObject::rectTransform() { Cache(); return m_rectTransform; }
tf::CanvasGroup* UiFeedbackObject::canvasGroup() { Cache(); return m_canvasGroup; }
tf::Image* UiFeedbackObject::image() { Cache(); return m_image; }
tf::Text* UiFeedbackObject::text() { Cache(); return m_text; }

void UiFeedbackObject::SetAlpha(float alpha) {
    if (tf::CanvasGroup* group = canvasGroup()) group->alpha = alpha;
}

void UiFeedbackObject::Playing(tf::RoutineHandle routine, std::function<void()> onEnd) {
    _routine = routine;
    offset = {0, 0};
    _onEnd = std::move(onEnd);
}

bool UiFeedbackObject::IsPlaying() const { return _routine && tf::Routines::IsRunning(_routine); }

// The routine and callback are cleared before anything is called, so a callback sees IsPlaying()
// as false, and a new play it starts here keeps its own callback.
void UiFeedbackObject::Ended() {
    _routine = {};
    std::function<void()> onEnd = std::move(_onEnd);
    _onEnd = nullptr;
    if (onEnd) onEnd();
    OnEnd.Invoke(this);
}

void UiFeedbackObject::Finish() {
    if (_routine) tf::Routines::Stop(_routine);
    SetAlpha(0);
    Ended();
}

}  // namespace MorvalenTools::Menus::Feedbacks
