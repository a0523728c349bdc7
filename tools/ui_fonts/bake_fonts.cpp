// Bakes the UI's faces (faces.json) into signed-distance atlases for the game, at build time, so the
// game never rasterises a glyph or parses a font file. The characters are every one that the shipped
// text can show: all string values of every JSON file under the content root (the strings tables of
// every language, the pseudo-language, the scenes and prefabs), printable ASCII for numbers, and the
// fallback box. Each character comes from the first source font that has it. FreeType (Debian's
// libfreetype) reads the fonts and renders the distance fields.
//   bake_fonts FACES.json OUT_DIR TEXT_ROOT...   writes OUT_DIR/<face>.json and <face>.atlas.png, for the
//                                                characters of every TEXT_ROOT (content roots like _Game)
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// The width is fixed and the height grows with the glyphs; both serve as divisors when texel
// positions become uv coordinates.
constexpr int kAtlasWidth = 1024;
// Side, in texels, of a filled square in the atlas's bottom left corner.
constexpr int kSolid = 4;

[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "bake_fonts: %s\n", why.c_str());
    std::exit(1);
}

// Turns UTF-8 into code points: the lead byte's top bits give the length n, and each following
// byte adds six bits. For C3 A9, C3 >> 5 is 6, so n is 2; the lead leaves 3, and (3 << 6) | 0x29
// is 0xE9. A byte that fits no lead pattern stands for itself.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // The size test ends a sequence that the string cuts short. The 0x3F mask also removes the
        // sign bits that a negative char brings along.
        for (int k = 1; k < n && i + std::size_t(k) < s.size(); ++k) cp = (cp << 6) | (s[i + std::size_t(k)] & 0x3F);
        out.push_back(cp);
        i += std::size_t(n);
    }
    return out;
}

// Every string value (and key) below a JSON value: characters and the pairs that stand side by side.
void Collect(const json& v, std::set<char32_t>& chars, std::set<std::pair<char32_t, char32_t>>& pairs) {
    auto take = [&](const std::string& s) {
        const std::u32string d = Decode(s);
        for (std::size_t i = 0; i < d.size(); ++i) {
            // Control characters such as line breaks get no glyph. They still enter the pairs, and
            // the kerning loop drops those because it finds no glyph for them.
            if (d[i] >= 0x20) chars.insert(d[i]);
            if (i + 1 < d.size()) pairs.emplace(d[i], d[i + 1]);
        }
    };
    if (v.is_string()) take(v.get<std::string>());
    else if (v.is_object())
        for (auto it = v.begin(); it != v.end(); ++it) {
            take(it.key());
            Collect(it.value(), chars, pairs);
        }
    else if (v.is_array())
        for (const auto& e : v) Collect(e, chars, pairs);
}

// One font file of a face; its position in the list is its priority. Copies share the same
// FreeType handle, which main opens and releases itself, so this struct must not free it.
struct Source {
    std::string name, file;
    // Pixels per em when rendering, and how many pixels the distance field reaches on either side
    // of the outline.
    int emPixels = 48, spread = 6;
    FT_Face face = nullptr;
};

// One character's glyph, filled in two steps: the rendering loop sets everything but x and y,
// which the packing sets. A width of 0 marks a blank glyph, which takes no atlas space but keeps
// its advance.
struct Baked {
    char32_t c = 0;
    int source = 0;
    int w = 0, h = 0, left = 0, top = 0, emPixels = 48;
    float advance = 0;  // ems
    std::vector<unsigned char> sdf;  // top row first
    int x = 0, y = 0;   // in the atlas, bottom row first
};

// Five significant digits keep the JSON short and still resolve one texel: 1/1024 is written as
// 0.00097656.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5g", v);
    return buf;
}

