/*
 * Drives a text link by calling its handlers and painting it onto a raster, with no window, event
 * loop or browser. setLink stores a text and an address, a paint shapes the text into the
 * painter's textRun, and a left press or the Return key hands the address to openInBrowser. That
 * callback is replaced here, so the tests read a list of recorded addresses. Layout is checked
 * both as arithmetic in textOrigin and as measured ink; textRun is read only after a paint, which
 * fills it.
 */
#include "ui/render/NXFClickableLink.h"
#include "ui/render/NXFShapedText.h"

#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/widgets/WidgetRaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace juce;
using namespace widget_test;

/** A link that records what it would have opened instead of starting a browser. */
struct RecordingLink : NXFClickableLink
{
    // The 100 x 40 size matches the rasters below and the size passed to textOrigin in the drawing
    // test, so predicted and painted positions share one coordinate system.
    RecordingLink()
    {
        ensureJuceGui();
        setSize (100, 40);
        openInBrowser = [this] (const URL& address)
        {
            opened.push_back (address.toString (true).toStdString());
            return true;
        };
    }

    // Calls mouseDown directly, so opened can be checked as soon as this returns. The point (5, 5)
    // lies inside the link, and the click count is 1 on every call, so two presses arrive as two
    // single clicks.
    void press (ModifierKeys mods)
    {
        const MouseEvent event (Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                this, this, Time(), { 5.0f, 5.0f }, Time(), 1, false);
        mouseDown (event);
    }

    std::vector<std::string> opened;
};

const ModifierKeys leftButton (ModifierKeys::leftButtonModifier);

TEST (NXFClickableLinkTest, TextOriginCentresTheAdvanceAndTheCapHeightBox)
{
    // alignment is 0 for left, 1 for centred and 2 for right: a run 40 wide in a link of 100 gets
    // x = 0, 30 or 60.
    struct Case
    {
        SkRect bounds;
        std::int32_t alignment;
        SkPoint origin;
    };
    // A link of 100 x 24: the cap box (10 high) is centred at 12 and lifted by 2.
    for (const auto& c : { Case { SkRect::MakeLTRB (0, -10, 40, 0), 1, { 30, 15 } },
                           Case { SkRect::MakeLTRB (5, -10, 45, 0), 1, { 25, 15 } }, // the same place for a shifted run
                           Case { SkRect::MakeLTRB (0, -10, 40, 0), 0, { 0, 15 } },
                           Case { SkRect::MakeLTRB (0, -10, 40, 0), 2, { 60, 15 } },
                           Case { SkRect::MakeLTRB (0, -16, 40, 4), 1, { 30, 16 } } })
    {
        // The box's top goes to (24 - height) / 2 - 2, and bounds.fTop is subtracted from that: a
        // height of 10 gives 5 + 10 = 15, a height of 20 gives 0 + 16 = 16. Across, bounds.fLeft
        // is subtracted too, so a run that starts at 5 gets 30 - 5 = 25.
        const auto origin = NXFClickableLink::Painter::textOrigin (c.bounds, c.alignment, 100.0f, 24.0f);
        EXPECT_FLOAT_EQ (origin.fX, c.origin.fX);
        EXPECT_FLOAT_EQ (origin.fY, c.origin.fY);
    }
}

