// RagdollModule: the active ragdolls of an engine run. Puppets hold a PuppetId into it and push their
// mode, state and weights; the module owns the muscles (bodies, colliders and joints in the run's
// PhysicsWorld, bone links, targets, weights) in flat arrays and never walks the scene: bones are found
// once, when a puppet is created. Made with every engine run (TF_ENGINE_MODULE), after physics and
// animation. Its places in the frame:
//   after each physics step: the pin forces and muscle torques for the coming step, from the bodies'
//     state and the last animated pose;
//   after the animation module poses (its `posed` event): the animated bones' world poses become the
//     targets, Kinematic bodies are placed on them, and the bones of Active and Dead puppets are set to
//     their bodies (between the last two steps), so the skinned mesh shows the simulated pose.
// A steady frame allocates nothing.
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ragdoll/PuppetRig.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tf {

class Transform;
class AnimationModule;

enum class PuppetMode { Active = 0, Kinematic = 1, Disabled = 2 };
enum class PuppetState { Alive = 0, Dead = 1 };

struct PuppetId {
    std::uint32_t slot = 0;  // 0: none
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    bool operator==(const PuppetId&) const = default;
};

struct PuppetSettings {
    float mass = 70;             // kilograms of the whole body, shared out by the rig
    float pinSpring = 400;       // 1/s^2: the pin's pull per metre, at weight 1 (critically damped)
    float muscleSpring = 300;    // 1/s^2: the muscle's pull per radian, at weight 1
    // Kinetic energy per kilogram under which a resting body may sleep. A limp fighter on the ground
    // (measured): 0.05 never sleeps within 10 s, 0.1 sleeps after 9 s, 0.2 after 7.3 s, more gains nothing.
    float sleepThreshold = 0.2f;
    // Solver rounds of the joints. Measured on the tests' hits, falls and clashes: 3, 4, 6 and 10 rounds
    // give the same recoveries (within 1 mm) and top speeds; 7 fighters cost 0.16 ms a step at 4
    // against 0.21 ms at the world's 10.
    int solverIterations = 4;
};

class RagdollModule final : public EngineService {
public:
    RagdollModule();
    ~RagdollModule() override;

    // The running engine's module, or null (never creates one).
    static RagdollModule* Current();

    // Builds the rig on the bones below `root` (found by name) in their current pose. An empty id, and
    // one error naming the object, when a bone is missing or there is no physics.
    PuppetId Create(Transform* root, const PuppetSettings& settings);
    void Destroy(PuppetId id);
    bool IsValid(PuppetId id) const;

    void SetMode(PuppetId id, PuppetMode mode);
    void SetState(PuppetId id, PuppetState state);
    void SetWeights(PuppetId id, float pin, float muscle);
    void SetMuscleWeights(PuppetId id, int muscle, float pin, float muscleWeight);
    float MusclePinWeight(PuppetId id, int muscle) const;
    float MuscleMuscleWeight(PuppetId id, int muscle) const;
    // Counts the changes of the puppet's muscle weights (a reader that saw them settle can skip them).
    std::uint32_t WeightsVersion(PuppetId id) const;
    BodyId MuscleBody(PuppetId id, int muscle) const;
    // The muscle body's target: its pose on the last animated pose.
    PhysicsPose Target(PuppetId id, int muscle) const;

    // The two phases (the loop calls them; tests and benchmarks may too).
    void Drive();
    void Posed(float deltaTime);

private:
    struct Muscle {
        Transform* bone = nullptr;
        BodyId body;
        ColliderId collider;
        JointId joint;
        int parent = -1;
        Vector3 inertia{0};   // principal moments, in the body's frame
        PhysicsPose offset;   // the body's pivot in its bone's frame (unscaled)
        PhysicsPose rest;     // the body's pivot in the root's frame at build time
        PhysicsPose target;
        Vector3 targetVelocity{0};
        PhysicsPose previous, current;  // the body after the last two steps
        float pinWeight = 1, muscleWeight = 1;
        ShapeDims dims{ColliderShape::Box};
        float mass = 1;
        JointDesc joint0;     // the joint in the rest pose
    };
    struct Puppet {
        std::uint32_t generation = 0;
        bool alive = false;
        bool built = false;     // the bodies exist
        bool haveTarget = false;
        Transform* root = nullptr;
        PuppetMode mode = PuppetMode::Active;
        PuppetState state = PuppetState::Alive;
        float pinWeight = 1, muscleWeight = 1;
        std::uint32_t weightsVersion = 0;
        PuppetSettings settings;
        int group = 0;  // its bodies' self-collision group
        std::array<Muscle, PuppetRig::kMuscleCount> muscles;
    };

    Puppet* Find(PuppetId id);
    const Puppet* Find(PuppetId id) const;
    bool Dynamic(const Puppet& p) const { return p.mode == PuppetMode::Active || (p.mode == PuppetMode::Kinematic && p.state == PuppetState::Dead); }
    BodyDesc DescOf(const Puppet& p, const Muscle& m) const;
    void Rekind(Puppet& p);
    void Build(Puppet& p);
    void Teardown(Puppet& p);
    void ApplyKinematic(Puppet& p);
    void ReadTargets(Puppet& p, float deltaTime);
    void DrivePuppet(Puppet& p);
    void WriteBones(Puppet& p);

    EngineLoop* loop_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    AnimationModule* animation_ = nullptr;
    EventToken stepToken_ = 0, posedToken_ = 0;
    std::vector<Puppet> puppets_;  // slot 0 unused
    std::vector<std::uint32_t> free_;
    // Kept between frames so that a steady frame allocates nothing.
    std::array<BodyId, PuppetRig::kMuscleCount> ids_{};
    std::array<PhysicsPose, PuppetRig::kMuscleCount> poses_{};
};

}  // namespace tf