std::string RectJson(double x, double y, double w, double h) {
    return "{\"x\": " + Num(x) + ", \"y\": " + Num(y) + ", \"width\": " + Num(w) + ", \"height\": " + Num(h) + "}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) Die("usage: bake_fonts FACES.json OUT_DIR TEXT_ROOT...");
    const fs::path facesFile = argv[1], outDir = argv[2];
    std::ifstream in(facesFile);
    if (!in) Die("cannot read " + facesFile.string());
    const json config = json::parse(in);
    const int defaultEm = config.value("emPixels", 48), defaultSpread = config.value("spread", 6);
    fs::create_directories(outDir);

    // The characters of all shipped text; what the bake writes itself is left out.
    std::set<char32_t> chars;
    std::set<std::pair<char32_t, char32_t>> pairs;
    for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
    chars.insert(0x25A1);  // the box a missing character is drawn as
    std::vector<fs::path> files;
    for (int a = 3; a < argc; ++a) {
        const fs::path root = argv[a];
        if (!fs::is_directory(root)) continue;
        // The exclusion looks at the immediate parent directory's name, so JSON in a subdirectory
        // of Fonts is still read.
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file() && e.path().extension() == ".json" &&
                e.path().parent_path().filename() != "Fonts")  // what a bake writes itself
                files.push_back(e.path());
    }
    // Directory iteration has no defined order; sorting makes the first bad file reported the same
    // on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::ifstream jf(f);
        // With exceptions off, a syntax error gives a discarded value, so the message can name the
        // file.
        json doc = json::parse(jf, nullptr, false);
        if (doc.is_discarded()) Die(f.string() + ": not JSON");
        Collect(doc, chars, pairs);
    }

    FT_Library lib = nullptr;
    // FreeType calls return 0 on success, so a nonzero result is the failure branch here and
    // below.
    if (FT_Init_FreeType(&lib)) Die("FreeType does not start");
    for (const json& faceConfig : config.at("faces")) {
        const std::string faceName = faceConfig.at("name");
        std::vector<Source> sources;
        for (const json& s : faceConfig.at("sources")) {
            Source src;
            src.name = s.at("name");
            src.file = s.at("file");
            src.emPixels = s.value("emPixels", defaultEm);
            src.spread = s.value("spread", defaultSpread);
            if (FT_New_Face(lib, src.file.c_str(), 0, &src.face)) Die(src.file + ": cannot be read as a font (is its Debian package installed?)");
            sources.push_back(src);
        }
        // The field's reach in ems. The font file holds one such number for all its glyphs, so the
        // sources must agree: 6 at 48 pixels is 0.125, and a source at 96 pixels needs a spread of
        // 12. The source list must not be empty.
        const double range = double(sources[0].spread) / sources[0].emPixels;
        for (const Source& s : sources)
            if (std::abs(double(s.spread) / s.emPixels - range) > 1e-9) Die(faceName + ": every source needs the same spread / emPixels");

        std::vector<Baked> glyphs;
        std::vector<char32_t> missing;
        // The set runs in ascending order, so the glyphs in the output are sorted by code point.
        for (char32_t c : chars) {
            int si = -1;
            FT_UInt index = 0;
            // Index 0 is FreeType's answer for a character the font lacks; the loop stops at the
            // first source with another index.
            for (std::size_t k = 0; k < sources.size() && si < 0; ++k)
                if ((index = FT_Get_Char_Index(sources[k].face, FT_ULong(c))) != 0) si = int(k);
            if (si < 0) {
                missing.push_back(c);
                continue;
            }
            Source& src = sources[std::size_t(si)];
            FT_Set_Pixel_Sizes(src.face, 0, FT_UInt(src.emPixels));
            FT_Int spread = src.spread;
            // The spread belongs to the library's renderer modules, not to a face, so it is set
            // again for each glyph's source before rendering.
            FT_Property_Set(lib, "sdf", "spread", &spread);
            FT_Property_Set(lib, "bsdf", "spread", &spread);
            // Without hinting the outline keeps its designed shape and can be scaled freely;
            // without embedded bitmaps an outline is loaded wherever the font has one.
            if (FT_Load_Glyph(src.face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) Die(src.name + ": glyph cannot be loaded");
            Baked b;
            b.c = c;
            b.source = si;
            b.emPixels = src.emPixels;
            // FreeType gives the advance in 1/64 pixel: 1536 is 24 pixels, or 0.5 em at 48 pixels
            // per em.
            b.advance = float(src.face->glyph->advance.x) / 64.f / float(src.emPixels);
            const bool blank = src.face->glyph->outline.n_points == 0 || c == U' ' || c == 0x3000;
            if (!blank) {
                if (FT_Render_Glyph(src.face->glyph, FT_RENDER_MODE_SDF)) Die(src.name + ": glyph cannot be rendered");
                const FT_Bitmap& bm = src.face->glyph->bitmap;
                b.w = int(bm.width);
                b.h = int(bm.rows);
                // Read after rendering, because the distance field's margin widens the bitmap and
                // moves its offsets.
                b.left = src.face->glyph->bitmap_left;
                b.top = src.face->glyph->bitmap_top;
                b.sdf.resize(std::size_t(b.w) * std::size_t(b.h));
                // The next load reuses the glyph slot, so the pixels are copied out now. Rows are
                // stepped by pitch, which need not equal the width.
                for (int y = 0; y < b.h; ++y)
                    for (int x = 0; x < b.w; ++x) b.sdf[std::size_t(y * b.w + x)] = bm.buffer[y * bm.pitch + x];
            }
            glyphs.push_back(std::move(b));
        }

        // Shelf packing, tallest first; row 0 is the bottom of the atlas, the solid patch in its corner.
        std::vector<Baked*> order;
        // These pointers, and those in byChar below, point into glyphs, which must not grow from
        // here on.
        for (Baked& b : glyphs)
            if (b.w > 0) order.push_back(&b);
        // Similar heights share a shelf and waste little space. The stable sort keeps equal
        // heights in code point order, so the layout is repeatable.
        std::stable_sort(order.begin(), order.end(), [](const Baked* a, const Baked* b) { return a->h > b->h; });
        // The first shelf starts to the right of the solid patch and is at least as high as the
        // patch plus its margin, so the next shelf clears it too.
        int penX = kSolid + 2, penY = 0, rowH = kSolid + 2;
        for (Baked* b : order) {
            // One texel stays free after each glyph. At penX 1000 a width of 23 still fits, since
            // 1024 is not above the limit; 24 opens a new shelf.
            if (penX + b->w + 1 > kAtlasWidth) {
                penX = 0;
                penY += rowH + 1;
                rowH = 0;
            }
            b->x = penX;
            b->y = penY;
            penX += b->w + 1;
            rowH = std::max(rowH, b->h);
        }
        // Rounds up to a multiple of 16: with penY 100 and rowH 40, 141 becomes 144.
        const int height = ((penY + rowH + 1) + 15) / 16 * 16;
        std::vector<unsigned char> px(std::size_t(kAtlasWidth) * std::size_t(height) * 2, 0);
        // Two bytes per pixel, grey and alpha: grey is white throughout and the distance goes into
        // alpha, where the untouched 0 means far outside.
        for (std::size_t i = 0; i < px.size(); i += 2) px[i] = 255;
        auto at = [&](int x, int yBottom) -> unsigned char& {
            const int row = height - 1 - yBottom;  // the file stores the top row first
            return px[(std::size_t(row) * kAtlasWidth + std::size_t(x)) * 2 + 1];
        };
        for (int y = 0; y < kSolid; ++y)
            for (int x = 0; x < kSolid; ++x) at(x, y) = 255;
        // Glyph rows run top first and atlas y runs upward, hence the flip; at() flips again, so
        // glyphs stand upright in the PNG.
        for (const Baked* b : order)
            for (int y = 0; y < b->h; ++y)
                for (int x = 0; x < b->w; ++x) at(b->x + x, b->y + (b->h - 1 - y)) = b->sdf[std::size_t(y * b->w + x)];

        const std::string atlasName = faceName + ".atlas.png";
        if (!stbi_write_png((outDir / atlasName).string().c_str(), kAtlasWidth, height, 2, px.data(), kAtlasWidth * 2))
            Die("cannot write " + (outDir / atlasName).string());

        // Metrics of the first source; kerning of the pairs the text holds, within one source.
        const FT_Face primary = sources[0].face;
        const double upem = primary->units_per_EM;
        const double ascent = primary->ascender / upem, descent = primary->descender / upem;
        // The descender is normally negative, so ascent - descent is the full line extent. With
        // 0.9, -0.3 and a height of 1.3, the gap is 0.1; a smaller height gives 0.
        const double gap = std::max(0.0, primary->height / upem - (ascent - descent));
        std::map<char32_t, const Baked*> byChar;
        for (const Baked& b : glyphs) byChar[b.c] = &b;
        std::ostringstream kern;
        int kernCount = 0;
        for (const auto& [a, c] : pairs) {
            auto ia = byChar.find(a), ib = byChar.find(c);
            // Glyph indices have meaning within a single font, so a pair split between two sources
            // cannot be looked up.
            if (ia == byChar.end() || ib == byChar.end() || ia->second->source != ib->second->source) continue;
            const Source& src = sources[std::size_t(ia->second->source)];
            if (!FT_HAS_KERNING(src.face)) continue;
            FT_Vector k{};
            // Unscaled kerning comes in font units, independent of the pixel size set last: -80 at
            // 1000 units per em becomes -0.08.
            FT_Get_Kerning(src.face, FT_Get_Char_Index(src.face, FT_ULong(a)), FT_Get_Char_Index(src.face, FT_ULong(c)),
                           FT_KERNING_UNSCALED, &k);
            if (k.x == 0) continue;
            kern << (kernCount++ ? ",\n    " : "\n    ") << "{\"a\": " << unsigned(a) << ", \"b\": " << unsigned(c)
                 << ", \"k\": " << Num(double(k.x) / src.face->units_per_EM) << "}";
        }

        const double fw = kAtlasWidth, fh = height;
        std::ostringstream out;
        out << "{\n  \"$type\": \"Font\",\n  \"atlas\": \"Art/Fonts/" << faceName << ".atlas\",\n";
        out << "  \"ascent\": " << Num(ascent) << ",\n  \"descent\": " << Num(descent) << ",\n  \"lineGap\": " << Num(gap) << ",\n";
        out << "  \"distanceRange\": " << Num(range) << ",\n";
        // Inset by one texel on each side, so filtered sampling inside the rectangle never blends
        // in the patch's neighbours.
        out << "  \"solid\": " << RectJson(1 / fw, 1 / fh, (kSolid - 2) / fw, (kSolid - 2) / fh) << ",\n";
        out << "  \"sources\": [";
        for (std::size_t k = 0; k < sources.size(); ++k) out << (k ? ", " : "") << "\"" << sources[k].name << "\"";
        out << "],\n  \"glyphs\": [";
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const Baked& b = glyphs[i];
            const double em = b.emPixels;
            out << (i ? ",\n    " : "\n    ") << "{\"c\": " << unsigned(b.c) << ", \"quad\": ";
            // The quad is in ems from the pen position on the baseline, y upward. With top 30,
            // height 42 and 48 pixels per em, its y is -0.25 and its height 0.875. Blank glyphs
            // get empty rectangles.
            if (b.w > 0)
                out << RectJson(b.left / em, (b.top - b.h) / em, b.w / em, b.h / em) << ", \"uv\": "
                    << RectJson(b.x / fw, b.y / fh, b.w / fw, b.h / fh);
            else
                out << RectJson(0, 0, 0, 0) << ", \"uv\": " << RectJson(0, 0, 0, 0);
            out << ", \"advance\": " << Num(b.advance) << ", \"source\": " << b.source << "}";
        }
        out << "\n  ],\n  \"kerning\": [" << kern.str() << (kernCount ? "\n  " : "") << "]\n}\n";
        std::ofstream(outDir / (faceName + ".json")) << out.str();

        std::printf("%s: %zu glyphs, atlas %d x %d, %d kerning pairs", faceName.c_str(), glyphs.size(), kAtlasWidth, height,
                    kernCount);
        // Characters without a source are reported but do not fail the bake.
        if (!missing.empty()) {
            std::printf("; no source has");
            for (char32_t c : missing) std::printf(" U+%04X", unsigned(c));
        }
        std::printf("\n");
        // The kerning lookups above still need the faces, so they are released here, and before
        // the library itself.
        for (Source& s : sources) FT_Done_Face(s.face);
    }
    FT_Done_FreeType(lib);

    for (const json& l : config.value("licences", json::array())) {
        const fs::path from = l.at("from").get<std::string>(), to = outDir / l.at("to").get<std::string>();
        // The error code keeps copy_file from throwing, so a failure ends with a message that
        // names the file.
        std::error_code ec;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) Die("cannot copy the licence " + from.string() + ": " + ec.message());
    }
    return 0;
}
