// UiFader: a full-screen image whose canvas group fades in to close the screen and out to open it,
// on real time. The colour-fade look of the Transitioner.
//   fader->Close(curve, [] { /* opaque */ });   fader->Open(curve, [] { /* clear; object now inactive */ });
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <functional>

namespace MorvalenTools::Menus::Transitions {

class UiFader final : public tf::Behaviour {
public:
    tf::Ref<tf::Image> _background;
    float _closeDuration = 0.5f;
    float _openDuration = 0.5f;

    template <class V> void Fields(V& v) {
        v("_background", _background); v("_closeDuration", _closeDuration); v("_openDuration", _openDuration);
    }
    TF_VISIT_FIELDS

    void Setup(const tf::Color& color, float closeDuration, float openDuration);
    void Close(const tf::AnimationCurve& curve, std::function<void()> onEnd);
    void Open(const tf::AnimationCurve& curve, std::function<void()> onEnd);
    void CloseInstantly();
    tf::CanvasGroup* CanvasGroup();

private:
    tf::Routine FadeRoutine(bool closing, tf::AnimationCurve curve, std::function<void()> onEnd);
    void StopFader();
    tf::Ref<tf::CanvasGroup> m_canvasGroup;
    tf::RoutineHandle _fader;
};

}  // namespace MorvalenTools::Menus::Transitions
