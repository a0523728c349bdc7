#include "engine/ui/Font.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/FontTables.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace tf {

TF_REGISTER_TYPE(Font, "Font");

namespace {

constexpr int kAtlasSize = 1024;
constexpr float kEmPixels = 48;  // glyphs are rendered at this em size
constexpr int kPadding = 6;      // distance margin in atlas pixels
constexpr unsigned char kOnEdge = 128;
constexpr float kDistScale = float(kOnEdge) / kPadding;
constexpr int kSolid = 4;  // the solid patch in the corner

std::shared_ptr<Asset> LoadFontFile(const std::string& file, std::string& error) {
    std::string text;
    if (!AssetDatabase::ReadContentFile(file, text, error)) return nullptr;
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    auto font = std::make_shared<Font>();
    std::string why;
    if (!font->Load(std::move(bytes), &why)) {
        error = file + ": not a font (" + why + ")";
        return nullptr;
    }
    return font;
}

[[maybe_unused]] const bool kTtf = (AssetDatabase::RegisterFileLoader(".ttf", &LoadFontFile), true);
[[maybe_unused]] const bool kOtf = (AssetDatabase::RegisterFileLoader(".otf", &LoadFontFile), true);

}  // namespace

void DecodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
}

struct Font::Impl {
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
    float scale = 1;  // font units to atlas pixels
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Errorf("[UI] Font {} cannot be read", path);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto f = std::make_shared<Font>();
    if (!f->Load(std::move(bytes))) {
        Log::Errorf("[UI] {} is not a font", path);
        return nullptr;
    }
    return f;
}

bool Font::Load(std::vector<std::uint8_t> bytes, std::string* why) {
    impl_->bytes = std::move(bytes);
    // The glyph reader trusts the file's offsets: every one is checked against the file first.
    const FontTablesReport tables = CheckFontTables(impl_->bytes.data(), impl_->bytes.size());
    if (!tables.ok) {
        if (why) *why = tables.why;
        impl_->bytes.clear();
        return false;
    }
    const int offset = stbtt_GetFontOffsetForIndex(impl_->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->bytes.data(), offset)) return false;
    impl_->scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, kEmPixels);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    const float toEm = impl_->scale / kEmPixels;
    ascent_ = float(a) * toEm;
    descent_ = float(d) * toEm;
    lineGap_ = float(g) * toEm;

    atlas_ = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, false);
    atlas_->SetWrapMode(TextureWrapMode::Clamp);
    atlas_->SetFilterMode(FilterMode::Bilinear);
    std::vector<std::uint8_t>& px = pixels_;
    px.assign(std::size_t(kAtlasSize) * kAtlasSize * 4, 0);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
    for (int y = 0; y < kSolid; ++y)
        for (int x = 0; x < kSolid; ++x) px[(std::size_t(y) * kAtlasSize + std::size_t(x)) * 4 + 3] = 255;
    dirty_ = true;
    penX_ = kSolid + 2;
    penY_ = 0;
    rowHeight_ = kSolid + 2;
    glyphs_.clear();
    kerning_.clear();
    full_ = false;

    // Only what counters redraw is made ahead: every other glyph on its first use. A distance field is
    // the costly part of a glyph, and making all of ASCII took most of the game's start-up.
    Prewarm(U" 0123456789+-%.,:/x");
    char32_t fb = HasGlyph(0x25A1) ? 0x25A1 : U'?';
    fallback_ = GetGlyph(fb);
    return true;
}

bool Font::HasGlyph(char32_t cp) const { return stbtt_FindGlyphIndex(&impl_->info, int(cp)) != 0; }

float Font::Kerning(char32_t a, char32_t b) const {
    const std::uint64_t key = (std::uint64_t(a) << 32) | b;
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    float k = float(stbtt_GetCodepointKernAdvance(&impl_->info, int(a), int(b))) * impl_->scale / kEmPixels;
    kerning_.emplace(key, k);
    return k;
}

Rect Font::solidUv() const {
    const float k = 1.f / kAtlasSize;
    return {1.f * k, 1.f * k, float(kSolid - 2) * k, float(kSolid - 2) * k};
}

const std::shared_ptr<Texture2D>& Font::atlas() {
    if (dirty_ && atlas_) {
        atlas_->SetPixels32(pixels_);
        atlas_->Apply();
        dirty_ = false;
    }
    return atlas_;
}

float Font::distanceRange() const { return float(kPadding) / kEmPixels; }

void Font::Prewarm(const std::u32string& cps) {
    for (char32_t c : cps) GetGlyph(c);
}

const Font::Glyph& Font::GetGlyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    if (!HasGlyph(cp) && cp != U' ') return fallback_;
    Glyph g;
    if (!Render(cp, g)) return fallback_;
    return glyphs_.emplace(cp, g).first->second;
}

bool Font::Render(char32_t cp, Glyph& out) {
    const int glyph = stbtt_FindGlyphIndex(&impl_->info, int(cp));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &adv, &lsb);
    out.advance = float(adv) * impl_->scale / kEmPixels;
    int w = 0, h = 0, xo = 0, yo = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&impl_->info, impl_->scale, glyph, kPadding, kOnEdge, kDistScale, &w, &h, &xo, &yo);
    if (!sdf || w <= 0 || h <= 0) {
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        out.empty = true;
        return true;
    }
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 0;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kAtlasSize) {
        stbtt_FreeSDF(sdf, nullptr);
        if (!full_) Log::Warning("[UI] The font atlas is full; further characters use the fallback glyph");
        full_ = true;
        return false;
    }
    // The atlas is bottom row first; the SDF bitmap is top row first.
    std::vector<std::uint8_t>& px = pixels_;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int ay = penY_ + (h - 1 - y);
            px[(std::size_t(ay) * kAtlasSize + std::size_t(penX_ + x)) * 4 + 3] = sdf[y * w + x];
        }
    dirty_ = true;
    stbtt_FreeSDF(sdf, nullptr);
    const float k = 1.f / kAtlasSize;
    out.uv = {float(penX_) * k, float(penY_) * k, float(w) * k, float(h) * k};
    // yo is the offset of the bitmap's top row below the baseline (y down).
    out.quad = {float(xo) / kEmPixels, float(-(yo + h)) / kEmPixels, float(w) / kEmPixels, float(h) / kEmPixels};
    out.empty = false;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

}  // namespace tf
