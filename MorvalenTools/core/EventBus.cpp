/*
 * Keeps one hub in a function-local static, built on first use, and adds event instances to it by
 * type.
 */
#include "MorvalenTools/core/EventBus.h"

#include "engine/core/Log.h"

namespace MorvalenTools::Core::DesignPatterns {

EventBus::EventBusHub& EventBus::Hub() {
    static EventBusHub eventBusHub;
    return eventBusHub;
}

BaseEventBusAction& EventBus::EventBusHub::Bind(std::type_index type, std::string_view fullName, Factory make) {
    auto it = eventBusActions.find(type);
    if (it != eventBusActions.end()) {
        tf::Log::Errorf("EventBusAction already registered for type {}", fullName);
        return *it->second;
    }
    // Each instance has its own heap allocation, so returned references stay valid when the map
    // rehashes.
    return *eventBusActions.emplace(type, make()).first->second;
}

}  // namespace MorvalenTools::Core::DesignPatterns
