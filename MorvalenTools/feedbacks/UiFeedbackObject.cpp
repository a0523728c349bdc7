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

}  // namespace MorvalenTools::Menus::Feedbacks
