#include "framework/EventSystemChecker.h"

#include "engine/object/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace MorvalenFramework {

void EventSystemChecker::Check() {
    if (tf::EventSystem::current()) return;
    // Our event system reads the touches itself: it needs no separate input module.
    tf::GameObject::Create(EVENT_SYSTEM_NAME)->AddComponent<tf::EventSystem>();
}

}  // namespace MorvalenFramework
