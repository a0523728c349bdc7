/*
 * Decodes UTF-8 test strings to code points, parses them as markup and checks which characters
 * come out and with what style. A table covers which tags are removed and which stay as text,
 * while separate tests cover nesting, unfinished input, the cost of parsing and broken bytes.
 * Parse fills a vector of characters that each carry their own complete style, so the tests
 * inspect the result without any font or layout.
 */
#include "engine/ui/Font.h"
#include "engine/ui/TextMarkup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tf;

std::u32string U(const std::string& s) {
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

// Narrows each code point to one char, so it suits only ASCII input. U+FFFC, which stands in the
// output where a sprite goes, becomes '#'.
std::string Plain(const std::vector<MarkupChar>& chars) {
    std::string s;
    for (const auto& c : chars) s.push_back(c.codepoint == 0xFFFC ? '#' : static_cast<char>(c.codepoint));
    return s;
}

struct MarkupCase {
    const char* input;
    const char* drawn;  // the characters that end up drawn ('#' for a sprite)
};

class MarkupTable : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTable, DrawsTheTextWithoutItsTags) {
    std::vector<MarkupChar> out;
    TextMarkup::Parse(U(GetParam().input), TextStyle{}, nullptr, out);
    EXPECT_EQ(Plain(out), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, MarkupTable,
    ::testing::Values(MarkupCase{"<b>bold</b> <i>it</i>", "bold it"}, MarkupCase{"<color=#FF0000>red</color>", "red"},
                      MarkupCase{"<color=#ff000080>half</color>", "half"}, MarkupCase{"<size=150%>big</size>", "big"},
                      MarkupCase{"<size=40px>px</size>", "px"}, MarkupCase{"<align=\"center\">mid</align>", "mid"},
                      MarkupCase{"<voffset=0.25em>up</voffset>", "up"}, MarkupCase{"<mark=#FFFF0040>m</mark>", "m"},
                      MarkupCase{"<sprite name=\"coin\"> 5", "# 5"}, MarkupCase{"<sprite index=3>", "#"},
                      MarkupCase{"<font=\"Title\">t</font>", "t"}, MarkupCase{"x<sup>2</sup><sub>i</sub>", "x2i"},
                      // Unknown tags, bad values and lone brackets are drawn as text.
                      MarkupCase{"<blink>a</blink>", "<blink>a</blink>"}, MarkupCase{"<color=red>a", "<color=red>a"},
                      MarkupCase{"<size=big>a", "<size=big>a"}, MarkupCase{"a < b > c", "a < b > c"},
                      MarkupCase{"1 < 2", "1 < 2"}, MarkupCase{"<<b>x", "<x"}, MarkupCase{"<b", "<b"},
                      MarkupCase{"</b>stray close", "stray close"}, MarkupCase{"", ""}));

TEST(TextMarkup, StylesNestAndUnwind) {
    std::vector<MarkupChar> out;
    TextStyle base;
    base.color = 0xffffffffu;
    TextMarkup::Parse(U("<color=#FF0000>r<color=#00FF00>g<b>B</b></color>r</color>w"), base, nullptr, out);
    ASSERT_EQ(out.size(), 5u);
    // The packed colour has alpha in the top byte and red in the lowest, so #FF0000 reads as
    // 0xff0000ff. A colour given without alpha is opaque.
    EXPECT_EQ(out[0].style.color, 0xff0000ffu);
    EXPECT_EQ(out[1].style.color, 0xff00ff00u);
    EXPECT_TRUE(out[2].style.bold);
    EXPECT_EQ(out[2].style.color, 0xff00ff00u);
    // Closing the inner colour returns to the enclosing red, not to the base: each closing tag
    // undoes one level.
    EXPECT_EQ(out[3].style.color, 0xff0000ffu);
    EXPECT_FALSE(out[3].style.bold);
    EXPECT_EQ(out[4].style.color, 0xffffffffu);

    // The same vector is used again, and the size check of 5 holds only because Parse replaces the
    // earlier characters instead of appending to them.
    TextMarkup::Parse(U("<size=50%><size=200%>a</size>b</size>c<sup>s</sup><voffset=1em>v"), base, nullptr, out);
    ASSERT_EQ(out.size(), 5u);
    // Nested sizes do not multiply: 200% inside 50% gives 2, not 1, because a percentage is
    // relative to the base size. Closing it brings back 0.5.
    EXPECT_FLOAT_EQ(out[0].style.sizeScale, 2);
    EXPECT_FLOAT_EQ(out[1].style.sizeScale, 0.5f);
    EXPECT_FLOAT_EQ(out[2].style.sizeScale, 1);
    EXPECT_EQ(out[3].style.script, 1);
    EXPECT_FLOAT_EQ(out[4].style.voffset, 1);
}

TEST(TextMarkup, UnterminatedTagsKeepTheRestAsText) {
    std::vector<MarkupChar> out;
    // Two kinds of unfinished input: a complete tag that is never closed applies to the end of the
    // text, while a tag without its '>' is not a tag and stays as text.
    TextMarkup::Parse(U("<b>bold <i>and open"), TextStyle{}, nullptr, out);
    EXPECT_EQ(Plain(out), "bold and open");
    EXPECT_TRUE(out.back().style.bold && out.back().style.italic);
    TextMarkup::Parse(U("<color=#FF0000"), TextStyle{}, nullptr, out);
    EXPECT_EQ(Plain(out), "<color=#FF0000");
}

TEST(TextMarkup, LongInputsStayLinear) {
    // Many '<' with no '>' and a huge unclosed tag are the inputs a naive scan turns quadratic on.
    std::string brackets(200000, '<');
    std::string tags;
    // Opens 40000 tags and closes none, so the style nesting keeps growing. Each round adds 21
    // bytes, 420000 in all, which allows 1680000 looks.
    for (int i = 0; i < 20000; ++i) tags += "<b><color=#12345678>x";
    std::string openTag = "<" + std::string(300000, 'a');
    for (const std::string* s : {&brackets, &tags, &openTag}) {
        std::vector<MarkupChar> out;
        // The counter runs on across calls, so only the difference belongs to this parse. Counting
        // looks instead of time keeps the result independent of the machine's speed.
        const std::uint64_t before = TextMarkup::scannedCharacters();
        TextMarkup::Parse(U(*s), TextStyle{}, nullptr, out);
        // A linear parse looks at each character a few times; a quadratic one at thousands of others.
        EXPECT_LE(TextMarkup::scannedCharacters() - before, 4 * s->size()) << "input of " << s->size() << " bytes";
        EXPECT_FALSE(out.empty());
    }
}

TEST(TextMarkup, Utf8DecodingReplacesBrokenBytes) {
    std::u32string out;
    // Two bytes for U+00E9, three for U+20AC, then 0xFF, which cannot occur in UTF-8 and becomes a
    // single U+FFFD.
    DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xFF", out);
    EXPECT_EQ(out, std::u32string(U"a\u00E9\u20AC\uFFFD"));
}

}  // namespace
