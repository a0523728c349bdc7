/*
 * Relays the three engine update callbacks to the event of the same kind, invoking an event only
 * when it tests true.
 */
#include "MorvalenTools/core/StateMachineUpdater.h"

namespace MorvalenTools::Core::DesignPatterns {

void StateMachineUpdater::Update() {
    if (OnUpdate) OnUpdate.Invoke();
}

void StateMachineUpdater::FixedUpdate() {
    if (OnFixedUpdate) OnFixedUpdate.Invoke();
}

void StateMachineUpdater::LateUpdate() {
    if (OnLateUpdate) OnLateUpdate.Invoke();
}

}  // namespace MorvalenTools::Core::DesignPatterns
