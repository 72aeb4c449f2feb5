/*
 * Drives a scroll bar and a viewport by hand, with made-up mouse and wheel events and no window,
 * and checks what they do. One fixture sets up a lone bar and logs the positions it announces; the
 * other puts a viewport inside a parent that counts the wheel events reaching it. The bar tests
 * cover thumb geometry, clicks, drags, wheel steps and painting. The viewport tests then cover the
 * layout of bars and holder, and how a bar's range or a wheel turn becomes a negative content
 * position. Results are read straight after each call, from members as well as public getters.
 */
#include "ui/presets/NXFViewport.h"

#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/widgets/WidgetRaster.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace juce;

/** A vertical bar `height` high and 8 wide, asked to show, over [0, total]
    with [start, end] visible; it records what it announces. */
struct BarFixture : NXFSignals::Trackable
{
    // The bounds come first and the limits before the current range, because a range is clipped to
    // the limits in force. For a horizontal bar `height` is the width, so one number means the
    // long side in both orientations.
    BarFixture (int height, double total, double start, double end, std::uint8_t orientation = NXFScrollBar::vertical)
        : bar (orientation)
    {
        ensureJuceGui();
        if (orientation == NXFScrollBar::vertical)
            bar.setBounds (0, 0, 8, height);
        else
            bar.setBounds (0, 0, height, 8);
        bar.setVisible (true);
        bar.setRangeLimits (0.0, total);
        bar.setCurrentRange (start, end);
        // Connected last, so `announced` starts empty and holds just the moves a test causes, not
        // those of the setup.
        bar.positionChanged.connect (&BarFixture::record, this, ArgPlaceholder<1> {}, ArgPlaceholder<2> {});
    }

    // Builds a left-button event `along` pixels down the long side and 4 pixels in, the middle of
    // the 8-pixel thickness. Press position and current position are the same point, so a drag is
    // told by successive events and not by the distance stored in one. The casts are needed
    // because the event takes non-const components.
    MouseEvent at (int along) const
    {
        const Point<float> p = bar.isVertical() ? Point<float> (4.0f, float (along)) : Point<float> (float (along), 4.0f);
        return MouseEvent (Desktop::getInstance().getMainMouseSource(), p, ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f,
                           0.0f, 0.0f, const_cast<NXFScrollBar*> (&bar), const_cast<NXFScrollBar*> (&bar), Time(), p, Time(), 1,
                           false);
    }

    void record (NXFScrollBar*, double start) { announced.push_back (start); }

    NXFScrollBar bar;
    std::vector<double> announced;
};

MouseWheelDetails wheel (float dx, float dy)
{
    MouseWheelDetails details;
    details.deltaX = dx;
    details.deltaY = dy;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    return details;
}

