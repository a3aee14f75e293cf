/*
 * Checks the font library through its shared instance: which font file serves a character, whether
 * glyphs are real drawings, and how they scale with size. Characters are code points, decoded from
 * UTF-8 where the test starts from a string. The two helpers compare and weigh the bitmaps that
 * rasterising returns, so no reference images are needed.
 */
#include <gtest/gtest.h>

#include "platform/sdl/Fonts.h"

using platform::sdl::decodeUtf8;
using platform::sdl::FontLibrary;
using platform::sdl::GlyphBitmap;

namespace {

bool sameBitmap(const GlyphBitmap& a, const GlyphBitmap& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Counts pixels above half coverage, so faint antialiased edges don't pass for a drawn shape.
int inkedPixels(const GlyphBitmap& g) {
    int n = 0;
    for (std::uint8_t p : g.pixels) n += p > 128 ? 1 : 0;
    return n;
}

} // namespace

TEST(Fonts, LatinAndCyrillicComeFromDejaVuAndCjkFromNoto) {
    FontLibrary& fonts = FontLibrary::get();
    ASSERT_TRUE(fonts.ok());
    EXPECT_NE(fonts.fontFileFor('A', false).find("DejaVu"), std::string::npos);
    EXPECT_NE(fonts.fontFileFor(0x0416, false).find("DejaVu"), std::string::npos);  // Ж
    EXPECT_NE(fonts.fontFileFor(0x0416, true).find("Bold"), std::string::npos);
    EXPECT_NE(fonts.fontFileFor(0x4F60, false).find("Noto"), std::string::npos);  // 你
    EXPECT_NE(fonts.fontFileFor(0x3053, false).find("Noto"), std::string::npos);  // こ
}

// Every language's characters draw as themselves: not blank, not the missing-glyph box, and
// each unlike the others.
TEST(Fonts, ChineseJapaneseAndRussianGlyphsAreRealShapes) {
    FontLibrary& fonts = FontLibrary::get();
    ASSERT_TRUE(fonts.ok());
    // This bitmap is the reference below: a glyph equal to it is the box, even if its own missing
    // flag is unset.
    const GlyphBitmap missing = fonts.rasterize(0x0378, 32, false);  // unassigned
    EXPECT_TRUE(missing.missing);
    const std::string samples = "你好世界こんにちはアイウПриветЖЯ";
    std::vector<GlyphBitmap> seen;
    for (std::uint32_t cp : decodeUtf8(samples)) {
        const GlyphBitmap g = fonts.rasterize(cp, 32, false);
        EXPECT_FALSE(g.missing) << std::hex << cp;
        EXPECT_GT(inkedPixels(g), 20) << std::hex << cp;
        EXPECT_FALSE(sameBitmap(g, missing)) << std::hex << cp << " drew the missing-glyph box";
        // Each glyph is compared with those before it, so the samples must not repeat a character:
        // a second one would match the first and fail.
        for (const GlyphBitmap& other : seen) {
            if (sameBitmap(g, other)) ADD_FAILURE() << std::hex << cp << " looks like an earlier character";
        }
        seen.push_back(g);
    }
}

TEST(Fonts, GlyphsAreRasterisedAtTheRequestedSize) {
    FontLibrary& fonts = FontLibrary::get();
    const GlyphBitmap small = fonts.rasterize('H', 12, false);
    const GlyphBitmap large = fonts.rasterize('H', 48, false);
    // 48 / 12 = 4. The slack is for bitmaps being whole pixels high: 35 rows over 9, say, give
    // 3.9.
    EXPECT_NEAR(static_cast<float>(large.height) / static_cast<float>(small.height), 4.0f, 0.6f);
    EXPECT_NEAR(large.advance / small.advance, 4.0f, 0.6f);
    // Text measured without drawing must come out as wide as the same text drawn.
    EXPECT_FLOAT_EQ(fonts.advance('H', 48, false), large.advance);
    const auto m = fonts.metrics(48, false);
    EXPECT_GT(m.ascender, 30);
    EXPECT_GT(m.lineHeight, m.ascender);
    // Bold is wider.
    EXPECT_GT(inkedPixels(fonts.rasterize('H', 48, true)), inkedPixels(large));
}
