/*
 * Drives controls through synthetic mouse events and direct calls, then reads the results from the
 * parameter, the control's own state and the painter's staged data. A typical test writes a start
 * value to the parameter, brings the control's displayed value in line, sends a press and a
 * release, and checks both the value and the gestures counted on the way. Gestures must balance:
 * each begin needs its end, and the count per source has to return to 0. State that no product
 * parameter has, such as a tap factor, is set on the control's own descriptor copy.
 */
#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "product/ParameterConversions.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/text/InkRaster.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace juce;

using ControlTestSupport::GestureLog;

/** A blank control whose descriptor copy a test may change, with its state in view. */
struct TestControl : NXFBlankControl
{
    // The using-declarations below make inherited members public, so a test can prepare or inspect
    // a state that no mouse event reaches.
    TestControl (NXFAudioParameter* p, std::uint32_t i, Options o = {}) : NXFBlankControl (p, i, o) {}

    using NXFControl::anchorPoint;
    using NXFControl::anchorValue;
    using NXFControl::descriptor;
    using NXFControl::makeTapState;
    using NXFControl::modifiersChangedInDrag;
    using NXFControl::mouseIsDown;
    using NXFControl::options;
    using NXFControl::reanchored;
    using NXFControl::relatedParameters;
};

// The press position and press time equal the event's own, so each event looks like a click
// without movement. The default point lies inside the active area of parameter 1, and the time
// matters only to tests that measure intervals between taps.
MouseEvent mouseEvent (Component& target, int mods, int clicks, std::int64_t timeMs = 0, Point<float> at = { 40.0f, 60.0f })
{
    return MouseEvent (Desktop::getInstance().getMainMouseSource(), at, ModifierKeys (mods), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                       &target, &target, Time (timeMs), at, Time (timeMs), clicks, false);
}

using ControlTestSupport::left;
using ControlTestSupport::shift;
using ControlTestSupport::alt;

struct ControlFixture : testing::Test
{
    ControlFixture() { ensureJuceGui(); }

    NXFAudioParameter& param (int i) { return processor.getParameter (i); }

    // Writes the parameter only. A test that needs the control to show the value passes it on with
    // setDisplayedValue.
    void setPlain (int i, float plain) { param (i).setValue (toNormalised (static_cast<std::uint32_t> (i), plain)); }

    float plainOf (int i) { return param (i).plainValue.load(); }

    // Uses the options of parameter 0 and the size 97 by 176 for every index, so a test that
    // depends on other options or another size has to set them itself.
    std::unique_ptr<TestControl> makeControl (int i, NXFControl::Options o = NXFBlankControl::defaultOptions (0))
    {
        auto c = std::make_unique<TestControl> (&param (i), static_cast<std::uint32_t> (i), o);
        c->setBounds (0, 0, 97, 176);
        return c;
    }

    NXFAudioProcessor processor;
};