TEST (NXFClickableLinkTest, DrawsItsTextCentredAndUnderlined)
{
    RecordingLink link;
    link.setLink ("HELP", "https://www.tarnwick.com/faq");
    InkRaster raster (100, 40, darkBackground);
    paintWidget (raster, link);

    const auto& run = link.painter->textRun;
    ASSERT_NE (run.blob, nullptr);
    const auto origin = NXFClickableLink::Painter::textOrigin (run.bounds, 1, 100.0f, 40.0f);
    // The run's bounds are relative to its origin, so adding origin.fY turns their bottom edge
    // into the baseline row on the raster.
    const int baseline = static_cast<int> (std::lround (run.bounds.fBottom + origin.fY));
    const int underlineY = baseline + 3;

    // The letters: centred across, their cap box centred 2 above the middle.
    const auto letters = raster.inkIn (0, 0, 100, underlineY - 1, 120);
    ASSERT_FALSE (letters.empty);
    EXPECT_NEAR (centreX (letters), 50.0f, 2.0f);
    EXPECT_NEAR (centreY (letters), 18.0f, 1.5f);
    EXPECT_NEAR (letters.bottom, baseline, 1);

    // The underline: faint (0x55 white), two wide, across the run's advance.
    const auto line = raster.inkIn (0, underlineY - 1, 100, underlineY + 2, 30);
    ASSERT_FALSE (line.empty);
    EXPECT_NEAR (line.left, run.bounds.fLeft + origin.fX, 1.0f);
    EXPECT_NEAR (line.right, run.bounds.fRight + origin.fX, 1.0f);
    // 0x55 is 85 of 255, a third of full white. Over the dark background that stays below the 120
    // used to find the letters and above the 30 used to find the line.
    const int faint = raster.redAt (50, underlineY);
    EXPECT_GT (faint, 60);
    EXPECT_LT (faint, 110);
}

TEST (NXFClickableLinkTest, ShapesOnlyTheNewestTextOnce)
{
    RecordingLink link;
    InkRaster never (100, 40, darkBackground);
    paintWidget (never, link);
    EXPECT_TRUE (never.ink (40).empty) << "no text set: nothing visible";

    // Two calls with no paint between them: the paint must take the newer text and never needs the
    // first one.
    link.setLink ("first", "");
    link.setLink ("second", "");
    EXPECT_TRUE (link.scaffold->dirty.load());
    InkRaster raster (100, 40, darkBackground);
    paintWidget (raster, link);
    EXPECT_EQ (link.painter->textRun.text, "second");
    EXPECT_FALSE (link.painter->textChanged.load());

    // The pointer is only compared, not followed: the second paint has to keep the very same blob
    // object.
    const auto* blob = link.painter->textRun.blob.get();
    paintWidget (raster, link);
    EXPECT_EQ (link.painter->textRun.blob.get(), blob) << "an unchanged text is not shaped again";
}

TEST (NXFClickableLinkTest, OpensOnlyAWebAddressItWasGiven)
{
    struct Case
    {
        const char* address;
        bool opens;
    };
    for (const auto& c : { Case { "https://www.tarnwick.com/faq", true }, Case { "HTTP://www.tarnwick.com", true },
                           Case { "", false }, Case { "file:///etc/passwd", false }, Case { "javascript:alert(1)", false },
                           Case { "ftp://www.tarnwick.com/", false }, Case { "https://", false }, Case { "www.tarnwick.com", false } })
    {
        SCOPED_TRACE (c.address);
        RecordingLink link;
        link.setLink ("?", c.address);
        link.press (leftButton);
        link.press (leftButton); // every press, no double-click filtering
        EXPECT_EQ (link.opened.size(), c.opens ? 2u : 0u);
        // A refused address is not kept: url stays empty, so a later press has nothing to open.
        EXPECT_EQ (link.url.isEmpty(), ! c.opens);
    }
}

// One link goes through all the inputs in turn, so opened must still be empty after the ignored
// ones. The two entries at the end come from one Return and one left press.
TEST (NXFClickableLinkTest, OpensOnAPressOrReturnOnly)
{
    RecordingLink link;
    link.setLink ("?", "https://www.tarnwick.com/faq");

    link.press (ModifierKeys (ModifierKeys::rightButtonModifier));
    link.mouseMove (MouseEvent (Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &link,
                                &link, Time(), { 5.0f, 5.0f }, Time(), 0, false));
    EXPECT_FALSE (link.keyPressed (KeyPress ('a')));
    // Return with the command modifier counts as another key. The result false leaves it
    // unhandled, so JUCE can offer it to a parent component.
    EXPECT_FALSE (link.keyPressed (KeyPress (KeyPress::returnKey, ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE (link.opened.empty());

    EXPECT_TRUE (link.keyPressed (KeyPress (KeyPress::returnKey)));
    link.press (leftButton);
    EXPECT_EQ (link.opened, (std::vector<std::string> { "https://www.tarnwick.com/faq", "https://www.tarnwick.com/faq" }));
}
} // namespace
