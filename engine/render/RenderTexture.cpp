#include "engine/render/RenderTexture.h"

#include "engine/render/Bitmap.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace tf {

RenderTexture::RenderTexture(int width, int height, int depth) : depth_(depth) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    wrapMode_ = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() { ReleaseGpuHandle(GpuResourceKind::RenderTarget, gpu_); }

void RenderTexture::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    ++version_;
}

std::vector<std::uint8_t> RenderTexture::ReadPixels() const {
    Bitmap b;
    if (RenderDevice* device = RenderDevice::current(); device && device->ReadPixels(this, b)) return std::move(b.rgba);
    return {};
}

}  // namespace tf
