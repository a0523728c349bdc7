// RenderTexture: a colour texture with a depth buffer that a camera renders into.
#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <vector>

namespace tf {

class RenderTexture final : public Texture {
public:
    // depth: bits of the depth buffer (0 for none; 16 or 24 give one).
    RenderTexture(int width, int height, int depth = 24);
    ~RenderTexture() override;

    bool isRenderTexture() const override { return true; }
    int depth() const { return depth_; }
    // Changes the size; the GPU copy is rebuilt on next use and its contents are lost.
    void Resize(int width, int height);

    // Copies the pixels (RGBA8, bottom row first) back from the GPU; empty when headless.
    std::vector<std::uint8_t> ReadPixels() const;

private:
    int depth_;
};

}  // namespace tf
