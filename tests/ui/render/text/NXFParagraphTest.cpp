/*
 * Checks how styled text items are grouped into paragraphs, how a paragraph is laid out at a
 * width, and where it paints. laidOut shows the order the calls need: a builder first, then text,
 * then a layout, since text added without a builder is ignored and painting without a current
 * layout throws. Expected widths come mainly from widthOf, which measures the same text on its
 * own, so those checks follow the fonts rather than fixed numbers. Painting is judged from the ink
 * an InkRaster picks up, with a few pixels of slack for the space around glyphs.
 */
#include "ui/render/NXFFonts.h"
#include "ui/render/NXFParagraph.h"

#include "tests/ui/render/text/InkRaster.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
using juce::NXFParagraph;
using juce::NXFStyledTextItem;
using juce::NXFTextStyle;
using Paragraphs = std::vector<std::shared_ptr<NXFParagraph>>;

// The outline width is 0, so the 0xFF111111 outline colour has no effect, and only alignment, font
// and size vary between styles.
NXFTextStyle styleAligned (std::int32_t alignment, std::int32_t fontId = 0, float size = 16.0f)
{
    return NXFTextStyle (fontId, 0xFF000000u, alignment, 0xFF111111u, 0, size);
}

/** A paragraph of one run, laid out at `width`. */
std::shared_ptr<NXFParagraph> laidOut (const std::string& text, const NXFTextStyle& style, float width)
{
    auto paragraph = std::make_shared<NXFParagraph>();
    juce::buildParagraph (*paragraph, false);
    paragraph->addText (text, style);
    paragraph->layout (width);
    return paragraph;
}

// Max intrinsic width is the width the text takes when nothing but hard line breaks split it.
// Neither the 1000 pixel layout nor the style's alignment changes the result.
float widthOf (const std::string& text, const NXFTextStyle& style)
{
    return laidOut (text, style, 1000.0f)->paragraph->getMaxIntrinsicWidth();
}

TEST (NXFParagraphTest, ItemsOfOneAlignmentShareAParagraphAndEachChangeStartsANewOne)
{
    Paragraphs paragraphs;
    // The two items with alignment 1 join and the change to 2 opens the second paragraph, so three
    // items give two paragraphs. The space that ends "Centred " has to survive the join for the
    // width below to match "Centred together".
    juce::buildParagraphFromItems ({ { "Centred ", styleAligned (1) }, { "together", styleAligned (1) }, { "Right", styleAligned (2) } },
                                   paragraphs, 0xFF336699u);
    ASSERT_EQ (paragraphs.size(), 2u);
    EXPECT_EQ (paragraphs[0]->alignment, 1);
    EXPECT_EQ (paragraphs[1]->alignment, 2);
    for (const auto& p : paragraphs)
        p->layout (400.0f);
    EXPECT_EQ (paragraphs[0]->paragraph->lineNumber(), 1u);
    EXPECT_NEAR (paragraphs[0]->paragraph->getMaxIntrinsicWidth(), widthOf ("Centred together", styleAligned (1)), 0.01);
    EXPECT_NEAR (paragraphs[1]->paragraph->getMaxIntrinsicWidth(), widthOf ("Right", styleAligned (2)), 0.01);

    // Every run takes the given colour, whatever its style said.
    ink_test::InkRaster raster (400, 40);
    paragraphs[1]->paint (raster.canvas, 0, 0, 0.0f, 0.0f, 400.0f, 40.0f);
    const auto ink = raster.ink();
    ASSERT_FALSE (ink.empty);
    bool sawColour = false;
    // Glyph edges are blended with the background, so the scan looks for a single fully covered
    // pixel instead of expecting the colour everywhere. Memory bytes 33 66 99 FF read as a
    // little-endian word give 0xFF996633.
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x)
        {
            const auto p = raster.pixels[static_cast<std::size_t> (y * raster.width + x)];
            sawColour = sawColour || p == 0xFF996633u; // RGBA memory of 0xFF336699
        }
    EXPECT_TRUE (sawColour);
}

TEST (NXFParagraphTest, TrailingLineBreaksBeforeAnAlignmentChangeAndAtTheEndAreDropped)
{
    Paragraphs paragraphs;
    juce::buildParagraphFromItems ({ { "First\n", styleAligned (0) },
                                     { "Second\nline", styleAligned (0) },
                                     { "Tail\n", styleAligned (2) },
                                     { "Last one\nnot shown", styleAligned (1) } },
                                   paragraphs, 0xFF000000u);
    // Four items give three paragraphs because the first two share alignment 0.
    ASSERT_EQ (paragraphs.size(), 3u);
    for (const auto& p : paragraphs)
        p->layout (600.0f);
    // "First\nSecond" (the break inside the group stays, the part after the
    // group's last break goes), "Tail", "Last one".
    EXPECT_EQ (paragraphs[0]->paragraph->lineNumber(), 2u);
    // "Second" is the wider of the two remaining lines, so it alone sets the intrinsic width. Had
    // "line" been kept, the line count above would be 3.
    EXPECT_NEAR (paragraphs[0]->paragraph->getMaxIntrinsicWidth(), widthOf ("Second", styleAligned (0)), 0.01);
    EXPECT_EQ (paragraphs[1]->paragraph->lineNumber(), 1u);
    EXPECT_NEAR (paragraphs[1]->paragraph->getMaxIntrinsicWidth(), widthOf ("Tail", styleAligned (2)), 0.01);
    EXPECT_NEAR (paragraphs[2]->paragraph->getMaxIntrinsicWidth(), widthOf ("Last one", styleAligned (1)), 0.01);

    // A break as the first character leaves nothing of the item.
    Paragraphs only;
    // Cutting at the last break, here index 0, keeps zero characters, yet the paragraph itself is
    // still created.
    juce::buildParagraphFromItems ({ { "\nafter", styleAligned (0) } }, only, 0xFF000000u);
    ASSERT_EQ (only.size(), 1u);
    EXPECT_TRUE (only[0]->empty);
}

