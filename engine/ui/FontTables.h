// Checks a TrueType file against itself before the glyph reader sees it. The reader (stb_truetype)
// trusts every offset and count in the file; this walks the same tables it will (directory, cmap,
// head, hhea, hmtx, maxp, loca, every glyph in glyf, kern and GPOS pair kerning) and refuses the file,
// naming the table, when anything points past its table or the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tf {

struct FontTablesReport {
    bool ok = false;
    std::string why;            // set when !ok: "glyf: glyph 12 runs past its end"
};

// Fonts read at run time are small; a larger file is refused before anything else is read.
inline constexpr std::size_t kMaxFontBytes = 16u << 20;
// Composite glyphs may nest this deep (each level is a recursion in the reader).
inline constexpr int kMaxCompositeDepth = 8;

FontTablesReport CheckFontTables(const std::uint8_t* data, std::size_t size);

}  // namespace tf
