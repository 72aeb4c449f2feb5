/*
 * Checks a control whose hit area, focus ring and painted text all depend on a handle rectangle
 * reported from outside, and which passes its mouse events on to another component. Controls come
 * from the fixture's make() on one parameter, and setHandlePosition then supplies the rectangle
 * that the later checks measure against. The forwarding test places the control and its target
 * under a common parent, so that their coordinates differ. The face test drives the painter by
 * hand: text is staged and pushed first, and the handle arrives afterwards.
 */
#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "product/ParameterTable.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/text/InkRaster.h"
#include "ui/controls/NXFSketchControl.h"
#include "ui/render/NXFTextUtilities.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace juce;

constexpr std::uint32_t midGain = 1; // a dB parameter: its value has a unit

struct SketchControlFixture : testing::Test
{
    SketchControlFixture() { ensureJuceGui(); }

    // Without a target the control stands alone; only the forwarding test passes one.
    std::unique_ptr<NXFSketchControl> make (Component* target = nullptr)
    {
        auto c = std::make_unique<NXFSketchControl> (&processor.getParameter (static_cast<int> (midGain)), midGain, target);
        c->setBounds (0, 0, 120, 80);
        return c;
    }

    // Belongs to the fixture, so it outlives the controls the tests hold as locals with a pointer
    // to its parameter.
    NXFAudioProcessor processor;
};

TEST_F (SketchControlFixture, NothingHitsUntilAHandleIsReportedAndThenOnlyItsRoundedShape)
{
    auto c = make();
    for (const auto& p : { Point<int> (0, 0), Point<int> (5, 5), Point<int> (60, 40) })
        EXPECT_FALSE (c->hitTest (p.x, p.y)) << p.toString();

    // Top left, size and corner radius: the handle spans x 10 to 50 and y 10 to 30.
    c->setHandlePosition ({ 10.0f, 10.0f }, { 40.0f, 20.0f }, 8.0f);
    struct Case
    {
        int x, y;
        bool hits;
    };
    // The hits at 11 and 49 or 29 lie one pixel inside an edge's straight part. The point (11, 11)
    // is inside the rectangle but misses: the corner's circle is centred on (18, 18), about 9.9
    // away, which is more than the radius of 8.
    const Case cases[] = {
        { 30, 20, true },  { 11, 20, true }, { 49, 20, true }, { 30, 11, true }, { 30, 29, true },
        { 10, 10, false }, // the rounded corner
        { 11, 11, false }, { 49, 29, false }, { 30, 8, false }, { 52, 20, false }, { 30, 32, false },
    };
    for (const auto& k : cases)
        EXPECT_EQ (c->hitTest (k.x, k.y), k.hits) << k.x << "," << k.y;

    // Replacing the handle with an empty one takes the hit area away again, even at the handle's
    // own origin.
    c->setHandlePosition ({ 0.0f, 0.0f }, { 0.0f, 0.0f }, 0.0f); // an all-zero handle
    for (const auto& p : { Point<int> (0, 0), Point<int> (30, 20) })
        EXPECT_FALSE (c->hitTest (p.x, p.y)) << p.toString();
}

TEST_F (SketchControlFixture, TextBoxesSitInsideTheHandleAndNeverGoNegative)
{
    using Painter = NXFSketchControl::ControlPainter;
    struct Case
    {
        NXFRectangleCell::Value handle;
        std::array<float, 4> first, second;
    };
    // Each box starts 4 right of the handle and is 8 narrower and 2 lower; the first begins 3
    // above the handle's top, the second 8.5 below it. A handle of 3 by 1 would give -5 by -1, so
    // both sizes stop at 0.
    const Case cases[] = {
        { { 0, 0, 100, 20 }, { 4, -3, 92, 18 }, { 4, 8.5f, 92, 18 } },
        { { 10, 30, 8, 2 }, { 14, 27, 0, 0 }, { 14, 38.5f, 0, 0 } },
        { { 10, 30, 3, 1 }, { 14, 27, 0, 0 }, { 14, 38.5f, 0, 0 } },
    };
    for (const auto& k : cases)
    {
        const auto boxes = Painter::textBoxes (k.handle);
        EXPECT_EQ (boxes[0], k.first);
        EXPECT_EQ (boxes[1], k.second);
    }
}

TEST_F (SketchControlFixture, TheFocusRingFollowsEveryNewHandle)
{
    auto c = make();
    const auto& d = kParameterDescriptors[midGain];
    const auto light = accentArgb (d, 0);
    c->setHandlePosition ({ 10.0f, 12.0f }, { 40.0f, 20.0f }, 3.0f);
    auto ring = c->getFocusRingData();
    EXPECT_TRUE (ring->visible);
    EXPECT_FLOAT_EQ (ring->outset, 2.0f);
    const std::array<float, 4> first { 10, 12, 40, 20 };
    EXPECT_EQ ((std::array<float, 4> { ring->x, ring->y, ring->width, ring->height }), first);
    EXPECT_FLOAT_EQ (ring->cornerRadius, 3.0f);
    // The packed accent has red in bits 16 to 23, while the ring holds floats from 0 to 1 with red
    // first and alpha last.
    EXPECT_FLOAT_EQ (ring->colour[0], float ((light >> 16) & 0xFFu) / 255.0f);
    EXPECT_FLOAT_EQ (ring->colour[3], 1.0f);

    // While focused too (the ring is the focus's picture), and lifted by a
    // pixel when its flags ask for it.
    c->setLanguage (NXFControl::packLanguageAndTheme (0, 1), true);
    // The flag has to be set before the next handle is reported, since that call works the lift
    // into the ring: y 30 becomes 29. It also has to survive the call.
    c->editFocusRing ([] (NXFFocusRing::Data& r) { r.flags = 4; });
    c->setHandlePosition ({ 0.0f, 30.0f }, { 90.0f, 20.0f }, 0.0f);
    ring = c->getFocusRingData();
    const std::array<float, 4> lifted { 0, 29, 90, 20 };
    EXPECT_EQ ((std::array<float, 4> { ring->x, ring->y, ring->width, ring->height }), lifted);
    EXPECT_FLOAT_EQ (ring->colour[0], float ((light >> 16) & 0xFFu) / 255.0f); // the light accent whatever the theme
    EXPECT_TRUE (c->needsPush.load());
}

