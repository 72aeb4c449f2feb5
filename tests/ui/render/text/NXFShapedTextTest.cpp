/*
 * Checks how text is shaped into glyph runs and where single lines of it land when drawn.
 * shapeTextBlob fills a run with its glyphs and bounds, drawShapedTextLine places such a run in a
 * box, drawTextLine goes straight from a string to the canvas, and NXFTextLine holds several runs
 * side by side. Expected positions are derived from the font's cap height and the shaped advance,
 * then compared with returned rectangles or with the ink found on a raster. Advance and ink differ
 * slightly, so the pixel checks allow some slack.
 */
#include "ui/render/NXFShapedText.h"
#include "ui/render/NXFTextLine.h"

#include "tests/ui/render/text/InkRaster.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using ink_test::InkRaster;
using juce::NXFTextRun;
using juce::NXFTextStyle;

// Cap height is a positive distance at the style's size. As y grows downwards, subtracting it from
// a baseline gives the top of the capitals.
float capHeightOf (const NXFTextStyle& style)
{
    SkFontMetrics metrics;
    style.font.getMetrics (&metrics);
    return metrics.fCapHeight;
}

// This is the width of the run's bounds, meaning the distance the pen travels, not the width of
// the visible ink.
float advanceOf (const std::string& text, const NXFTextStyle& style)
{
    NXFTextRun run;
    juce::shapeTextBlob (run, text, style, { 0.0f, 0.0f });
    return run.bounds.width();
}

TEST (NXFShapedTextTest, ShapedRunsSpanFromTheCapHeightToTheBaselineAtTheOrigin)
{
    const NXFTextStyle style (0, 0xFF000000u, 0, 0xFF111111u, 0, 30.0f);
    NXFTextRun run;
    // The given origin is the left end of the baseline, so the bounds start at x 10, end at y 50
    // and rise from there by the font's cap height, not by the height of the inked shapes.
    juce::shapeTextBlob (run, "Gain 12", style, { 10.0f, 50.0f });

    ASSERT_NE (run.blob, nullptr);
    EXPECT_EQ (run.text, "Gain 12");
    EXPECT_EQ (run.font, style.font);
    EXPECT_FLOAT_EQ (run.bounds.fLeft, 10.0f);
    EXPECT_FLOAT_EQ (run.bounds.fBottom, 50.0f);
    EXPECT_NEAR (run.bounds.fTop, 50.0f - capHeightOf (style), 1e-4);
    EXPECT_GT (run.bounds.width(), 60.0f);

    // The blob keeps the text with clusters counted from its run's first byte.
    std::size_t glyphs = 0;
    // Shaping may split a text into several runs, each with its own utf8 copy. Clusters are byte
    // offsets into that copy, so each must stay below its size.
    for (const auto& shaped : run.blob->runs())
    {
        ASSERT_EQ (shaped.clusters.size(), shaped.glyphs.size());
        for (const auto cluster : shaped.clusters)
            EXPECT_LT (cluster, shaped.utf8.size());
        glyphs += shaped.glyphs.size();
    }
    // Seven characters, the space included, give one glyph each.
    EXPECT_EQ (glyphs, 7u);

    // Empty text shapes to no blob and a zero-wide box at the origin.
    juce::shapeTextBlob (run, "", style, { 3.0f, 4.0f });
    // The run still held the glyphs of "Gain 12", so a null blob shows that shaping again replaces
    // the old result.
    EXPECT_EQ (run.blob, nullptr);
    EXPECT_FLOAT_EQ (run.bounds.width(), 0.0f);
    EXPECT_FLOAT_EQ (run.bounds.fLeft, 3.0f);
}

