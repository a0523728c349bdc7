// UiFeedbackObject: the component on every pooled floating text or icon. It finds its own rectangle,
// canvas group, image and text (on the object or its first descendant that has one), and raises
// OnEnd when its play routine is over, which the feedback layer uses to hand it back to the pool.
//   feedback->OnEnd.Add([](UiFeedbackObject* o) { ... });
#pragma once

#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace MorvalenTools::Menus::Feedbacks {

class UiFeedbackObject final : public tf::Behaviour {
public:
    tf::Event<UiFeedbackObject*> OnEnd;

    tf::RectTransform* rectTransform();
    tf::CanvasGroup* canvasGroup();  // may be null
    tf::Image* image();              // may be null
    tf::Text* text();                // may be null
    void SetAlpha(float alpha);

    void Awake() override { Cache(); }

    template <class V> void Fields(V&) {}
    TF_VISIT_FIELDS

private:
    void Cache();
    bool _cached = false;
    tf::RectTransform* m_rectTransform = nullptr;
    tf::CanvasGroup* m_canvasGroup = nullptr;
    tf::Image* m_image = nullptr;
    tf::Text* m_text = nullptr;
};

}  // namespace MorvalenTools::Menus::Feedbacks
