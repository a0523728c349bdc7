// UiFeedbackObject: the component on every pooled floating text or icon. It finds its own rectangle,
// canvas group, image and text (on the object or its first descendant that has one), and raises
// OnEnd when its play routine is over, which the feedback layer uses to hand it back to the pool.
//   feedback->OnEnd.Add([](UiFeedbackObject* o) { ... });
#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/routine/Routine.h"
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

    // Added to the position its play routine gives it every frame: whoever lays several feedbacks out
    // (damage numbers kept apart) moves them by it. Zero at every new play.
    tf::Vector2 offset{0, 0};
    // Whether a play routine is showing it now (false once it has ended and gone back to the pool).
    bool IsPlaying() const;

    // The play routine showing this object and the caller's end callback (the layer sets them).
    void Playing(tf::RoutineHandle routine, std::function<void()> onEnd);
    void Playing(tf::RoutineHandle routine) { _routine = routine; }
    // Runs the end now, as if its time were up: the caller's onEnd, then OnEnd (back to the pool).
    void Finish();
    // Called by the play routine as it ends by itself.
    void Ended();

    void Awake() override { Cache(); }

    template <class V> void Fields(V&) {}
    TF_VISIT_FIELDS

private:
    void Cache();
    tf::RoutineHandle _routine;
    std::function<void()> _onEnd;
    bool _cached = false;
    tf::RectTransform* m_rectTransform = nullptr;
    tf::CanvasGroup* m_canvasGroup = nullptr;
    tf::Image* m_image = nullptr;
    tf::Text* m_text = nullptr;
};

}  // namespace MorvalenTools::Menus::Feedbacks
