// TextMarkup: the rich-text tags a Text understands, parsed into characters that each carry their
// style. Tags: <b> <i> <u> <s> <sup> <sub> <color=#RRGGBB[AA]> <size=N%|Npx|N> <align=left|center|right>
// <voffset=Nem|Npx> <mark=#RRGGBBAA> <sprite name="x"> <sprite index=N> <font="x"> (accepted, the
// text keeps its font), each closed by its </tag>. A tag that is not one of these, or has a value
// that does not parse, is drawn as text, and so is a "<" with no ">" within kMaxTagLength characters:
// parsing is linear in the input, whatever it holds.
//   TextMarkup::Parse(U"<b>Gold</b> 12", base, nullptr, out);
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class SpriteSheet;

enum class TextAlign : std::int8_t { Default = -1, Left = 0, Center = 1, Right = 2 };

struct TextStyle {
    std::uint32_t color = 0xffffffffu;  // RGBA8 as PackColor writes it
    float sizeScale = 1;                // times the text's font size (percent tags)
    float sizePx = 0;                   // > 0: an absolute size (px tags)
    float voffset = 0;                  // ems of the text's font size (pixels when voffsetPx)
    bool voffsetPx = false;
    std::uint32_t mark = 0;             // highlight colour; 0 = none
    std::uint8_t bold = 0, italic = 0, underline = 0, strike = 0;
    std::int8_t script = 0;  // +1 superscript, -1 subscript
    TextAlign align = TextAlign::Default;
    bool operator==(const TextStyle&) const = default;
};

struct MarkupChar {
    char32_t codepoint = 0;
    int sprite = -1;  // an index into the sprite sheet (codepoint is U+FFFC); -2: a sprite not found
    TextStyle style;
};

class TextMarkup {
public:
    static constexpr std::size_t kMaxTagLength = 128;
    // Parses `text` (already decoded) into `out` (cleared first). Sprite names are looked up in
    // `sprites` when given. With richText false every character is literal.
    static void Parse(std::u32string_view text, const TextStyle& base, const SpriteSheet* sprites,
                      std::vector<MarkupChar>& out, bool richText = true);
    // Characters looked at by Parse since the start (each of the text, and each a tag scan reads): what
    // a test measures the parser's growth with.
    static std::uint64_t scannedCharacters();
    // Reads "#RRGGBB" or "#RRGGBBAA" (quotes allowed); false when it is neither.
    static bool ParseHexColor(std::u32string_view value, std::uint32_t& rgba);
};

}  // namespace tf
