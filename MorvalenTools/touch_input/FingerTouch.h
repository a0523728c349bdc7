// FingerTouch: the record of one finger handed to touch subscribers. Owned by the TouchManager (one per
// finger slot, live from touch down to release); subscribers get it by reference during the call.
#pragma once

#include "engine/core/Math.h"

namespace MorvalenTools::TouchInput {

struct FingerTouch {
    int id = 0;                    // platform finger identifier, also the slot index
    tf::Vector2 current{0};        // this frame, pixels, origin bottom left
    tf::Vector2 previous{0};       // the previous processed frame
    tf::Vector2 start{0};          // when the record was created
    float holdDuration = 0;        // seconds held
    bool isOverUI = false;         // refreshed every frame; nothing in the manager filters on it

    tf::Vector2 delta() const { return current - previous; }
    tf::Vector2 diff() const { return current - start; }
};

}  // namespace MorvalenTools::TouchInput