// A double click resets in one gesture of the pointer source; Alt resets;
// Shift+Alt negates only where the parameter is bipolar.
TEST_F (ControlFixture, ResetsAndNegationAreOneGestureEach)
{
    struct Case
    {
        int index;
        float start;
        int mods;
        int clicks;
        float expected;
    };
    // Parameter 9 has its default at 100, so the fourth row can tell a reset from a negation. The
    // last row shows that Shift alone does neither.
    const Case cases[] = {
        { 1, -10.0f, left, 2, 0.0f },            // double click: the default
        { 1, -10.0f, left | alt, 1, 0.0f },      // Alt: the default
        { 1, -10.0f, left | shift | alt, 1, 10.0f }, // bipolar: negated
        { 9, 150.0f, left | shift | alt, 1, 100.0f }, // not bipolar: the default
        { 9, 150.0f, left | shift, 1, 150.0f },  // no reset
    };
    for (const auto& c : cases)
    {
        // Plain options do not open a gesture on the press itself, so the gestures counted here
        // come from the reset or negation alone.
        auto control = makeControl (c.index, NXFControl::Options {});
        setPlain (c.index, c.start);
        control->setDisplayedValue (param (c.index).getValue());
        GestureLog log (param (c.index));
        control->mouseDown (mouseEvent (*control, c.mods, c.clicks));
        control->mouseUp (mouseEvent (*control, c.mods, c.clicks));

        EXPECT_FLOAT_EQ (plainOf (c.index), c.expected) << c.index << " mods " << c.mods;
        // A click that leaves the value as it was must not open a gesture at all, so begins and
        // ends are both 0 in that row.
        const int changes = c.expected != c.start ? 1 : 0;
        EXPECT_EQ (log.begins, changes) << c.index << " mods " << c.mods;
        EXPECT_EQ (log.ends, changes) << c.index << " mods " << c.mods;
        // The count of open gestures for source 0 is back to 0 after the release, whether or not
        // there was a reset.
        EXPECT_EQ (param (c.index).gestureCounts.at (0), 0);
    }
    EXPECT_FALSE (makeControl (0)->isBipolar());
    EXPECT_TRUE (makeControl (19)->isBipolar());
}

TEST_F (ControlFixture, GestureOnMouseDownSpansThePressAndTheAltReset)
{
    // The default options here open the gesture on the press, unlike the plain options in the test
    // above.
    auto control = makeControl (1);
    setPlain (1, -20.0f);
    GestureLog log (param (1));
    control->mouseDown (mouseEvent (*control, left | alt, 1));
    // The gesture is still open after the reset, which is already visible in the value. The reset
    // joins the press's gesture, so the totals at the end are one begin and one end and not two.
    EXPECT_EQ (param (1).gestureCounts.at (0), 1);
    EXPECT_FLOAT_EQ (plainOf (1), 0.0f);
    control->mouseUp (mouseEvent (*control, left | alt, 1));
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);
    EXPECT_EQ (param (1).gestureCounts.at (0), 0);
}

TEST_F (ControlFixture, ARightClickGoesToTheParentAndChangesNothing)
{
    struct Parent : Component
    {
        void mouseDown (const MouseEvent&) override { ++presses; }
        int presses = 0;
    } parent;
    auto control = makeControl (1);
    parent.addAndMakeVisible (*control);
    setPlain (1, -20.0f);
    // Alt and a double click would each reset the value with the left button, so an unchanged -20
    // shows that the right button is sorted out before either.
    control->mouseDown (mouseEvent (*control, ModifierKeys::rightButtonModifier | alt, 2));
    EXPECT_EQ (parent.presses, 1);
    EXPECT_FLOAT_EQ (plainOf (1), -20.0f);
    EXPECT_FALSE (control->mouseIsDown);
    // The parent refers to the control without owning it, so the link is cut while both still
    // exist.
    parent.removeChildComponent (control.get());
}

TEST_F (ControlFixture, ModifierChangeInADragReanchorsAtTheCurrentValue)
{
    auto control = makeControl (1);
    control->mouseDown (mouseEvent (*control, left, 1));
    EXPECT_FALSE (control->reanchorDrag (0, true, { 10.0f, 20.0f }));  // same modifiers: no new anchor
    // Moves the displayed value away from where the press found it, so the anchor check below can
    // tell the current value from the one at the start of the drag.
    control->setDisplayedValue (0.7f);
    EXPECT_TRUE (control->reanchorDrag (shift, true, { 10.9f, 33.7f }));
    EXPECT_TRUE (control->reanchored);
    EXPECT_EQ (control->anchorPoint, (std::array<int, 2> { 0, 33 })); // vertical control: y only, truncated
    EXPECT_FLOAT_EQ (control->anchorValue, 0.7f);
    EXPECT_FALSE (control->reanchorDrag (shift, true, { 10.0f, 40.0f }));
    EXPECT_TRUE (control->reanchorDrag (alt, true, { 10.0f, 40.0f })); // Alt alone never reanchors
    control->mouseUp (mouseEvent (*control, left, 1));
    EXPECT_TRUE (control->reanchorDrag (shift, true, { 0.0f, 0.0f })); // no drag
    // A press flag set by hand, with no mouseDown behind it, is a state the control must reject
    // with an exception.
    EXPECT_THROW (
        {
            control->mouseIsDown = true;
            control->reanchorDrag (shift, true, { 0.0f, 0.0f });
        },
        std::runtime_error);
}

