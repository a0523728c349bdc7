// AnimationModule: plays every Animator's state machine and poses its skeleton, once a frame in the
// loop's animation phase (after Update, the routines and the tweens; before LateUpdate, so LateUpdate
// sees this frame's pose). Animators hold an AnimatorId into it and push their parameters; the module
// owns the state machines, bone bindings and pose buffers in arrays and never walks the scene (bones are
// found once, when an animator binds). Buffers are sized when an animator binds, so a steady frame
// allocates nothing.
//   AnimationModule::Attach(loop);          // the run's module (made with every engine run)
// After posing it raises `posed`: the bone Transforms then hold the animated pose, and a ragdoll may
// read their world poses and write its own back before anything renders. `events()` lists what
// happened in the last update (states entered), until the next one.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/app/EngineLoop.h"
#include "engine/core/Event.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tf {

struct AnimatorId {
    std::uint32_t slot = 0;  // 0: none
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    bool operator==(const AnimatorId&) const = default;
};

struct AnimatorStateInfo {
    int fullPathHash = 0;  // StringToHash("Layer.State")
    int shortNameHash = 0;
    int tagHash = 0;
    float normalizedTime = 0;  // 0 at the start, 1 at the end of one play; keeps counting while it loops
    float length = 0;          // seconds
    float speed = 1;
    bool loop = false;
    bool IsTag(std::string_view tag) const;
    bool IsName(std::string_view name) const;
};

struct AnimationEvent {
    AnimatorId animator;
    int layer = 0;
    int stateHash = 0;  // the state entered (a transition toward it began, or it was switched to)
};

class AnimationModule final : public EngineService {
public:
    AnimationModule();
    ~AnimationModule() override;

    // Creates the module in the loop (if needed) and updates it in the loop's animation phase.
    static AnimationModule& Attach(EngineLoop& loop);
    // The running engine's module, or nullptr when none is attached. Never creates one.
    static AnimationModule* Instance();

    // Binds a controller to the bones below `root` (found by the names its clips animate).
    AnimatorId Create(Transform* root, std::shared_ptr<AnimatorController> controller);
    void Destroy(AnimatorId id);
    bool IsValid(AnimatorId id) const;
    // Back to the default states and parameter values, the bones found anew.
    void Rebind(AnimatorId id, Transform* root);

    void SetActive(AnimatorId id, bool active);
    void SetSpeed(AnimatorId id, float speed);
    void SetUnscaledTime(AnimatorId id, bool unscaled);
    void SetLayerWeight(AnimatorId id, int layer, float weight);
    float GetLayerWeight(AnimatorId id, int layer) const;
    int layerCount(AnimatorId id) const;

    // Parameters by name hash; false when the controller has none of that kind.
    bool SetParameter(AnimatorId id, int hash, float value, AnimatorParameterType type);
    bool GetParameter(AnimatorId id, int hash, AnimatorParameterType type, float& value) const;

    AnimatorStateInfo CurrentState(AnimatorId id, int layer) const;
    AnimatorStateInfo NextState(AnimatorId id, int layer) const;
    bool IsInTransition(AnimatorId id, int layer) const;

    // Advances every active animator by the frame's time (game or real, as each asks) and poses them.
    void Update();
    // Advances and poses by explicit times (tests, benchmarks).
    void Update(float gameDelta, float unscaledDelta);

    const std::vector<AnimationEvent>& events() const { return events_; }
    Event<> posed;

private:
    struct Slot;
    Slot* Find(AnimatorId id);
    const Slot* Find(AnimatorId id) const;
    void Bind(Slot& in, Transform* root);
    void Reset(Slot& in);
    void Step(std::uint32_t slot, Slot& in, float dt);

    std::vector<Slot> instances_;  // slot 0 unused
    std::vector<std::uint32_t> free_;
    std::vector<AnimationEvent> events_;
    EngineLoop* loop_ = nullptr;
    EventToken token_ = 0;
};

}  // namespace tf
