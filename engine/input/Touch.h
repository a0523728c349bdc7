// Touch: one finger as the frame loop saw it this frame.
#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace tf {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct Touch {
    int fingerId = -1;            // small and reused: the lowest identifier free when the finger went down
    Vector2 position{0};          // pixels, origin at the bottom left
    Vector2 deltaPosition{0};     // position - position at the previous frame (zero when it began)
    TouchPhase phase = TouchPhase::Began;
    friend bool operator==(const Touch&, const Touch&) = default;
};

// "began", "moved", "stationary", "ended", "cancelled".
std::string_view TouchPhaseName(TouchPhase phase);
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);

}  // namespace tf
