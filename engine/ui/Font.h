// Font: a TrueType or OpenType font (.ttf, .otf under the content root) whose glyphs are rendered on
// first use as signed-distance fields into one atlas texture, so text stays sharp at any size and an
// outline or a shadow is the same glyph read at another edge. Metrics are in ems (1 = the font size).
// A character the font lacks is drawn as its fallback glyph (a box, or "?").
//   AssetRef<Font> font;  ...  "font": "Art/Fonts/LeagueSpartan-Bold"
//   const Font::Glyph& g = font->GetGlyph(U'A');
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tf {

class Font final : public Asset {
public:
    Font();
    ~Font() override;

    // Reads the font file's bytes; false when they are not a font.
    // False (with the reason in `why`) when the bytes are not a font the reader can use safely.
    bool Load(std::vector<std::uint8_t> bytes, std::string* why = nullptr);
    static std::shared_ptr<Font> LoadFromFile(const std::string& path);

    struct Glyph {
        Rect quad;        // around the pen position at the baseline, in ems (includes the distance margin)
        Rect uv;
        float advance = 0;  // ems
        bool empty = true;  // nothing to draw (a space)
    };
    // The glyph of a code point (rendered into the atlas on first use); the fallback when missing.
    const Glyph& GetGlyph(char32_t codepoint);
    bool HasGlyph(char32_t codepoint) const;
    float Kerning(char32_t a, char32_t b) const;

    float ascent() const { return ascent_; }    // ems above the baseline
    float descent() const { return descent_; }  // ems below it (negative)
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // Where the atlas keeps a solid patch (underlines, strike-through, highlight marks).
    Rect solidUv() const;
    // The distance from the edge, in ems, that an atlas value of 0 stands for.
    float distanceRange() const;

    // The atlas texture, with every glyph rendered so far.
    const std::shared_ptr<Texture2D>& atlas();
    // Renders these code points now (the printable ASCII range is rendered at load).
    void Prewarm(const std::u32string& codepoints);

private:
    struct Impl;
    bool Render(char32_t codepoint, Glyph& out);
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Texture2D> atlas_;
    std::vector<std::uint8_t> pixels_;  // the atlas's pixels, copied to it when glyphs were added
    bool dirty_ = false;
    std::unordered_map<char32_t, Glyph> glyphs_;
    mutable std::unordered_map<std::uint64_t, float> kerning_;  // pairs looked up so far
    Glyph fallback_;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    bool full_ = false;
};

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
void DecodeUtf8(std::string_view text, std::u32string& out);

}  // namespace tf