TEST (NXFParagraphTest, AnEmptyItemAfterAnAlignmentChangeLeavesOneEmptyParagraph)
{
    Paragraphs paragraphs;
    juce::buildParagraphFromItems ({ { "Left", styleAligned (0) }, { "", styleAligned (2) }, { "", styleAligned (2) } }, paragraphs,
                                   0xFF000000u);
    // The second empty item does not open a third paragraph, although the remembered alignment
    // still differs from its own.
    ASSERT_EQ (paragraphs.size(), 2u);
    EXPECT_TRUE (paragraphs[1]->empty);
    paragraphs[1]->layout (100.0f);
    // Layout of an empty paragraph builds nothing, so the pointer stays null and the paint call
    // below has to cope with that without throwing.
    EXPECT_EQ (paragraphs[1]->paragraph, nullptr);
    ink_test::InkRaster raster (100, 40);
    paragraphs[1]->paint (raster.canvas, 1, 1, 0.0f, 0.0f, 100.0f, 40.0f);
    EXPECT_TRUE (raster.ink().empty);

    // The remembered alignment stayed 0: a later left-aligned item joins the
    // empty paragraph rather than the first.
    juce::NXFStyledRunContext context { paragraphs, 0xFF000000u, true, 0 };
    // An empty run leaves lastAlignment as it was; a run with text is what moves it on.
    juce::appendStyledRun (context, "", styleAligned (2));
    EXPECT_EQ (context.lastAlignment, 0);
    // The run fills the paragraph that is already waiting empty, which is why the count stays at
    // 2.
    juce::appendStyledRun (context, "More", styleAligned (2));
    ASSERT_EQ (paragraphs.size(), 2u);
    EXPECT_FALSE (paragraphs[1]->empty);
    EXPECT_EQ (paragraphs[1]->alignment, 2);
}

TEST (NXFParagraphTest, LayoutRebuildsOnlyWhenTheWidthChanges)
{
    auto paragraph = laidOut ("Mid and side in one line of text", styleAligned (0), 200.0f);
    // The object's address tells a kept layout from a rebuilt one: the same width must return the
    // same object, another width a different one.
    const auto* first = paragraph->paragraph.get();
    ASSERT_NE (first, nullptr);
    paragraph->layout (200.0f);
    EXPECT_EQ (paragraph->paragraph.get(), first);
    EXPECT_FLOAT_EQ (paragraph->laidOutWidth.get(), 200.0f);

    paragraph->layout (180.0f);
    const auto* second = paragraph->paragraph.get();
    EXPECT_NE (second, first);
    paragraph->layout (180.0f);
    EXPECT_EQ (paragraph->paragraph.get(), second);

    // A narrower width breaks the same runs into more lines.
    paragraph->layout (60.0f);
    EXPECT_GT (paragraph->paragraph->lineNumber(), 1u);

    // Adding a run invalidates the layout: painting first is a caller's error.
    paragraph->addText (" more", styleAligned (0));
    ink_test::InkRaster raster (10, 10);
    try
    {
        // The run added after the layout made that layout stale, so paint has to throw. Reaching
        // the next line means it did not, and an exception of another type would fail the test as
        // well.
        paragraph->paint (raster.canvas, 0, 0, 0.0f, 0.0f, 10.0f, 10.0f);
        ADD_FAILURE() << "painted without a layout";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ (e.what(), "TWKChecked: value not valid");
    }

    // Without a builder nothing is added.
    NXFParagraph bare;
    // No buildParagraph call came before this, so there is no builder to take the run and empty
    // stays true.
    bare.addText ("x", styleAligned (0));
    EXPECT_TRUE (bare.empty);
}

