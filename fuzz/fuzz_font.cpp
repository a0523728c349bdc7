// Fuzzes the font reader as the UI loads fonts: any text as a baked font (the glyph table and kerning
// pairs beside an atlas picture, which is not read here), then what the UI does with one: look glyphs
// up, measure, kern. Nothing may crash or read outside what was parsed.
#include "engine/core/Log.h"
#include "engine/reflect/JsonOverwriter.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Font.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tf::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::JsonDocument json;
    std::string error;
    if (!json.Parse(std::string_view(reinterpret_cast<const char*>(data), size), error) || !json.root().IsObject())
        return 0;
    tf::Font font;
    tf::ReadOptions options;
    options.reportUnknown = true;
    options.resolveAssets = false;  // the file alone: the atlas is not read
    tf::RecordRef record{&font, [](void* o, tf::FieldVisitor& v) { static_cast<tf::Asset*>(o)->Visit(v); }};
    tf::ReadResult read = tf::JsonOverwriter::Overwrite(json.root(), record, options);
    tf::TypeRegistry::Validate(font, read.problems);
    font.OnLoaded();
    for (char32_t cp : {U'A', U'g', U'0', U' ', U'\u00e9', U'\u4e2d', U'\u25a1', char32_t(0x10FFFF)}) {
        (void)font.HasGlyph(cp);
        (void)font.Kerning(U'A', cp);
        (void)font.GetGlyph(cp);
        (void)font.SourceOf(cp);
    }
    return 0;
}
