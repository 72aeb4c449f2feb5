#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkSurface.h"
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "product/ParameterTable.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/NXFToggle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace juce;

using ControlTestSupport::left;
constexpr int midOnOff = static_cast<int> (TWK0047Param::midOnOff);
constexpr int sideOnOff = static_cast<int> (TWK0047Param::sideOnOff);

// In Mid On/Off's own coordinates: off (state 0) below, on (state 1) above.
const Point<float> offPlace { 10.0f, 25.0f };
const Point<float> onPlace { 10.0f, 10.0f };

MouseEvent pointerEvent (Component& target, Point<float> at, std::int64_t timeMs, Point<float> downAt, bool dragged,
                       int mods = left, int clicks = 1)
{
    return MouseEvent (Desktop::getInstance().getMainMouseSource(), at, ModifierKeys (mods), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                       &target, &target, Time (timeMs), downAt, Time (timeMs), clicks, dragged);
}

struct ToggleFixture : testing::Test
{
    ToggleFixture()
    {
        ensureJuceGui();
        ControlInput::setClockForTesting ([this] { return clockMs; });
    }
    ~ToggleFixture() override
    {
        ControlInput::setClockForTesting ({});
        NXFKeyHandler::setKeyStateForTesting ({});
        for (int i : { midOnOff, sideOnOff })
            processor.getParameter (i).removeListener (&log);
    }

    std::unique_ptr<NXFToggle> make (int i = midOnOff)
    {
        const auto& d = kParameterDescriptors.at (static_cast<std::size_t> (i));
        auto t = std::make_unique<NXFToggle> (&processor.getParameter (i), static_cast<std::uint32_t> (i), d.stateRects);
        t->setBounds (0, 0, static_cast<int> (d.bounds.width), static_cast<int> (d.bounds.height));
        processor.getParameter (i).addListener (&log);
        return t;
    }

    void setState (int i, float plain) { processor.getParameter (i).setValue (toNormalised (static_cast<std::uint32_t> (i), plain)); }
    float state (int i = midOnOff) { return processor.getParameter (i).plainValue.load(); }

    /** What the editor's tick does for a changed value. */
    void tick (NXFToggle& t, int i = midOnOff)
    {
        t.setDisplayedValue (processor.getParameter (i).getValue());
        t.updatePainter (false);
    }

    void click (NXFToggle& t, Point<float> at, bool tickBetween, std::int64_t timeMs = 10000)
    {
        t.mouseDown (pointerEvent (t, at, timeMs, at, false));
        if (tickBetween)
            tick (t);
        t.mouseUp (pointerEvent (t, at, timeMs + 40, at, false));
        tick (t);
    }

    std::int64_t clockMs = 1000;
    NXFAudioProcessor processor;
    ControlTestSupport::GestureCount log;
};

