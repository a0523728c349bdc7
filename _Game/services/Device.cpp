/*
 * Derives physical sizes from the screen's pixels and dpi, and watches its aspect ratio. Awake
 * records the ratio, and Update compares it with a fresh reading each frame.
 */
#include "_Game/services/Device.h"

#include "engine/platform/Screen.h"

#include <cmath>

TF_REGISTER_TYPE(Device, "Device");

namespace {
[[maybe_unused]] const bool kReset = (tf::EngineLoop::AtShutdown([] {
    Device::ratio = Device::b_ratio = 0;
    Device::OnRatioChanged.Clear();
}), true);

// A height of zero gives 0 instead of a division by zero.
float ScreenRatio() { return tf::Screen::height() > 0 ? float(tf::Screen::width()) / float(tf::Screen::height()) : 0.f; }
// The engine draws at the display's native resolution and has no fixed-dpi scaling of its own.
constexpr float kFixedDpiScalingFactor = 1;
}  // namespace

float Device::Dpi() { return tf::Screen::dpi() > 0 ? tf::Screen::dpi() : fallbackDpi; }
float Device::ResolutionDownScale() { return 1; }  // the screen is the display's own resolution
float Device::ResolutionDpi() { return ResolutionDownScale() * Dpi(); }
float Device::PxPerCm() { return ResolutionDownScale() * Dpi() / inchToCm; }
float Device::FixedTargetDpi() { return ResolutionDownScale() * Dpi() / kFixedDpiScalingFactor; }
float Device::DeviceDiagonal() {
    const float w = float(tf::Screen::width()), h = float(tf::Screen::height());
    return std::sqrt(w * w + h * h);
}
// 1080 x 1920 pixels at 400 dpi have a diagonal of about 2203 pixels, or 5.5 inches: a phone. 1536
// x 2048 at 264 dpi give 9.7 inches: a tablet.
bool Device::IsPhone() { return DeviceDiagonal() / ResolutionDpi() < minTabletDiagonal; }

void Device::Awake() {
    SingletonAutoInitialize<Device>::Awake();
    ratio = b_ratio = ScreenRatio();
}

void Device::Update() {
    b_ratio = ScreenRatio();
    if (b_ratio != ratio) {
        // Stored before the event is raised, so listeners that call Ratio() get the new value.
        ratio = b_ratio;
        OnRatioChanged.Invoke();
    }
}
