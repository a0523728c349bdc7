// TouchSource: where the raw finger events come from (the platform's window, a script, a replay).
// The input system asks the active source once per frame for the events that arrived since the last
// frame and turns them into that frame's touches.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace tf {

enum class TouchEventType : std::uint8_t { Down, Move, Up, Cancel };

struct TouchEvent {
    TouchEventType type = TouchEventType::Down;
    int fingerId = 0;     // already the small finger identifier (sources map platform ids)
    Vector2 position{0};  // pixels, origin at the bottom left; unused by Cancel
    friend bool operator==(const TouchEvent&, const TouchEvent&) = default;
};

class TouchSource {
public:
    virtual ~TouchSource() = default;
    // Appends, in arrival order, the events since the previous call. Called once per frame.
    virtual void Poll(std::vector<TouchEvent>& events) = 0;
};

}  // namespace tf
