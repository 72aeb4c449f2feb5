#include "product/ParameterTable.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/ControlSteps.h"
#include "ui/controls/NXFNumberControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace juce;
using namespace ControlTestSupport;

// Mono Below Strength and Bass Makeup are horizontal boxes, the trims vertical.
constexpr std::uint32_t strength = 11, makeup = 13, inputTrim = 31, outputTrim = 32;

struct NumberFixture : ProcessorFixture
{
    std::unique_ptr<NXFNumberControl> makeBox (std::uint32_t i)
    {
        const auto& d = kParameterDescriptors[i];
        auto c = std::make_unique<NXFNumberControl> (&param (static_cast<int> (i)), i);
        c->setBounds (0, 0, static_cast<int> (d.bounds.width), static_cast<int> (d.bounds.height));
        return c;
    }

    void show (NXFControl& c, float plain)
    {
        setPlain (static_cast<int> (c.getIndex()), plain);
        settle (c);
    }
};

// The whole range lies over the drag distance (124 pixels for every box of
// the product), to the right on horizontal boxes and upwards on the trims.
TEST_F (NumberFixture, AbsoluteDragOverTheDragDistance)
{
    struct Case { std::uint32_t index; float start; Point<int> move; float expectedNormalised; };
    const Case cases[] = {
        { strength, 0.0f, { 124, 0 }, 1.0f },    { strength, 0.0f, { 62, 0 }, 0.5f },
        { strength, 0.0f, { 0, -124 }, 0.0f },   // a horizontal box ignores vertical movement
        { makeup, 200.0f, { -124, 0 }, 0.0f },   { makeup, 0.0f, { 300, 0 }, 1.0f },
        { inputTrim, -30.0f, { 0, -124 }, 1.0f }, { inputTrim, -30.0f, { 0, -62 }, 0.5f },
        { outputTrim, 0.0f, { 0, 31 }, 0.25f },   { outputTrim, 0.0f, { 50, 0 }, 0.5f },
    };
    for (const auto& c : cases)
    {
        auto box = makeBox (c.index);
        EXPECT_EQ (box->getDragDistance(), 124.0f);
        show (*box, c.start);
        const Point<float> press { 20.0f, 10.0f };
        const int i = static_cast<int> (c.index);
        GestureLog log (param (i));
        box->mouseDown (mouseAt (*box, press));
        box->mouseDrag (mouseAt (*box, press + c.move.toFloat(), left, true));
        EXPECT_NEAR (param (i).getValue(), c.expectedNormalised, 1e-6f) << c.index << " moved " << c.move.x << "," << c.move.y;
        box->mouseUp (mouseAt (*box, press + c.move.toFloat()));
        EXPECT_EQ (log.begins, 1);
        EXPECT_EQ (log.ends, 1);
    }
}

// With Command alone: a pixel either way does nothing; beyond it the value
// moves in whole fine steps, one per 3 pixels or per 3 step-lengths.
TEST_F (NumberFixture, CommandDragMovesWholeFineStepsPastADeadZone)
{
    struct Case { std::uint32_t index; float start; Point<int> move; float expectedPlain; };
    const Case cases[] = {
        { makeup, 100.0f, { 1, 0 }, 100.0f },     { makeup, 100.0f, { -1, 0 }, 100.0f },
        { makeup, 100.0f, { 9, 0 }, 103.0f },     // a step is 0.62 pixels long: 3 pixels a step
        { makeup, 100.0f, { -7, 0 }, 98.0f },     // -2.33 rounds to -2
        { strength, 50.0f, { 4, 0 }, 51.0f },     // a step is 1.24 pixels long: 3.72 pixels a step
        { strength, 50.0f, { 11, 0 }, 53.0f },
        { inputTrim, 0.0f, { 0, -6 }, 0.2f },     // upwards raises a trim
        { inputTrim, 0.0f, { 0, 1 }, 0.0f },
        { outputTrim, 0.0f, { 0, 9 }, -0.3f },
    };
    for (const auto& c : cases)
    {
        auto box = makeBox (c.index);
        show (*box, c.start);
        const Point<float> press { 20.0f, 10.0f };
        box->mouseDown (mouseAt (*box, press, left | command));
        box->mouseDrag (mouseAt (*box, press + c.move.toFloat(), left | command, true));
        EXPECT_NEAR (plainOf (static_cast<int> (c.index)), c.expectedPlain, 1e-4f)
            << c.index << " moved " << c.move.x << "," << c.move.y;
        box->mouseUp (mouseAt (*box, press));
    }
}

