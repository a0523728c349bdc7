// Puppet: the active ragdoll of a humanoid character. One rigid body per muscle (PuppetRig: hips,
// spine, head and limbs), jointed with limits, is pulled toward the animated pose every physics step:
//   pin    a force pulling each body to its animated bone's world pose (pinWeight x the muscle's);
//   muscle a PD torque between a body and its parent toward the animated local rotation (muscleWeight
//          x the muscle's), the hips toward their animated world rotation.
// Modes: Active (physics follows the animation; the rendered bones show the bodies), Kinematic (the
// bodies copy the animation exactly and push others; the bones stay animated), Disabled (no bodies).
// State Dead goes limp: no pin, no muscle, the bones show the bodies until it is Alive again.
//   puppet->SetMusclePinWeight(i, 0);                 // limbs let go, "from index 2 on"
//   puppet->AddForce(3, hit, ForceMode::Impulse);      // knock the left upper arm
// In scene files: {"$type": "Puppet", "mode": 0, "state": 0, "pinWeight": 1, "muscleWeight": 1}.
// The bodies are built from the pose the bones have when the puppet is first enabled (the model's rest
// pose, before the first animation update); joint limits are measured from it. The RagdollModule owns
// the bodies and weights; this component holds its id and pushes its settings.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ragdoll/RagdollModule.h"

namespace tf {

class Puppet final : public Behaviour {
public:
    ~Puppet() override;

    PuppetMode mode() const { return static_cast<PuppetMode>(mode_); }
    void SetMode(PuppetMode m);
    PuppetState state() const { return static_cast<PuppetState>(state_); }
    void SetState(PuppetState s);
    float pinWeight() const { return pinWeight_; }
    void SetPinWeight(float w);
    float muscleWeight() const { return muscleWeight_; }
    void SetMuscleWeight(float w);

    // Per muscle (0..1); out-of-range indices are ignored (read as 0).
    int muscleCount() const;
    float MusclePinWeight(int muscle) const;
    void SetMusclePinWeight(int muscle, float w);
    float MuscleMuscleWeight(int muscle) const;
    void SetMuscleMuscleWeight(int muscle, float w);
    // Changes with every change of a muscle's weights.
    std::uint32_t weightsVersion() const;

    // The muscle's body in the physics world (empty when the puppet has none).
    BodyId MuscleBody(int muscle) const;
    void AddForce(int muscle, const Vector3& force, ForceMode mode = ForceMode::Force);

    PuppetId id() const { return id_; }

    template <class V> void Fields(V& v) {
        v("mode", mode_); v("state", state_); v("pinWeight", pinWeight_); v("muscleWeight", muscleWeight_);
        v("mass", settings_.mass); v("pinSpring", settings_.pinSpring); v("muscleSpring", settings_.muscleSpring);
        v("sleepThreshold", settings_.sleepThreshold);
    }
    TF_VISIT_FIELDS

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Push(bool live);
    void Release();

    int mode_ = 0;
    int state_ = 0;
    float pinWeight_ = 1, muscleWeight_ = 1;
    PuppetSettings settings_;
    PuppetId id_;
};

}  // namespace tf
