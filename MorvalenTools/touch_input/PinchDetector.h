// PinchDetector: the two-finger pinch and turn of the current frame, from the platform's touches.
// Shared values, recomputed by CalculatePinch.
#pragma once

#include "engine/core/Math.h"

namespace MorvalenTools::TouchInput {

class PinchDetector {
public:
    static constexpr float pinchTurnRatio = 1.5707964f;  // pi / 2
    static constexpr float minTurnAngle = 0.1f;
    static constexpr float pinchRatio = 1.f;
    static constexpr float minPinchDistance = 0.1f;
    static constexpr float panRatio = 1.f;
    static constexpr float minPanDistance = 0.1f;
    static constexpr float minSwipeDistance = 0.1f;

    static inline float turnAngleDelta = 0;
    static inline float turnAngle = 0;
    static inline float pinchDistanceDelta = 0;
    static inline float pinchDistance = 0;

    // Recomputes the four values from this frame's touches: zero unless exactly two touches are down
    // and at least one of them moved.
    static void CalculatePinch();
    // Direction of pos2 - pos1 in degrees counter-clockwise from screen right, 0 <= angle < 360.
    static float Angle(tf::Vector2 pos1, tf::Vector2 pos2);
};

}  // namespace MorvalenTools::TouchInput
