// UiSizeAnimator: a rectangle whose size closes to nothing and opens to `_fullSize` on real time, with
// a background image and a sprite image acting as the mask. The sprite-mask look of the Transitioner.
//   animator->Close(curve, onClosed);   animator->Open(curve, onOpened);   // deactivates itself when open
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <memory>

namespace MorvalenTools::Menus::Transitions {

class UiSizeAnimator final : public tf::Behaviour {
public:
    tf::Ref<tf::Image> _background;
    tf::Ref<tf::Image> _spriteImage;
    tf::Vector2 _fullSize{0, 0};
    float _closeDuration = 0.5f;
    float _openDuration = 0.5f;

    template <class V> void Fields(V& v) {
        v("_background", _background); v("_spriteImage", _spriteImage); v("_fullSize", _fullSize);
        v("_closeDuration", _closeDuration); v("_openDuration", _openDuration);
    }
    TF_VISIT_FIELDS

    void Setup(std::shared_ptr<tf::Sprite> sprite, const tf::Color& color, float closeDuration, float openDuration);
    void Close(const tf::AnimationCurve& curve, std::function<void()> onEnd);
    void Open(const tf::AnimationCurve& curve, std::function<void()> onEnd);
    void CloseInstantly();
    tf::RectTransform* RectTransform();

private:
    tf::Routine SizeRoutine(bool closing, tf::AnimationCurve curve, std::function<void()> onEnd);
    void StopPlayer();
    tf::Ref<tf::RectTransform> m_rectTransform;
    tf::RoutineHandle _player;
};

}  // namespace MorvalenTools::Menus::Transitions