TEST (NXFShapedTextTest, NumberFacesShapeWithTabularFiguresExceptTheNarrowOneWithItsStylisticSet)
{
    const auto tag = [] (const char* t) { return SkSetFourByteTag (t[0], t[1], t[2], t[3]); };
    // The range runs past both sides of id 5, the one special case, and includes a negative id.
    for (std::int32_t id = -1; id <= 14; ++id)
    {
        const auto features = juce::shapingFeatures (id);
        if (id == 5)
        {
            ASSERT_EQ (features.size(), 1u);
            EXPECT_EQ (features[0].tag, tag ("ss01"));
            EXPECT_EQ (features[0].end, 100u);
            // Id 5 has a single feature, so the checks below, which index a second one, must not
            // run for it.
            continue;
        }
        ASSERT_EQ (features.size(), 2u) << id;
        EXPECT_EQ (features[0].tag, tag ("tnum")) << id;
        EXPECT_EQ (features[0].value, 1u);
        EXPECT_EQ (features[0].start, 0u);
        EXPECT_EQ (features[0].end, 100u);
        EXPECT_EQ (features[1].tag, tag ("kern")) << id;
        EXPECT_EQ (features[1].end, 1000u);
    }

    // Ids 4 and 5 are the same typeface: only the features tell them apart,
    // and the stylistic set's narrow figures reach the glyphs.
    const NXFTextStyle numbers (4, 0xFF000000u, 0, 0xFF111111u, 0, 20.0f);
    const NXFTextStyle narrow (5, 0xFF000000u, 0, 0xFF111111u, 0, 20.0f);
    // The factor demands a figure set at least 15 percent narrower, more than rounding could
    // explain.
    EXPECT_LT (advanceOf ("1234", narrow), advanceOf ("1234", numbers) * 0.85f);
    EXPECT_FLOAT_EQ (advanceOf ("1111", numbers), advanceOf ("8888", numbers));
}

TEST (NXFShapedTextTest, DrawTextLinePutsTheBaselineOnTheBottomOrCentresTheCapHeight)
{
    const NXFTextStyle style (2, 0xFF000000u, 0, 0xFF111111u, 0, 40.0f);
    const float capHeight = capHeightOf (style);
    ASSERT_GT (capHeight, 20.0f);

    // Vertical 2 puts the baseline on the bottom edge, while 0, 1 and the unknown 7 centre the
    // capitals. With a cap height of 28 the centred baseline would be 60 + 14 = 74 and the
    // capitals would reach up to 46.
    struct Case
    {
        int vertical;
        float expectedBaseline;
    };
    // Box (20, 10) to (220, 110): centre 60.
    for (const auto& c : { Case { 2, 110.0f }, Case { 1, 60.0f + capHeight / 2.0f }, Case { 0, 60.0f + capHeight / 2.0f },
                           Case { 7, 60.0f + capHeight / 2.0f } })
    {
        // H and E have flat tops and feet, so their ink matches the cap height and baseline to
        // within a pixel.
        InkRaster raster (240, 160);
        juce::drawTextLine (raster.canvas, "HEH", style, c.vertical, 20.0f, 10.0f, 220.0f, 110.0f);
        const auto ink = raster.ink();
        ASSERT_FALSE (ink.empty) << "vertical " << c.vertical;
        // Capitals stand on the baseline and reach the cap height.
        EXPECT_NEAR (ink.bottom, c.expectedBaseline, 1.0) << "vertical " << c.vertical;
        EXPECT_NEAR (ink.top, c.expectedBaseline - capHeight, 1.0) << "vertical " << c.vertical;
    }
}

