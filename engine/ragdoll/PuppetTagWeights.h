// PuppetTagWeights: lets a puppet's limbs go while its animator plays states with a tag, the way the
// fight knocks a fighter down: while the layer-0 state is tagged `tag`, every muscle from `fromMuscle`
// on has its pin and muscle weights set to `pinWeight` and `muscleWeight`; afterwards they ease back
// to 1 with a smooth-damp of `smoothTime` seconds, every physics step. For showcases and background
// characters; the fighters of the game drive their puppets themselves.
//   {"$type": "PuppetTagWeights", "tag": "Hit", "fromMuscle": 2, "pinWeight": 0, "muscleWeight": 0}
#pragma once

#include "engine/animation/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/ragdoll/Puppet.h"

#include <string>

namespace tf {

class PuppetTagWeights final : public Behaviour {
public:
    Ref<Puppet> puppet;      // empty: the Puppet on this object
    Ref<Animator> animator;  // empty: the Animator on this object
    std::string tag = "Hit";
    int fromMuscle = 2;
    float pinWeight = 0, muscleWeight = 0;
    float smoothTime = 0.5f;

    template <class V> void Fields(V& v) {
        v("puppet", puppet); v("animator", animator); v("tag", tag); v("fromMuscle", fromMuscle);
        v("pinWeight", pinWeight); v("muscleWeight", muscleWeight); v("smoothTime", smoothTime);
    }
    TF_VISIT_FIELDS

    void Start() override;
    void FixedUpdate() override;

private:
    float pinVelocity_ = 0, muscleVelocity_ = 0;
};

}  // namespace tf