TEST_F (ControlFixture, ValueForDragPerAxisAndDirection)
{
    struct Case
    {
        int index;
        bool reversed;
        float start;
        Point<float> delta;
        float expectedPlain;
    };
    // The distance counts as a share of the face length: 19.9 / 199 = 0.1, so 0.5 becomes 0.6, or
    // 120 on a range of 0 to 200, and 0.4 or 80 when reversed. Screen y grows downwards, so -7.6
    // on a height of 76 adds 0.1. The face comes from the descriptor, not from the 97 pixel wide
    // bounds.
    const Case cases[] = {
        { 9, false, 0.5f, { 19.9f, 0.0f }, 120.0f },   // horizontal, face 199 wide
        { 9, true, 0.5f, { 19.9f, 0.0f }, 80.0f },     // reversed
        { 9, false, 0.5f, { 0.0f, 50.0f }, 100.0f },   // the other axis does nothing
        { 2, false, 0.5f, { 0.0f, -7.6f }, 2.5f },     // vertical, face 76 high, upwards
        { 2, true, 0.5f, { 0.0f, 0.0f }, 0.0f },       // reversed vertical, no movement
        { 9, false, 0.9f, { 500.0f, 0.0f }, 200.0f },  // clamped
    };
    for (const auto& c : cases)
    {
        auto control = makeControl (c.index);
        // Changes this control's copy of the descriptor only; the product's table and the other
        // cases are unaffected.
        control->descriptor.reversed = c.reversed;
        const float v = control->valueForDrag (1, c.start, c.delta);
        EXPECT_FLOAT_EQ (fromNormalised (static_cast<std::uint32_t> (c.index), v), c.expectedPlain) << c.index;
        // The call also writes the parameter, and the value it returns must be exactly the one
        // stored.
        EXPECT_EQ (param (c.index).getValue(), v);
    }
}

TEST_F (ControlFixture, TapTempoFollowsTheTapsOfOneSource)
{
    // No parameter of the product taps; this one is given a tap factor (value = 60 / period).
    auto control = makeControl (12);
    control->descriptor.tempoFactor = 60.0f;
    control->options.tapTempo = control->options.tapOnClick = true;
    // The factor and options were changed after construction, so the tap state has to be made
    // again before the first tap. With a factor of 60 the longest interval comes out as 5 seconds.
    control->makeTapState();
    ASSERT_DOUBLE_EQ (control->getTapState()->maxInterval, 5.0);

    GestureLog log (param (12));
    // A tap is a full press and release at one time in milliseconds, so the interval is the
    // difference between two calls.
    const auto tap = [&] (std::int64_t ms) {
        control->mouseDown (mouseEvent (*control, left, 1, ms));
        control->mouseUp (mouseEvent (*control, left, 1, ms));
    };
    // 1000 is a value none of these taps produces, so finding it unchanged proves that a tap wrote
    // nothing.
    setPlain (12, 1000.0f);
    tap (10000);
    EXPECT_FLOAT_EQ (plainOf (12), 1000.0f); // the first tap starts a sequence
    tap (10500);
    // 500 ms is a period of 0.5 seconds, and 60 / 0.5 = 120.
    EXPECT_FLOAT_EQ (plainOf (12), 120.0f);
    tap (11000);
    EXPECT_FLOAT_EQ (plainOf (12), 120.0f);
    tap (16000);                              // exactly the longest interval: accepted
    EXPECT_NE (plainOf (12), 120.0f);
    setPlain (12, 1000.0f);
    // 21001 - 16000 is 5001 ms, one millisecond over the limit.
    tap (21001);                              // too slow: a new sequence
    EXPECT_FLOAT_EQ (plainOf (12), 1000.0f);
    // The time since the last tap is 500 ms, which would be accepted from the same source. Only
    // the change of source makes this a first tap.
    control->tapTempo (1, 21501.0);           // another source: a new sequence
    EXPECT_FLOAT_EQ (plainOf (12), 1000.0f);
    control->tapTempo (1, 21501.0);           // an interval of 0: a new sequence
    EXPECT_FLOAT_EQ (plainOf (12), 1000.0f);
    // 500 ms after the last tap of source 1, so the sequence that restarted there gives 120 again.
    control->tapTempo (1, 22001.0);
    EXPECT_FLOAT_EQ (plainOf (12), 120.0f);
    // The taps at 10500, 11000, 16000 and 22001 count, the second of them although the value
    // stayed at 120. The two direct writes through setPlain are not logged.
    EXPECT_EQ (log.values.size(), 4u); // one change per tap that set a value
    EXPECT_EQ (param (12).gestureCounts.at (0), 0);
    EXPECT_EQ (param (12).gestureCounts.at (1), 0);
}

