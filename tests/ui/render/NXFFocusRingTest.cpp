#include "ui/render/NXFFocusRingParent.h"

#include "platform/skia/SkPathMeasure.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/text/InkRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using namespace juce;
using Data = NXFFocusRing::Data;

/** A focusable widget with a ring, as the controls are. */
class RingWidget : public Component, public NXFFocusRing
{
public:
    explicit RingWidget (std::int32_t id = 4) : NXFFocusRing (id) {}
};

Data ringAround (float width, float height)
{
    Data ring;
    ring.ownerId = 1;
    ring.visible = true;
    ring.colour = { 0.0f, 0.0f, 1.0f, 1.0f };
    ring.width = width;
    ring.height = height;
    return ring;
}

TEST (NXFFocusRingTest, EqualityComparesEveryFieldWithNaNsEqualAndIncludesTheFlagWord)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Data a, b;
    a.x = b.x = nan;
    a.transform[2] = b.transform[2] = nan;
    EXPECT_TRUE (a == b); // an unchanged ring with NaNs in it is not "new" every frame

    const std::function<void (Data&)> changes[] = {
        [] (Data& d) { d.ownerId = 3; },           [] (Data& d) { d.colour[3] = 0.5f; },
        [] (Data& d) { d.dashOn = 5.0f; },         [] (Data& d) { d.dashOff = 1.0f; },
        [] (Data& d) { d.outset = 2.0f; },         [] (Data& d) { d.visible = true; },
        [] (Data& d) { d.y = 1.0f; },              [] (Data& d) { d.cornerRadius = 6.0f; },
        [] (Data& d) { d.width = 10.0f; },         [] (Data& d) { d.height = 10.0f; },
        [] (Data& d) { d.strokeWidth = 1.0f; },    [] (Data& d) { d.shape = 2; },
        [] (Data& d) { d.transform[0] = 2.0f; },   [] (Data& d) { d.flags = 1; },
        [nan] (Data& d) { d.cornerRadius = nan; },
    };
    for (std::size_t i = 0; i < std::size (changes); ++i)
    {
        Data changed = a;
        changes[i] (changed);
        EXPECT_FALSE (changed == a) << "change " << i;
    }

    EXPECT_EQ (NXFFocusRing::hiddenData().ownerId, -1);
    EXPECT_FALSE (NXFFocusRing::hiddenData().visible);
    EXPECT_FALSE (NXFFocusRing::liftsRing (0));
    EXPECT_FALSE (NXFFocusRing::liftsRing (2));
    EXPECT_TRUE (NXFFocusRing::liftsRing (1));
    EXPECT_TRUE (NXFFocusRing::liftsRing (6));
}

TEST (NXFFocusRingTest, EditsPublishAFreshDataAndLeaveThePublishedOneAlone)
{
    RingWidget widget (7);
    const auto before = widget.getFocusRingData();
    EXPECT_EQ (before->ownerId, 7);
    EXPECT_EQ (before->dashOn, 4.0f);
    EXPECT_EQ (before->outset, 3.0f);

    widget.editFocusRing ([] (Data& d) { d.visible = true; d.width = 30.0f; });
    const auto after = widget.getFocusRingData();
    EXPECT_NE (after, before);
    EXPECT_FALSE (before->visible); // a render-thread copy of the old one stays consistent
    EXPECT_TRUE (after->visible);
    EXPECT_EQ (after->width, 30.0f);
    EXPECT_EQ (after->ownerId, 7);
}

