#include "product/ParameterTable.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/ControlSteps.h"
#include "ui/controls/NXFRangeControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace juce;
using namespace ControlTestSupport;

struct RangePair
{
    std::uint32_t low, high;
};
constexpr RangePair pairs[] = { { 22, 23 }, { 25, 26 } };

/** The range control's key side, as JUCE's key dispatch sees it. */
NXFKeyHandler& keys (NXFRangeControl& r)
{
    return r;
}

struct RangeFixture : ProcessorFixture
{
    std::unique_ptr<NXFRangeControl> makeRange (RangePair p)
    {
        // The side range follows the mid range while the tilt link is on (the
        // default): these tests work the ends as the link switched off leaves them.
        param (static_cast<int> (p.low)).enabledByLink = true;
        param (static_cast<int> (p.high)).enabledByLink = true;
        auto r = std::make_unique<NXFRangeControl> (&param (static_cast<int> (p.low)), p.low, &param (static_cast<int> (p.high)),
                                                    p.high);
        const Rect b = kParameterDescriptors[p.low].bounds;
        r->setBounds (0, 0, static_cast<int> (b.width), static_cast<int> (b.height));
        r->setVisible (true);
        frame (*r);
        return r;
    }

    /** The editor's ticks: both ends show their parameters, thumbs at rest. */
    void frame (NXFRangeControl& r)
    {
        settle (r.getLowEnd());
        settle (r.getHighEnd());
        r.updatePainter (true);
    }

    /** A press on the range control's own area, as JUCE delivers it: to the
        range control, then to its mouse listeners, the two ends. */
    void pressBand (NXFRangeControl& r, Point<float> at, int mods = left, int clicks = 1)
    {
        const auto e = mouseAt (r, at, mods, false, clicks);
        r.mouseDown (e);
        r.getLowEnd().mouseDown (e);
        r.getHighEnd().mouseDown (e);
    }

    void dragBand (NXFRangeControl& r, Point<float> at, int mods = left)
    {
        const auto e = mouseAt (r, at, mods, true);
        r.getLowEnd().mouseDrag (e);
        r.getHighEnd().mouseDrag (e);
        sync (r.getLowEnd());
        sync (r.getHighEnd());
    }

    void releaseBand (NXFRangeControl& r, Point<float> at)
    {
        const auto e = mouseAt (r, at, left, true);
        r.mouseUp (e);
        r.getLowEnd().mouseUp (e);
        r.getHighEnd().mouseUp (e);
    }

    /** Sets a value and tells the listeners, as a control does. */
    void setAndNotify (std::uint32_t i, float plain)
    {
        const float v = toNormalised (i, plain);
        param (static_cast<int> (i)).setValueAndAnnounce (v);
    }
};

// The low end covers the upper part down to its track's middle, the high end
// the rest; each answers only in its own band, leaving the strip between the
// thumbs (29.5 to 45.5) to the range control itself.
TEST_F (RangeFixture, EndsLayoutAndHitBands)
{
    for (const auto p : pairs)
    {
        auto r = makeRange (p);
        EXPECT_EQ (r->getLowEnd().getBounds(), Rectangle<int> (0, 0, 168, 35)) << p.low;
        EXPECT_EQ (r->getHighEnd().getBounds(), Rectangle<int> (0, 35, 168, 45)) << p.low;
        struct Case { int y; Component* expected; };
        const Case cases[] = {
            { 0, &r->getLowEnd() },  { 29, &r->getLowEnd() }, { 30, r.get() },  { 35, r.get() },
            { 45, r.get() },         { 46, &r->getHighEnd() }, { 79, &r->getHighEnd() },
        };
        for (const auto& c : cases)
            EXPECT_EQ (r->getComponentAt (60, c.y), c.expected) << "pair " << p.low << " y " << c.y;

        // The thumbs sit near the bottom of the low end and near the top of the high end.
        EXPECT_FLOAT_EQ (r->getLowEnd().thumbCentre().y, 35.0f - 15.5f);
        EXPECT_FLOAT_EQ (r->getHighEnd().thumbCentre().y, 35.0f + 15.5f);
    }
}

