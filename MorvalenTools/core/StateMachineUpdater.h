// StateMachineUpdater: relays the engine's every-frame, every-fixed-step and after-Update calls to
// plain objects (state machines) that subscribe to its events. Created before the first scene.
#pragma once

#include "MorvalenTools/core/SingletonAutoInitialize.h"
#include "engine/core/Event.h"

namespace MorvalenTools::Core::DesignPatterns {

class StateMachineUpdater : public SingletonAutoInitialize<StateMachineUpdater> {
public:
    tf::Event<> OnUpdate;
    tf::Event<> OnFixedUpdate;
    tf::Event<> OnLateUpdate;

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
};

MORVALEN_AUTO_INITIALIZE(StateMachineUpdater);

}  // namespace MorvalenTools::Core::DesignPatterns
