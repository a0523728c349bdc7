/*
 * Writes the process-wide screen state, where a dpi of zero or less leaves the earlier dpi in
 * force.
 */
#include "engine/platform/Screen.h"

namespace tf {

void Screen::SetResolution(int width, int height, float dpi) {
    width_ = width;
    height_ = height;
    if (dpi > 0) dpi_ = dpi;
}

void Screen::Reset() {
    width_ = 1080;
    height_ = 1920;
    dpi_ = 320;
    safeArea_ = {};
    safeInsets_ = Vector4(0);
    sleepTimeout_ = SleepTimeout::SystemSetting;
}

}  // namespace tf
