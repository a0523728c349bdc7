// Texture2D: an RGBA8 picture. Rows are kept bottom row first, so pixel (0, 0) is the bottom-left
// corner and texture coordinate v = 1 is the top of the picture, as the meshes expect.
// As an asset it is a PNG below the content root, named without its extension:
//   AssetRef<Texture2D> picture;  ...  "picture": "Art/Weapons/Axe1"      // _Game/Art/Weapons/Axe1.png
//   auto axe = AssetDatabase::Load<Texture2D>("Art/Weapons/Axe1");        // loaded once, shared
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class Texture2D final : public Texture {
public:
    // The largest side a picture may have: what every device can sample, and 64 MiB of pixels at most.
    static constexpr int kMaxSize = 4096;

    Texture2D(int width, int height, bool mipChain = true);
    ~Texture2D() override;

    // Reads a PNG (or any format stb_image knows) from a file; nullptr and an error naming the file on
    // failure.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path, bool mipChain = true);
    // Replaces size and pixels with the decoded image; false (texture unchanged) if it cannot be decoded
    // or is larger than kMaxSize on a side (nothing is decoded then), with the reason in `why`.
    bool LoadImage(const std::uint8_t* data, std::size_t size, std::string* why = nullptr);
    // A 1 x 1 white texture, used where a material has no texture.
    static const std::shared_ptr<Texture2D>& whiteTexture();

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Pixels as RGBA8, bottom row first.
    const std::vector<std::uint8_t>& rawData() const { return pixels_; }
    void SetPixels32(const std::vector<std::uint8_t>& rgba);
    // Marks the pixels changed, so the next draw uploads them.
    void Apply() { ++version_; }
    void Resize(int width, int height);

    bool mipChain() const { return mipChain_; }
    int mipmapCount() const;

private:
    std::vector<std::uint8_t> pixels_;
    bool mipChain_;
};

}  // namespace tf
