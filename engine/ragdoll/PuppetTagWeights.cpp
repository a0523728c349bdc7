/*
 * Writes the weights of a puppet's muscles every physics step, either the fixed values while the
 * tag is on or one smooth-damp step nearer to 1. Start fills empty references from the same
 * object, and FixedUpdate does nothing while either is still missing.
 */
#include "engine/ragdoll/PuppetTagWeights.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(PuppetTagWeights, "PuppetTagWeights");

void PuppetTagWeights::Start() {
    if (!puppet) puppet = gameObject()->GetComponent<Puppet>();
    if (!animator) animator = gameObject()->GetComponent<Animator>();
}

void PuppetTagWeights::FixedUpdate() {
    if (!puppet || !animator) return;
    Puppet& p = *puppet;
    const bool tagged = animator->GetCurrentAnimatorStateInfo(0).IsTag(tag);
    // One velocity per weight, shared by the muscles: they all return together.
    const float pinVelocity = pinVelocity_, muscleVelocity = muscleVelocity_;
    for (int i = fromMuscle; i < p.muscleCount(); ++i) {
        if (tagged) {
            p.SetMusclePinWeight(i, pinWeight);
            p.SetMuscleMuscleWeight(i, muscleWeight);
            continue;
        }
        // SmoothDamp changes the velocity it is given, so each muscle starts from the saved one.
        // Without this, muscles 2 to 10 would advance it nine times in one step.
        pinVelocity_ = pinVelocity;
        muscleVelocity_ = muscleVelocity;
        p.SetMusclePinWeight(i, Mathf::SmoothDamp(p.MusclePinWeight(i), 1.f, pinVelocity_, smoothTime, Time::fixedDeltaTime()));
        p.SetMuscleMuscleWeight(i, Mathf::SmoothDamp(p.MuscleMuscleWeight(i), 1.f, muscleVelocity_, smoothTime, Time::fixedDeltaTime()));
    }
    // The ease back to 1 then starts from rest.
    if (tagged) pinVelocity_ = muscleVelocity_ = 0;
}

}  // namespace tf
