#include "engine/object/Behaviour.h"

#include "engine/object/BehaviourRunner.h"
#include "engine/object/GameObject.h"

namespace tf {

Behaviour::~Behaviour() {
    if (live_) BehaviourRunner::Remove(this);
    Routines::StopAllOf(this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject* g = gameObject();
    if (!g || !g->activeInHierarchy() || !awoken_) return;
    if (enabled && !live_) {
        live_ = true;
        BehaviourRunner::Add(this);
        OnEnable();
    } else if (!enabled && live_) {
        live_ = false;
        BehaviourRunner::Remove(this);
        OnDisable();
    }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
void Behaviour::StopCoroutine(RoutineHandle handle) { Routines::Stop(handle); }
void Behaviour::StopAllCoroutines() { Routines::StopAllOf(this); }

}  // namespace tf
