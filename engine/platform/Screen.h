// The screen: size in pixels, dpi, safe area, sleep timeout. Headless it is configurable and defaults to
// a 1080 x 1920 phone at 320 dpi.
#pragma once

#include "engine/core/Math.h"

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
    static Rect safeArea() { return safeArea_.width > 0 ? safeArea_ : Rect(0, 0, float(width_), float(height_)); }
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
    static inline int sleepTimeout_ = SleepTimeout::SystemSetting;
};

}  // namespace tf
