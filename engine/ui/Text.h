// Text: a label drawn from a Font's signed-distance glyphs, with the rich-text tags of TextMarkup.
// It wraps at the rectangle's width (wordWrap) between words, never inside one (scripts without spaces
// break between characters); a word wider than the rectangle shrinks the size until it fits. It aligns each line left, centre or right and the block
// top, middle or bottom, and with autoSize picks the largest size in [fontSizeMin, fontSizeMax] that
// fits. outlineWidth (ems) draws a rim in outlineColor, shadow a soft copy offset by shadowOffset.
// With a key the text comes from the strings table (TextStrings) and follows the language; {0}, {1}
// in it take the args. maxVisibleCharacters shows only the first n visible characters (reveal animations); the layout
// does not move as more appear. <sprite> tags draw icons of spriteSheet.
//   text->SetText("<b>LEVEL</b> 3");  text->fontSize = 64;  text->SetVerticesDirty();
// In scene files: {"$type": "Text", "key": "menu.start.play", "font": "Art/Fonts/LeagueSpartan-Bold", "fontSize": 72,
//                  "horizontalAlignment": 1, "verticalAlignment": 1, "outlineWidth": 0.06}
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextMarkup.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignment { Top = 0, Middle = 1, Bottom = 2 };

class Text final : public Graphic {
public:
    // The text shown: the key's text in the current language when there is a key.
    const std::string& text() const;
    // A literal text; the key is dropped.
    void SetText(std::string_view text);
    const std::string& key() const { return key_; }
    const std::vector<std::string>& args() const { return args_; }
    void SetKey(std::string_view key, std::vector<std::string> args = {});
    Font* font() const { return font_.get(); }
    void SetFont(std::shared_ptr<Font> f) { font_ = AssetRef<Font>(std::move(f)); SetVerticesDirty(); }
    int maxVisibleCharacters() const { return maxVisibleCharacters_; }
    void SetMaxVisibleCharacters(int n);

    float fontSize = 36;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    bool wordWrap = true;
    bool autoSize = false;
    float fontSizeMin = 18, fontSizeMax = 72;
    float lineSpacing = 0;       // hundredths of an em added between lines
    float characterSpacing = 0;  // hundredths of an em added between characters
    float outlineWidth = 0;      // ems
    Color outlineColor{0.118f, 0.165f, 0.227f, 1};
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.35f};
    Vector2 shadowOffset{0, -4};
    float shadowSoftness = 0.15f;
    bool richText = true;
    AssetRef<SpriteSheet> spriteSheet;

    // After the last layout: the size used (autoSize), lines, visible characters and the area covered.
    float fontSizeUsed() const { return fontSizeUsed_; }
    int lineCount() const { return lineCount_; }
    int characterCount() const { return characterCount_; }
    // Characters of the last layout that the font has no glyph for (drawn as its fallback box).
    int missingGlyphs() const { return missingGlyphs_; }
    // Whether the last layout spilled out of the rectangle (too long even at the smallest size allowed).
    bool overflowed() const { return overflowed_; }
    Vector2 preferredSize();

    template <class V> void Fields(V& v) {
        Graphic::Fields(v);
        v("text", text_); v("key", key_); v("args", args_); v("font", font_); v("fontSize", fontSize); v("horizontalAlignment", horizontalAlignment);
        v("verticalAlignment", verticalAlignment); v("wordWrap", wordWrap); v("autoSize", autoSize);
        v("fontSizeMin", fontSizeMin); v("fontSizeMax", fontSizeMax); v("lineSpacing", lineSpacing);
        v("characterSpacing", characterSpacing); v("outlineWidth", outlineWidth); v("outlineColor", outlineColor);
        v("shadow", shadow); v("shadowColor", shadowColor); v("shadowOffset", shadowOffset);
        v("shadowSoftness", shadowSoftness); v("richText", richText); v("spriteSheet", spriteSheet);
        v("maxVisibleCharacters", maxVisibleCharacters_);
    }
    void Visit(FieldVisitor& visitor) override {
        Fields(visitor);
        parsedFor_.clear();
        parsed_ = false;
        resolvedGeneration_ = 0;
        SetVerticesDirty();
    }

protected:
    void Populate(UiMesh& mesh, const Rect& rect) override;

private:
    struct Placed {
        float x = 0, baseline = 0, size = 0;
        int line = 0;
    };
    struct Line {
        int begin = 0, end = 0;  // characters
        float width = 0, ascent = 0, descent = 0, height = 0;
        TextAlign align = TextAlign::Default;
    };
    Font* ResolveFont();
    void Parse();
    // Lays out at this size; returns the block's size.
    Vector2 Layout(Font& font, float size, float width);
    bool Fits(Font& font, float size, const Rect& rect);

    std::string text_;
    std::string key_;
    std::vector<std::string> args_;
    mutable std::uint32_t resolvedGeneration_ = 0;
    AssetRef<Font> font_;
    int maxVisibleCharacters_ = 99999;
    bool reported_ = false;

    std::u32string decoded_;
    std::vector<MarkupChar> chars_;
    std::vector<Placed> placed_;
    std::vector<Line> lines_;
    std::vector<float> lineX_;
    std::string parsedFor_;
    std::uint32_t parsedColor_ = 0;
    bool parsed_ = false;
    float fontSizeUsed_ = 0;
    int lineCount_ = 0, characterCount_ = 0, missingGlyphs_ = 0;
    bool overflowed_ = false;
};

}  // namespace tf
