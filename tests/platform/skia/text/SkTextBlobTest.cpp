/*
 * Checks that SkTextBlobBuilder collects runs correctly and that a canvas draws blobs and simple
 * text where the glyph outlines say. The drawing tests render the block font at size 100 into a
 * small raster and compare single pixels or the summed coverage with box areas worked out by hand.
 * blockH() supplies the one-glyph blob that most of them share.
 */
#include "TextFixture.h"

#include "platform/skia/SkTextBlob.h"
#include "tests/platform/skia/RasterFixture.h"

using namespace text_test;
using raster_test::Raster;

namespace
{
/** One "H" of the block font at size 100: a box from x 5 to 55 and y -70 to 0
    around the origin. */
sk_sp<SkTextBlob> blockH (SkFont::Edging edging = SkFont::Edging::kAntiAlias)
{
    SkFont font (blockFont(), 100.0f);
    font.setEdging (edging);
    SkTextBlobBuilder builder;
    // The returned buffer points at storage for the new run, which must be filled in before make()
    // turns it into a blob.
    const auto& run = builder.allocRunTextPos (font, 1, 1);
    run.glyphs[0] = font.unicharToGlyph ('H');
    run.points()[0] = { 0.0f, 0.0f };
    run.utf8text[0] = 'H';
    run.clusters[0] = 0;
    return builder.make();
}
} // namespace

TEST (SkTextBlob, BuilderKeepsRunsAndGivesNullWhenEmpty)
{
    SkTextBlobBuilder builder;
    EXPECT_EQ (builder.make(), nullptr);
    builder.allocRunTextPos (SkFont (blockFont(), 10.0f), 0, 0);
    EXPECT_EQ (builder.make(), nullptr) << "a run without glyphs is dropped";

    const SkFont font (blockFont(), 10.0f);
    // Glyph and text counts are independent: 2 glyphs over 3 bytes of text. Clusters go by glyph,
    // so the finished run has 3 text bytes but 2 clusters.
    const auto& first = builder.allocRunTextPos (font, 2, 3);
    first.glyphs[0] = 5;
    first.glyphs[1] = 6;
    first.points()[1] = { 7.0f, 1.0f };
    const auto& second = builder.allocRunPos (font, 1);
    EXPECT_EQ (second.utf8text, nullptr);
    EXPECT_EQ (second.clusters, nullptr);
    second.glyphs[0] = 9;
    const auto blob = builder.make();
    ASSERT_NE (blob, nullptr);
    ASSERT_EQ (blob->runs().size(), 2u);
    EXPECT_EQ (blob->runs()[0].glyphs, (std::vector<SkGlyphID> { 5, 6 }));
    EXPECT_EQ (blob->runs()[0].positions[1], SkPoint::Make (7.0f, 1.0f));
    EXPECT_EQ (blob->runs()[0].utf8.size(), 3u);
    EXPECT_EQ (blob->runs()[0].clusters.size(), 2u);
    EXPECT_EQ (blob->runs()[1].glyphs, (std::vector<SkGlyphID> { 9 }));
    EXPECT_EQ (builder.make(), nullptr) << "the builder starts afresh";
    // Negative counts give a buffer with null pointers, so callers that compute a count must check
    // before writing.
    EXPECT_EQ (builder.allocRunTextPos (font, -4, -1).glyphs, nullptr);
}

TEST (SkTextBlob, FilledTextCoversItsGlyphsThroughTransformAndClip)
{
    Raster raster (120, 100);
    SkPaint paint;
    paint.setColor (SkColor (0xFFFF0000));
    raster.canvas->translate (10.0f, 0.0f);
    // The translation of 10 plus the glyph's left edge at 5 gives x 15, and the baseline at 80
    // less the height of 70 gives y 10.
    raster.canvas->drawTextBlob (blockH(), 0.0f, 80.0f, paint);
    // The box from (15, 10) to (65, 80) in device pixels.
    EXPECT_EQ (raster.at (40, 45), raster_test::premultiplied (SkColor (0xFFFF0000)));
    EXPECT_EQ (raster.at (10, 45).a, 0);
    EXPECT_EQ (raster.at (70, 45).a, 0);
    EXPECT_NEAR (raster.coverage(), 50.0 * 70.0, 1.0);

    Raster clipped (120, 100);
    clipped.canvas->clipRect (SkRect::MakeLTRB (0, 0, 40, 100));
    clipped.canvas->drawTextBlob (blockH(), 10.0f, 80.0f, paint);
    // The offset now comes from the draw call, not the matrix, but the box again spans x 15 to 65.
    // The clip at 40 leaves 25 of its 50 columns.
    EXPECT_NEAR (clipped.coverage(), 25.0 * 70.0, 1.0);
}

TEST (SkTextBlob, StrokedTextOutlinesTheGlyphs)
{
    Raster raster (120, 100);
    raster.canvas->drawTextBlob (blockH(), 10.0f, 80.0f, raster_test::strokePaint (SkColor (0xFF0000FF), 4.0f));
    EXPECT_EQ (raster.at (40, 45).a, 0) << "the inside stays empty";
    // A width of 4 puts 2 on each side of the outline, so the left edge inks x 13 to 17 and the
    // top edge y 8 to 12.
    EXPECT_EQ (raster.at (15, 45).a, 255) << "the left edge is stroked";
    EXPECT_EQ (raster.at (40, 10).a, 255) << "the top edge is stroked";
    EXPECT_GT (raster.at (13, 45).a, 0) << "the stroke straddles the outline";
}

TEST (SkTextBlob, AliasedEdgingDrawsWithoutPartialPixels)
{
    SkPaint paint;
    for (auto edging : { SkFont::Edging::kAlias, SkFont::Edging::kAntiAlias })
    {
        Raster raster (120, 100);
        raster.canvas->drawTextBlob (blockH (edging), 10.25f, 80.0f, paint);
        // The quarter-pixel shift puts the left edge at 15.25, so column 15 is three quarters
        // covered. Antialiasing must show that as a partial alpha, while aliased edging must round
        // it to all or nothing.
        const int edge = raster.at (15, 45).a;
        if (edging == SkFont::Edging::kAlias)
            EXPECT_TRUE (edge == 0 || edge == 255) << edge;
        else
            EXPECT_TRUE (edge > 0 && edge < 255) << edge;
    }
}

TEST (SkTextBlob, SimpleTextDrawsNominalGlyphs)
{
    Raster raster (200, 100);
    SkPaint paint;
    raster.canvas->drawSimpleText ("H1", 2, SkTextEncoding::kUTF8, 0.0f, 80.0f, SkFont (blockFont(), 100.0f), paint);
    // H covers 5..55, "1" (300 wide) covers 65..85.
    EXPECT_NEAR (raster.coverage(), 50.0 * 70.0 + 20.0 * 70.0, 1.0);
    EXPECT_EQ (raster.at (75, 45).a, 255);
    // Null text with a length of 4 has no expectation attached: the call only has to return
    // without reading the pointer.
    raster.canvas->drawSimpleText (nullptr, 4, SkTextEncoding::kUTF8, 0.0f, 0.0f, SkFont(), paint);
}
