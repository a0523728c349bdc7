/*
 * Keeps a behaviour's enabled flag, its place in the runner and its OnEnable and OnDisable hooks
 * in step, and ties its coroutines to its lifetime and to its object being active.
 */
#include "engine/object/Behaviour.h"

#include "engine/object/BehaviourRunner.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

#include <fmt/format.h>

namespace tf {

Behaviour::~Behaviour() {
    if (live_) BehaviourRunner::Remove(this);
    Routines::StopAllOf(this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject* g = gameObject();
    // The flag is already stored, so on an inactive or not yet awoken object only the flag changes
    // and no hook runs here.
    if (!g || !g->activeInHierarchy() || !awoken_) return;
    if (enabled && !live_) {
        // Set before the hook, so an OnEnable that disables its own behaviour again gets a proper
        // OnDisable.
        live_ = true;
        BehaviourRunner::Add(this);
        OnEnable();
    } else if (!enabled && live_) {
        live_ = false;
        BehaviourRunner::Remove(this);
        OnDisable();
    }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!routine.valid()) return {};
    // Routines stop when their object becomes inactive, so an inactive one cannot start any.
    GameObject* g = gameObject();
    if (!g || !g->activeInHierarchy()) {
        Log::Error(fmt::format("Coroutine couldn't be started because the game object '{}' is inactive!",
                               g ? g->name() : std::string()));
        return {};
    }
    return Routines::Start(this, std::move(routine));
}
void Behaviour::StopCoroutine(RoutineHandle handle) { Routines::Stop(handle); }
void Behaviour::StopAllCoroutines() { Routines::StopAllOf(this); }

}  // namespace tf
