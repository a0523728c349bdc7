/*
 * Counts game time down in wait_ and, when it runs out, fires the step at next_ on the Animator
 * and adds the following step's delay. Start arms the first wait. After the last step the count
 * goes back to the first, or stops if loop is off.
 */
#include "engine/animation/AnimatorTimeline.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <cmath>

namespace tf {

TF_REGISTER_TYPE(AnimatorTimeline, "AnimatorTimeline");

void AnimatorTimeline::Start() {
    if (!animator) animator = GetComponent<Animator>();
    next_ = 0;
    wait_ = startDelay + (steps.empty() ? 0.f : steps[0].delay);
}

void AnimatorTimeline::Update() {
    if (steps.empty() || next_ >= static_cast<int>(steps.size())) return;
    wait_ -= Time::deltaTime();
    // A long frame may owe several steps: run them in order.
    while (wait_ <= 0 && next_ < static_cast<int>(steps.size())) {
        Fire(steps[static_cast<std::size_t>(next_)]);
        if (++next_ >= static_cast<int>(steps.size())) {
            if (!loop) return;
            next_ = 0;
        }
        // Adding keeps the overshoot: at -0.3 with a delay of 1, the next wait is 0.7. The 0.001
        // floor makes wait_ grow on each pass, so a loop of zero delays still gets out of the
        // while.
        wait_ += std::max(steps[static_cast<std::size_t>(next_)].delay, 0.001f);
    }
}

void AnimatorTimeline::Fire(const AnimatorTimelineStep& step) {
    Animator* a = animator.get();
    if (!a) return;
    const int id = Animator::StringToHash(step.parameter);
    if (step.kind == "Trigger")
        a->SetTrigger(id);
    else if (step.kind == "Bool")
        a->SetBool(id, step.value != 0);
    else if (step.kind == "Float")
        a->SetFloat(id, step.value);
    else if (step.kind == "Int")
        a->SetInteger(id, static_cast<int>(std::lround(step.value)));
    else
        Log::Warningf("AnimatorTimeline on '{}': unknown step kind '{}'", gameObject()->name(), step.kind);
}

}  // namespace tf