TEST (NXFParagraphTest, AlignmentsMapToTheLinesAndPaintingPlacesTheLaidOutWidth)
{
    struct Case
    {
        std::int32_t alignment;
        int horizontal, vertical;
        float expectedLeft, expectedTop; // of the text's ink, roughly
    };
    // Two placements add up in the table. The style's alignment moves the text within the 200
    // pixels it was laid out at, and the horizontal code moves that 200 pixel block within the 400
    // pixel rectangle: code 2 gives 400 - 200 = 200, code 1 gives (400 - 200) / 2 = 100.
    const float textWidth = widthOf ("HH", styleAligned (0, 2, 20.0f));
    // The paragraph is laid out 200 wide inside a 400 × 100 rectangle at (0, 0).
    for (const auto& c : {
             Case { 0, 0, 0, 0.0f, 0.0f },
             Case { 2, 0, 0, 200.0f - textWidth, 0.0f },
             Case { 1, 0, 0, (200.0f - textWidth) / 2.0f, 0.0f },
             Case { 7, 0, 0, 0.0f, 0.0f },                             // unknown: left
             Case { 0, 2, 2, 200.0f, 100.0f },                         // rectangle right and bottom
             Case { 0, 1, 1, 100.0f, 50.0f },                          // centred on the laid-out width
         })
    {
        auto paragraph = laidOut ("HH", styleAligned (c.alignment, 2, 20.0f), 200.0f);
        const float height = paragraph->getHeight();
        ink_test::InkRaster raster (400, 100);
        paragraph->paint (raster.canvas, c.horizontal, c.vertical, 0.0f, 0.0f, 400.0f, 100.0f);
        const auto ink = raster.ink();
        ASSERT_FALSE (ink.empty) << c.alignment;
        // The first stem of an H starts slightly inside its advance, hence the slack of 4 pixels.
        EXPECT_NEAR (ink.left, c.expectedLeft, 4.0f) << "alignment " << c.alignment << ", horizontal " << c.horizontal;
        // The vertical place depends on the measured height. A paragraph 24 high would start at
        // 100 - 24 = 76 for code 2 and at 38 for code 1.
        const float top = c.vertical == 0 ? 0.0f : c.vertical == 2 ? 100.0f - height : (100.0f - height) / 2.0f;
        EXPECT_GE (ink.top, top) << "vertical " << c.vertical;
        EXPECT_LE (ink.bottom, top + height + 1.0f) << "vertical " << c.vertical;
    }

    // The offsets move the painted paragraph.
    auto paragraph = laidOut ("HH", styleAligned (0, 2, 20.0f), 200.0f);
    // Paint reads the offsets when it is called, so they can change without a new layout.
    // Whole-pixel offsets keep the glyph edges identical, which allows the exact comparisons
    // below.
    paragraph->offsetX = 30.0f;
    paragraph->offsetY = 5.0f;
    ink_test::InkRaster moved (400, 100), still (400, 100);
    paragraph->paint (moved.canvas, 0, 0, 0.0f, 0.0f, 400.0f, 100.0f);
    paragraph->offsetX = paragraph->offsetY = 0.0f;
    paragraph->paint (still.canvas, 0, 0, 0.0f, 0.0f, 400.0f, 100.0f);
    EXPECT_EQ (moved.ink().left, still.ink().left + 30);
    EXPECT_EQ (moved.ink().top, still.ink().top + 5);
}

TEST (NXFParagraphTest, EveryRunHasTabularFiguresAndEveryRegisteredFamilyResolves)
{
    // The negative id shows that a value outside the usual range still resolves to a family name.
    for (const std::int32_t id : { 0, 5, 10, 13, 14, -2 })
    {
        const auto style = juce::paragraphTextStyle (NXFTextStyle (id, 0xFF123456u, 2, 0xFF111111u, 3, 13.5f));
        ASSERT_EQ (style.getFontFamilies().size(), 1u);
        EXPECT_EQ (style.getFontFamilies()[0], SkString (juce::fontFamilyName (id))) << id;
        EXPECT_EQ (style.getColor(), 0xFF123456u);
        EXPECT_FLOAT_EQ (style.getFontSize(), 13.5f);
        // Tabular figures must be the one feature set, whichever font id the style carries.
        ASSERT_EQ (style.getFontFeatures().size(), 1u) << id;
        EXPECT_EQ (style.getFontFeatures()[0], skia::textlayout::FontFeature (SkString ("tnum"), 1)) << id;
    }
    // With tabular figures a 1 is as wide as a 0. Proportional figures would normally make the row
    // of ones narrower.
    for (const std::int32_t id : { 0, 2, 7, 9, 11 })
        EXPECT_NEAR (widthOf ("1111", styleAligned (0, id)), widthOf ("0000", styleAligned (0, id)), 0.01) << "font id " << id;

    // A number face in a paragraph draws with its own glyphs, not a system
    // face: its figures are wider than the narrow set of id 5's shaping.
    EXPECT_NEAR (widthOf ("1234", styleAligned (0, 4, 20.0f)), 4 * 440.0f * 20.0f / 1000.0f, 0.5);

    // The ellipsis ends a paragraph that does not fit on its one line.
    NXFParagraph cut;
    // Passing true limits the paragraph to one line that ends in an ellipsis, where the false in
    // laidOut lets text wrap.
    juce::buildParagraph (cut, true);
    cut.addText ("A long preset name that does not fit", styleAligned (0));
    // The name needs far more than 80 pixels, so the line limit is really exceeded.
    cut.layout (80.0f);
    EXPECT_TRUE (cut.paragraph->didExceedMaxLines());
    EXPECT_EQ (cut.paragraph->lineNumber(), 1u);
}
} // namespace
