/*
 * Turns a string into quads of a UiMesh: markup becomes styled characters, these are broken into
 * lines and placed, then drawn in layers from the font's distance-field atlas. Populate drives the
 * work through ResolveFont, Parse, one Layout for each size it tries, and the drawing passes.
 * Layout leaves its result in placed_ and lines_ and overwrites them on the next call, so drawing
 * must follow a Layout at the final size. Its x values count from the start of the line; Populate
 * adds the alignment and the baselines, with y pointing up.
 */
#include "engine/ui/Text.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextStrings.h"

#include <algorithm>
#include <cmath>

namespace tf {

TF_REGISTER_TYPE(Text, "Text");

namespace {
// Sideways shift per unit of height above the baseline.
constexpr float kItalicShear = 0.2f;
constexpr float kBoldEdge = 0.07f;  // the edge moves outward by this much of the distance range
constexpr float kScriptScale = 0.7f;
// Newline is not a space here, because Layout handles it apart. A no-break space (U+00A0) is not
// one either, so it gives no break and counts as a visible character.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// Scripts written without spaces may break between any two of their characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}
}  // namespace

// A keyed text is looked up lazily: only when the table's generation differs from the one last
// resolved. The const_cast is needed because text_ also holds literal texts and is not mutable.
const std::string& Text::text() const {
    if (!key_.empty() && resolvedGeneration_ != TextStrings::Generation()) {
        resolvedGeneration_ = TextStrings::Generation();
        const_cast<std::string&>(text_) = TextStrings::Resolve(key_, args_);
    }
    return text_;
}

void Text::SetText(std::string_view t) {
    // With a key set, even an equal text goes on, since the key has to be dropped or the next
    // generation would replace the literal.
    if (key_.empty() && t == text_) return;
    key_.clear();
    args_.clear();
    text_.assign(t);
    SetVerticesDirty();
}

void Text::SetKey(std::string_view key, std::vector<std::string> args) {
    if (key == key_ && args == args_) return;
    key_.assign(key);
    args_ = std::move(args);
    // Generation 0 marks the text as unresolved, so the next text() looks the new key up; text_
    // keeps the old string until then.
    resolvedGeneration_ = 0;
    SetVerticesDirty();
}

void Text::SetMaxVisibleCharacters(int n) {
    if (n == maxVisibleCharacters_) return;
    maxVisibleCharacters_ = n;
    SetVerticesDirty();
}

// Returns nullptr when the font can't be loaded. reported_ limits the error to one per Text, since
// this runs at each Populate.
Font* Text::ResolveFont() {
    if (!font_.path().empty() || font_.shared()) {
        Font* f = font_.get();
        if (!f && !reported_) {
            reported_ = true;
            Log::Errorf("[UI] Text on \"{}\": font \"{}\" is missing; nothing is drawn",
                        gameObject() ? gameObject()->name() : std::string(), font_.path());
        }
        return f;
    }
    // No font named: the body font of the content.
    static const char* kDefault = "Art/Fonts/Quicksand-Medium";
    // The default is stored in font_, so font() and the visited fields show it from now on.
    font_ = AssetRef<Font>(std::string(kDefault));
    return font_.get();
}

void Text::Parse() {
    const std::uint32_t col = PackColor(drawColor());
    text();  // a keyed text follows the language
    // The colour is part of the cache key because it is baked into each character's style as the
    // base; a fade therefore parses again.
    if (parsed_ && parsedFor_ == text_ && parsedColor_ == col) return;
    parsed_ = true;
    parsedFor_ = text_;
    parsedColor_ = col;
    DecodeUtf8(text_, decoded_);
    TextStyle base;
    base.color = col;
    TextMarkup::Parse(decoded_, base, spriteSheet.get(), chars_, richText);
}

// Breaks lines greedily and returns the widest line and the block's height. A width of 0 or less
// turns wrapping off.
Vector2 Text::Layout(Font& font, float size, float width) {
    const std::size_t n = chars_.size();
    placed_.resize(n);
    lines_.clear();
    missingGlyphs_ = 0;
    for (const MarkupChar& c : chars_)
        if (c.sprite == -1 && c.codepoint != U'\n' && c.codepoint != 0xFFFC && !IsSpace(c.codepoint) &&
            !font.HasGlyph(c.codepoint))
            ++missingGlyphs_;
    // Taken from the base size, not the character's own: size 50 with characterSpacing 4 adds 2
    // units after each character.
    const float spacing = characterSpacing * size / 100.f;
    Line line;
    float pen = 0;
    int lastSpace = -1;
    // A size in pixels wins over a scale, and scripts shrink either: base 40 at scale 1.5 in
    // superscript gives 40 * 1.5 * 0.7 = 42.
    auto charSize = [&](const TextStyle& s) {
        float px = s.sizePx > 0 ? s.sizePx : size * s.sizeScale;
        return s.script != 0 ? px * kScriptScale : px;
    };
    auto advanceOf = [&](std::size_t i) {
        const MarkupChar& c = chars_[i];
        const float em = charSize(c.style);
        // An icon takes a slot of 1.1 em. Populate centres the picture in the same 1.1, so the two
        // must change together.
        if (c.codepoint == 0xFFFC) return em * 1.1f + spacing;
        float a = font.GetGlyph(c.codepoint).advance * em + spacing;
        if (i + 1 < n && chars_[i + 1].sprite == -1) a += font.Kerning(c.codepoint, chars_[i + 1].codepoint) * em;
        return a;
    };
    // Closes the line as [begin, end) and opens the next at next, with the pen back at 0. The
    // characters up to end must already be placed, as the width is read from their x; the letter
    // spacing after the last one is taken off.
    auto finish = [&](int end, int next) {
        line.end = end;
        // Trailing spaces take no width.
        float w = 0;
        for (int k = line.begin; k < end; ++k)
            if (!IsSpace(chars_[static_cast<std::size_t>(k)].codepoint))
                w = std::max(w, placed_[static_cast<std::size_t>(k)].x + advanceOf(static_cast<std::size_t>(k)) - spacing);
        line.width = w;
        lines_.push_back(line);
        line = Line();
        line.begin = next;
        pen = 0;
        lastSpace = -1;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const MarkupChar& c = chars_[i];
        if (c.codepoint == U'\n') {
            // The newline lies outside both lines' ranges, so its line index is set here. A text
            // ending in a newline gets an empty last line.
            placed_[i] = {pen, 0, charSize(c.style), static_cast<int>(lines_.size())};
            finish(static_cast<int>(i), static_cast<int>(i) + 1);
            continue;
        }
        if (line.begin == static_cast<int>(i)) line.align = c.style.align;
        const float a = advanceOf(i);
        // The 0.01 absorbs float rounding. A line's first character never wraps, which keeps each
        // line from being empty, and spaces may hang over the edge.
        if (wordWrap && width > 0 && pen + a > width + 0.01f && static_cast<int>(i) > line.begin && !IsSpace(c.codepoint)) {
            if (lastSpace >= line.begin) {
                const int restart = lastSpace + 1;
                finish(lastSpace, restart);
                // Re-place the word that moved down.
                for (int k = restart; k < static_cast<int>(i); ++k) {
                    placed_[static_cast<std::size_t>(k)].x = pen;
                    pen += advanceOf(static_cast<std::size_t>(k));
                }
                // The loop has already passed this line's first character, so the check at its top
                // can't set the alignment any more.
                line.align = chars_[static_cast<std::size_t>(restart)].style.align;
            } else if (BreaksAnywhere(c.codepoint) || BreaksAnywhere(chars_[i - 1].codepoint)) {
                finish(static_cast<int>(i), static_cast<int>(i));
                line.align = c.style.align;
            }
            // A single word wider than the line is never cut: it overflows, and Populate shrinks it.
        }
        placed_[i] = {pen, 0, charSize(c.style), 0};
        pen += a;
        if (IsSpace(c.codepoint)) lastSpace = static_cast<int>(i);
    }
    // Runs for empty text too, so there is at least one line.
    finish(static_cast<int>(n), static_cast<int>(n));

    // Line heights from the largest character on each line.
    float total = 0, maxWidth = 0;
    const float gap = lineSpacing * size / 100.f;
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        Line& ln = lines_[l];
        float big = 0;
        for (int k = ln.begin; k < ln.end; ++k) big = std::max(big, placed_[static_cast<std::size_t>(k)].size);
        // An empty line takes the height of the base size.
        if (big <= 0) big = size;
        ln.ascent = font.ascent() * big;
        ln.descent = font.descent() * big;
        ln.height = font.lineHeight() * big + (l + 1 < lines_.size() ? gap : 0);
        for (int k = ln.begin; k < ln.end; ++k) placed_[static_cast<std::size_t>(k)].line = static_cast<int>(l);
        total += ln.height;
        maxWidth = std::max(maxWidth, ln.width);
    }
    // The last line counts only its ascent and descent, without the leading below. With ascent
    // 0.8, descent -0.2 and line height 1.2 at size 50, two lines give 60 + 50 = 110.
    if (!lines_.empty()) total -= lines_.back().height - (lines_.back().ascent - lines_.back().descent);
    return {maxWidth, total};
}

