/*
 * Turns the frame's two touches into a pinch and a turn by rebuilding where each finger was before
 * its move and comparing the distance and direction of the two pairs.
 */
#include "MorvalenTools/touch_input/PinchDetector.h"

#include "engine/input/Input.h"

#include <cmath>

namespace MorvalenTools::TouchInput {

float PinchDetector::Angle(tf::Vector2 pos1, tf::Vector2 pos2) {
    const tf::Vector2 d = pos2 - pos1;
    if (glm::length(d) < 1e-15f) return 0;
    float a = std::atan2(d.y, d.x) * tf::Mathf::Rad2Deg;
    if (a < 0) a += 360.f;
    // A tiny negative angle plus 360 rounds to exactly 360 in float, which would leave the range.
    return a >= 360.f ? 0.f : a;
}

void PinchDetector::CalculatePinch() {
    turnAngleDelta = turnAngle = pinchDistanceDelta = pinchDistance = 0;
    const auto& touches = tf::Input::touches();
    if (touches.size() != 2) return;
    const tf::Touch& a = touches[0];
    const tf::Touch& b = touches[1];
    if (a.phase != tf::TouchPhase::Moved && b.phase != tf::TouchPhase::Moved) return;
    const tf::Vector2 prevA = a.position - a.deltaPosition;
    const tf::Vector2 prevB = b.position - b.deltaPosition;

    pinchDistance = glm::length(a.position - b.position);
    pinchDistanceDelta = pinchDistance - glm::length(prevA - prevB);
    // Fingers going from 200 to 200.05 pixels apart stay under the threshold and report no pinch.
    if (std::fabs(pinchDistanceDelta) > minPinchDistance) {
        pinchDistanceDelta *= pinchRatio;
    } else {
        pinchDistance = pinchDistanceDelta = 0;
    }

    turnAngle = Angle(a.position, b.position);
    // Directions wrap at 360, so plain subtraction would not do: 359 to 1 degrees is a turn of 2,
    // not -358.
    const float change = tf::Mathf::DeltaAngle(Angle(prevA, prevB), turnAngle);
    if (std::fabs(change) > minTurnAngle) {
        turnAngleDelta = change * pinchTurnRatio;
    } else {
        turnAngle = turnAngleDelta = 0;
    }
}

}  // namespace MorvalenTools::TouchInput
