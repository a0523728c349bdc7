// Behaviour: a component with an enabled flag and the engine's hooks.
// Awake runs once, when the component exists on an object that is active in the hierarchy (at creation,
// or when the object first becomes active); OnEnable each time it becomes enabled and active; Start once,
// before its first Update; OnDisable when it stops being enabled and active; OnDestroy when it is
// destroyed after having woken. A class may declare `static constexpr int ExecutionOrder = -1100;` to
// run its hooks before those of ordinary behaviours (order 0).
#pragma once

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

#include <type_traits>

namespace tf {

class Collider;

// What the engine reads off a behaviour's class when it is added (execution order, overridden hooks).
struct BehaviourTraits {
    int executionOrder = 0;
    bool hasUpdate = true;
    bool hasFixedUpdate = true;
    bool hasLateUpdate = true;
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    const BehaviourTraits& traits() const { return traits_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    template <class T>
    static BehaviourTraits TraitsOf() {
        BehaviourTraits t;
        if constexpr (requires { T::ExecutionOrder; }) t.executionOrder = T::ExecutionOrder;
        // &T::Update names the class that declares the hook: Behaviour's own means "not overridden".
        using Hook = void (Behaviour::*)();
        t.hasUpdate = !std::is_same_v<decltype(&T::Update), Hook>;
        t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), Hook>;
        t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), Hook>;
        return t;
    }

private:
    friend class GameObject;
    friend class BehaviourRunner;
    BehaviourTraits traits_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not yet
    int runIndex_ = -1;    // position in the runner's list of live behaviours
    int startIndex_ = -1;  // position in the runner's queue of behaviours waiting for Start
    std::uint64_t runSeq_ = 0;
};

}  // namespace tf