// Half a unit of slack keeps rounding from rejecting a size. This runs a full Layout, so a failed
// try leaves its lines behind.
bool Text::Fits(Font& font, float size, const Rect& rect) {
    Vector2 s = Layout(font, size, rect.width);
    return s.y <= rect.height + 0.5f && s.x <= rect.width + 0.5f;
}

// Measures at fontSize, without autoSize or the accessibility scale; when wrapping, the height
// depends on the rectangle's current width.
Vector2 Text::preferredSize() {
    Font* f = ResolveFont();
    if (!f) return Vector2(0);
    Parse();
    return Layout(*f, fontSize, wordWrap && rectTransform() ? rectTransform()->rect().width : 0);
}

void Text::Populate(UiMesh& mesh, const Rect& rect) {
    Font* font = ResolveFont();
    // Reset before the font check, so a Text without a font reports no lines, characters or
    // overflow.
    lineCount_ = characterCount_ = 0;
    overflowed_ = false;
    if (!font) return;
    Parse();
    float size = fontSize;
    // Larger text: up to textScale times the size, as far as the rectangle has room.
    const float scale = Accessibility::textScale;
    // Text that doesn't fit at its own size is not enlarged. Otherwise lo is always a size that
    // fits, and six halvings narrow 40 to 60 down to about 0.3.
    if (!autoSize && scale > 1.f && Fits(*font, fontSize, rect)) {
        float lo = fontSize, hi = fontSize * scale;
        if (Fits(*font, hi, rect)) {
            lo = hi;
        } else {
            for (int it = 0; it < 6; ++it) {
                const float mid = (lo + hi) * 0.5f;
                if (Fits(*font, mid, rect)) lo = mid;
                else hi = mid;
            }
        }
        size = lo;
    }
    if (autoSize) {
        // The limits may be given in either order, and textScale raises only the upper one. If no
        // tried size fits, lo stays at the minimum.
        float lo = std::min(fontSizeMin, fontSizeMax), hi = std::max(fontSizeMin, fontSizeMax) * std::max(scale, 1.f);
        if (Fits(*font, hi, rect)) {
            size = hi;
        } else {
            for (int it = 0; it < 8; ++it) {
                float mid = (lo + hi) * 0.5f;
                if (Fits(*font, mid, rect)) lo = mid;
                else hi = mid;
            }
            size = lo;
        }
    }
    // Needed even after a search, whose last try may have been a size that failed.
    Vector2 block = Layout(*font, size, rect.width);
    // A word longer than the rectangle is wide: shrink until the widest line fits rather than cut it.
    for (int it = 0; it < 4 && rect.width > 0 && block.x > rect.width + 0.5f && size > 1; ++it) {
        size = std::max(1.f, size * rect.width / block.x * 0.995f);
        block = Layout(*font, size, rect.width);
    }
    fontSizeUsed_ = size;
    overflowed_ = block.x > rect.width + 0.5f || block.y > rect.height + 0.5f;
    lineCount_ = static_cast<int>(lines_.size());

    // Baselines and line starts.
    float top = rect.yMax();
    // For a rectangle from y 0 to 200 and the 110-high block above, Middle gives top 100 + 55 =
    // 155. With ascent 40 and line height 60 the baselines are 115 and 55, and the ink ends at 45.
    if (verticalAlignment == VerticalAlignment::Middle) top = rect.center().y + block.y * 0.5f;
    else if (verticalAlignment == VerticalAlignment::Bottom) top = rect.yMin() + block.y;
    float y = top;
    std::vector<float>& lineX = lineX_;
    lineX.resize(lines_.size());
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        Line& ln = lines_[l];
        const float baseline = y - ln.ascent;
        HorizontalAlignment h = horizontalAlignment;
        // The cast relies on TextAlign numbering left, centre and right as HorizontalAlignment
        // does.
        if (ln.align != TextAlign::Default) h = static_cast<HorizontalAlignment>(ln.align);
        lineX[l] = h == HorizontalAlignment::Left ? rect.xMin()
                   : h == HorizontalAlignment::Center ? rect.center().x - ln.width * 0.5f
                                                      : rect.xMax() - ln.width;
        for (int k = ln.begin; k < ln.end; ++k) placed_[static_cast<std::size_t>(k)].baseline = baseline;
        y -= ln.height;
    }

    const std::shared_ptr<Texture2D>& atlasRef = font->atlas();
    std::shared_ptr<Texture> atlas = atlasRef;
    const float range = font->distanceRange();
    const Rect solid = font->solidUv();
    // The glyph's edge lies at 0.5 in the distance field and lower values lie outside it. Width
    // 0.06 with a range of 0.2 gives 0.5 - 0.15 = 0.35; the lower clamp keeps a wide rim inside
    // the field.
    const float outlineEdge = std::clamp(0.5f - 0.5f * outlineWidth / range, 0.02f, 0.5f);
    const float alpha = drawColor().a;
    const float softness = std::max(shadowSoftness, 0.f);

    // Which characters are visible at all (maxVisibleCharacters counts drawn characters).
    int visible = 0;

    // Alpha is the top byte: 200 at 0.5 becomes 100. Outline and shadow need this to fade with the
    // graphic, while faces carry their alpha from Parse.
    auto withAlpha = [](std::uint32_t rgba, float a) {
        auto v = static_cast<std::uint32_t>(std::lround(float(rgba >> 24) * std::clamp(a, 0.f, 1.f)));
        return (rgba & 0x00ffffffu) | (v << 24);
    };
    const std::uint32_t outlineCol = withAlpha(PackColor(outlineColor), alpha);
    const std::uint32_t shadowCol = withAlpha(PackColor(shadowColor), alpha);

    // Pass 0 marks, 1 shadow, 2 outline, 3 faces.
    auto emit = [&](int pass) {
        visible = 0;
        const Vector2 off = pass == 1 ? shadowOffset : Vector2(0);
        for (std::size_t i = 0; i < chars_.size(); ++i) {
            const MarkupChar& c = chars_[i];
            if (c.codepoint == U'\n') continue;
            const bool space = IsSpace(c.codepoint);
            if (!space) {
                if (visible >= maxVisibleCharacters_) break;
                ++visible;
            }
            const Placed& p = placed_[i];
            const Line& ln = lines_[static_cast<std::size_t>(p.line)];
            // Offsets not in pixels are ems of the base size. At size 40 a superscript rises 14
            // and a subscript drops 4.8, on top of the markup's own offset.
            float voff = c.style.voffsetPx ? c.style.voffset : c.style.voffset * size;
            if (c.style.script > 0) voff += size * 0.35f;
            if (c.style.script < 0) voff -= size * 0.12f;
            const float x0 = lineX[static_cast<std::size_t>(p.line)] + p.x + off.x;
            const float base = p.baseline + voff + off.y;
            const float em = p.size;
            float adv = c.codepoint == 0xFFFC ? em * 1.1f : font->GetGlyph(c.codepoint).advance * em;
            if (pass == 0) {
                if (c.style.mark) {
                    // Up to the next character, so neighbouring marks meet without overlapping.
                    float w = adv;
                    if (i + 1 < chars_.size() && placed_[i + 1].line == p.line && chars_[i + 1].codepoint != U'\n')
                        w = placed_[i + 1].x - p.x;
                    // The height comes from the line, not the character, so mixed sizes share one
                    // even band.
                    mesh.AddRect({x0, p.baseline + ln.descent, w, ln.ascent - ln.descent}, solid, c.style.mark, {1, 0.5f, 0, 0});
                }
                continue;
            }
            const std::uint32_t col = pass == 1 ? shadowCol : pass == 2 ? outlineCol : c.style.color;
            // A lower edge makes a fatter shape: bold faces use 0.43. The shadow starts from the
            // outline's edge when there is one, so it matches the rimmed shape.
            const float edge = pass == 2 ? outlineEdge - (c.style.bold ? kBoldEdge : 0)
                               : pass == 1 ? (outlineWidth > 0 ? outlineEdge : 0.5f) - (c.style.bold ? kBoldEdge : 0)
                                           : 0.5f - (c.style.bold ? kBoldEdge : 0);
            const Vector4 params(1, edge, pass == 1 ? softness : 0, 0);
            if (c.sprite == -1 && !space) {
                const Font::Glyph& g = font->GetGlyph(c.codepoint);
                if (!g.empty) {
                    Rect q{x0 + g.quad.x * em, base + g.quad.y * em, g.quad.width * em, g.quad.height * em};
                    const float shear = c.style.italic ? kItalicShear : 0;
                    // The slant is measured from the baseline, which stays put: a top 30 above it
                    // moves 6 right, a bottom 10 below it moves 2 left.
                    const float sb = shear * (q.yMin() - base), st = shear * (q.yMax() - base);
                    const Vector2 pos[4] = {{q.xMin() + sb, q.yMin()}, {q.xMin() + st, q.yMax()}, {q.xMax() + st, q.yMax()},
                                            {q.xMax() + sb, q.yMin()}};
                    const Vector2 uv[4] = {{g.uv.xMin(), g.uv.yMin()}, {g.uv.xMin(), g.uv.yMax()},
                                           {g.uv.xMax(), g.uv.yMax()}, {g.uv.xMax(), g.uv.yMin()}};
                    mesh.AddQuad(pos, uv, col, params);
                }
            }
            // The width includes the letter spacing so that the pieces join up. They use the
            // atlas's solid spot, which avoids a texture switch.
            if (pass != 2 && (c.style.underline || c.style.strike)) {
                const float thick = std::max(em * 0.06f, 1.f);
                const float w = adv + (i + 1 < chars_.size() ? characterSpacing * size / 100.f : 0);
                if (c.style.underline) mesh.AddRect({x0, base - em * 0.12f - thick, w, thick}, solid, col, {1, 0.5f, 0, 0});
                if (c.style.strike) mesh.AddRect({x0, base + em * 0.28f, w, thick}, solid, col, {1, 0.5f, 0, 0});
            }
        }
    };
    mesh.UseTexture(atlas);
    emit(0);
    if (shadow) emit(1);
    if (outlineWidth > 0) emit(2);
    emit(3);
    // Taken from the face pass, before the icon loop starts the count again.
    characterCount_ = visible;

    // Icons, drawn over the glyphs with their own picture.
    const SpriteSheet* sheet = spriteSheet.get();
    if (sheet && sheet->texture.get()) {
        std::shared_ptr<Texture> sheetTex = sheet->texture.asset();
        bool used = false;
        // Counts as the passes do, so an icon is revealed in turn with the letters around it.
        visible = 0;
        for (std::size_t i = 0; i < chars_.size(); ++i) {
            const MarkupChar& c = chars_[i];
            if (c.codepoint == U'\n') continue;
            if (!IsSpace(c.codepoint)) {
                if (visible >= maxVisibleCharacters_) break;
                ++visible;
            }
            if (c.sprite < 0) continue;
            if (!used) {
                mesh.UseTexture(sheetTex);
                used = true;
            }
            const Placed& p = placed_[i];
            const Rect& px = sheet->sprites[static_cast<std::size_t>(c.sprite)].rect;
            // At size 40 the icon is 42 high in a 44 slot; a square one is 42 wide and starts 1
            // unit in. A region without height is drawn square.
            const float h = p.size * 1.05f;
            const float w = px.height > 0 ? h * px.width / px.height : h;
            float voff = c.style.voffsetPx ? c.style.voffset : c.style.voffset * size;
            const float x0 = lineX[static_cast<std::size_t>(p.line)] + p.x + (p.size * 1.1f - w) * 0.5f;
            const float y0 = p.baseline + voff + font->descent() * p.size * 0.6f;
            // Only the text's alpha is applied, so icons fade with it but keep their own colours.
            mesh.AddRect({x0, y0, w, h}, sheet->uvRect(c.sprite), withAlpha(0xffffffffu, (c.style.color >> 24) / 255.f));
        }
    }
}

}  // namespace tf