// Every event goes to the target, moved into the target's coordinates.
TEST_F (SketchControlFixture, EventsArriveAtTheTargetInItsCoordinates)
{
    struct Target : Component
    {
        // Stores name and position together, so a single vector comparison covers order, count and
        // coordinates. The event must also name the target as its component, because a position is
        // relative to that component.
        void record (const char* what, const MouseEvent& e)
        {
            EXPECT_EQ (e.eventComponent, this) << what;
            seen.push_back (std::string (what) + " " + e.position.toString().toStdString());
        }
        void mouseDown (const MouseEvent& e) override { record ("down", e); }
        void mouseDrag (const MouseEvent& e) override { record ("drag", e); }
        void mouseUp (const MouseEvent& e) override { record ("up", e); }
        void mouseMove (const MouseEvent& e) override { record ("move", e); }
        void mouseEnter (const MouseEvent& e) override { record ("enter", e); }
        void mouseExit (const MouseEvent& e) override { record ("exit", e); }
        std::vector<std::string> seen;
    };
    Component parent;
    parent.setBounds (0, 0, 300, 300);
    Target target;
    target.setBounds (20, 10, 200, 200);
    parent.addAndMakeVisible (target);
    auto c = make (&target);
    c->setBounds (50, 40, 100, 60);
    parent.addAndMakeVisible (*c);
    // Both start as true, so the checks fail unless the control really switches them off.
    bool clicks = true, childClicks = true;
    c->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);

    // In the parent this point is (50 + 5, 40 + 7) = (55, 47); less the target's origin (20, 10)
    // it becomes (35, 37).
    const Point<float> at { 5.0f, 7.0f };
    const MouseEvent e (Desktop::getInstance().getMainMouseSource(), at, ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, c.get(),
                        c.get(), Time(), at, Time(), 1, false);
    // Switched on before the pointer enters, as entering is what shows the tooltip; the press then
    // hides it and empties its text.
    c->tooltipsEnabled.store (true);
    c->mouseEnter (e);
    EXPECT_TRUE (c->tooltipShown);
    EXPECT_EQ (c->getTooltip(), "Mid Gain");
    c->mouseMove (e);
    c->mouseDown (e);
    EXPECT_FALSE (c->tooltipShown);
    EXPECT_TRUE (c->getTooltip().isEmpty());
    c->mouseDrag (e);
    c->mouseUp (e);
    c->mouseExit (e);
    const std::vector<std::string> expected { "enter 35, 37", "move 35, 37", "down 35, 37", "drag 35, 37", "up 35, 37", "exit 35, 37" };
    EXPECT_EQ (target.seen, expected);
    // Only detaches the children; both are owned by the test.
    parent.removeAllChildren();
}

// The value and its unit are drawn on two lines inside the handle and nowhere
// else; without a handle nothing is drawn.
TEST_F (SketchControlFixture, TheFaceDrawsTheValueAndUnitInsideTheHandleOnly)
{
    // A copy leaves the shared table untouched for other tests, and being static it outlives the
    // painter that points to it.
    static ParameterDescriptor sketchKind = kParameterDescriptors[midGain];
    sketchKind.controlKind = ParameterKind::sketch;
    auto c = make();
    auto painter = c->getSketchPainter();
    // Must come before the update below, so that the text is staged for the sketch kind, with the
    // value and the unit on separate lines.
    painter->descriptor = &sketchKind;
    c->setLanguage (NXFControl::packLanguageAndTheme (0, 0), true);
    c->updatePainter (true);

    const auto& text = painter->mover.staging.text;
    ASSERT_NE (text, nullptr);
    ASSERT_FALSE (text->lines[0].runs.empty());
    // An assertion rather than an expectation, because the next line indexes the first run.
    ASSERT_EQ (text->lines[1].runs.size(), 1u);
    EXPECT_EQ (text->lines[1].runs[0].text, getUnitGlyph ("dB", 0).toStdString()); // the unit alone
    EXPECT_EQ (text->lines[0].runs.size(), 1u); // the value alone
    painter->pushData();

    const NXFControl::Painter::Data& data = painter->mover.staging;
    ink_test::InkRaster before (120, 80, 0xFF000000u);
    painter->paintFace (before.canvas, data);
    EXPECT_TRUE (before.ink().empty);

    // No updatePainter follows, so the same staged text must appear at the new handle on the next
    // paint alone.
    c->setHandlePosition ({ 20.0f, 20.0f }, { 60.0f, 30.0f }, 4.0f);
    ink_test::InkRaster raster (120, 80, 0xFF000000u);
    painter->paintFace (raster.canvas, data);
    const auto ink = raster.ink();
    ASSERT_FALSE (ink.empty);
    // The handle covers x 20 to 80 and y 20 to 50. For it textBoxes gives boxes from y 17 to 45
    // and from 28.5 to 56.5, so these limits hold the ink to the handle even where a box reaches
    // past it.
    EXPECT_GE (ink.left, 20);
    EXPECT_GE (ink.top, 20);
    EXPECT_LE (ink.right, 80);
    EXPECT_LE (ink.bottom, 50);
    EXPECT_FALSE (raster.inkIn (20, 36, 80, 50).empty); // the unit line, lower down
}
} // namespace
