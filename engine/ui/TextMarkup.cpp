/*
 * Turns decoded text into a flat list of characters, each holding its complete style, so a reader
 * of the list needs no knowledge of tags. Parse walks the text and hands what lies between angle
 * brackets to ApplyTag, which changes the State of open tags or appends a sprite character. After
 * an accepted tag Parse asks State::Current for the new style and copies it into the characters
 * that follow. A refused tag leaves the State as it was and its text goes out literally.
 */
#include "engine/ui/TextMarkup.h"

#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cstdlib>

namespace tf {
namespace {

// Strips spaces and both kinds of quote from the ends in any mix; the quotes need not match. The
// result is a view into the caller's text.
std::u32string_view Trim(std::u32string_view s) {
    while (!s.empty() && (s.front() == U' ' || s.front() == U'"' || s.front() == U'\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == U' ' || s.back() == U'"' || s.back() == U'\'')) s.remove_suffix(1);
    return s;
}

// Only a is folded to lower case, and only for A to Z, so b must be given in lower case: "Color"
// matches "color", but nothing matches a b of "Color".
bool Equals(std::u32string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char32_t c = a[i];
        if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
        if (c != static_cast<char32_t>(b[i])) return false;
    }
    return true;
}

bool StartsWith(std::u32string_view a, std::string_view b) { return a.size() >= b.size() && Equals(a.substr(0, b.size()), b); }

// A number with an optional unit; false when it does not parse.
bool ParseNumber(std::u32string_view s, float& value, std::string& unit) {
    s = Trim(s);
    std::string ascii;
    for (char32_t c : s) {
        // strtof reads bytes, so a character outside ASCII is refused before it could be cut down
        // to a char.
        if (c > 127) return false;
        ascii.push_back(static_cast<char>(c));
    }
    if (ascii.empty()) return false;
    char* end = nullptr;
    value = std::strtof(ascii.c_str(), &end);
    if (end == ascii.c_str()) return false;
    // Whatever strtof left is the unit: "1.5EM" gives 1.5 and "em", while "12 px" leaves " px" and
    // is refused. The value is already written by then, so callers must go by the result.
    unit.assign(end);
    for (auto& ch : unit) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return unit.empty() || unit == "%" || unit == "px" || unit == "em";
}

int Hex(char32_t c) {
    if (c >= U'0' && c <= U'9') return int(c - U'0');
    if (c >= U'a' && c <= U'f') return int(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return int(c - U'A') + 10;
    return -1;
}

// The tags open at one point of the text. Valued tags are stacks whose last entry wins; switches
// are counters, so nested ones close one at a time. sizes with sizesPx, and voffsets with
// voffsetsPx, are pushed and popped together, because Current reads the back of both after testing
// one.
struct State {
    TextStyle base;
    std::vector<std::uint32_t> colors, marks;
    std::vector<float> sizes, sizesPx, voffsets;
    std::vector<std::uint8_t> voffsetsPx;
    int bold = 0, italic = 0, underline = 0, strike = 0, sup = 0, sub = 0;
    TextAlign align = TextAlign::Default;

    TextStyle Current() const {
        TextStyle s = base;
        if (!colors.empty()) s.color = colors.back();
        if (!marks.empty()) s.mark = marks.back();
        if (!sizes.empty()) {
            s.sizeScale = sizes.back();
            s.sizePx = sizesPx.back();
        }
        if (!voffsets.empty()) {
            s.voffset = voffsets.back();
            s.voffsetPx = voffsetsPx.back() != 0;
        }
        s.bold = bold > 0;
        s.italic = italic > 0;
        s.underline = underline > 0;
        s.strike = strike > 0;
        // The script opened more often wins, and equal counts cancel out: one sup and one sub open
        // give 0.
        s.script = static_cast<std::int8_t>(sup > sub ? 1 : sub > sup ? -1 : 0);
        s.align = align;
        return s;
    }
};

// A closing tag with nothing open is accepted and does nothing.
template <class T> void Pop(std::vector<T>& v) {
    if (!v.empty()) v.pop_back();
}
// Stops at 0, so a stray closing tag does not cancel a later opening one.
void Dec(int& n) { n = std::max(0, n - 1); }

// Applies one tag (the text between < and >); false when it is not a tag we know.
bool ApplyTag(std::u32string_view tag, State& st, const SpriteSheet* sheet, std::vector<MarkupChar>& out) {
    if (tag.empty()) return false;
    const bool closing = tag.front() == U'/';
    if (closing) tag.remove_prefix(1);
    std::size_t eq = tag.find(U'=');
    std::size_t sp = tag.find(U' ');
    // The name ends at the first '=' or space; with neither this is npos and substr takes the
    // whole tag.
    std::size_t nameEnd = std::min(eq, sp);
    std::u32string_view name = tag.substr(0, nameEnd);
    std::u32string_view value = eq == std::u32string_view::npos ? std::u32string_view() : Trim(tag.substr(eq + 1));
    if (closing) {
        // A closing tag is a bare name: "/size=3" is refused and drawn as text.
        if (nameEnd != std::u32string_view::npos) return false;
        if (Equals(name, "b")) Dec(st.bold);
        else if (Equals(name, "i")) Dec(st.italic);
        else if (Equals(name, "u")) Dec(st.underline);
        else if (Equals(name, "s")) Dec(st.strike);
        else if (Equals(name, "sup")) Dec(st.sup);
        else if (Equals(name, "sub")) Dec(st.sub);
        else if (Equals(name, "color")) Pop(st.colors);
        else if (Equals(name, "mark")) Pop(st.marks);
        else if (Equals(name, "size")) {
            Pop(st.sizes);
            Pop(st.sizesPx);
        } else if (Equals(name, "voffset")) {
            Pop(st.voffsets);
            Pop(st.voffsetsPx);
        }
        else if (Equals(name, "align")) st.align = TextAlign::Default;
        else if (Equals(name, "font")) {
        } else return false;
        return true;
    }
    // A bare name can only be a switch, so "color" without a value ends in the refusal below.
    if (eq == std::u32string_view::npos && sp == std::u32string_view::npos) {
        if (Equals(name, "b")) ++st.bold;
        else if (Equals(name, "i")) ++st.italic;
        else if (Equals(name, "u")) ++st.underline;
        else if (Equals(name, "s")) ++st.strike;
        else if (Equals(name, "sup")) ++st.sup;
        else if (Equals(name, "sub")) ++st.sub;
        else return false;
        return true;
    }
    if (Equals(name, "color") || Equals(name, "mark")) {
        std::uint32_t c = 0;
        // Values are parsed before anything is pushed, so a refused tag leaves no trace in the
        // State.
        if (!TextMarkup::ParseHexColor(value, c)) return false;
        if (Equals(name, "color")) {
            // The text's own alpha still fades coloured runs.
            std::uint32_t a = ((c >> 24) * (st.base.color >> 24) + 127) / 255;
            // The two alphas multiply: 128 over a base of 128 gives (16384 + 127) / 255 = 64.
            st.colors.push_back((c & 0x00ffffffu) | (a << 24));
        } else {
            st.marks.push_back(c);
        }
        return true;
    }
    if (Equals(name, "size") || Equals(name, "voffset")) {
        float v = 0;
        std::string unit;
        if (!ParseNumber(value, v, unit)) return false;
        if (Equals(name, "size")) {
            if (unit == "%") {
                st.sizes.push_back(v / 100.f);
                st.sizesPx.push_back(0);
            } else if (unit == "em") {
                st.sizes.push_back(v);
                st.sizesPx.push_back(0);
            } else {
                // A bare number counts as pixels: "24" and "24px" both push scale 1 and size 24. A
                // negative size becomes 0, which TextStyle reads as no absolute size.
                st.sizes.push_back(1);
                st.sizesPx.push_back(std::max(v, 0.f));
            }
        } else {
            st.voffsets.push_back(v);
            st.voffsetsPx.push_back(unit != "em");
        }
        return true;
    }
    if (Equals(name, "align")) {
        if (Equals(value, "left")) st.align = TextAlign::Left;
        else if (Equals(value, "center")) st.align = TextAlign::Center;
        else if (Equals(value, "right")) st.align = TextAlign::Right;
        else return false;
        return true;
    }
    if (Equals(name, "font")) return !value.empty();
    if (Equals(name, "sprite")) {
        std::u32string_view rest = Trim(tag.substr(name.size()));
        // -2 marks a sprite not found. A name given without a sheet keeps it, and the tag still
        // emits its character.
        int index = -2;
        if (!rest.empty() && rest.front() == U'=') {
            rest = Trim(rest.substr(1));
            if (sheet) {
                std::string n(rest.begin(), rest.end());
                index = sheet->IndexOf(n);
            }
        } else if (StartsWith(rest, "name=")) {
            rest = Trim(rest.substr(5));
            if (sheet) {
                std::string n;
                for (char32_t c : rest) n.push_back(static_cast<char>(c));
                int i = sheet->IndexOf(n);
                index = i >= 0 ? i : -2;
            }
        } else if (StartsWith(rest, "index=")) {
            float v = 0;
            std::string unit;
            if (!ParseNumber(rest.substr(6), v, unit) || !unit.empty()) return false;
            index = static_cast<int>(v);
            // With a sheet of 4 sprites, index 4 becomes -2; without a sheet the number cannot be
            // checked and stays as written.
            if (sheet && (index < 0 || index >= static_cast<int>(sheet->sprites.size()))) index = -2;
        } else {
            return false;
        }
        MarkupChar m;
        m.codepoint = 0xFFFC;
        m.sprite = index;
        m.style = st.Current();
        out.push_back(m);
        return true;
    }
    return false;
}

}  // namespace

bool TextMarkup::ParseHexColor(std::u32string_view v, std::uint32_t& rgba) {
    v = Trim(v);
    if (v.empty() || v.front() != U'#') return false;
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return false;
    // Six digits leave the alpha at 255.
    std::uint32_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < v.size(); i += 2) {
        int hi = Hex(v[i]), lo = Hex(v[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = static_cast<std::uint32_t>(hi * 16 + lo);
    }
    // Red goes into the lowest byte: "#FF8000" becomes 0xFF0080FF. rgba is untouched on failure.
    rgba = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (bytes[3] << 24);
    return true;
}

namespace {
std::uint64_t g_scanned = 0;
}

std::uint64_t TextMarkup::scannedCharacters() { return g_scanned; }

void TextMarkup::Parse(std::u32string_view text, const TextStyle& base, const SpriteSheet* sheet,
                       std::vector<MarkupChar>& out, bool richText) {
    out.clear();
    State st;
    st.base = base;
    TextStyle current = st.Current();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'<' && richText) {
            // A tag ends at the first '>' before another '<', within the length limit.
            const std::size_t limit = std::min(text.size(), i + 1 + kMaxTagLength);
            // Reads at most 128 characters past the '<', so the longest tag body is 127 characters
            // and its '>'.
            std::size_t j = i + 1;
            while (j < limit && text[j] != U'>' && text[j] != U'<') ++j;
            g_scanned += j - i;
            // On refusal only the '<' is emitted and the scan resumes right after it: in "<<b>"
            // the first is text and the second opens a tag.
            if (j < limit && text[j] == U'>' && ApplyTag(text.substr(i + 1, j - i - 1), st, sheet, out)) {
                current = st.Current();
                // i now rests on the '>', and the loop's own step moves past it.
                i = j;
                continue;
            }
        }
        ++g_scanned;
        MarkupChar m;
        m.codepoint = c;
        m.style = current;
        out.push_back(m);
    }
}

}  // namespace tf
