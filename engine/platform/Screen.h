// The screen: size in pixels, dpi, safe area, sleep timeout. Headless it is configurable and defaults to
// a 1080 x 1920 phone at 320 dpi.
#pragma once

#include "engine/core/Math.h"

#include <algorithm>

namespace tf {

namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // The area clear of notches and rounded corners, in pixels from the bottom left: the platform's
    // rectangle (else the whole screen) less the simulated insets of --safe-area T,B,L,R.
    static Rect safeArea() {
        Rect r = safeArea_.width > 0 ? safeArea_ : Rect(0, 0, float(width_), float(height_));
        const Vector4& i = safeInsets_;  // top, bottom, left, right
        return {r.x + i.z, r.y + i.y, std::max(0.f, r.width - i.z - i.w), std::max(0.f, r.height - i.x - i.y)};
    }
    static void SetSafeAreaInsets(float top, float bottom, float left, float right) {
        safeInsets_ = {top, bottom, left, right};
    }
    static int sleepTimeout() { return sleepTimeout_; }
    static void SetSleepTimeout(int value) { sleepTimeout_ = value; }

    // Set by the platform layer (window size changes) or by tests and the command line.
    static void SetResolution(int width, int height, float dpi = 0);
    static void SetSafeArea(const Rect& area) { safeArea_ = area; }
    static void Reset();

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 320;
    static inline Rect safeArea_{};
    static inline Vector4 safeInsets_{0};
    static inline int sleepTimeout_ = SleepTimeout::SystemSetting;
};

}  // namespace tf
