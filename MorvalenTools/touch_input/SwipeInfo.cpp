#include "MorvalenTools/touch_input/SwipeInfo.h"

#include <cmath>
#include <numbers>

namespace MorvalenTools::TouchInput {

void SwipeInfo::Cancel() {
    started = false;
    ended = false;
    cancelled = true;
    start = end = tf::Vector2(0);
    angle = 0;
}

void SwipeInfo::End(tf::Vector2 pos) {
    started = false;
    ended = true;
    end = pos;

    const tf::Vector2 d = end - start;
    // The unsigned angle from screen up, by atan2 on the raw vector: a swipe along a diagonal lands
    // exactly on 45 degrees, so the direction boundaries are where they are meant to be.
    double unsignedAngle = 0;
    if (std::hypot(static_cast<double>(d.x), static_cast<double>(d.y)) >= 0.00001)
        unsignedAngle = std::atan2(std::fabs(static_cast<double>(d.x)), static_cast<double>(d.y)) * 180.0 / std::numbers::pi;
    angle = static_cast<float>(end.x < start.x ? 360.0 - unsignedAngle : unsignedAngle);
    if (angle >= 360.f) angle = 0;  // a straight-up swipe drifting a hair left is still up
    length = glm::length(start - end);

    if (angle >= 315.f || angle < 45.f)
        direction = Direction::UP;
    else if (angle < 135.f)
        direction = Direction::RIGHT;
    else if (angle < 225.f)
        direction = Direction::DOWN;
    else
        direction = Direction::LEFT;
}

}  // namespace MorvalenTools::TouchInput
