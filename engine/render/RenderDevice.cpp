/*
 * Tracks the current device and numbers each new one, so that a GPU handle is released only to the
 * device whose number it carries.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace tf {
namespace {
std::uint32_t g_deviceGeneration = 0;
}

RenderDevice::RenderDevice() : generation_(++g_deviceGeneration) { current_ = this; }

RenderDevice::~RenderDevice() {
    if (current_ == this) current_ = nullptr;
}

void ReleaseGpuHandle(GpuResourceKind kind, GpuHandle& handle) {
    if (!handle) return;
    RenderDevice* device = RenderDevice::current();
    // A handle from an earlier device is only cleared, since its number could name another
    // resource here.
    if (device && device->generation() == handle.device) device->Release(kind, handle);
    handle = {};
}

std::uint32_t PackColor(const Color& c) {
    // Adding 0.5 rounds to nearest: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

}  // namespace tf