TEST_F (ControlFixture, EnableAndDimmedRules)
{
    auto control = makeControl (5);
    EXPECT_TRUE (control->isEnabled());
    EXPECT_FALSE (control->dimmed.load());

    // An inactive parameter of its own both disables and dims the control, while a dependency
    // further down only dims it and leaves it usable.
    param (5).enabledByLink.store (false);     // its own parameter inactive
    control->refreshEnabledState();
    EXPECT_FALSE (control->isEnabled());
    EXPECT_TRUE (control->dimmed.load());
    EXPECT_FALSE (control->parameterActive.load());
    param (5).enabledByLink.store (true);
    control->refreshEnabledState();
    EXPECT_FALSE (control->dimmed.load());

    control->inactive[3].store (true);         // another parameter deactivates it
    control->updateDimmedState();
    EXPECT_TRUE (control->dimmed.load());
    EXPECT_TRUE (control->isEnabled());
    control->inactive[3].store (false);
    control->updateDimmedState();
    EXPECT_FALSE (control->dimmed.load());

    // Dependency mode 1: undimmed only with an active related parameter and no inactive dependency.
    control->descriptor.dimMode = 1;
    // Source 4 is active at this point, so the dimming just below comes only from the missing
    // related parameter.
    control->descriptor.dimSources = { 4 };
    control->updateDimmedState();
    EXPECT_TRUE (control->dimmed.load()); // no related parameter at all
    control->relatedParameters[7].store (true);
    control->updateDimmedState();
    EXPECT_FALSE (control->dimmed.load());
    // Parameter 7 is the only related one; once it is inactive no active one is left.
    control->inactive[7].store (true);
    control->updateDimmedState();
    EXPECT_TRUE (control->dimmed.load());
    control->inactive[7].store (false);
    // Parameter 7 is active again, so the dimming now comes from source 4 alone.
    control->inactive[4].store (true);
    control->updateDimmedState();
    EXPECT_TRUE (control->dimmed.load());
}

TEST_F (ControlFixture, ExcludedRectanglesRefuseTheMouseEdgesIncluded)
{
    auto control = makeControl (1);
    // The first rectangle covers 10 to 30 with both ends included, so 30 is refused and 31
    // accepted. The other two have no width or no height and exclude nothing, not even a point on
    // their own line.
    control->descriptor.excludedRects = { { 10, 10, 20, 20 }, { 50, 50, 0, 10 }, { 60, 60, 10, 0 } };
    struct Case { int x, y; bool hit; };
    const Case cases[] = { { 10, 10, false }, { 30, 30, false }, { 20, 20, false }, { 31, 31, true }, { 9, 10, true },
                           { 50, 55, true },  { 65, 60, true },  { 96, 175, true } };
    for (const auto& c : cases)
        EXPECT_EQ (control->hitTest (c.x, c.y), c.hit) << c.x << ", " << c.y;
}

