// Texture2D: an RGBA8 picture. Rows are kept bottom row first, so pixel (0, 0) is the bottom-left
// corner and texture coordinate v = 1 is the top of the picture, as the meshes expect.
// As an asset it is a PNG below the content root, named without its extension:
//   AssetRef<Texture2D> picture;  ...  "picture": "Art/Weapons/Axe1"      // _Game/Art/Weapons/Axe1.png
//   auto axe = AssetDatabase::Load<Texture2D>("Art/Weapons/Axe1");        // loaded once, shared
// A picture asset keeps its file's bytes and decodes them when its pixels are first needed (a draw,
// GetPixel): loading content reads only the size. ReleasePixels frees the pixels (and the GPU copy)
// of a picture that is not shown; they are decoded again when needed.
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
    // Encoded PNG files larger than this are refused unread.
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    Texture2D(int width, int height, bool mipChain = true);
    ~Texture2D() override;

    // Reads a PNG file (only PNG: every chunk is checked before it is decoded); nullptr and an error naming the file on
    // failure.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path, bool mipChain = true);
    // Replaces size and pixels with the decoded image; false (texture unchanged) if it cannot be decoded
    // or is larger than kMaxSize on a side (nothing is decoded then), with the reason in `why`.
    bool LoadImage(const std::uint8_t* data, std::size_t size, std::string* why = nullptr);
    // Keeps an encoded picture (PNG) to decode on first use; false, with the reason, when its header is
    // not a picture's or it is larger than kMaxSize on a side.
    bool LoadEncoded(std::string bytes, std::string* why = nullptr);
    // Decodes a kept picture now (ahead of its first draw); false, with the reason, when it cannot be.
    bool Prefetch(std::string* why = nullptr) const;
    // Frees the pixels and the GPU copy of a kept picture; nothing for pictures made in code.
    void ReleasePixels();
    // Reads its PNG file again (content that arrived after a stand-in was drawn); the next draw uploads it.
    bool ReadAgain(const std::string& file, std::string& error) override;
    // True when the pixels are in memory (always, for pictures made in code).
    bool pixelsLoaded() const { return !pending_; }

    // A 1 x 1 white texture, used where a material has no texture.
    static const std::shared_ptr<Texture2D>& whiteTexture();

    Color GetPixel(int x, int y) const;  // decodes a kept picture first
    void SetPixel(int x, int y, const Color& c);
    // Pixels as RGBA8, bottom row first.
    const std::vector<std::uint8_t>& rawData() const {
        if (pending_) Prefetch();
        return pixels_;
    }
    void SetPixels32(const std::vector<std::uint8_t>& rgba);
    // Marks the pixels changed, so the next draw uploads them.
    void Apply() { ++version_; }
    void Resize(int width, int height);

    bool mipChain() const { return mipChain_; }
    int mipmapCount() const;

private:
    // Decodes into the pixels and size; the kept file is left alone.
    bool DecodeInto(const std::uint8_t* data, std::size_t size, std::string* why);

    mutable std::vector<std::uint8_t> pixels_;
    bool mipChain_;
    std::string encoded_;       // the picture's file, while it may have to be decoded again
    mutable bool pending_ = false;  // encoded_ is not decoded into pixels_
};

}  // namespace tf