TEST_F (ToggleFixture, TheStateUnderAPointIncludesTheLeftAndTopEdgesOnly)
{
    auto mid = make (midOnOff);
    auto side = make (sideOnOff);
    struct Case
    {
        NXFToggle* toggle;
        Point<float> at;
        int state;
    };
    const Case cases[] = {
        { mid.get(), { 2.0f, 16.5f }, 0 },     // top-left corner of "off"
        { mid.get(), { 18.99f, 33.49f }, 0 },
        { mid.get(), { 19.0f, 25.0f }, -1 },   // right edge is outside
        { mid.get(), { 10.0f, 33.5f }, -1 },   // bottom edge is outside
        { mid.get(), { 1.99f, 25.0f }, -1 },
        { mid.get(), { 2.0f, 3.5f }, 1 },      // top-left corner of "on"
        { mid.get(), { 10.0f, 18.0f }, 0 },    // where the two overlap, the first state wins
        { mid.get(), { 10.0f, 3.49f }, -1 },
        { side.get(), { 177.0f, 16.5f }, 0 },  // editor rectangles moved into the control
        { side.get(), { 185.0f, 5.0f }, 1 },
        { side.get(), { 10.0f, 25.0f }, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.toggle->stateAt (c.at), c.state) << c.at.toString();
}

// Whether or not the editor's tick ran between press and release, a click
// flips the switch exactly once in one mouse gesture: at the press on the
// other place, at the release on the knob.
TEST_F (ToggleFixture, AClickFlipsExactlyOnceWithOrWithoutATickBetweenPressAndRelease)
{
    struct Case
    {
        float start;
        Point<float> at;
        bool tickBetween;
        bool flipsAtPress;
    };
    const Case cases[] = {
        { 0.0f, onPlace, false, true }, { 0.0f, onPlace, true, true },   { 1.0f, offPlace, false, true },
        { 1.0f, offPlace, true, true }, { 0.0f, offPlace, false, false }, { 0.0f, offPlace, true, false },
        { 1.0f, onPlace, false, false }, { 1.0f, onPlace, true, false },
    };
    for (const auto& c : cases)
    {
        setState (midOnOff, c.start);
        auto t = make();
        log = {};
        t->mouseDown (pointerEvent (*t, c.at, 10000, c.at, false));
        EXPECT_EQ (state(), c.flipsAtPress ? 1.0f - c.start : c.start) << c.start << " " << c.at.toString() << " " << c.tickBetween;
        if (c.tickBetween)
            tick (*t);
        t->mouseUp (pointerEvent (*t, c.at, 10040, c.at, false));
        EXPECT_EQ (state(), 1.0f - c.start) << c.start << " " << c.at.toString() << " " << c.tickBetween;
        EXPECT_EQ (log.changes, 1);
        EXPECT_EQ (log.begins, 1);
        EXPECT_EQ (log.ends, 1);
        EXPECT_EQ (processor.getParameter (midOnOff).gestureCounts.at (0), 0);
        processor.getParameter (midOnOff).removeListener (&log);
    }
}

// The press that gives the toggle focus by a mouse click is that click: on the
// knob it does not flip; 51 ms later a press does.
TEST_F (ToggleFixture, TheKnobClickThatFocusedTheToggleDoesNotFlipIt)
{
    struct Case
    {
        std::int64_t pressAfterFocusMs;
        float expected;
    };
    for (const Case c : { Case { 0, 0.0f }, Case { 50, 0.0f }, Case { 51, 1.0f }, Case { 400, 1.0f } })
    {
        setState (midOnOff, 0.0f);
        auto t = make();
        clockMs = 50000;
        t->focusGained (Component::focusChangedByMouseClick);
        click (*t, offPlace, false, clockMs + c.pressAfterFocusMs);
        EXPECT_EQ (state(), c.expected) << c.pressAfterFocusMs;
    }
    // Focus that came by other means guards nothing.
    setState (midOnOff, 0.0f);
    auto t = make();
    clockMs = 50000;
    t->focusGained (Component::focusChangedByTabKey);
    click (*t, offPlace, false, clockMs + 5);
    EXPECT_EQ (state(), 1.0f);
}

TEST_F (ToggleFixture, DraggingChoosesTheStateUnderThePointerAndAMovedPressDoesNotFlip)
{
    setState (midOnOff, 0.0f);
    auto t = make();

    // Press on the knob, wander within it, release: no flip.
    t->mouseDown (pointerEvent (*t, offPlace, 10000, offPlace, false));
    t->mouseDrag (pointerEvent (*t, offPlace + Point<float> (2.0f, 1.0f), 10010, offPlace, true));
    t->mouseUp (pointerEvent (*t, offPlace + Point<float> (2.0f, 1.0f), 10020, offPlace, true));
    EXPECT_EQ (state(), 0.0f);

    // Press on the knob and drag it up onto "on", then out of every state.
    log = {};
    t->mouseDown (pointerEvent (*t, offPlace, 11000, offPlace, false));
    t->mouseDrag (pointerEvent (*t, onPlace, 11010, offPlace, true));
    EXPECT_EQ (state(), 1.0f);
    t->mouseDrag (pointerEvent (*t, { 80.0f, 10.0f }, 11020, offPlace, true));
    EXPECT_EQ (state(), 1.0f);
    t->mouseDrag (pointerEvent (*t, offPlace, 11030, offPlace, true));
    EXPECT_EQ (state(), 0.0f);
    t->mouseDrag (pointerEvent (*t, onPlace, 11040, offPlace, true));
    t->mouseUp (pointerEvent (*t, onPlace, 11050, offPlace, true));
    EXPECT_EQ (state(), 1.0f);
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);

    // Alt resets to the default (on) at the press.
    setState (midOnOff, 0.0f);
    tick (*t);
    t->mouseDown (pointerEvent (*t, { 80.0f, 10.0f }, 12000, { 80.0f, 10.0f }, false, left | ModifierKeys::altModifier));
    t->mouseUp (pointerEvent (*t, { 80.0f, 10.0f }, 12010, { 80.0f, 10.0f }, false, left | ModifierKeys::altModifier));
    EXPECT_EQ (state(), kParameterDescriptors[static_cast<std::size_t> (midOnOff)].defaultValue);
}

