// Texture: the common part of Texture2D and RenderTexture (size, filtering, wrapping).
#pragma once

#include "engine/object/Object.h"
#include "engine/render/GpuHandle.h"

namespace tf {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

class Texture : public Object {
public:
    ~Texture() override = default;

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) { filterMode_ = mode; ++version_; }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; ++version_; }

    virtual bool isRenderTexture() const { return false; }
    // Bumped whenever what the GPU holds must be refreshed.
    std::uint64_t version() const { return version_; }
    GpuHandle& gpu() const { return gpu_; }

protected:
    int width_ = 0;
    int height_ = 0;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    std::uint64_t version_ = 1;
    mutable GpuHandle gpu_;
};

}  // namespace tf
