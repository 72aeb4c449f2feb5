/*
 * Measures where a text block's painter leaves ink, and how its paragraph grows with the text it
 * is given. The block and its painter work on one paragraph object: setText fills it, setParagraph
 * hands it to the painter and layout gives it a width. Painting goes into a dark raster, whose ink
 * box is then compared with the expected place.
 */
#include "ui/render/NXFTextBlock.h"

#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/widgets/WidgetRaster.h"

#include <gtest/gtest.h>

namespace
{
using namespace juce;
using namespace widget_test;

TEST (NXFTextBlockTest, PaintsNothingUntilItsTextIsLaidOut)
{
    ensureJuceGui();
    NXFTextBlock block;
    block.setSize (200, 40);

    InkRaster neverSet (200, 40, darkBackground);
    paintWidget (neverSet, block);
    EXPECT_TRUE (neverSet.ink (40).empty);

    block.setText ("Save Preset");
    block.painter->setParagraph (block.paragraph);
    InkRaster notLaidOut (200, 40, darkBackground);
    paintWidget (notLaidOut, block);
    EXPECT_TRUE (notLaidOut.ink (40).empty);

    // The painter got this paragraph before it had a layout and is not handed it again; laying out
    // the same object is enough to make the text appear.
    block.paragraph->layout (200.0f);
    InkRaster laidOut (200, 40, darkBackground);
    paintWidget (laidOut, block);
    const auto ink = laidOut.ink();
    ASSERT_FALSE (ink.empty);
    EXPECT_LT (ink.left, 4) << "the default style is left-aligned";
}

TEST (NXFTextBlockTest, ATitleIsCentredInItsLaidOutWidth)
{
    ensureJuceGui();
    NXFTextBlock title;
    title.textStyle = NXFTextStyle (2, 0xFFFFFFFFu, 1, 0xFF111111u, 0, 17.0f);
    title.setText ("Save Preset");
    title.paragraph->layout (280.0f);
    // The paragraph has a height only after layout, so the bounds are derived here, after that
    // call; the cast drops the fraction.
    const int height = static_cast<int> (title.paragraph->getHeight() + 12.0f);
    title.setBounds (0, 0, 280, height);
    title.painter->setParagraph (title.paragraph);

    EXPECT_GT (height, 12);
    InkRaster raster (280, height, darkBackground);
    paintWidget (raster, title);
    const auto ink = raster.ink();
    ASSERT_FALSE (ink.empty);
    EXPECT_NEAR (centreX (ink), 140.0f, 2.0f);
    EXPECT_LT (ink.top, height - 12) << "painted from the top; the extra 12 stay below";
}

TEST (NXFTextBlockTest, TextAddsRunsUntilTheParagraphIsBuiltAnew)
{
    ensureJuceGui();
    NXFTextBlock block;
    block.setText ("one");
    const auto* first = block.paragraph.get();
    block.setText (" two");
    EXPECT_EQ (block.paragraph.get(), first);
    EXPECT_FALSE (block.paragraph->empty);

    block.paragraph->layout (400.0f);
    // The intrinsic width is that of the text without wrapping, so a larger value than for "one"
    // alone shows that the second call appended its text.
    const float twoRuns = block.paragraph->paragraph->getMaxIntrinsicWidth();
    NXFTextBlock single;
    single.setText ("one");
    single.paragraph->layout (400.0f);
    EXPECT_GT (twoRuns, single.paragraph->paragraph->getMaxIntrinsicWidth());
}
} // namespace
