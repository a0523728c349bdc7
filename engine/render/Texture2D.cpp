/*
 * Holds a PNG picture either as encoded bytes waiting to be decoded or as RGBA pixels ready to
 * use. Assets come in through LoadPicture, whose LoadEncoded call checks the chunks and header and
 * keeps the bytes; Prefetch later turns them into pixels through DecodeInto, and ReleasePixels
 * goes back to the waiting state. LoadFromFile and LoadImage decode at once and keep no encoded
 * copy. While pending_ is true pixels_ is empty, so code that reads or edits pixels must run
 * Prefetch first. Editing clears encoded_, which leaves the pixels as the only copy. Loading,
 * releasing and resizing raise version_, while SetPixel and SetPixels32 leave that to Apply.
 */
#include "engine/render/Texture2D.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderDevice.h"

#include <fmt/format.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tf {

TF_REGISTER_TYPE(Texture, "Texture");
TF_REGISTER_TYPE(Texture2D, "Texture2D");

namespace {
// PNG files below the content root are Texture2D assets.
std::shared_ptr<Asset> LoadPicture(const std::string& file, std::string& error) {
    std::string bytes;
    if (!AssetDatabase::ReadContentFile(file, bytes, error)) return nullptr;
    if (bytes.empty()) {
        error = file + ": empty file";
        return nullptr;
    }
    // The 1 x 1 size is only a placeholder; LoadEncoded replaces it with the size from the header.
    auto texture = std::make_shared<Texture2D>(1, 1, true);
    std::string why;
    if (!texture->LoadEncoded(std::move(bytes), &why)) {
        error = file + ": " + why;
        return nullptr;
    }
    return texture;
}
// The comma expression turns the registration into a bool initializer, so it runs during static
// initialization without an explicit call.
[[maybe_unused]] const bool kPictureLoader = (AssetDatabase::RegisterFileLoader(".png", &LoadPicture), true);

// The content check decodes every picture in full (loading reads only its header), then lets it go.
void CheckPictureDecodes(Asset& asset, std::vector<std::string>& problems) {
    auto* texture = dynamic_cast<Texture2D*>(&asset);
    if (!texture) return;
    std::string why;
    if (!texture->Prefetch(&why)) problems.push_back("does not decode: " + why);
    // Runs after a failed decode too, since the blank picture Prefetch leaves behind takes as much
    // memory as a real one.
    texture->ReleasePixels();
}
[[maybe_unused]] const bool kPictureRule = (AddContentRule(&CheckPictureDecodes), true);
}  // namespace

// The decoder sizes its buffers from the chunk lengths it reads, so every chunk is walked first: each
// length must fit the bytes present, the header must come first and be sane, and the file must end.
bool CheckPngChunks(const std::uint8_t* data, std::size_t size, std::string& why) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size > Texture2D::kMaxFileBytes) {
        why = fmt::format("{} bytes; a picture file may be at most {} MiB", size, Texture2D::kMaxFileBytes >> 20);
        return false;
    }
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) {
        why = "not a readable picture (not a PNG file)";
        return false;
    }
    // PNG stores numbers with the high byte first: 00 00 00 0D reads as 13. The caller must make
    // sure four bytes exist at the offset.
    auto u32 = [data](std::size_t at) {
        return (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) | (std::uint32_t(data[at + 2]) << 8) |
               data[at + 3];
    };
    std::size_t at = 8;
    for (int chunk = 0;; ++chunk) {
        // A chunk takes at least 12 bytes: 4 of length, 4 of type and 4 of checksum. This test
        // also keeps the subtraction size - at - 12 below from wrapping around.
        if (size - at < 12) {
            why = fmt::format("not a readable picture (chunk {} is cut off)", chunk);
            return false;
        }
        const std::uint32_t length = u32(at);
        const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
        if (length > 0x7FFFFFFFu || length > size - at - 12) {
            why = fmt::format("not a readable picture (chunk {} says {} bytes; {} are left)", chunk, length, size - at - 12);
            return false;
        }
        if (chunk == 0) {
            if (type != "IHDR" || length != 13) {
                why = "not a readable picture (the header chunk is missing)";
                return false;
            }
            // The chunk's data starts 8 bytes after its length field, with width first and height
            // 4 bytes later. Both reads are in bounds because the length was just found to be 13
            // and to fit in the file.
            const std::uint32_t w = u32(at + 8), h = u32(at + 12);
            if (w == 0 || h == 0 || w > std::uint32_t(Texture2D::kMaxSize) || h > std::uint32_t(Texture2D::kMaxSize)) {
                why = fmt::format("{} x {} pixels; a picture may be at most {} on a side", w, h, Texture2D::kMaxSize);
                return false;
            }
        } else if (type == "IHDR") {
            why = "not a readable picture (a second header chunk)";
            return false;
        }
        // Steps over length, type, data and checksum. The 13-byte header chunk at offset 8 moves
        // the offset to 8 + 12 + 13 = 33. Since the length was checked against the bytes left, the
        // offset never passes size.
        at += 12 + std::size_t(length);
        // Only an end chunk finishes the walk successfully, and bytes after it are not examined.
        // Checksums are not compared here.
        if (type == "IEND") return true;
    }
}