TEST_F (ToggleFixture, ReturnFlipsInOneUndoStepAndItsRepeatsAreIgnored)
{
    setState (midOnOff, 1.0f);
    auto t = make();
    auto& undo = processor.getUndoManager();
    const auto stepsBefore = undo.actionSets.size();
    bool returnHeld = true;
    NXFKeyHandler::setKeyStateForTesting ([&returnHeld] (int code) { return code == KeyPress::returnKey && returnHeld; });

    EXPECT_TRUE (t->NXFKeyHandler::keyPressed (KeyPress (KeyPress::returnKey), t.get()));
    tick (*t);
    EXPECT_TRUE (t->NXFKeyHandler::keyPressed (KeyPress (KeyPress::returnKey), t.get())); // auto-repeat
    EXPECT_TRUE (t->NXFKeyHandler::keyPressed (KeyPress (KeyPress::returnKey), t.get()));
    EXPECT_EQ (state(), 0.0f);
    EXPECT_EQ (processor.getParameter (midOnOff).gestureCounts.at (NXFAudioParameter::keyboardGesture), 1);
    returnHeld = false;
    t->NXFKeyHandler::keyStateChanged (false, t.get());
    EXPECT_EQ (processor.getParameter (midOnOff).gestureCounts.at (NXFAudioParameter::keyboardGesture), 0);
    EXPECT_EQ (log.changes, 1);
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);
    EXPECT_EQ (undo.actionSets.size(), stepsBefore + 1);
}

TEST_F (ToggleFixture, EveryArrowFlipsTheSwitchInAKeyboardGesture)
{
    setState (midOnOff, 0.0f);
    auto t = make();
    float expected = 0.0f;
    for (int code : { KeyPress::upKey, KeyPress::downKey, KeyPress::leftKey, KeyPress::rightKey })
    {
        NXFKeyHandler::KeyRecord press;
        press.keyPress = KeyPress (code);
        t->arrowKey (press);
        tick (*t);
        expected = 1.0f - expected;
        EXPECT_EQ (state(), expected) << code;
        EXPECT_EQ (processor.getParameter (midOnOff).gestureCounts.at (NXFAudioParameter::keyboardGesture), 1);
        EXPECT_TRUE (t->keyUp (press));
        EXPECT_EQ (processor.getParameter (midOnOff).gestureCounts.at (NXFAudioParameter::keyboardGesture), 0);
    }
    EXPECT_EQ (log.begins, 4);
    EXPECT_EQ (log.ends, 4);
    NXFKeyHandler::KeyRecord other;
    other.keyPress = KeyPress ('a');
    EXPECT_FALSE (t->keyUp (other));
}

// Hovering a place names that place's state, whatever the switch shows.
TEST_F (ToggleFixture, HoverShowsTheTextOfTheStateUnderThePointer)
{
    setState (midOnOff, 0.0f);
    auto t = make();
    t->tooltipsEnabled.store (true);
    t->mouseEnter (pointerEvent (*t, onPlace, 0, onPlace, false, 0));
    t->mouseMove (pointerEvent (*t, onPlace, 0, onPlace, false, 0));
    EXPECT_EQ (t->getTooltip(), "Mid On/Off: On");
    t->mouseMove (pointerEvent (*t, offPlace, 0, offPlace, false, 0));
    EXPECT_EQ (t->getTooltip(), "Mid On/Off: Off");
    t->mouseMove (pointerEvent (*t, { 80.0f, 10.0f }, 0, { 80.0f, 10.0f }, false, 0)); // outside the face
    EXPECT_TRUE (t->getTooltip().isEmpty());

    t->tooltipsEnabled.store (false);
    t->mouseMove (pointerEvent (*t, onPlace, 0, onPlace, false, 0));
    EXPECT_TRUE (t->getTooltip().isEmpty());
}

