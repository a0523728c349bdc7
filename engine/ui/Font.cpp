/*
 * Turns a font's loaded glyph and kerning tables into maps for text lookup, and decodes UTF-8 into
 * the code points those lookups take. OnLoaded must run first: it records bad entries, builds the
 * maps from the good ones, empties the tables, then picks the fallback glyph and the atlas. The
 * content check later reports the recorded problems, since the tables are gone by then.
 */
#include "engine/ui/Font.h"

#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace tf {

TF_REGISTER_TYPE(Font, "Font");

namespace {
// The content check: every glyph a character and a place inside its atlas (the game skips the rest).
void CheckFont(Asset& asset, std::vector<std::string>& problems) {
    auto* font = dynamic_cast<Font*>(&asset);
    if (!font) return;
    font->CheckGlyphs(problems);
}
[[maybe_unused]] const bool kFontRule = (AddContentRule(&CheckFont), true);

// The upper bound leaves 0.0001 of slack, so float rounding in x + width does not reject a glyph
// touching the atlas edge.
bool InsideAtlas(const Rect& r) {
    return r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 && r.x + r.width <= 1.0001f && r.y + r.height <= 1.0001f;
}
}  // namespace



void DecodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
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
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is skipped, so a valid character right after a broken sequence is
        // still decoded.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
}

void Font::OnLoaded() {
    checked_.clear();
    for (std::size_t i = 0; i < baked_.size(); ++i) {
        const BakedGlyph& b = baked_[i];
        if (b.c <= 0 || b.c > 0x10FFFF)
            checked_.push_back("glyphs[" + std::to_string(i) + "]: c " + std::to_string(b.c) + " is not a character");
        else if (!InsideAtlas(b.uv))
            checked_.push_back("glyphs[" + std::to_string(i) + "]: uv lies outside the atlas");
    }
    glyphs_.clear();
    sourceOf_.clear();
    kerning_.clear();
    for (const BakedGlyph& b : baked_) {
        if (b.c <= 0 || b.c > 0x10FFFF || !InsideAtlas(b.uv)) continue;
        Glyph g;
        g.quad = b.quad;
        g.uv = b.uv;
        g.advance = b.advance;
        g.empty = b.quad.width <= 0 || b.quad.height <= 0;
        // When a character is listed twice, the later entry wins.
        glyphs_[char32_t(b.c)] = g;
        sourceOf_[char32_t(b.c)] = b.source;
    }
    // Both characters share one 64-bit key, the left one in the high half; Kerning must pack its
    // key the same way.
    for (const KerningPair& k : kerningPairs_)
        kerning_[(std::uint64_t(std::uint32_t(k.a)) << 32) | std::uint32_t(k.b)] = k.k;
    // The tables live on in the maps only.
    baked_ = {};
    // Calling OnLoaded again without refilled tables would leave the maps empty.
    kerningPairs_ = {};
    auto box = glyphs_.find(0x25A1);
    if (box == glyphs_.end()) box = glyphs_.find(U'?');
    fallback_ = box != glyphs_.end() ? box->second : Glyph{};
    atlas_ = atlasRef_.asset();
    if (atlas_) {
        atlas_->SetWrapMode(TextureWrapMode::Clamp);
        atlas_->SetFilterMode(FilterMode::Bilinear);
    } else {
        Log::Errorf("[UI] Font {}: its atlas \"{}\" is missing; its text is not drawn", assetPath(), atlasRef_.path());
    }
}

void Font::CheckGlyphs(std::vector<std::string>& problems) const {
    for (std::size_t i = 0; i < checked_.size(); ++i) problems.push_back(checked_[i]);
}

const Font::Glyph& Font::GetGlyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    return it != glyphs_.end() ? it->second : fallback_;
}

float Font::Kerning(char32_t a, char32_t b) const {
    if (kerning_.empty()) return 0;
    auto it = kerning_.find((std::uint64_t(a) << 32) | b);
    return it != kerning_.end() ? it->second : 0.f;
}

std::string_view Font::SourceOf(char32_t cp) const {
    auto it = sourceOf_.find(cp);
    // A negative or too large source index yields an empty view.
    if (it == sourceOf_.end() || it->second < 0 || std::size_t(it->second) >= sources_.size()) return {};
    return sources_[std::size_t(it->second)];
}

const std::shared_ptr<Texture2D>& Font::atlas() { return atlas_; }

}  // namespace tf