Texture2D::Texture2D(int width, int height, bool mipChain) : mipChain_(mipChain) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // Every channel starts at 255, so a new texture is opaque white. Widening before the
    // multiplication keeps the byte count out of int arithmetic.
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 255);
}

Texture2D::~Texture2D() { ReleaseGpuHandle(GpuResourceKind::Texture, gpu_); }

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path, bool mipChain) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Errorf("Cannot read texture {}: no such file", path);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tex = std::make_shared<Texture2D>(1, 1, mipChain);
    std::string why;
    if (!tex->LoadImage(bytes.data(), bytes.size(), &why)) {
        Log::Errorf("Cannot read texture {}: {}", path, why);
        return nullptr;
    }
    std::string name = path;
    // Keeps the part between the last separator and the last dot: "Art/Axe.v2.png" gives "Axe.v2".
    if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
    tex->SetName(name);
    return tex;
}

bool Texture2D::LoadEncoded(std::string bytes, std::string* why) {
    int w = 0, h = 0, n = 0;
    std::string chunks;
    if (!CheckPngChunks(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), chunks)) {
        if (why) *why = chunks;
        return false;
    }
    // stb_image takes the length as an int, so the size is bounded before the cast. Only the
    // header is parsed here; no pixels are decoded.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX) ||
        !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &n)) {
        const char* reason = stbi_failure_reason();
        if (why) *why = std::string("not a readable picture (") + (reason ? reason : "unknown format") + ")";
        return false;
    }
    if (w > kMaxSize || h > kMaxSize) {
        if (why) *why = fmt::format("{} x {} pixels; a picture may be at most {} on a side", w, h, kMaxSize);
        return false;
    }
    // Nothing in the texture changes before this point, so a refused file leaves the earlier
    // picture in place.
    ReleaseGpuHandle(GpuResourceKind::Texture, gpu_);
    width_ = w;
    height_ = h;
    encoded_ = std::move(bytes);
    pixels_.clear();
    // clear() alone would keep the vector's capacity, so the memory would stay in use.
    pixels_.shrink_to_fit();
    pending_ = true;
    ++version_;
    return true;
}

bool Texture2D::ReadAgain(const std::string& file, std::string& error) {
    std::string bytes, why;
    if (!AssetDatabase::ReadContentFile(file, bytes, error)) return false;
    // The same object takes the new bytes, so everything already sharing this texture sees the new
    // picture.
    if (!LoadEncoded(std::move(bytes), &why)) {
        error = file + ": " + why;
        return false;
    }
    return true;
}

bool Texture2D::Prefetch(std::string* why) const {
    if (!pending_) return true;
    // Cleared before decoding, so a broken file is tried and logged once instead of on every pixel
    // access. ReleasePixels sets it again, which allows another attempt.
    pending_ = false;
    auto* self = const_cast<Texture2D*>(this);  // the pixels are a cache of the kept file
    // DecodeInto overwrites the size, so the announced one is saved for the comparison and for the
    // blank picture.
    const int w = width_, h = height_;
    std::string reason;
    if (!self->DecodeInto(reinterpret_cast<const std::uint8_t*>(encoded_.data()), encoded_.size(), &reason) ||
        width_ != w || height_ != h) {
        // The header read, the rest did not: a blank picture of the announced size, and one error.
        Log::Errorf("Cannot decode the picture {}: {}", name(), reason.empty() ? "its size changed" : reason);
        self->width_ = w;
        self->height_ = h;
        pixels_.assign(static_cast<std::size_t>(w) * h * 4, 255);
        if (why) *why = reason.empty() ? "its size changed" : reason;
        return false;
    }
    return true;
}

