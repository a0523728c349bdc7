// Texture: the common part of Texture2D and RenderTexture (size, filtering, wrapping). Textures are
// assets: files and fields refer to them by path (AssetRef<Texture2D>, "Art/Weapons/Axe1" for the PNG
// _Game/Art/Weapons/Axe1.png), and one loaded picture is shared by everything that names it.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/render/GpuHandle.h"

namespace tf {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

class Texture : public Asset {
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
    Texture() = default;

    int width_ = 0;
    int height_ = 0;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    std::uint64_t version_ = 1;
    mutable GpuHandle gpu_;
};

}  // namespace tf
