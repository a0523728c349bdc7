#include "MorvalenTools/menus/transitions/TransitionTracks.h"

#include "MorvalenTools/menus/transitions/Transition.h"
#include "engine/core/Accessibility.h"

namespace MorvalenTools::Menus::Transitions {

tf::Routine StepTransition(tf::Ref<Menu> menu, float total, std::function<void(double)> step,
                           std::function<void()> finish, std::function<void()> onEnd) {
    const double start = tf::Time::realtimeSinceStartupAsDouble();
    for (;;) {
        if (!menu) co_return;
        // Reduced motion: the same transition, run faster.
        const double speed = tf::Accessibility::reducedMotion ? tf::Accessibility::kReducedMotionSpeed : 1.0;
        const double elapsed = (tf::Time::realtimeSinceStartupAsDouble() - start) * speed;
        if (elapsed < total) {
            step(elapsed);
            co_await tf::Wait::NextFrame();
            continue;
        }
        finish();
        Transition::End(menu.get(), onEnd);
        co_return;
    }
}

tf::Vector2 BodySize(Menu& menu) {
    Body* body = menu.GetBody();
    tf::RectTransform* rect = body ? body->RectTransform() : nullptr;
    if (!rect) return tf::Vector2(0);
    rect->Layout();  // a body shown in the frame it was made has not been laid out yet
    return rect->size();
}

}  // namespace MorvalenTools::Menus::Transitions