// A press on the band grabs both ends without a jump; a drag moves both by
// the same distance in one gesture each, each stopping at its own track end.
TEST_F (RangeFixture, BandDragMovesBothEnds)
{
    for (const auto p : pairs)
    {
        auto r = makeRange (p);
        setAndNotify (p.low, 250.0f);
        setAndNotify (p.high, 2000.0f);
        frame (*r);
        const float low0 = param (static_cast<int> (p.low)).getValue();
        const float high0 = param (static_cast<int> (p.high)).getValue();

        GestureLog lowLog (param (static_cast<int> (p.low))), highLog (param (static_cast<int> (p.high)));
        const Point<float> press { 84.0f, 35.0f };
        pressBand (*r, press);
        EXPECT_TRUE (r->isPressed());
        EXPECT_EQ (param (static_cast<int> (p.low)).getValue(), low0) << "no jump";
        EXPECT_EQ (param (static_cast<int> (p.high)).getValue(), high0) << "no jump";

        dragBand (*r, press + Point<float> (20.0f, 3.0f));
        const float moved = 20.0f / 118.0f;
        EXPECT_NEAR (param (static_cast<int> (p.low)).getValue(), ControlSteps::quantiseNormalised (p.low, 1, low0 + moved), 1e-6f);
        EXPECT_NEAR (param (static_cast<int> (p.high)).getValue(), ControlSteps::quantiseNormalised (p.high, 1, high0 + moved), 1e-6f);

        // Far left: the low end stops at 10 Hz, the high one at its own lowest, 20 Hz.
        dragBand (*r, press + Point<float> (-300.0f, 0.0f));
        EXPECT_FLOAT_EQ (plainOf (static_cast<int> (p.low)), 10.0f);
        EXPECT_FLOAT_EQ (plainOf (static_cast<int> (p.high)), 20.0f);
        // Far right: the high end stops at 24 kHz and holds the low end an octave below it.
        dragBand (*r, press + Point<float> (300.0f, 0.0f));
        EXPECT_FLOAT_EQ (plainOf (static_cast<int> (p.high)), 24000.0f);
        EXPECT_FLOAT_EQ (plainOf (static_cast<int> (p.low)), 12000.0f);

        releaseBand (*r, press);
        EXPECT_FALSE (r->isPressed());
        EXPECT_EQ (lowLog.begins, 1);
        EXPECT_EQ (lowLog.ends, 1);
        EXPECT_EQ (highLog.begins, 1);
        EXPECT_EQ (highLog.ends, 1);
    }
}

// The parameter manager keeps the ends an octave apart: dragging the low end
// towards the high end pushes the high end along.
TEST_F (RangeFixture, DraggingAnEndPushesItsPartner)
{
    auto r = makeRange (pairs[0]);
    setAndNotify (22, 250.0f);
    setAndNotify (23, 1000.0f);
    frame (*r);
    auto& low = r->getLowEnd();
    const Point<float> grab = low.thumbCentre(); // the low end lies at the range control's origin
    low.mouseDown (mouseAt (low, grab));
    low.mouseDrag (mouseAt (low, grab + Point<float> (30.0f, 0.0f), left, true));
    sync (low);
    EXPECT_GT (plainOf (22), 500.0f);
    EXPECT_GE (plainOf (23), 2.0f * plainOf (22) - 1.0f);
    low.mouseUp (mouseAt (low, grab + Point<float> (30.0f, 0.0f)));
}