TEST_F (ControlFixture, TooltipsFollowThePreferenceAndTheActiveArea)
{
    auto control = makeControl (1); // active area 0, 18, 97, 140
    control->mouseEnter (mouseEvent (*control, 0, 0));
    control->mouseMove (mouseEvent (*control, 0, 0, 0, { 40.0f, 60.0f }));
    EXPECT_TRUE (control->getTooltip().isEmpty()); // the preference is off
    control->tooltipsEnabled.store (true);
    control->mouseMove (mouseEvent (*control, 0, 0, 0, { 40.0f, 60.0f }));
    EXPECT_EQ (control->getTooltip(), "Mid Gain");
    control->mouseMove (mouseEvent (*control, 0, 0, 0, { 40.0f, 5.0f })); // outside the active area
    EXPECT_TRUE (control->getTooltip().isEmpty());
    control->mouseMove (mouseEvent (*control, 0, 0, 0, { 40.0f, 60.0f }));
    // The preference is changed while the pointer is inside; the next move picks it up and clears
    // the text.
    control->tooltipsEnabled.store (false);
    control->mouseMove (mouseEvent (*control, 0, 0, 0, { 40.0f, 61.0f }));
    EXPECT_TRUE (control->getTooltip().isEmpty());
    control->tooltipsEnabled.store (true);
    control->mouseMove (mouseEvent (*control, 0, 0, 0, { 40.0f, 60.0f }));
    // The preference is on and the last move was inside the active area, so only the exit can have
    // cleared the text.
    control->mouseExit (mouseEvent (*control, 0, 0));
    EXPECT_TRUE (control->getTooltip().isEmpty());
    EXPECT_FALSE (control->mouseOver);
}

TEST_F (ControlFixture, HoverLanguageLockVisibilityAndDisplayedValue)
{
    auto control = makeControl (1);
    auto painter = control->getPainter();
    ink_test::InkRaster raster (97, 176);
    painter->paint (raster.canvas); // settles the channels started at construction

    // With markers off, entering still records that the mouse is over the control, but neither the
    // staged hover flag nor channel 5 reacts. The same entry with markers on sets both.
    control->setLanguage (NXFControl::packLanguageAndTheme (0, 1), false);
    control->mouseEnter (mouseEvent (*control, 0, 0));
    EXPECT_TRUE (control->mouseOver);
    EXPECT_FALSE (painter->mover.staging.hover);
    EXPECT_FALSE (painter->animators[5].running.load());
    control->setLanguage (NXFControl::packLanguageAndTheme (0, 1), true);
    control->mouseEnter (mouseEvent (*control, 0, 0));
    EXPECT_TRUE (painter->mover.staging.hover);
    EXPECT_TRUE (painter->animators[5].running.load());
    EXPECT_EQ (painter->mover.staging.theme, 1);

    // A language with an offset moves the control; one without keeps the move.
    control->descriptor.languageOffsets["fr"] = { 3.0f, -2.0f };
    control->setLanguage (NXFControl::packLanguageAndTheme (4, 0), true);
    EXPECT_EQ (control->getTransform(), AffineTransform::translation (3.0f, -2.0f));
    control->setLanguage (NXFControl::packLanguageAndTheme (1, 0), true);
    EXPECT_EQ (control->getTransform(), AffineTransform::translation (3.0f, -2.0f));

    control->setLocked (true);
    EXPECT_TRUE (painter->mover.staging.locked);
    // The control of parameter 0 refuses the lock: the staged flags show it neither locked nor
    // lockable.
    auto power = makeControl (0);
    power->setLocked (true);
    EXPECT_FALSE (power->getPainter()->mover.staging.locked);
    EXPECT_FALSE (power->getPainter()->mover.staging.lockable);

    EXPECT_TRUE (control->setDisplayedValue (0.25f));
    // Clears the restart request left by the first change, so that the repeat of 0.25 would be
    // caught if it asked for an animation again.
    painter->animators[0].restartRequested.store (false);
    EXPECT_FALSE (control->setDisplayedValue (0.25f));
    EXPECT_FALSE (painter->animators[0].restartRequested.load());
    // A NaN counts as a new value and is not swallowed by the comparison with the old one.
    EXPECT_TRUE (control->setDisplayedValue (std::nanf ("")));

    // A parameter hidden by the layout overrules the request to show, but the wish is remembered
    // separately. After the flag is cleared the test asks again, and then the control appears.
    param (1).hiddenByLayout.store (true);
    control->setVisible (true);
    EXPECT_FALSE (control->isVisible());
    EXPECT_TRUE (control->getWantsVisible());
    param (1).hiddenByLayout.store (false);
    control->setVisible (true);
    EXPECT_TRUE (control->isVisible());
}

