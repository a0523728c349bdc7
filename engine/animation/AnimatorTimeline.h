// AnimatorTimeline: sets an Animator's parameters on a timer, over and over: a showcase of every state
// (the Fighters scene) or a scripted loop for a background character. Each step waits `delay` seconds
// of game time after the one before, then sets its parameter: a trigger, or a bool / float / int to
// `value`.
//   {"$type": "AnimatorTimeline", "animator": {"$id": 3}, "loop": true,
//    "steps": [{"delay": 2, "kind": "Trigger", "parameter": "Run"}, {"delay": 1, "kind": "Bool", "parameter": "Combo", "value": 1}]}
#pragma once

#include "engine/animation/Animator.h"
#include "engine/object/Behaviour.h"

#include <string>
#include <vector>

namespace tf {

struct AnimatorTimelineStep {
    float delay = 1;
    std::string kind = "Trigger";  // "Trigger", "Bool", "Float", "Int"
    std::string parameter;
    float value = 1;
    template <class V> void Fields(V& v) { v("delay", delay); v("kind", kind); v("parameter", parameter); v("value", value); }
};

class AnimatorTimeline final : public Behaviour {
public:
    Ref<Animator> animator;  // empty: the Animator on this object
    std::vector<AnimatorTimelineStep> steps;
    bool loop = true;
    float startDelay = 0;  // seconds before the first step's own delay

    // The step that runs next.
    int nextStep() const { return next_; }

    template <class V> void Fields(V& v) { v("animator", animator); v("steps", steps); v("loop", loop); v("startDelay", startDelay); }
    TF_VISIT_FIELDS

    void Start() override;
    void Update() override;

private:
    void Fire(const AnimatorTimelineStep& step);
    int next_ = 0;
    float wait_ = 0;
};

}  // namespace tf