// A slow Command drag accumulates: steps come once the pointer has covered
// them, counted from where the last step was taken.
TEST_F (NumberFixture, CommandDragAccumulatesFromTheLastStep)
{
    auto box = makeBox (makeup);
    show (*box, 100.0f);
    const Point<float> press { 20.0f, 10.0f };
    box->mouseDown (mouseAt (*box, press, left | command));
    // Pointer at +1 .. +5: a step at +2 (two thirds of 3 pixels round up), the next one 2 pixels later.
    const float expected[] = { 100, 101, 101, 102, 102 };
    for (int dx = 1; dx <= 5; ++dx)
    {
        box->mouseDrag (mouseAt (*box, press + Point<float> (static_cast<float> (dx), 0.0f), left | command, true));
        EXPECT_FLOAT_EQ (plainOf (makeup), expected[dx - 1]) << "pointer at +" << dx;
    }
    box->mouseUp (mouseAt (*box, press));
}

// The wheel moves a number box from the parameter's current value, however
// an earlier drag left the box, and never throws.
TEST_F (NumberFixture, WheelMovesFromTheCurrentValue)
{
    for (const std::uint32_t index : { strength, makeup, inputTrim, outputTrim })
    {
        auto box = makeBox (index);
        box->wheelEnabled.store (true);
        const int i = static_cast<int> (index);
        const auto& d = kParameterDescriptors[index];

        // A drag that leaves its anchor near the bottom of the range.
        show (*box, d.minValue);
        box->mouseDown (mouseAt (*box, { 20.0f, 10.0f }));
        box->mouseDrag (mouseAt (*box, { 24.0f, 6.0f }, left, true));
        box->mouseUp (mouseAt (*box, { 24.0f, 6.0f }));

        show (*box, (d.minValue + d.maxValue) / 2.0f);
        const float before = param (i).getValue();
        MouseWheelDetails wheel {};
        wheel.deltaY = 0.1f; // a notch: 2.56 pixels up
        GestureLog log (param (i));
        EXPECT_NO_THROW (box->mouseWheelMove (mouseAt (*box, { 20.0f, 10.0f }, 0, false, 0, nullptr, 5000), wheel));
        const float expected = ControlSteps::quantiseNormalised (index, 1, before + 2.56f / 124.0f);
        EXPECT_NEAR (param (i).getValue(), expected, 1e-6f) << index;
        EXPECT_GT (param (i).getValue(), before) << index;
        EXPECT_EQ (log.begins, 1);
        EXPECT_EQ (log.ends, 1);
    }
}

TEST_F (NumberFixture, OptionsCursorAndRing)
{
    for (const std::uint32_t index : { strength, makeup, inputTrim, outputTrim })
    {
        const auto o = NXFNumberControl::optionsFor (index);
        EXPECT_EQ (o.entryMode, 1u);
        EXPECT_TRUE (o.gestureOnMouseDown);
        EXPECT_FALSE (o.tapTempo);
        auto box = makeBox (index);
        const auto& d = kParameterDescriptors[index];
        EXPECT_EQ (box->getMouseCursor(), d.horizontal ? MouseCursor (MouseCursor::LeftRightResizeCursor)
                                                       : MouseCursor (MouseCursor::UpDownResizeCursor));
        const auto ring = box->getFocusRingData();
        EXPECT_TRUE (ring->visible);
        EXPECT_EQ (ring->outset, d.controlStyle == 9 ? 2.0f : 3.0f);
        EXPECT_EQ (ring->width, d.faceBounds.width);
    }
    EXPECT_THROW (NXFNumberControl (&param (1), 40), std::out_of_range);
}

TEST (NumberControlPainter, TheDotIsSmallestInTheMiddle)
{
    struct Case { float level; float radius; };
    for (const Case c : { Case { 0.0f, 4.0f }, Case { 1.0f, 4.0f }, Case { 0.5f, 2.0f }, Case { 0.25f, 2.0f + 2.0f * std::sqrt (0.5f) } })
        EXPECT_FLOAT_EQ (NXFNumberControl::ControlPainter::dotRadius (c.level), c.radius) << c.level;
}
} // namespace