TEST_F (ControlFixture, UpdatePainterPushesTheDimAndTheFocusRingColour)
{
    auto control = makeControl (11);
    auto painter = control->getPainter();
    ink_test::InkRaster raster (103, 64);
    painter->paint (raster.canvas);
    control->setLanguage (NXFControl::packLanguageAndTheme (0, 1), true);
    // Any inactive dependency dims the control; the forced update then carries that dim to the
    // staged data as 1.
    control->inactive[0].store (true);
    control->updateDimmedState();
    EXPECT_TRUE (control->updatePainter (true));
    EXPECT_EQ (painter->mover.staging.dim, 1.0f);
    const auto ring = control->getFocusRingData()->colour;
    // 167 is 0xA7, the red byte of parameter 11's dark accent 0xFFA7AFB7.
    EXPECT_FLOAT_EQ (ring[0], 167.0f / 255.0f); // the dark theme's accent
    EXPECT_FLOAT_EQ (ring[3], 1.0f);
    painter->paint (raster.canvas);
    painter->paint (raster.canvas);
    EXPECT_FALSE (control->updatePainter (false)); // not showing, nothing forced
}

TEST_F (ControlFixture, StepsUpAndDownWithWrapAround)
{
    NXFControl::Options wrap;
    wrap.wrapAtEnds = true;
    auto control = makeControl (10, wrap);
    // 5 is the last choice, so one step up wraps to 0 and one step down from there wraps back to
    // 5.
    setPlain (10, 5.0f);
    control->setDisplayedValue (param (10).getValue());
    control->increment (ModifierKeys());
    EXPECT_FLOAT_EQ (plainOf (10), 0.0f);
    control->setDisplayedValue (param (10).getValue());
    control->decrement (ModifierKeys());
    EXPECT_FLOAT_EQ (plainOf (10), 5.0f);

    auto gain = makeControl (1);
    // 12 is the top of this range. Without the wrap option a step up stays there, and with the
    // command modifier a step down is a fine one of 0.1.
    setPlain (1, 12.0f);
    gain->setDisplayedValue (param (1).getValue());
    gain->increment (ModifierKeys());
    EXPECT_FLOAT_EQ (plainOf (1), 12.0f);
    gain->decrement (ModifierKeys (ModifierKeys::commandModifier));
    EXPECT_FLOAT_EQ (plainOf (1), 11.9f);
}

TEST (ControlInputClock, TestsReplaceTheClock)
{
    ControlInput::setClockForTesting ([] { return std::int64_t { 1234 }; });
    EXPECT_EQ (ControlInput::nowMs(), 1234);
    // An empty function brings back the real clock. The replacement is shared by the whole test
    // program, so leaving it in place would freeze the time for tests that run later.
    ControlInput::setClockForTesting ({});
    EXPECT_GT (ControlInput::nowMs(), 1234);
}
} // namespace
