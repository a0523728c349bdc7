/*
 * Holds the size, depth bits and GPU handle of a texture that cameras draw into. Sizes are clamped
 * wherever they enter, and a change made after construction ends by raising version_, which marks
 * the GPU copy as out of date instead of rebuilding it on the spot.
 */
#include "engine/render/RenderTexture.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentProblems.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace tf {

TF_REGISTER_TYPE(RenderTexture, "RenderTexture");

namespace {
// The file an asset came from, for problems ("Textures/Mirror.json"); its name for runtime copies.
std::string SourceOf(const Asset& asset) {
    std::string file = AssetDatabase::FileOf(asset.assetPath());
    return file.empty() ? asset.name() : file;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth) : depth_(depth) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    wrapMode_ = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() { ReleaseGpuHandle(GpuResourceKind::RenderTarget, gpu_); }

void RenderTexture::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Compared after clamping, so Resize(0, 64) on a 1 x 64 texture returns here and keeps its
    // contents.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    ++version_;
}

void RenderTexture::OnLoaded() {
    constexpr int kMaxSize = 8192;
    // Checked before the clamp, so the report shows the numbers as read: 0 x 9000 is reported that
    // way and then becomes 1 x 8192.
    if (width_ < 1 || height_ < 1 || width_ > kMaxSize || height_ > kMaxSize)
        ContentProblems::Report(SourceOf(*this) + ": width, height: expected 1 to " + std::to_string(kMaxSize) +
                                " pixels, not " + std::to_string(width_) + " x " + std::to_string(height_));
    width_ = std::clamp(width_, 1, kMaxSize);
    height_ = std::clamp(height_, 1, kMaxSize);
    if (depth_ < 0) {
        ContentProblems::Report(SourceOf(*this) + ": depth: expected 0 (none) or the bits of a depth buffer, not " +
                                std::to_string(depth_));
        depth_ = 0;
    }
    ++version_;
}

std::vector<std::uint8_t> RenderTexture::ReadPixels() const {
    Bitmap b;
    // Having no device and a failed read both end in an empty vector, so callers must test for
    // empty before indexing.
    if (RenderDevice* device = RenderDevice::current(); device && device->ReadPixels(this, b)) return std::move(b.rgba);
    return {};
}

}  // namespace tf
