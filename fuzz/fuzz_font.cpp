// Fuzzes font loading as the UI reads fonts at run time: any bytes either pass the table check and are
// then safe to measure and render, or are refused with a reason before the glyph reader sees them.
#include "engine/core/Log.h"
#include "engine/ui/Font.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tf::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::Font font;
    std::string why;
    if (!font.Load(std::vector<std::uint8_t>(data, data + size), &why)) {
        if (why.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    // What the UI does with a font: look glyphs up, measure, kern and render a few.
    for (char32_t cp : {U'A', U'g', U'0', U' ', U'\u00e9', U'\u4e2d'}) {
        (void)font.HasGlyph(cp);
        (void)font.Kerning(U'A', cp);
        (void)font.GetGlyph(cp);
    }
    return 0;
}
