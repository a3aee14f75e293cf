/*
 * Checks how text is broken into lines and placed, without a font or a window: a fake measure
 * gives each character the same width, so expected positions can be worked out by hand. lay runs
 * one white span through layoutText, and lineTexts turns the placed glyphs back into strings by
 * their baselines, which get smaller from line to line. The remaining tests feed decodeUtf8 broken
 * bytes and wrapPlainText a measure of its own.
 */
#include <gtest/gtest.h>

#include "platform/sdl/TextLayout.h"

using namespace platform;
using namespace platform::sdl;

namespace {

// Every character 10 pixels wide; lines 20 apart with 15 above and 5 below the baseline.
const LineMetrics kMetrics{15, 5, 20};
float tenPixels(std::uint32_t) { return 10; }

std::vector<PlacedGlyph> lay(const std::string& text, Rect rect, TextAnchor anchor = TextAnchor::UpperLeft,
                             bool wrap = true) {
    return layoutText({TextSpan{text, {1, 1, 1, 1}}}, rect, anchor, wrap, kMetrics, tenPixels);
}

// Needs the glyphs in line order, since a change of baseline is what starts a new string; a line
// without glyphs leaves no trace.
std::vector<std::string> lineTexts(const std::vector<PlacedGlyph>& glyphs) {
    std::vector<std::string> lines;
    float baseline = 1e9f;
    for (const PlacedGlyph& g : glyphs) {
        if (g.baseline != baseline) {
            lines.emplace_back();
            baseline = g.baseline;
        }
        lines.back() += static_cast<char>(g.codepoint < 128 ? g.codepoint : '?');
    }
    return lines;
}

} // namespace

TEST(TextLayout, WrapsAtSpacesAndKeepsLongWordsWhole) {
    const Rect rect{0, 0, 100, 200};
    // "aaa bbb ccc" would need 110 pixels, so the break comes after the second space, which stays
    // on its line as a glyph.
    EXPECT_EQ(lineTexts(lay("aaa bbb ccc ddd", rect)), (std::vector<std::string>{"aaa bbb ", "ccc ddd"}));
    EXPECT_EQ(lineTexts(lay("abcdefghijklmno xy", rect)), (std::vector<std::string>{"abcdefghijklmno ", "xy"}));
    EXPECT_EQ(lineTexts(lay("one\ntwo", rect)), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(lineTexts(lay("aaa bbb ccc ddd", rect, TextAnchor::UpperLeft, false)),
              (std::vector<std::string>{"aaa bbb ccc ddd"}));
}

TEST(TextLayout, CjkBreaksBetweenAnyTwoCharacters) {
    // Twelve Han characters, ten fit on a line of 100 pixels.
    std::string text;
    for (int i = 0; i < 12; ++i) text += "\xE5\xB1\x82";  // 层
    const std::vector<PlacedGlyph> glyphs = lay(text, Rect{0, 0, 100, 200});
    ASSERT_EQ(glyphs.size(), 12u);
    EXPECT_EQ(glyphs[9].baseline, glyphs[0].baseline);
    EXPECT_LT(glyphs[10].baseline, glyphs[0].baseline);
    EXPECT_EQ(glyphs[10].x, 0);
}

TEST(TextLayout, AlignsInTheRectangle) {
    const Rect rect{100, 50, 200, 100};  // text "abcd" is 40 wide, one line 20 high
    struct Case {
        TextAnchor anchor;
        float x;
        float baseline;
    };
    // The rectangle spans x 100 to 300 and y 50 to 150. Centred, the line's top is at 100 + 10 and
    // its baseline 15 below that, at 95.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 100, 150 - 15},
        {TextAnchor::UpperRight, 260, 150 - 15},
        {TextAnchor::MiddleCenter, 180, 100 + 10 - 15},
        {TextAnchor::LowerLeft, 100, 50 + 5},
        {TextAnchor::LowerRight, 260, 50 + 5},
    };
    for (const Case& c : cases) {
        const std::vector<PlacedGlyph> glyphs = lay("abcd", rect, c.anchor);
        ASSERT_EQ(glyphs.size(), 4u);
        EXPECT_FLOAT_EQ(glyphs[0].x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(glyphs[0].baseline, c.baseline) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayout, SpansKeepTheirColoursAcrossLines) {
    const std::vector<TextSpan> spans = parseRichText("ab <color=#FF0000>cd ef</color> gh", {1, 1, 1, 1});
    // At 50 pixels the break falls inside the red span, giving "ab cd " and "ef gh", so the colour
    // has to carry over to the second line.
    const std::vector<PlacedGlyph> glyphs =
        layoutText(spans, Rect{0, 0, 50, 100}, TextAnchor::UpperLeft, true, kMetrics, tenPixels);
    std::string red;
    for (const PlacedGlyph& g : glyphs) {
        if (g.color == glm::vec4(1, 0, 0, 1)) red += static_cast<char>(g.codepoint);
    }
    EXPECT_EQ(red, "cd ef");
    EXPECT_EQ(lineTexts(glyphs).size(), 2u);
}

TEST(TextLayout, MalformedUtf8BecomesReplacementCharacters) {
    // The lone lead byte C3 gives one replacement and leaves the bracket after it intact; the
    // overlong form C0 AF gives one for each byte.
    const std::vector<std::uint32_t> cps = decodeUtf8("a\xC3(b\xE5\xB1\x82\xF0\x9F\x98\x80\xC0\xAF");
    const std::vector<std::uint32_t> expected{'a', 0xFFFD, '(', 'b', 0x5C42, 0x1F600, 0xFFFD, 0xFFFD};
    EXPECT_EQ(cps, expected);
}

namespace {

TEST(WrapPlainText, BreaksAtSpacesElseBetweenCharactersNeverPastTheWidth) {
    // Every character one unit wide, a row ten.
    const auto unit = [](const std::string&) { return 1.0f; };
    // Unlike in layoutText, the space at a break is dropped. A word longer than a row starts its
    // own row and is cut every ten characters, not bytes: eleven two-byte Cyrillic letters split
    // into 10 and 1.
    const struct {
        const char* text;
        std::vector<std::string> rows;
    } cases[] = {
        {"short", {"short"}},
        {"", {""}},
        {"give coin N - add coins", {"give coin", "N - add", "coins"}},
        {"/a/very/long/path/name", {"/a/very/lo", "ng/path/na", "me"}},
        {"ok /a/very/long/path", {"ok", "/a/very/lo", "ng/path"}},
        {"\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96",
         {"\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96", "\xD0\x96"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::sdl::wrapPlainText(c.text, 10, unit), c.rows) << c.text;
    }
}

} // namespace