TEST (NXFShapedTextTest, DrawTextLineAlignsTheAdvanceInTheBox)
{
    // In a box from 30 to 330, an advance of 40 would start at 30 for alignment 0, at 290 for 2
    // and at 160 for 1. An unknown value such as -4 centres here, whereas a paragraph treats an
    // unknown alignment as left.
    struct Case
    {
        int alignment;
        float expectedLeft; // of the advance box; glyph ink starts a little inside it
    };
    const float advance = advanceOf ("HH", NXFTextStyle (0, 0xFF000000u, 0, 0xFF111111u, 0, 30.0f));
    for (const auto& c : { Case { 0, 30.0f }, Case { 2, 330.0f - advance }, Case { 1, 30.0f + (300.0f - advance) / 2.0f },
                           Case { -4, 30.0f + (300.0f - advance) / 2.0f } })
    {
        const NXFTextStyle style (0, 0xFF000000u, c.alignment, 0xFF111111u, 0, 30.0f);
        InkRaster raster (360, 80);
        juce::drawTextLine (raster.canvas, "HH", style, 1, 30.0f, 0.0f, 330.0f, 80.0f);
        const auto ink = raster.ink();
        ASSERT_FALSE (ink.empty);
        // The ink must lie inside the advance box and come within 6 pixels of both its ends.
        EXPECT_GE (ink.left, std::floor (c.expectedLeft)) << "alignment " << c.alignment;
        EXPECT_LT (ink.left, c.expectedLeft + 6.0f) << "alignment " << c.alignment;
        EXPECT_LE (ink.right, std::ceil (c.expectedLeft + advance)) << "alignment " << c.alignment;
        EXPECT_GT (ink.right, c.expectedLeft + advance - 6.0f) << "alignment " << c.alignment;
    }

    InkRaster raster (50, 50);
    // Null text has to return without drawing.
    juce::drawTextLine (raster.canvas, nullptr, NXFTextStyle(), 1, 0.0f, 0.0f, 50.0f, 50.0f);
    EXPECT_TRUE (raster.ink().empty);
}

TEST (NXFShapedTextTest, OutlinesAreDrawnUnderTheFill)
{
    // Red fill over a 6 wide blue outline: the ink grows by the outline and
    // the middle of a stem stays red.
    const NXFTextStyle plain (2, 0xFFFF0000u, 0, 0xFF0000FFu, 0, 60.0f);
    const NXFTextStyle outlined (2, 0xFFFF0000u, 0, 0xFF0000FFu, 6, 60.0f);
    InkRaster without (200, 100), with (200, 100);
    juce::drawTextLine (without.canvas, "I", plain, 1, 20.0f, 0.0f, 180.0f, 100.0f);
    juce::drawTextLine (with.canvas, "I", outlined, 1, 20.0f, 0.0f, 180.0f, 100.0f);
    const auto a = without.ink(), b = with.ink();
    // A stroke is centred on the glyph's contour, so a width of 6 reaches 3 pixels beyond it on
    // each side. The inner 3 pixels are covered by the fill, which is drawn afterwards.
    EXPECT_NEAR (b.left, a.left - 3, 1);
    EXPECT_NEAR (b.right, a.right + 3, 1);
    EXPECT_NEAR (b.top, a.top - 3, 1);
    // The middle comes from the plain drawing, so the point lies within the stem itself. Were the
    // outline drawn last, it could cover the stem's red there.
    const int midX = (a.left + a.right) / 2, midY = (a.top + a.bottom) / 2;
    EXPECT_EQ (with.redAt (midX, midY), 255);
    // One pixel in from the outer edge there is outline alone. Pure blue has no red, and the limit
    // of 64 leaves room for blended edges.
    EXPECT_LT (with.redAt (b.left + 1, midY), 64) << "the outline shows outside the fill";
}

