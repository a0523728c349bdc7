// RenderTexture: a colour texture with a depth buffer that a camera renders into.
// As an asset file (a camera's targetTexture shared with what shows it):
//   {"$type": "RenderTexture", "width": 512, "height": 512, "depth": 24, "filterMode": 1, "wrapMode": 1}
#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <vector>

namespace tf {

class RenderTexture final : public Texture {
public:
    // depth: bits of the depth buffer (0 for none; 16 or 24 give one).
    RenderTexture(int width, int height, int depth = 24);
    // 256 x 256 with a 24-bit depth buffer (the start of one read from a file).
    RenderTexture() : RenderTexture(256, 256) {}
    ~RenderTexture() override;

    bool isRenderTexture() const override { return true; }
    int depth() const { return depth_; }
    // Changes the size; the GPU copy is rebuilt on next use and its contents are lost.
    void Resize(int width, int height);

    // Copies the pixels (RGBA8, bottom row first) back from the GPU; empty when headless.
    std::vector<std::uint8_t> ReadPixels() const;

    template <class V> void Fields(V& v) {
        v("width", width_); v("height", height_); v("depth", depth_); v("filterMode", filterMode_);
        v("wrapMode", wrapMode_);
    }
    TF_VISIT_FIELDS
    // Keeps the size valid and rebuilds the GPU copy after the fields were read.
    void OnLoaded() override;

private:
    int depth_;
};

}  // namespace tf