TEST (NXFScrollBarTest, ThumbSizeStartAndVisibility)
{
    struct Case
    {
        const char* what;
        int height;
        double total, start, end;
        int areaStart, areaSize, thumbStart, thumbSize;
        bool visible;
    };
    // Thumb size is the visible share of the area: 200 of 1000 over 200 pixels gives 40. Its start
    // scales the range start to the free travel: 300 * (200 - 40) / (1000 - 200) = 60. In the
    // rounding case 3 / 16 * 200 = 37.5 becomes 38. A share below 16 pixels is raised to 16, so at
    // the end the thumb starts at 200 - 16 = 184. At height 40 the area collapses to size 0 at the
    // midpoint, 20, and a thumb size of -1 means no thumb, though the bar itself stays visible.
    const Case cases[] = {
        { "a fifth at the start", 200, 1000, 0, 200, 0, 200, 0, 40, true },
        { "a fifth in the middle", 200, 1000, 300, 500, 0, 200, 60, 40, true },
        { "a fifth at the end", 200, 1000, 800, 1000, 0, 200, 160, 40, true },
        { "a half-pixel size rounds away from zero", 200, 16, 0, 3, 0, 200, 0, 38, true },
        { "a tiny fraction gets the minimum thumb", 200, 100000, 0, 10, 0, 200, 0, 16, true },
        { "the minimum thumb at the end", 200, 100000, 99990, 100000, 0, 200, 184, 16, true },
        { "everything visible hides the bar", 200, 1000, 0, 1000, 0, 200, 0, 200, false },
        { "a longer visible range is the whole total", 200, 1000, 0, 5000, 0, 200, 0, 200, false },
        { "an empty visible range hides the bar", 200, 1000, 0, 0, 0, 200, 0, 16, false },
        { "just long enough for a thumb area", 48, 1000, 0, 100, 0, 48, 0, 16, true },
        { "too short for any thumb", 40, 1000, 0, 100, 20, 0, 20, -1, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BarFixture f (c.height, c.total, c.start, c.end);
        EXPECT_EQ (f.bar.thumbAreaStart, c.areaStart);
        EXPECT_EQ (f.bar.thumbAreaSize, c.areaSize);
        EXPECT_EQ (f.bar.minimumThumb, 16);
        EXPECT_EQ (f.bar.thumbStart, c.thumbStart);
        EXPECT_EQ (f.bar.thumbSize, c.thumbSize);
        EXPECT_EQ (f.bar.isVisible(), c.visible);

        // The painter draws from its own record, so a layout that updated the bar's fields but not
        // the record would paint a stale thumb.
        const auto record = f.bar.painter->thumb.read();
        EXPECT_EQ (record.thumbAreaSize, c.areaSize);
        EXPECT_EQ (record.thumbStart, c.thumbStart);
        EXPECT_EQ (record.thumbSize, c.thumbSize);
        EXPECT_EQ (record.minimumThumb, 16);
    }
}

TEST (NXFScrollBarTest, StaysHiddenUntilAskedAndFollowsTheRangesOnceAsked)
{
    ensureJuceGui();
    NXFScrollBar bar (NXFScrollBar::vertical);
    bar.setBounds (0, 0, 8, 200);
    bar.setRangeLimits (0.0, 1000.0);
    bar.setCurrentRange (0.0, 100.0);
    // A tenth of the total is visible, so the ranges alone would call for a bar; only the missing
    // request keeps it hidden.
    EXPECT_FALSE (bar.isVisible());
    bar.setVisible (true);
    EXPECT_TRUE (bar.isVisible());
    bar.setRangeLimits (0.0, 50.0); // the visible range now covers everything
    // The old range of 0 to 100 is cut to the new limit of 50.
    EXPECT_EQ (bar.visibleRange, Range<double> (0.0, 50.0));
    EXPECT_FALSE (bar.isVisible());
    // The request is kept apart from the actual visibility, so hiding for lack of need does not
    // cancel it.
    EXPECT_TRUE (bar.userVisible);
}

TEST (NXFScrollBarTest, PageClicksMoveOneVisibleLengthAndStopAtBothEnds)
{
    struct Case
    {
        const char* what;
        double start;
        int click;
        double expectedStart;
        bool dragging;
    };
    // A page is the visible length, 200. From 500 the thumb covers pixels 100 to 140, so a click
    // at 10 is above it and gives 500 - 200 = 300. From 100 a page back would be -100 and is held
    // at 0. From 700 a page forward would be 900 and is held at 1000 - 200 = 800. From 300 the
    // thumb covers 60 to 100, so 70 lands on it.
    const Case cases[] = {
        { "above the thumb: one page back", 500, 10, 300, false },
        { "above the thumb near the start: stops at 0", 100, 5, 0, false },
        { "below the thumb: one page forward", 300, 195, 500, false },
        { "below the thumb near the end: stops at the end", 700, 195, 800, false },
        { "on the thumb: starts a drag, moves nothing", 300, 70, 300, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BarFixture f (200, 1000, c.start, c.start + 200);
        f.bar.mouseDown (f.at (c.click));
        f.bar.mouseUp (f.at (c.click));
        EXPECT_DOUBLE_EQ (f.bar.visibleRange.getStart(), c.expectedStart);
        EXPECT_DOUBLE_EQ (f.bar.visibleRange.getLength(), 200.0);
        // Comparing the whole list also proves that a page click announces its move once, and not
        // again on release.
        if (c.dragging)
            EXPECT_TRUE (f.announced.empty());
        else
            EXPECT_EQ (f.announced, std::vector<double> { c.expectedStart });
    }

    // The press sets the drag flag; a release clears it.
    BarFixture f (200, 1000, 300, 500);
    f.bar.mouseDown (f.at (70));
    EXPECT_TRUE (f.bar.isDraggingThumb);
    f.bar.mouseUp (f.at (70));
    EXPECT_FALSE (f.bar.isDraggingThumb);
}

// The factor is the hidden range over the free travel: 800 / 160 = 5. From a press at 20, moving
// to 100 gives 80 * 5 = 400 and moving to 21 gives 5. The positions 1000 and -50 would give 4900
// and -350, which are held at 800 and 0.
TEST (NXFScrollBarTest, ThumbDragsScaleTheMouseToTheRangeAndClamp)
{
    struct Case
    {
        int to;
        double expectedStart;
    };
    // Thumb 40 of 200 over 1000 with 200 visible: one pixel is 5 units.
    const Case cases[] = { { 100, 400 }, { 21, 5 }, { 1000, 800 }, { -50, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.to);
        BarFixture f (200, 1000, 0, 200);
        f.bar.mouseDown (f.at (20));
        f.bar.mouseDrag (f.at (c.to));
        EXPECT_DOUBLE_EQ (f.bar.visibleRange.getStart(), c.expectedStart);
        // The mouse position is stored as it came, outside the bar or not; only the range is
        // clamped.
        EXPECT_EQ (f.bar.lastMousePos, c.to);
    }

    // A drag that began on the track moves nothing.
    BarFixture f (200, 1000, 300, 500);
    f.bar.mouseDown (f.at (10)); // page back to 100
    // The page back has put the thumb at pixels 20 to 60, away from the press at 10, so no drag is
    // under way and the move to 150 must be ignored.
    f.bar.mouseDrag (f.at (150));
    EXPECT_DOUBLE_EQ (f.bar.visibleRange.getStart(), 100.0);
}

TEST (NXFScrollBarTest, WheelStepsWithTheirMinimumMagnitude)
{
    struct Case
    {
        const char* what;
        std::uint8_t orientation;
        float dx, dy;
        double expectedStart;
    };
    // The delta is multiplied by 10 to get steps of 16 units, with at least one whole step for a
    // delta that is not zero. So 0.5 is five steps, 400 - 80 = 320, while -0.01 would be a tenth
    // of a step and is raised to one, 416. A zero delta is not raised, which is why the vertical
    // bar stays at 400 when only deltaX is set. The horizontal case gives deltaY a value that
    // would lead to 320, so reading the wrong axis shows up.
    const Case cases[] = {
        { "a tiny downward delta moves one step", NXFScrollBar::vertical, 0.0f, -0.01f, 416 },
        { "a tiny upward delta moves one step back", NXFScrollBar::vertical, 0.0f, 0.01f, 384 },
        { "half a notch moves five steps", NXFScrollBar::vertical, 0.0f, 0.5f, 320 },
        { "a vertical bar ignores deltaX", NXFScrollBar::vertical, 1.0f, 0.0f, 400 },
        { "a horizontal bar reads deltaX", NXFScrollBar::horizontal, -0.01f, 0.5f, 416 },
        { "a large delta stops at the end", NXFScrollBar::vertical, 0.0f, -10.0f, 800 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BarFixture f (200, 1000, 400, 600, c.orientation);
        f.bar.setSingleStepSize (16.0);
        f.bar.mouseWheelMove (f.at (0), wheel (c.dx, c.dy));
        EXPECT_DOUBLE_EQ (f.bar.visibleRange.getStart(), c.expectedStart);
    }
}

TEST (NXFScrollBarTest, PaintsTheEdgeLineAndTheThumbLightenedOnHover)
{
    BarFixture f (200, 1000, 300, 500);
    f.bar.scaffold->setColour (ScrollBar::trackColourId, 0xFFFF0000u);
    f.bar.scaffold->setColour (ScrollBar::thumbColourId, 0xFF0000C0u);

    widget_test::InkRaster raster (8, 200, widget_test::darkBackground);
    widget_test::paintWidget (raster, f.bar);
    // The edge line is column 0 alone, over the full height; the thumb is looked for from column 1
    // so that the line is not counted with it.
    const auto line = raster.inkIn (0, 0, 1, 200);
    EXPECT_EQ (line.top, 0);
    EXPECT_EQ (line.bottom, 200);
    const auto thumb = raster.inkIn (1, 0, 8, 200);
    EXPECT_EQ (thumb.left, 2);
    EXPECT_EQ (thumb.right, 7);
    // The range 300 to 500 puts the thumb at 60 to 100, and it is painted one pixel short at both
    // ends.
    EXPECT_EQ (thumb.top, 61);
    EXPECT_EQ (thumb.bottom, 99);
    EXPECT_EQ (raster.redAt (0, 10), 255);

    EXPECT_EQ (NXFScrollBar::Painter::thumbColour (0xFF0000C0u, false), 0xFF0000C0u);
    // Hover moves each colour channel a fifth of the way to white and leaves alpha alone: 0
    // becomes 51 (0x33), and 0xC0 = 192 becomes 192 + 12.6, cut to 204 (0xCC).
    EXPECT_EQ (NXFScrollBar::Painter::thumbColour (0x80000000u, true), 0x80333333u);
    EXPECT_EQ (NXFScrollBar::Painter::thumbColour (0xFF0000C0u, true), 0xFF3333CCu);

    // Too short for a thumb area: nothing at all.
    BarFixture shortBar (40, 1000, 0, 100);
    widget_test::InkRaster empty (8, 40, widget_test::darkBackground);
    widget_test::paintWidget (empty, shortBar.bar);
    EXPECT_TRUE (empty.ink().empty);
}

TEST (NXFScrollBarTest, HoverFollowsTheMouse)
{
    BarFixture f (200, 1000, 300, 500);
    f.bar.mouseEnter (f.at (10));
    EXPECT_TRUE (f.bar.painter->hover.load());
    f.bar.mouseExit (f.at (10));
    EXPECT_FALSE (f.bar.painter->hover.load());
    // A move alone must also turn hover on, even after an exit and with no new enter.
    f.bar.mouseMove (f.at (10));
    EXPECT_TRUE (f.bar.painter->hover.load());
}

/** A parent that records the wheel events that reach it. */
struct WheelParent : Component
{
    // Does not call the base class, so an event ends here and is counted once.
    void mouseWheelMove (const MouseEvent&, const MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

struct ViewportFixture
{
    // The content gets its size before it is handed over, so the first layout already sees the
    // final sizes. `allowHorizontal` only permits the horizontal bar; whether it shows still
    // depends on the content.
    ViewportFixture (int width, int height, int contentW, int contentH, bool allowHorizontal = true)
    {
        ensureJuceGui();
        parent.addAndMakeVisible (viewport);
        viewport.setScrollBarsShown (true, allowHorizontal);
        viewport.setBounds (0, 0, width, height);
        content->setSize (contentW, contentH);
        viewport.setViewedComponent (content);
    }

    MouseEvent event (ModifierKeys mods = {}) const
    {
        return MouseEvent (Desktop::getInstance().getMainMouseSource(), { 10.0f, 10.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                           const_cast<NXFViewport*> (&viewport), const_cast<NXFViewport*> (&viewport), Time(), { 10.0f, 10.0f },
                           Time(), 1, false);
    }

    // Declared before the viewport so that it is destroyed after it, and the viewport never
    // outlives its parent.
    WheelParent parent;
    NXFViewport viewport;
    std::shared_ptr<Component> content = std::make_shared<Component>();
};

TEST (NXFViewportTest, BuildsItsHolderAndTwoBars)
{
    ensureJuceGui();
    NXFViewport viewport;
    ASSERT_EQ (viewport.getNumChildComponents(), 3);
    EXPECT_EQ (viewport.getChildComponent (0), &viewport.contentHolder);
    EXPECT_EQ (viewport.getChildComponent (1), &viewport.verticalBar);
    EXPECT_EQ (viewport.getChildComponent (2), &viewport.horizontalBar);
    EXPECT_TRUE (viewport.contentHolder.isVisible());
    EXPECT_TRUE (viewport.getWantsKeyboardFocus());

    // Both start as the opposite of the expected answers, so a call that wrote nothing would fail.
    bool self = true, children = false;
    viewport.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
    viewport.contentHolder.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);

    EXPECT_TRUE (viewport.verticalBar.painter->vertical);
    EXPECT_FALSE (viewport.horizontalBar.painter->vertical);
    EXPECT_TRUE (viewport.showVerticalBar && viewport.showHorizontalBar);
}

TEST (NXFViewportTest, ShowsTheBarsTheContentNeeds)
{
    struct Case
    {
        const char* what;
        int contentW, contentH;
        bool allowHorizontal;
        bool hBar, vBar;
        int holderW, holderH;
    };
    // A bar takes 8 pixels from the holder, and that can make the other bar necessary. Content 196
    // wide fits in 200, but once the vertical bar leaves 192 it no longer does; likewise 96 high
    // fits in 100 but not in 92. Content of exactly the viewport's size needs no bar. Where the
    // horizontal bar is not allowed, the holder keeps its full height of 100 although the content
    // is too wide.
    const Case cases[] = {
        { "fits", 100, 50, true, false, false, 200, 100 },
        { "exactly fits", 200, 100, true, false, false, 200, 100 },
        { "taller", 100, 1000, true, false, true, 192, 100 },
        { "wider", 500, 50, true, true, false, 200, 92 },
        { "both", 500, 1000, true, true, true, 192, 92 },
        { "taller, then too wide beside the vertical bar", 196, 1000, true, true, true, 192, 92 },
        { "wider, then too tall above the horizontal bar", 500, 96, true, true, true, 192, 92 },
        { "horizontal bar not allowed", 500, 1000, false, false, true, 192, 100 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ViewportFixture f (200, 100, c.contentW, c.contentH, c.allowHorizontal);
        EXPECT_EQ (f.viewport.horizontalBar.isVisible(), c.hBar);
        EXPECT_EQ (f.viewport.verticalBar.isVisible(), c.vBar);
        EXPECT_EQ (f.viewport.contentHolder.getBounds(), Rectangle<int> (0, 0, c.holderW, c.holderH));
        EXPECT_EQ (f.content->getPosition(), Point<int>());
        EXPECT_EQ (f.content->getParentComponent(), &f.viewport.contentHolder);
        if (c.vBar)
        {
            // The bars run along the holder and not the viewport, so with both shown the 8 by 8
            // corner belongs to neither.
            EXPECT_EQ (f.viewport.verticalBar.getBounds(), Rectangle<int> (c.holderW, 0, 8, c.holderH));
        }
        if (c.hBar)
        {
            EXPECT_EQ (f.viewport.horizontalBar.getBounds(), Rectangle<int> (0, c.holderH, c.holderW, 8));
        }
    }

    // Too small for any bar.
    ViewportFixture tiny (8, 100, 500, 1000);
    // A viewport 8 wide would have nothing left beside a vertical bar, so the content overflows
    // with no bars at all.
    EXPECT_FALSE (tiny.viewport.verticalBar.isVisible() || tiny.viewport.horizontalBar.isVisible());
}

TEST (NXFViewportTest, TallContentScrollsToItsEndAndNoFurther)
{
    ViewportFixture f (391, 356, 391, 1000, false);
    EXPECT_EQ (f.viewport.contentHolder.getWidth(), 383);
    EXPECT_EQ (f.viewport.verticalBar.getBounds(), Rectangle<int> (383, 0, 8, 356));
    EXPECT_FALSE (f.viewport.horizontalBar.isVisible());

    // Moving the bar moves the content. The range is pushed back to end at 1000, so it starts at
    // 1000 - 356 = 644 and the content sits at -644.
    f.viewport.verticalBar.setCurrentRange (10000.0, 10356.0);
    EXPECT_EQ (f.content->getY(), -644);
    EXPECT_EQ (f.viewport.visibleArea, Rectangle<int> (0, 644, 383, 356));

    f.viewport.verticalBar.setCurrentRange (100.0, 456.0);
    EXPECT_EQ (f.content->getY(), -100);
    EXPECT_EQ (f.viewport.visibleArea.getY(), 100);

    // Shrinking the content keeps the view inside it.
    f.content->setSize (391, 400);
    // Resizing the content is enough to trigger a new layout. The view was at 100, but 400 high
    // content allows at most 400 - 356 = 44; at 300 it fits, so it returns to 0 and the bar goes.
    EXPECT_EQ (f.content->getY(), -44);
    f.content->setSize (391, 300);
    EXPECT_EQ (f.content->getY(), 0);
    EXPECT_FALSE (f.viewport.verticalBar.isVisible());
}

TEST (NXFViewportTest, ViewPositionsClampToTheContent)
{
    ViewportFixture f (200, 100, 500, 1000);
    // Holder 192 x 92: x runs 0..308, y 0..908.
    struct Case
    {
        Point<int> view, expected;
    };
    const Case cases[] = {
        { { 0, 0 }, { 0, 0 } },       { { 50, 100 }, { -50, -100 } }, { { -10, -10 }, { 0, 0 } },
        { { 5000, 5000 }, { -308, -908 } },
    };
    // The result is the view position clamped and negated, since showing a point further down
    // means moving the content up. The limits are 500 - 192 = 308 and 1000 - 92 = 908.
    for (const auto& c : cases)
        EXPECT_EQ (f.viewport.viewportPosToCompPos (c.view), c.expected);

    ViewportFixture fits (200, 100, 100, 50);
    // Content smaller than the holder has no room to move, so the limit is 0 and not a negative
    // number.
    EXPECT_EQ (fits.viewport.viewportPosToCompPos ({ 30, 30 }), Point<int>());
}

TEST (NXFViewportTest, WheelScrollsOrPassesOnToTheParent)
{
    struct Case
    {
        const char* what;
        int contentW, contentH;
        ModifierKeys mods;
        float dx, dy;
        Point<int> expected;
        int wheelsAtParent;
    };
    // A wheel event is either used here or passed up, never both: the parent counts one exactly
    // where the content stays put. A delta of 0.1 moves 22 pixels, and a tiny one is raised to a
    // single pixel. Content 150 wide still fits beside the vertical bar, so sideways movement has
    // nothing to scroll. When only the horizontal direction can scroll, a vertical delta is used
    // for it; when both can, it takes Shift to turn it.
    const Case cases[] = {
        { "down on tall content", 150, 1000, {}, 0.0f, -0.1f, { 0, -22 }, 0 },
        { "a tiny delta still moves a pixel", 150, 1000, {}, 0.0f, -0.001f, { 0, -1 }, 0 },
        { "with Command held", 150, 1000, ModifierKeys::commandModifier, 0.0f, -0.1f, { 0, 0 }, 1 },
        { "with Ctrl held", 150, 1000, ModifierKeys::ctrlModifier, 0.0f, -0.1f, { 0, 0 }, 1 },
        { "with Alt held", 150, 1000, ModifierKeys::altModifier, 0.0f, -0.1f, { 0, 0 }, 1 },
        { "content that fits", 100, 50, {}, 0.0f, -0.1f, { 0, 0 }, 1 },
        { "sideways on tall content moves nothing", 150, 1000, {}, -0.1f, 0.0f, { 0, 0 }, 1 },
        { "vertical wheel on wide content scrolls across", 1000, 50, {}, 0.0f, -0.1f, { -22, 0 }, 0 },
        { "Shift turns the wheel sideways", 1000, 1000, ModifierKeys::shiftModifier, 0.0f, -0.1f, { -22, 0 }, 0 },
        { "both deltas move both ways", 1000, 1000, {}, -0.1f, -0.1f, { -22, -22 }, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ViewportFixture f (200, 100, c.contentW, c.contentH);
        f.viewport.mouseWheelMove (f.event (c.mods), wheel (c.dx, c.dy));
        EXPECT_EQ (f.content->getPosition(), c.expected);
        EXPECT_EQ (f.parent.wheels, c.wheelsAtParent);
    }
}

TEST (NXFViewportTest, ReplacesAndLetsGoOfItsContent)
{
    auto first = std::make_shared<Component>();
    auto second = std::make_shared<Component>();
    first->setSize (100, 1000);
    second->setSize (100, 50);
    {
        ViewportFixture f (200, 100, 100, 1000);
        f.viewport.setViewedComponent (first);
        f.viewport.verticalBar.setCurrentRange (300.0, 400.0);
        EXPECT_EQ (first->getY(), -300);
        f.viewport.setViewedComponent (second);
        EXPECT_EQ (first->getParentComponent(), nullptr);
        // Only the local pointer is left, so the viewport gave up its share as well as the parent
        // link.
        EXPECT_EQ (first.use_count(), 1);
        // The new content starts at the top; the old offset of -300 is not carried over.
        EXPECT_EQ (second->getPosition(), Point<int>());
        EXPECT_FALSE (f.viewport.verticalBar.isVisible());
        first->setSize (10, 10); // would reach the viewport if it still listened
        EXPECT_EQ (f.viewport.content, second);
    }
    // The fixture is gone here while `second` lives on, so the viewport's destructor must have
    // detached it and released its share.
    EXPECT_EQ (second->getParentComponent(), nullptr);
    EXPECT_EQ (second.use_count(), 1);
    second->setBounds (0, 0, 50, 50); // would reach a dead listener if it were still registered
}
} // namespace