TEST (NXFFocusRingTest, DashesFitAWholeNumberOfPeriodsAroundA40By20Box)
{
    const auto path = NXFFocusRingParent::Painter::makeRingPath (ringAround (40.0f, 20.0f));
    const auto bounds = path.getBounds();
    EXPECT_FLOAT_EQ (bounds.width(), 46.0f);
    EXPECT_FLOAT_EQ (bounds.height(), 26.0f);
    const float length = SkPathMeasure (path, false, 1.0f).getLength();
    EXPECT_NEAR (length, 144.0f, 1e-3f);

    const auto still = NXFFocusRingParent::Painter::fitDashes (length, 4.0f, 3.0f, 0.0f);
    ASSERT_TRUE (still.valid);
    EXPECT_NEAR (still.on, 4.0f * 144.0f / 147.0f, 1e-4f); // 21 periods
    EXPECT_NEAR (still.off, 3.0f * 144.0f / 147.0f, 1e-4f);
    EXPECT_NEAR (21.0f * (still.on + still.off), length, 1e-3f);
    EXPECT_EQ (still.phase, 0.0f);

    const auto afterOneFrame = NXFFocusRingParent::Painter::fitDashes (length, 4.0f, 3.0f, -1.0f / 90.0f);
    EXPECT_NEAR (afterOneFrame.phase, -(144.0f / 21.0f) / 90.0f, 1e-5f);

    // Shorter than half a period: no dash fits, the ring is drawn whole.
    EXPECT_FALSE (NXFFocusRingParent::Painter::fitDashes (3.4f, 4.0f, 3.0f, 0.0f).valid);
    EXPECT_TRUE (NXFFocusRingParent::Painter::fitDashes (3.5f, 4.0f, 3.0f, 0.0f).valid);
    EXPECT_FALSE (NXFFocusRingParent::Painter::fitDashes (10.0f, 0.0f, 0.0f, 0.0f).valid);
}

TEST (NXFFocusRingTest, ShapesOutlineTheRectangleAsDescribed)
{
    struct Case
    {
        std::int32_t shape;
        float left, top, right, bottom;
    };
    // Rectangle (10, 5, 40 × 20), outset 3, corner radius 4.
    const Case cases[] = {
        { 0, 7.0f, 2.0f, 53.0f, 28.0f },  // grown on every side
        { 2, 10.0f, 2.0f, 53.0f, 28.0f }, // open on the left
        { 3, 10.0f, 2.0f, 53.0f, 30.0f }, // the lower line 2 further down
        { 7, 10.0f, 5.0f, 50.0f, 25.0f }, // one diagonal line
    };
    for (const auto& c : cases)
    {
        auto ring = ringAround (40.0f, 20.0f);
        ring.x = 10.0f;
        ring.y = 5.0f;
        ring.cornerRadius = 4.0f;
        ring.shape = c.shape;
        const auto bounds = NXFFocusRingParent::Painter::makeRingPath (ring).getBounds();
        EXPECT_NEAR (bounds.fLeft, c.left, 1e-4f) << "shape " << c.shape;
        EXPECT_NEAR (bounds.fTop, c.top, 1e-4f) << "shape " << c.shape;
        EXPECT_NEAR (bounds.fRight, c.right, 1e-4f) << "shape " << c.shape;
        EXPECT_NEAR (bounds.fBottom, c.bottom, 1e-4f) << "shape " << c.shape;
    }
}

TEST (NXFFocusRingTest, PainterDrawsAVisibleRingInsideTheMarginAndAdvancesItsPhase)
{
    ensureJuceGui();
    NXFFocusRingParent parent;
    auto& painter = *parent.painter;
    ink_test::InkRaster raster (56, 36); // a 40 × 20 widget with the margin of 8

    painter.paint (raster.canvas);
    EXPECT_TRUE (raster.ink().empty); // the hidden Data draws nothing
    EXPECT_EQ (painter.phase, 0.0f);

    painter.data = ringAround (40.0f, 20.0f);
    painter.data.visible = false;
    painter.paint (raster.canvas);
    EXPECT_TRUE (raster.ink().empty);
    EXPECT_EQ (painter.phase, 0.0f); // an invisible ring does not move

    painter.data.visible = true;
    painter.data.dashOff = 0.0f; // a solid ring, for a simple outline check
    painter.paint (raster.canvas);
    const auto box = raster.ink();
    ASSERT_FALSE (box.empty);
    // The ring runs 3 outside the 40 × 20 box at (8, 8), 2 wide.
    EXPECT_EQ (box.left, 4);
    EXPECT_EQ (box.top, 4);
    EXPECT_EQ (box.right, 52);
    EXPECT_EQ (box.bottom, 32);
    EXPECT_TRUE (raster.inkIn (10, 10, 46, 26).empty); // nothing inside
    EXPECT_FLOAT_EQ (painter.phase, -1.0f / 90.0f);

    for (int frame = 1; frame < 200; ++frame)
    {
        painter.paint (raster.canvas);
        ASSERT_GT (painter.phase, -1.0f);
        ASSERT_LE (painter.phase, 0.0f);
    }
}

