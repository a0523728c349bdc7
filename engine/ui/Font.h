// Font: a face baked at build time (tools/ui_fonts) into a signed-distance atlas and a glyph table, so
// nothing is rasterised and no font file is parsed while the game runs. The file is a JSON asset beside
// its atlas picture; a face carries the glyphs of its fallback fonts too (the baker took each character
// from the first source font that has it), so one text is one atlas. Metrics are in ems (1 = the font
// size). A character the face lacks is drawn as its fallback box.
//   AssetRef<Font> font;  ...  "font": "Art/Fonts/Quicksand-Bold"
//   const Font::Glyph& g = font->GetGlyph(U'A');
// The file: {"$type": "Font", "atlas": "Art/Fonts/Quicksand-Bold.atlas", "ascent": 0.8, "descent": -0.2,
//   "lineGap": 0, "distanceRange": 0.125, "solid": {...}, "sources": ["Quicksand Bold", ...],
//   "glyphs": [{"c": 65, "quad": {...}, "uv": {...}, "advance": 0.6, "source": 0}], "kerning": [{"a": 65, "b": 86, "k": -0.05}]}
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tf {

class Font final : public Asset {
public:
    struct Glyph {
        Rect quad;          // around the pen position at the baseline, in ems (includes the distance margin)
        Rect uv;            // in the atlas, origin bottom left
        float advance = 0;  // ems
        bool empty = true;  // nothing to draw (a space)
    };
    // One baked glyph as the file lists it.
    struct BakedGlyph {
        int c = 0;
        Rect quad, uv;
        float advance = 0;
        int source = 0;  // index into sources
        template <class V> void Fields(V& v) {
            v("c", c); v("quad", quad); v("uv", uv); v("advance", advance); v("source", source);
        }
    };
    struct KerningPair {
        int a = 0, b = 0;
        float k = 0;
        template <class V> void Fields(V& v) { v("a", a); v("b", b); v("k", k); }
    };

    // The glyph of a code point; the fallback box when the face has none.
    const Glyph& GetGlyph(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
    float Kerning(char32_t a, char32_t b) const;
    // Which source font a glyph was baked from ("Quicksand Bold", "M+ 1 Bold"); empty when missing.
    std::string_view SourceOf(char32_t codepoint) const;
    std::size_t glyphCount() const { return glyphs_.size(); }

    float ascent() const { return ascent_; }    // ems above the baseline
    float descent() const { return descent_; }  // ems below it (negative)
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // Where the atlas keeps a solid patch (underlines, strike-through, highlight marks).
    Rect solidUv() const { return solid_; }
    // The distance from the edge, in ems, that an atlas value of 0 stands for.
    float distanceRange() const { return distanceRange_; }

    // The atlas texture (a white picture whose alpha is the distance field).
    const std::shared_ptr<Texture2D>& atlas();

    template <class V> void Fields(V& v) {
        v("atlas", atlasRef_); v("ascent", ascent_); v("descent", descent_); v("lineGap", lineGap_);
        v("distanceRange", distanceRange_); v("solid", solid_); v("sources", sources_); v("glyphs", baked_);
        v("kerning", kerningPairs_);
    }
    void Visit(FieldVisitor& visitor) override { Fields(visitor); }
    void OnLoaded() override;
    // What the content check reports: glyphs that are no character or lie outside the atlas (skipped).
    void CheckGlyphs(std::vector<std::string>& problems) const;

private:
    AssetRef<Texture2D> atlasRef_;
    std::shared_ptr<Texture2D> atlas_;
    std::vector<std::string> sources_;
    std::vector<BakedGlyph> baked_;
    std::vector<KerningPair> kerningPairs_;
    std::vector<std::string> checked_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<char32_t, int> sourceOf_;
    std::unordered_map<std::uint64_t, float> kerning_;
    Glyph fallback_;
    Rect solid_;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0, distanceRange_ = 0.125f;
};

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
void DecodeUtf8(std::string_view text, std::u32string& out);

}  // namespace tf
