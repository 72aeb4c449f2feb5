/*
 * Checks what an SkFont reports on its own, without shaping: metrics, advance sums, text decoding
 * and glyph outlines. Real faces are tested by relations between their metrics, while the block
 * font has round dimensions that allow exact numbers at sizes 10 and 100. Y grows downwards, so
 * ascents and glyph tops are negative and descents positive.
 */
#include "TextFixture.h"

#include "platform/skia/SkPath.h"

#include <vector>

using namespace text_test;

TEST (SkFont, MetricsScaleWithSizeAndHaveACapHeight)
{
    for (const auto& face : { variableFont(), blockFont(), dejaVuSans() })
    {
        ASSERT_NE (face, nullptr);
        SkFont font (face, 20.0f);
        SkFontMetrics m;
        const SkScalar spacing = font.getMetrics (&m);
        EXPECT_GT (m.fCapHeight, 0.0f) << face->getFamilyName().c_str();
        // Cap height is a positive distance but the ascent is a negative coordinate, so the ascent
        // is negated before the two are compared.
        EXPECT_LT (m.fCapHeight, -m.fAscent);
        EXPECT_LT (m.fAscent, 0.0f);
        EXPECT_GT (m.fDescent, 0.0f);
        EXPECT_LE (m.fTop, m.fAscent);
        EXPECT_FLOAT_EQ (spacing, m.fDescent - m.fAscent + m.fLeading);

        font.setSize (40.0f);
        SkFontMetrics twice;
        font.getMetrics (&twice);
        EXPECT_NEAR (twice.fCapHeight, 2.0f * m.fCapHeight, 1e-3f);
    }
    SkFontMetrics blocks;
    SkFont (blockFont(), 10.0f).getMetrics (&blocks);
    EXPECT_FLOAT_EQ (blocks.fCapHeight, 7.0f);
    EXPECT_FLOAT_EQ (blocks.fAscent, -8.0f);
    EXPECT_FLOAT_EQ (blocks.fDescent, 2.0f);
    EXPECT_FLOAT_EQ (blocks.fXHeight, 5.0f);
}

TEST (SkFont, MeasureTextSumsNominalAdvances)
{
    SkFont font (blockFont(), 10.0f);
    // The digit 1 is 3 wide and the others here 6. Tabular figures would make all four 6 wide, so
    // a sum of 21 shows that no feature was applied.
    EXPECT_FLOAT_EQ (advanceOf (font, "0123"), 6.0f + 3.0f + 6.0f + 6.0f) << "no features without shaping";
    EXPECT_FLOAT_EQ (advanceOf (font, ""), 0.0f);
    EXPECT_FLOAT_EQ (advanceOf (font, "AV"), 12.0f) << "no kerning without shaping";

    SkRect bounds;
    font.measureText ("H", 1, SkTextEncoding::kUTF8, &bounds);
    EXPECT_FLOAT_EQ (bounds.fTop, -7.0f);
    EXPECT_FLOAT_EQ (bounds.fBottom, 0.0f);
    // The outline sits inside the advance: H advances by 6 but its ink runs from 0.5 to 5.5.
    EXPECT_FLOAT_EQ (bounds.fLeft, 0.5f);
    EXPECT_FLOAT_EQ (bounds.fRight, 5.5f);

    // Every encoding reads the same characters.
    const std::u16string utf16 = u"H1";
    const std::u32string utf32 = U"H1";
    // Lengths are in bytes, not characters: two UTF-16 units make 4 bytes, and H (6) plus 1 (3)
    // gives 9.
    EXPECT_FLOAT_EQ (font.measureText (utf16.data(), utf16.size() * 2, SkTextEncoding::kUTF16), 9.0f);
    EXPECT_FLOAT_EQ (font.measureText (utf32.data(), utf32.size() * 4, SkTextEncoding::kUTF32), 9.0f);
    std::vector<SkGlyphID> glyphs (2);
    ASSERT_EQ (font.textToGlyphs ("H1", 2, SkTextEncoding::kUTF8, glyphs.data(), 2), 2);
    EXPECT_FLOAT_EQ (font.measureText (glyphs.data(), glyphs.size() * 2, SkTextEncoding::kGlyphID), 9.0f);

    // Malformed UTF-8 reads one replacement character per bad byte.
    const char bad[] = { 'H', static_cast<char> (0xC3), static_cast<char> (0xFF), '1' };
    // With no output array the call only counts. 0xC3 opens a two-byte sequence that 0xFF can't
    // continue, so each is bad by itself: H, two replacements and 1 make 4.
    EXPECT_EQ (font.textToGlyphs (bad, sizeof bad, SkTextEncoding::kUTF8, nullptr, 0), 4);
}

TEST (SkFont, NullTypefaceUsesTheDefaultFace)
{
    SkFont font (nullptr, 16.0f);
    EXPECT_GT (advanceOf (font, "abc"), 0.0f);
    SkFontMetrics m;
    font.getMetrics (&m);
    EXPECT_GT (m.fCapHeight, 0.0f);
    SkPath path;
    EXPECT_TRUE (font.getPath (font.unicharToGlyph ('a'), &path));
}

TEST (SkFont, GlyphPathsAreScaledOutlinesOnTheBaseline)
{
    SkFont font (blockFont(), 100.0f);
    SkPath path;
    ASSERT_TRUE (font.getPath (font.unicharToGlyph ('H'), &path));
    const SkRect b = path.getBounds();
    EXPECT_FLOAT_EQ (b.fLeft, 5.0f);
    EXPECT_FLOAT_EQ (b.fRight, 55.0f);
    EXPECT_FLOAT_EQ (b.fTop, -70.0f);
    EXPECT_FLOAT_EQ (b.fBottom, 0.0f);
    // The path still holds the H from above, so the failing call must also clear it, not just
    // return false.
    EXPECT_FALSE (font.getPath (font.unicharToGlyph (' '), &path)) << "a space has no outline";
    EXPECT_TRUE (path.isEmpty());
    EXPECT_FALSE (font.getPath (60000, &path)) << "no such glyph";
}