TEST (NXFFocusRingTest, HandOffFollowsTheFocusAndPlacesTheLayerOverTheRingWidget)
{
    ensureJuceGui();
    Component editor;
    editor.setBounds (0, 0, 300, 200);
    Component panel;
    editor.addAndMakeVisible (panel);
    panel.setBounds (100, 50, 150, 100);
    RingWidget first, second;
    Component plain;
    panel.addAndMakeVisible (first);
    panel.addAndMakeVisible (second);
    panel.addAndMakeVisible (plain);
    first.setBounds (20, 30, 40, 20);
    second.setBounds (70, 10, 4, 4);
    NXFFocusRingParent parent;
    editor.addAndMakeVisible (parent);
    parent.setBounds (0, 0, 10, 10);

    bool clicks = true, childClicks = true;
    parent.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
    EXPECT_FALSE (parent.getWantsKeyboardFocus());

    // Nothing focused: nothing to draw, no repaint.
    EXPECT_EQ (parent.handOff (nullptr), nullptr);
    parent.scaffold->dirty.exchange (false);
    EXPECT_FALSE (parent.updatePainter (false));
    EXPECT_FALSE (parent.scaffold->dirty.load());
    EXPECT_TRUE (parent.updatePainter (true));

    // A ring widget: the layer lies over it with the margin, repainting every tick.
    EXPECT_EQ (parent.handOff (&first), first.getFocusRingData());
    EXPECT_EQ (parent.getBounds(), Rectangle<int> (112, 72, 56, 36));
    for (int tick = 0; tick < 3; ++tick)
    {
        parent.scaffold->dirty.exchange (false);
        EXPECT_TRUE (parent.updatePainter (false));
        EXPECT_TRUE (parent.scaffold->dirty.load());
    }

    // Another ring widget in the same tick replaces it at once.
    parent.handOff (&second);
    EXPECT_EQ (parent.getBounds(), Rectangle<int> (162, 52, 20, 20));

    // A widget without a ring: one more repaint (to clear it), the layer stays put.
    EXPECT_EQ (parent.handOff (&plain), nullptr);
    EXPECT_EQ (parent.getBounds(), Rectangle<int> (162, 52, 20, 20));
    EXPECT_TRUE (parent.updatePainter (false));
    EXPECT_FALSE (parent.updatePainter (false));
}

TEST (NXFFocusRingTest, FrameSynchronisationInstallsTheHandedDataOnlyWhenItChanged)
{
    ensureJuceGui();
    Component editor;
    RingWidget widget;
    editor.addAndMakeVisible (widget);
    widget.setBounds (10, 10, 40, 20);
    NXFFocusRingParent parent;
    editor.addAndMakeVisible (parent);
    widget.editFocusRing ([] (Data& d) { d = ringAround (40.0f, 20.0f); });

    const auto handed = parent.handOff (&widget);
    parent.scaffold->dirty.exchange (false);
    parent.synchroniseFrame (handed);
    EXPECT_TRUE (parent.scaffold->dirty.exchange (false));
    EXPECT_TRUE (parent.painter->data == *handed);
    EXPECT_TRUE (parent.shown == *handed);

    parent.synchroniseFrame (handed); // the same ring again: no repaint from here
    EXPECT_FALSE (parent.scaffold->dirty.exchange (false));

    // A change of the widget's ring reaches the frame after the next hand-off.
    widget.editFocusRing ([] (Data& d) { d.width = 50.0f; });
    parent.synchroniseFrame (handed);
    EXPECT_EQ (parent.painter->data.width, 40.0f);
    const auto next = parent.handOff (&widget);
    parent.synchroniseFrame (next);
    EXPECT_EQ (parent.painter->data.width, 50.0f);
    EXPECT_TRUE (parent.scaffold->dirty.exchange (false));

    // A frame prepared before a hand-off that differs shows no ring.
    parent.synchroniseFrame (handed);
    EXPECT_TRUE (parent.painter->data == NXFFocusRing::hiddenData());

    parent.handOff (nullptr);
    parent.synchroniseFrame (next);
    EXPECT_TRUE (parent.shown == NXFFocusRing::hiddenData());
}
} // namespace
