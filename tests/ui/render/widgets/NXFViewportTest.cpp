/*
 * Checks how a viewport is assembled from a content holder and two scroll bars, what state a bar
 * starts in, and what the viewport undoes when it is destroyed. A bar keeps its thumb geometry in
 * its own fields and passes it to its painter as one record through pushThumbRecord. The content
 * is shared with its creator, so it can outlive the viewport that showed it.
 */
#include "ui/render/NXFViewport.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace juce;

TEST (NXFViewportTest, BuildsItsHolderAndTwoBars)
{
    ensureJuceGui();
    NXFViewport viewport;
    // Later JUCE children lie in front of earlier ones, so this order keeps both bars above the
    // content.
    ASSERT_EQ (viewport.getNumChildComponents(), 3);
    EXPECT_EQ (viewport.getChildComponent (0), &viewport.contentHolder);
    EXPECT_EQ (viewport.getChildComponent (1), &viewport.verticalScrollBar);
    EXPECT_EQ (viewport.getChildComponent (2), &viewport.horizontalScrollBar);
    EXPECT_TRUE (viewport.contentHolder.isVisible());
    EXPECT_TRUE (viewport.getWantsKeyboardFocus());

    bool self = true, children = false;
    viewport.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
    viewport.contentHolder.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);

    EXPECT_EQ (viewport.verticalScrollBar.orientation, NXFScrollBar::vertical);
    EXPECT_TRUE (viewport.verticalScrollBar.painter->vertical);
    EXPECT_EQ (viewport.horizontalScrollBar.orientation, NXFScrollBar::horizontal);
    EXPECT_FALSE (viewport.horizontalScrollBar.painter->vertical);
    EXPECT_TRUE (viewport.showVerticalBar && viewport.showHorizontalBar);
}

TEST (NXFViewportTest, ANewBarHasFullRangesAndAnEmptyThumbRecord)
{
    ensureJuceGui();
    NXFScrollBar bar (NXFScrollBar::vertical);
    EXPECT_EQ (bar.totalRange, Range<double> (0.0, 1.0));
    EXPECT_EQ (bar.visibleRange, Range<double> (0.0, 1.0));
    EXPECT_DOUBLE_EQ (bar.wheelStep, 0.1);
    EXPECT_FALSE (bar.isDraggingThumb || bar.userVisible);

    const auto record = bar.painter->thumb.load();
    EXPECT_EQ (record.thumbAreaSize, 0);
    EXPECT_EQ (record.thumbStart, 0);
    EXPECT_EQ (record.thumbSize, 0);
    EXPECT_EQ (record.minimumThumb, 0);

    bar.thumbAreaSize = 200;
    bar.thumbStart = 10;
    bar.thumbSize = 40;
    bar.minimumThumb = 16;
    // The painter reads its own record, not the bar's fields, so changed fields have to be pushed
    // before it can draw with them.
    bar.pushThumbRecord();
    const auto pushed = bar.painter->thumb.load();
    EXPECT_EQ (pushed.thumbAreaSize, 200);
    EXPECT_EQ (pushed.thumbStart, 10);
    EXPECT_EQ (pushed.thumbSize, 40);
    EXPECT_EQ (pushed.minimumThumb, 16);
}

TEST (NXFViewportTest, LetsGoOfItsContentWhenDestroyed)
{
    ensureJuceGui();
    auto content = std::make_shared<Component>();
    {
        // The inner scope ends the viewport's life while the content is still held outside, which
        // is the order under test.
        NXFViewport viewport;
        viewport.content = content;
        viewport.contentHolder.addAndMakeVisible (*content);
        // The test makes the three ties by hand: shared ownership, parent and listener. The
        // destructor has to undo each of them.
        content->addComponentListener (&viewport);
        viewport.verticalScrollBar.scrolled (&viewport.verticalScrollBar, 0.5); // reaches the viewport's slot
    }
    EXPECT_EQ (content->getParentComponent(), nullptr);
    EXPECT_EQ (content.use_count(), 1);
    content->setBounds (0, 0, 50, 50); // would reach a dead listener if it were still registered
}
} // namespace
