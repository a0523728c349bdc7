// EventSystemChecker: makes sure a UI event system exists, so menus answer touches in any start scene.
#pragma once

namespace MorvalenFramework {

struct EventSystemChecker {
    static constexpr const char* EVENT_SYSTEM_NAME = "EventSystem";
    // Creates an object named EVENT_SYSTEM_NAME with an event system when none is current.
    static void Check();
};

}  // namespace MorvalenFramework
