// SwipeInfo: the swipe being tracked. The manager owns one and reuses it for every touch: started at
// touch down, cancelled when it lasts too long, ended at release.
#pragma once

#include "engine/core/Math.h"

namespace MorvalenTools::TouchInput {

class SwipeInfo {
public:
    enum class Direction { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

    int id = 0;
    tf::Vector2 start{0};
    tf::Vector2 end{0};
    float angle = 0;   // degrees clockwise from screen up, 0 <= angle < 360
    float length = 0;  // pixels
    Direction direction = Direction::UP;
    bool started = false;
    bool ended = false;
    bool cancelled = false;

    // Drops the swipe; length and direction keep their old values.
    void Cancel();
    // Ends the swipe at pos and works out its angle, length and direction.
    void End(tf::Vector2 pos);
};

}  // namespace MorvalenTools::TouchInput