TEST (NXFShapedTextTest, DrawShapedTextLinePlacesTheRunInABoxOrAtTheOriginWithAnEmptyOne)
{
    NXFTextRun run;
    juce::shapeTextBlob (run, "Mid", NXFTextStyle (0, 0xFF000000u, 2, 0xFF111111u, 0, 20.0f), { 0.0f, 0.0f });
    // The shaped bounds are kept as the reference for the placed rectangles below.
    const auto l = run.bounds.fLeft, t = run.bounds.fTop, r = run.bounds.fRight, b = run.bounds.fBottom;

    InkRaster raster (300, 60);
    // The box spans 20 to 280 and 10 to 50. Alignment 2 ends the run at 280, and the vertical
    // middle is (10 + 50) / 2 = 30.
    const auto right = juce::drawShapedTextLine (run, raster.canvas, { 0.0f, 0.0f }, { 20.0f, 10.0f }, { 280.0f, 50.0f });
    EXPECT_FLOAT_EQ (right.fRight, 280.0f);
    EXPECT_FLOAT_EQ (right.width(), r - l);
    EXPECT_FLOAT_EQ ((right.fTop + right.fBottom) / 2.0f, 30.0f) << "centred vertically on its bounds";

    // Alignment is read from the run's style at draw time, so changing it needs no new shaping.
    run.style.alignment = 0;
    const auto left = juce::drawShapedTextLine (run, raster.canvas, { 5.0f, 0.0f }, { 20.0f, 10.0f }, { 280.0f, 50.0f });
    // The position's 5 is added to the box's left edge: 20 + 5 = 25.
    EXPECT_FLOAT_EQ (left.fLeft, 25.0f) << "the box moves the given position";

    run.style.alignment = 1;
    const auto centre = juce::drawShapedTextLine (run, raster.canvas, { 0.0f, 0.0f }, { 20.0f, 10.0f }, { 280.0f, 50.0f });
    EXPECT_FLOAT_EQ ((centre.fLeft + centre.fRight) / 2.0f, 150.0f);

    // The three boxes are inverted, without height and without width. In each case box and
    // alignment are ignored, and the bounds simply move by the given position.
    for (const auto& boxMax : { SkPoint { 0.0f, 0.0f }, SkPoint { 280.0f, 10.0f }, SkPoint { 20.0f, 50.0f } })
    {
        const auto atOrigin = juce::drawShapedTextLine (run, raster.canvas, { 40.0f, 30.0f }, { 20.0f, 10.0f }, boxMax);
        EXPECT_EQ (atOrigin, SkRect::MakeLTRB (40.0f + l, 30.0f + t, 40.0f + r, 30.0f + b));
    }
}

TEST (NXFShapedTextTest, TextLinesJoinTheirRunsAndDrawOnlyWhenReady)
{
    juce::NXFTextLine line;
    const NXFTextStyle bold (2, 0xFF000000u, 1, 0xFF111111u, 0, 20.0f);
    const NXFTextStyle numbers (4, 0xFF000000u, 1, 0xFF111111u, 0, 20.0f);
    // addRun returns the width of the whole line so far, not of the new run, so the second result
    // includes the first.
    const float first = juce::addRun (line, "Gain ", bold);
    const float total = juce::addRun (line, "12.5", numbers);
    EXPECT_FLOAT_EQ (first, advanceOf ("Gain ", bold));
    EXPECT_FLOAT_EQ (total, first + advanceOf ("12.5", numbers));
    ASSERT_EQ (line.runs.size(), 2u);
    EXPECT_FLOAT_EQ (line.runs[1].bounds.fLeft, first) << "the second run starts where the first ended";

    InkRaster raster (400, 100);
    line.alignment = 1;
    line.draw (raster.canvas, { 50.0f, 0.0f }, 300.0f, 100.0f, 2.0f);
    // Adding runs does not make a line ready; draw leaves the canvas alone until the flag is set.
    EXPECT_TRUE (raster.ink().empty) << "not ready";

    line.ready = true;
    line.draw (raster.canvas, { 50.0f, 0.0f }, 300.0f, 100.0f, 2.0f);
    const auto ink = raster.ink();
    ASSERT_FALSE (ink.empty);
    EXPECT_GE (ink.left, 50);
    EXPECT_LT (ink.left, 56);
    // The line grows from its left end at x 50, so a scale of 2 puts the right end near 50 plus
    // twice the total width.
    EXPECT_NEAR (ink.right, 50.0f + 2.0f * total, 6.0f) << "scaled by 2";
}
} // namespace