// An arrow key on the range control steps both ends, each in one gesture of
// the keyboard source, however long the key is held.
TEST_F (RangeFixture, ArrowKeysStepBothEnds)
{
    auto r = makeRange (pairs[1]);
    setAndNotify (25, 250.0f);
    setAndNotify (26, 4000.0f);
    frame (*r);
    GestureLog lowLog (param (25)), highLog (param (26));
    bool down = true;
    NXFKeyHandler::setKeyStateForTesting ([&down] (int) { return down; });

    const KeyPress up (KeyPress::upKey);
    EXPECT_TRUE (keys (*r).keyPressed (up, r.get()));
    EXPECT_EQ (param (25).gestureCounts.at (1), 1);
    EXPECT_EQ (param (26).gestureCounts.at (1), 1);
    sync (r->getLowEnd());
    sync (r->getHighEnd());
    EXPECT_TRUE (keys (*r).keyPressed (up, r.get())); // a repeat
    down = false;
    keys (*r).keyStateChanged (false, r.get());
    NXFKeyHandler::setKeyStateForTesting ({});

    EXPECT_GT (plainOf (25), 250.0f);
    EXPECT_GT (plainOf (26), 4000.0f);
    EXPECT_EQ (param (25).gestureCounts.at (1), 0);
    EXPECT_EQ (param (26).gestureCounts.at (1), 0);
    EXPECT_EQ (lowLog.begins, 1);
    EXPECT_EQ (lowLog.ends, 1);
    EXPECT_EQ (highLog.begins, 1);
    EXPECT_EQ (highLog.ends, 1);
    EXPECT_FALSE (keys (*r).keyPressed (up, &r->getLowEnd())) << "keys of an end are the end's";
}

// The range control fades with the low end's dimming only.
TEST_F (RangeFixture, AlphaFollowsOnlyTheLowEndsDimming)
{
    struct Case { bool dimLow, dimHigh; float alpha; };
    for (const Case c : { Case { false, false, 1.0f }, Case { true, false, 0.4f }, Case { false, true, 1.0f } })
    {
        auto r = makeRange (pairs[0]);
        r->getLowEnd().inactive[0].store (c.dimLow);
        r->getLowEnd().updateDimmedState();
        r->getHighEnd().inactive[0].store (c.dimHigh);
        r->getHighEnd().updateDimmedState();
        frame (*r);
        EXPECT_NEAR (r->getAlpha(), c.alpha, 0.5f / 255.0f) << c.dimLow << c.dimHigh;
    }
}

// Disabling the range control or anything above it makes it and both ends
// refuse the mouse; enabling it again restores clicks.
TEST_F (RangeFixture, ClicksAreIgnoredWhileDisabled)
{
    Component parent;
    auto r = makeRange (pairs[0]);
    parent.setBounds (0, 0, 300, 200);
    parent.addAndMakeVisible (*r);
    const auto takesClicks = [&r] {
        bool self = false, children = false;
        r->getInterceptsMouseClicks (self, children);
        return self && children && r->getLowEnd().hitTest (60, 10) && r->getHighEnd().hitTest (60, 30);
    };
    EXPECT_TRUE (takesClicks());
    r->setEnabled (false);
    EXPECT_FALSE (takesClicks());
    r->setEnabled (true);
    EXPECT_TRUE (takesClicks());
    parent.setEnabled (false);
    EXPECT_FALSE (takesClicks());
    parent.setEnabled (true);
    EXPECT_TRUE (takesClicks());
    parent.removeChildComponent (r.get());
}

// The band runs between the thumbs in either order; the ring frames it only
// while the high end lies right of the low end.
TEST_F (RangeFixture, BandAndRingBetweenTheThumbs)
{
    auto r = makeRange (pairs[0]);
    struct Case { float low, high; bool ring; };
    for (const Case c : { Case { 250.0f, 4000.0f, true }, Case { 4000.0f, 250.0f, false }, Case { 1000.0f, 1000.0f, false } })
    {
        // Values the manager would not allow, set without telling it.
        setPlain (22, c.low);
        setPlain (23, c.high);
        frame (*r);
        const auto& d = r->getPainter()->mover.staging;
        EXPECT_FLOAT_EQ (d.left, r->getLowEnd().thumbCentre().x);
        EXPECT_FLOAT_EQ (d.right, r->getHighEnd().thumbCentre().x);
        EXPECT_FLOAT_EQ (d.top, 29.5f);
        EXPECT_FLOAT_EQ (d.bottom, 40.5f);
        const auto ring = r->getFocusRingData();
        EXPECT_EQ (ring->visible, c.ring) << c.low << " " << c.high;
        if (c.ring)
        {
            EXPECT_FLOAT_EQ (ring->x, d.left);
            EXPECT_FLOAT_EQ (ring->width, d.right - d.left);
            EXPECT_FLOAT_EQ (ring->outset, 2.5f);
        }
    }
    EXPECT_THROW (NXFRangeControl (&param (22), 22, &param (23), 33), std::out_of_range);
}
} // namespace