void Texture2D::ReleasePixels() {
    // Without encoded bytes the pixels could not be rebuilt, so pictures made or edited in code
    // are kept. A picture already waiting has nothing to free.
    if (encoded_.empty() || pending_) return;
    ReleaseGpuHandle(GpuResourceKind::Texture, gpu_);
    pixels_.clear();
    pixels_.shrink_to_fit();
    pending_ = true;
    ++version_;
}

bool Texture2D::LoadImage(const std::uint8_t* data, std::size_t size, std::string* why) {
    if (!DecodeInto(data, size, why)) return false;
    // Dropped only after a successful decode, so a failure leaves a kept picture usable. From here
    // on ReleasePixels does nothing for this texture.
    encoded_.clear();
    pending_ = false;
    return true;
}

bool Texture2D::DecodeInto(const std::uint8_t* data, std::size_t size, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return fail("not a readable picture (empty)");
    if (std::string chunks; !CheckPngChunks(data, size, chunks)) return fail(chunks);
    int w = 0, h = 0, n = 0;
    // The header first: a huge picture is refused before anything is allocated for it.
    if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n) && (w > kMaxSize || h > kMaxSize))
        return fail(fmt::format("{} x {} pixels; a picture may be at most {} on a side", w, h, kMaxSize));
    // The final 4 asks for four channels whatever the file holds, which is why the stride below is
    // w * 4 and n is not used for it.
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!decoded) {
        const char* reason = stbi_failure_reason();
        return fail(std::string("not a readable picture (") + (reason ? reason : "unknown format") + ")");
    }
    width_ = w;
    height_ = h;
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    pixels_.resize(stride * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)  // files store the top row first
        std::memcpy(pixels_.data() + static_cast<std::size_t>(y) * stride,
                    decoded + static_cast<std::size_t>(h - 1 - y) * stride, stride);
    stbi_image_free(decoded);
    ++version_;
    return true;
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    // Never destroyed: objects must not outlive the object table at exit.
    static const auto* white = [] {
        auto* t = new std::shared_ptr<Texture2D>(std::make_shared<Texture2D>(1, 1, false));
        (*t)->SetName("White");
        return t;
    }();
    return *white;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (pending_) Prefetch();
    // Coordinates outside the picture read the nearest edge pixel: on a 4-wide texture x = 9 reads
    // column 3. SetPixel ignores such coordinates instead.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    // Must come before encoded_ is cleared, because Prefetch decodes from those bytes and the
    // other pixels would be lost.
    if (pending_) Prefetch();
    encoded_.clear();  // edited: the pixels are the picture now
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint32_t packed = PackColor(c);
    std::memcpy(&pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4], &packed, 4);
}

void Texture2D::SetPixels32(const std::vector<std::uint8_t>& rgba) {
    // A waiting picture has an empty pixels_, so the size comparison below would reject correct
    // data without this decode.
    if (pending_) Prefetch();
    if (rgba.size() != pixels_.size()) {
        Log::Errorf("Texture2D.SetPixels32: {} bytes given for a {} x {} texture", rgba.size(), width_, height_);
        return;
    }
    encoded_.clear();
    pixels_ = rgba;
}

void Texture2D::Resize(int width, int height) {
    encoded_.clear();
    // Old content is discarded, not scaled, so a waiting picture needs no decode; clearing the
    // flag stops a later read from trying to decode the emptied bytes.
    pending_ = false;
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 255);
    ++version_;
}

int Texture2D::mipmapCount() const {
    if (!mipChain_) return 1;
    int levels = 1;
    // Counts halvings of the longer side down to 1, rounding down. For 256 x 64 that is 8 halvings
    // plus the base, so 9 levels; for 5 x 3 the side goes 5, 2, 1, giving 3.
    for (int s = std::max(width_, height_); s > 1; s /= 2) ++levels;
    return levels;
}

}  // namespace tf