// The knob sits on its state's place inset by 2.25 and comes to rest there
// after a change however the frames and ticks fall; the focus ring frames it.
TEST_F (ToggleFixture, TheKnobEasesToItsPlaceAndTheFocusRingFramesIt)
{
    setState (midOnOff, 0.0f);
    auto t = make();
    const NXFRectangleCell::Value off { 4.25f, 18.75f, 12.5f, 12.5f }, on { 4.25f, 5.75f, 12.5f, 12.5f };
    EXPECT_EQ (t->getKnob(), off);
    EXPECT_EQ (t->getTogglePainter()->knob.load(), off);

    setState (midOnOff, 1.0f);
    t->setDisplayedValue (processor.getParameter (midOnOff).getValue());
    auto painter = t->getTogglePainter();
    std::vector<std::uint32_t> pixels (64 * 64);
    const auto surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (64, 64, kBGRA_8888_SkColorType, kPremul_SkAlphaType),
                                                      pixels.data(), 64 * 4);
    t->updatePainter (true);
    painter->paint (surface->getCanvas());
    t->updatePainter (true);
    const auto between = t->getKnob();
    EXPECT_LT (between.y, off.y);
    EXPECT_GT (between.y, on.y);
    for (int frame = 0; frame < 10; ++frame)
        painter->paint (surface->getCanvas()); // the render thread runs ahead of the ticks
    t->updatePainter (false);
    EXPECT_EQ (t->getKnob(), on);
    EXPECT_EQ (painter->knob.load(), on);

    const auto ring = t->getFocusRingData();
    EXPECT_TRUE (ring->visible);
    EXPECT_FLOAT_EQ (ring->y, on.y);
    EXPECT_FLOAT_EQ (ring->width, on.width);
    EXPECT_FLOAT_EQ (ring->cornerRadius, 6.0f);
    EXPECT_FLOAT_EQ (ring->outset, 2.0f);
    EXPECT_FLOAT_EQ (ring->dashOn, 2.0f);
    EXPECT_FLOAT_EQ (ring->dashOff, 2.0f);
}

struct FacePixels
{
    explicit FacePixels (NXFToggle& t, std::int32_t theme, float value) : pixels (40 * 40, 0u)
    {
        auto surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (40, 40, kBGRA_8888_SkColorType, kPremul_SkAlphaType),
                                                    pixels.data(), 40 * 4);
        NXFControl::Painter::Data data;
        data.theme = theme;
        data.value = value;
        t.getTogglePainter()->paintFace (surface->getCanvas(), data);
    }
    std::uint32_t at (int x, int y) const { return pixels[static_cast<std::size_t> (y * 40 + x)]; }
    std::vector<std::uint32_t> pixels;
};

// On: the accent knob at the top with a white "I" on it; off: a muted knob at
// the bottom with the "O" ring cut out of it.
TEST_F (ToggleFixture, TheFaceShowsTheKnobInItsStateColours)
{
    const auto& d = kParameterDescriptors[static_cast<std::size_t> (midOnOff)];
    for (std::int32_t theme : { 0, 1 })
    {
        const std::uint32_t accent = accentArgb (d, theme);

        setState (midOnOff, 1.0f);
        auto t = make();
        const FacePixels onFace (*t, theme, 1.0f);
        EXPECT_EQ (onFace.at (7, 12), accent) << theme;   // knob, beside the mark
        EXPECT_EQ (onFace.at (10, 12) >> 24, 0xFFu) << theme; // the white mark over the knob
        EXPECT_GT (onFace.at (10, 12) & 0xFFu, accent & 0xFFu) << theme;
        EXPECT_EQ (onFace.at (10, 27), 0u) << theme;          // no knob below

        setState (midOnOff, 0.0f);
        t = make();
        const FacePixels offFace (*t, theme, 0.0f);
        EXPECT_EQ (offFace.at (7, 25), NXFToggle::ControlPainter::offColour (d, theme)) << theme;
        EXPECT_LT (offFace.at (14, 25) >> 24, 0x80u) << theme; // the ring cut into the knob at radius 4.25
        EXPECT_EQ (offFace.at (10, 7) >> 24, 0u) << theme;      // no knob above; the dim mark is 1 px wide
        EXPECT_EQ (offFace.at (10, 12), NXFToggle::ControlPainter::offColour (d, theme)) << theme;
    }
}
} // namespace
