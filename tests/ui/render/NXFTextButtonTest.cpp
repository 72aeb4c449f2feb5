/*
 * Drives a text button through clicks, keys, hover, state changes, flashes and painting, all on
 * one thread. Input enters through the button's own handlers, signals are collected in a log, and
 * updatePainter (false) plays the editor's tick that carries changes on to the painter. Tests
 * about state and signals use a fixture that has already had one tick; tests about looks use a
 * button paired with a raster, where each paint call is one whole frame. Painter settings written
 * straight into the staging data are pushed afterwards so that the painter sees them.
 */
#include "ui/render/NXFTextButton.h"

#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/text/InkRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
using namespace juce;

/** Records what a button signals. */
struct SignalLog : NXFSignals::Trackable
{
    // The index is the state after the click, so the first click on a two-state button of value 7
    // logs { 1, 7 }.
    void clicked (unsigned int index, unsigned int value) { clicks.emplace_back (index, value); }
    void altClicked (unsigned int value) { alts.push_back (value); }
    void commandClicked (unsigned int value) { commands.push_back (value); }
    void flashFinished (unsigned int value) { flashes.push_back (value); }

    // The connections point at this object, so the log has to stay in place while the button can
    // signal. Connect before the action under test, as earlier signals are not replayed.
    void listenTo (NXFTextButton& button)
    {
        button.clickedSignal.connect (&SignalLog::clicked, this);
        button.altClickedSignal.connect (&SignalLog::altClicked, this);
        button.commandClickedSignal.connect (&SignalLog::commandClicked, this);
        button.flashFinishedSignal.connect (&SignalLog::flashFinished, this);
    }

    std::vector<std::pair<unsigned int, unsigned int>> clicks;
    std::vector<unsigned int> alts, commands, flashes;
};

/** A parent that notes the presses handed up to it. */
struct ButtonPressCatcher : NXFComponent
{
    // The base handler is not called, so the press stops here and is only counted.
    void mouseDown (const MouseEvent&) override { ++presses; }
    int presses = 0;
};

// Builds a single, undragged press at (5, 5). The modifiers travel inside the event, so a test can
// choose mouse button and keys without any real input device.
MouseEvent pressOn (Component& target, ModifierKeys mods)
{
    return MouseEvent (Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target,
                       &target, Time(), { 5.0f, 5.0f }, Time(), 1, false);
}

MouseEvent leftPress (Component& target, int extraModifiers = 0)
{
    return pressOn (target, ModifierKeys (ModifierKeys::leftButtonModifier | extraModifiers));
}

/** A button after the editor's first tick: starts from here on play. */
struct ButtonFixture
{
    // The comma expression runs ensureJuceGui before the button is constructed; a call in the
    // constructor body would come too late, because members are initialised first.
    ButtonFixture (std::uint32_t value, std::uint32_t numStates) : button ((ensureJuceGui(), value), numStates)
    {
        // Listening starts before the first tick, so a signal sent by that tick would show up in
        // the log.
        log.listenTo (button);
        button.updatePainter (false);
    }

    // Declared before the log and therefore destroyed after it, so the log can disconnect while
    // the button's signals still exist.
    NXFTextButton button;
    SignalLog log;
};

using Clicks = std::vector<std::pair<unsigned int, unsigned int>>;

TEST (NXFTextButtonTest, ClicksCycleTheStatesAndReportThem)
{
    struct Case
    {
        std::uint32_t numStates;
        bool toggles;
        Clicks expected; // three clicks
    };
    // With toggling on, the next state is the current one plus one, wrapping at the count: three
    // states give 1, 2, 0. A count of 0 is raised to 1, so that button stays at index 0, as does
    // one that does not toggle, yet each click is still reported.
    const Case cases[] = {
        { 0, true, { { 0, 7 }, { 0, 7 }, { 0, 7 } } },
        { 1, true, { { 0, 7 }, { 0, 7 }, { 0, 7 } } },
        { 2, true, { { 1, 7 }, { 0, 7 }, { 1, 7 } } },
        { 3, true, { { 1, 7 }, { 2, 7 }, { 0, 7 } } },
        { 2, false, { { 0, 7 }, { 0, 7 }, { 0, 7 } } },
    };
    for (const auto& c : cases)
    {
        ButtonFixture f (7, c.numStates);
        f.button.toggles = c.toggles;
        EXPECT_EQ (f.button.numStates, std::max (c.numStates, 1u));
        for (int i = 0; i < 3; ++i)
        {
            f.button.mouseDown (leftPress (f.button));
            // Every click pops the content, also when the state stays.
            EXPECT_TRUE (f.button.painter->animators[0].running.load());
            EXPECT_EQ (f.button.painter->animators[0].progress.load(), 0.0f);
            // Moved to the end by hand, so the 0 found after the next click must come from that
            // click restarting the animation.
            f.button.painter->animators[0].progress = 1.0f;
        }
        EXPECT_EQ (f.log.clicks, c.expected) << c.numStates << " states, toggles " << c.toggles;
        EXPECT_TRUE (f.log.alts.empty() && f.log.commands.empty());
    }
}

TEST (NXFTextButtonTest, ModifiersChooseTheSignal)
{
    struct Case
    {
        ModifierKeys mods;
        int clicks, alts, commands, parentPresses;
    };
    // Command or alt alone diverts the press to its own signal. Shift changes nothing, and command
    // with alt together counts as an ordinary click.
    const Case cases[] = {
        { ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::commandModifier), 0, 0, 1, 0 },
        { ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::altModifier), 0, 1, 0, 0 },
        { ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier), 1, 0, 0, 0 },
        { ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::commandModifier | ModifierKeys::altModifier), 1, 0, 0, 0 },
        { ModifierKeys (ModifierKeys::rightButtonModifier), 0, 0, 0, 1 }, // the popup-menu click goes to the parent
    };
    for (const auto& c : cases)
    {
        ButtonPressCatcher parent;
        ButtonFixture f (3, 2);
        parent.addAndMakeVisible (f.button);
        f.button.mouseDown (pressOn (f.button, c.mods));
        EXPECT_EQ (int (f.log.clicks.size()), c.clicks) << c.mods.getRawFlags();
        EXPECT_EQ (int (f.log.alts.size()), c.alts) << c.mods.getRawFlags();
        EXPECT_EQ (int (f.log.commands.size()), c.commands) << c.mods.getRawFlags();
        EXPECT_EQ (parent.presses, c.parentPresses) << c.mods.getRawFlags();
        EXPECT_EQ (f.button.currentIndex, c.clicks == 1 ? 1u : 0u); // only a click changes the state
        if (c.alts + c.commands > 0)
        {
            // These two signals carry the button's value, 3, and no state index, since the state
            // does not move.
            EXPECT_EQ ((c.alts ? f.log.alts : f.log.commands).front(), 3u);
        }
    }
}

TEST (NXFTextButtonTest, StateSelectionIgnoresIndicesOutsideTheStates)
{
    ButtonFixture f (1, 2);
    auto& pop = f.button.painter->animators[0];
    // Stopped by hand, so that running can only turn true through a call made below.
    pop.running = false;

    // With two states the valid indices are 0 and 1, so 2 is the first one past the end.
    f.button.setButtonDataIndex (2, true);
    EXPECT_EQ (f.button.currentIndex, 0u);
    EXPECT_FALSE (pop.running.load()); // not even a pop
    EXPECT_FALSE (f.button.needsUpdate);

    f.button.setButtonDataIndex (0, true); // the state shown: pops without publishing
    EXPECT_TRUE (pop.running.load());
    EXPECT_FALSE (f.button.needsUpdate);

    const NXFTextStyle style (6, 0xFF000000u, 1, 0xFF000000u, 0, 12.0f);
    // An index out of range must not grow the list or land in another state, so both slots stay
    // null.
    f.button.setButtonData (2, "x", style, false);
    EXPECT_EQ (f.button.states[0], nullptr);
    EXPECT_EQ (f.button.states[1], nullptr);

    // Filling a state that is not current prepares its text at once but leaves what is on show
    // alone; selecting that state is what publishes it.
    f.button.setButtonData (1, "x", style, false);
    ASSERT_NE (f.button.states[1], nullptr);
    ASSERT_NE (f.button.states[1]->text, nullptr);
    EXPECT_TRUE (f.button.states[1]->text->ready.load());
    EXPECT_EQ (f.button.states[1]->text->runs.size(), 1u);
    // The shown pointer is shared with the render thread, so it is read with std::atomic_load; a
    // plain read of the shared_ptr could race with a store.
    EXPECT_EQ (std::atomic_load (&f.button.painter->shownData), nullptr); // state 0 still shows

    f.button.setButtonDataIndex (1, false);
    EXPECT_EQ (std::atomic_load (&f.button.painter->shownData), f.button.states[1]);

    // All states end up sharing one data object, and because the current state is among them the
    // new data is shown straight away.
    f.button.setAllButtonData ("y", style, false);
    EXPECT_EQ (f.button.states[0], f.button.states[1]);
    EXPECT_EQ (std::atomic_load (&f.button.painter->shownData), f.button.states[0]);
}

TEST (NXFTextButtonTest, InactiveStatesLetClicksThrough)
{
    ButtonFixture f (1, 2);
    // Returns only whether the button itself takes clicks; the answer for its children is fetched
    // because the call demands it, then dropped.
    const auto intercepts = [&f] {
        bool self = false, children = false;
        f.button.getInterceptsMouseClicks (self, children);
        return self;
    };
    EXPECT_TRUE (intercepts());
    // Marked twice on purpose: the list must hold a single 0, not a duplicate.
    f.button.markStateZeroInactive();
    f.button.markStateZeroInactive();
    EXPECT_EQ (f.button.inactiveStates, std::vector<std::int32_t> { 0 });
    EXPECT_FALSE (intercepts());
    // Interception is worked out again on every state change: leaving the inactive state 0
    // restores clicks, and returning to it removes them.
    f.button.setButtonDataIndex (1, false);
    EXPECT_TRUE (intercepts());
    f.button.setButtonDataIndex (0, false);
    EXPECT_FALSE (intercepts());
}

TEST (NXFTextButtonTest, ReturnClicksAnEnabledButtonAndTabKeysMoveTheFocus)
{
    Component parent;
    ButtonFixture f (9, 2);
    parent.addAndMakeVisible (f.button);

    // Shift does not stop Return from clicking, and the click moves the state from 0 to 1 just as
    // the mouse would.
    EXPECT_TRUE (f.button.keyPressed (KeyPress (KeyPress::returnKey, ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (f.log.clicks, (Clicks { { 1, 9 } }));

    // Tab, shift-tab and the backquote are reported as handled, while an ordinary letter is
    // refused so that it can be offered elsewhere.
    EXPECT_TRUE (f.button.keyPressed (KeyPress (KeyPress::tabKey)));
    EXPECT_TRUE (f.button.keyPressed (KeyPress (KeyPress::tabKey, ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (f.button.keyPressed (KeyPress ('`', ModifierKeys(), '`')));
    EXPECT_FALSE (f.button.keyPressed (KeyPress ('a', ModifierKeys(), 'a')));

    parent.setEnabled (false); // disabled through a parent: Return is just a key
    EXPECT_FALSE (f.button.keyPressed (KeyPress (KeyPress::returnKey)));
    EXPECT_EQ (f.log.clicks.size(), 1u);
}

TEST (NXFTextButtonTest, HoverAndTooltipFollowTheMouse)
{
    ButtonFixture f (1, 1);
    // The text waits here and getTooltip returns it only once the mouse has entered.
    f.button.pendingTooltip = "Dismiss";
    f.button.handCursor = true;

    f.button.mouseEnter (leftPress (f.button));
    EXPECT_EQ (f.button.getTooltip(), "Dismiss");
    EXPECT_TRUE (f.button.mouseOver);
    EXPECT_TRUE (f.button.painter->data.staging.hover);
    EXPECT_EQ (f.button.getMouseCursor(), MouseCursor (MouseCursor::PointingHandCursor));

    f.button.mouseDown (leftPress (f.button)); // a press hides the tip but keeps the hover
    EXPECT_TRUE (f.button.getTooltip().isEmpty());
    EXPECT_FALSE (f.button.tooltipShown);
    EXPECT_TRUE (f.button.painter->data.staging.hover);

    f.button.mouseExit (leftPress (f.button));
    EXPECT_FALSE (f.button.painter->data.staging.hover);
    EXPECT_EQ (f.button.getMouseCursor(), MouseCursor());

    // The pending text is still set, so the empty tooltip after this entry is due to the switch
    // alone.
    f.button.tooltipEnabled = false;
    f.button.mouseEnter (leftPress (f.button));
    EXPECT_TRUE (f.button.getTooltip().isEmpty());
}

TEST (NXFTextButtonTest, ColoursAndPopScaleStartFromTheirDefaults)
{
    ensureJuceGui();
    NXFTextButton single (1, 1), pair (1, 2);
    // The position in each array is the colour id. The two kinds of button differ only at ids 2
    // and 3, where a single state is fully transparent and a pair has black at alpha 0x66 and
    // 0x40, about 40% and 25%.
    const std::uint32_t singleColours[] = { 0, 0, 0, 0, 0x1A000000u, 0 };
    const std::uint32_t pairColours[] = { 0, 0, 0x66000000u, 0x40000000u, 0x1A000000u, 0 };
    for (std::int32_t id = 0; id < 6; ++id)
    {
        EXPECT_EQ (single.scaffold->findColour (id), singleColours[id]) << id;
        EXPECT_EQ (pair.scaffold->findColour (id), pairColours[id]) << id;
    }
    EXPECT_EQ (single.painter->data.staging.shape, NXFTextButton::circle);
    EXPECT_EQ (single.painter->data.staging.stateAlpha, 1.0f);

    single.setSize (100, 24);
    // The expected scales match 5 / sqrt (width × height): 100 by 24 gives 5 / 48.99, about 0.102,
    // and 24 by 24 gives 5 / 24, about 0.208. A small button therefore pops by a larger share of
    // its size.
    EXPECT_NEAR (single.painter->data.staging.popScale, 0.102f, 1e-3f);
    single.setSize (24, 24);
    EXPECT_NEAR (single.painter->data.staging.popScale, 0.208f, 1e-3f);
    // With no area there is nothing to divide by, so the scale has to be exactly 0 and not
    // infinite.
    single.setSize (0, 24);
    EXPECT_EQ (single.painter->data.staging.popScale, 0.0f);
}

/** The button painted into a raster of its size, as the render thread paints it. */
struct PaintedButton
{
    // As in the fixture above, the GUI is set up before the button member is built. The scaffold's
    // bounds are set by hand to match the component and the raster.
    PaintedButton (std::uint32_t numStates, int width, int height) : button ((ensureJuceGui(), 1u), numStates), raster (width, height)
    {
        button.setSize (width, height);
        button.scaffold->bounds = { 0, 0, width, height };
        raster.canvas->clear (0x00000000u);
    }

    void paint()
    {
        // The update comes first so that the frame shows the latest state. Clearing removes the
        // previous frame, whose translucent pixels would otherwise build up and spoil the alpha
        // checks.
        button.updatePainter (false);
        raster.canvas->clear (0x00000000u);
        button.painter->paint (raster.canvas);
    }

    /** True when any pixel inside [x0, x1) × [y0, y1) is not transparent. */
    bool drawnIn (int x0, int y0, int x1, int y1) const
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((at (x, y) >> 24) != 0)
                    return true;
        return false;
    }

    /** The centre of the pixels drawn, weighted by alpha. */
    std::pair<float, float> inkCentre() const
    {
        // Half a pixel is added so that positions refer to pixel centres: ink spread evenly over
        // columns 15 to 24 averages 20.0. A blank raster divides 0 by 0 and yields NaN, so check
        // for ink before trusting the result.
        double sum = 0.0, sx = 0.0, sy = 0.0;
        for (int y = 0; y < raster.height; ++y)
            for (int x = 0; x < raster.width; ++x)
            {
                const double a = double (at (x, y) >> 24);
                sum += a;
                sx += a * (x + 0.5);
                sy += a * (y + 0.5);
            }
        return { float (sx / sum), float (sy / sum) };
    }

    /** Premultiplied RGBA bytes of a pixel as 0xAABBGGRR. */
    std::uint32_t at (int x, int y) const { return raster.pixels[std::size_t (y * raster.width + x)]; }

    NXFTextButton button;
    ink_test::InkRaster raster;
};

TEST (NXFTextButtonTest, ABackgroundFadesToTheOnLookAndTakesTheHoverOverlay)
{
    PaintedButton p (2, 40, 20);
    // Colours are set as 0xAARRGGBB but pixels read back as 0xAABBGGRR, so this blue, 0xFF0000FF,
    // appears as 0xFFFF0000 in the raster.
    p.button.setColour (NXFTextButton::offFillColourId, 0xFF0000FFu);
    p.button.setColour (NXFTextButton::onFillColourId, 0xFFFF0000u);
    p.button.painter->data.staging.shape = NXFTextButton::rect;
    p.button.painter->data.push();

    p.paint();
    EXPECT_EQ (p.at (20, 10), 0xFFFF0000u); // blue, state 0, nothing shown on top

    p.button.mouseDown (leftPress (p.button)); // to state 1, through the pop's easing
    p.paint();
    // Red sits in the lowest byte and blue in bits 16 to 23, so finding both above zero shows a
    // blend and not a jump.
    const auto midway = p.at (20, 10);
    EXPECT_GT (midway & 0xFF, 0u);           // some red already
    EXPECT_GT ((midway >> 16) & 0xFF, 0u);   // some blue left
    // Ten more frames outlast the pop, which runs for eight, so the fade has finished.
    for (int frame = 0; frame < 10; ++frame)
        p.paint();
    EXPECT_EQ (p.at (20, 10), 0xFF0000FFu);  // red

    p.button.setColour (NXFTextButton::hoverFillColourId, 0x8000FF00u);
    p.button.mouseEnter (leftPress (p.button));
    p.paint();
    const auto hovered = p.at (20, 10);
    // An overlay alpha of 0x80 is 128 of 255: green rises to about 128 and the red beneath keeps
    // the remaining 127.
    EXPECT_NEAR (int ((hovered >> 8) & 0xFF), 128, 2); // half green over the red
    EXPECT_NEAR (int (hovered & 0xFF), 127, 2);
}

TEST (NXFTextButtonTest, ACheckBoxShowsItsTickInTheOnStateAndAFocusedOutline)
{
    PaintedButton p (2, 24, 20);
    p.button.painter->data.staging.shape = NXFTextButton::checkBox;
    p.button.painter->data.staging.outline = true;
    p.button.painter->data.push();

    p.paint();
    EXPECT_FALSE (p.drawnIn (5, 7, 14, 14)); // inside the box, clear of its outline
    p.button.setButtonDataIndex (1, false);
    p.paint();
    EXPECT_TRUE (p.drawnIn (5, 7, 14, 14)); // the tick

    // Samples the left edge of the box at mid-height, where a wider outline covers more of the
    // pixel and so raises its alpha.
    const auto outlineAlpha = [&p] { return int (p.at (1, 10) >> 24); };
    const int unfocused = outlineAlpha();
    // Focus is written straight into the scaffold, so the test needs no window with real keyboard
    // focus.
    p.button.scaffold->focus = 1;
    p.paint();
    EXPECT_GT (outlineAlpha(), unfocused); // 2 wide when focused
}

TEST (NXFTextButtonTest, AFlashFadesTheContentAndSignalsOnceAtItsEnd)
{
    // The setting counts extra runs: 0 plays the flash once in about 30 frames, and 1 plays it
    // twice in about 60.
    for (const int repeats : { 0, 1 })
    {
        PaintedButton p (1, 30, 20);
        SignalLog log;
        log.listenTo (p.button);
        p.button.setFlashRepeats (repeats);
        p.paint();
        p.button.flash();

        float lowest = 1.0f;
        int frames = 0;
        // Ends on the signal; the cap of 200 frames, well above the 60 expected at most, keeps a
        // missing signal from hanging the test.
        while (log.flashes.empty() && frames < 200)
        {
            p.paint();
            lowest = std::min (lowest, p.button.painter->data.staging.flashAlpha);
            ++frames;
        }
        EXPECT_EQ (log.flashes, std::vector<unsigned int> { 1u });
        EXPECT_NEAR (frames, 30 * (repeats + 1), 2) << repeats;
        EXPECT_NEAR (lowest, 0.35f, 0.01f);
        // Runs on past the end to show that the finish is signalled once and not again on later
        // frames.
        for (int frame = 0; frame < 5; ++frame)
            p.paint();
        EXPECT_EQ (log.flashes.size(), 1u);
    }
    // The curve is fully opaque at both ends and dips to 0.35 halfway, so a flash starts and stops
    // without a visible jump.
    EXPECT_FLOAT_EQ (NXFTextButton::Painter::flashAlpha (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (NXFTextButton::Painter::flashAlpha (1.0f), 1.0f);
    EXPECT_NEAR (NXFTextButton::Painter::flashAlpha (0.5f), 0.35f, 1e-6f);
}

TEST (NXFTextButtonTest, ANewButtonShowsItsStateWithoutAPopAndTheFirstClickPops)
{
    PaintedButton p (2, 30, 20);
    auto& pop = p.button.painter->animators[0];
    EXPECT_EQ (pop.progress.load(), 1.0f); // the constructor's start snapped
    // Sine of a float pi is a tiny non-zero number, so the end value is compared with the same
    // expression and not with 0. The peak of 1 comes a third of the way through, so the pop grows
    // quickly and settles slowly.
    EXPECT_EQ (NXFTextButton::Painter::popBump (1.0f), std::sin (3.14159265f * 1.0f));
    EXPECT_NEAR (NXFTextButton::Painter::popBump (1.0f / 3.0f), 1.0f, 1e-5f);

    // Two frames let the animator notice that it is already at its end and stop, so the click
    // below starts from rest.
    p.paint();
    p.paint();
    EXPECT_FALSE (pop.running.load());
    p.button.mouseDown (leftPress (p.button));
    EXPECT_TRUE (pop.running.load());
    EXPECT_EQ (pop.progress.load(), 0.0f);
    int frames = 0;
    while (pop.running.load() && frames < 50)
    {
        p.paint();
        ++frames;
    }
    // 0.125 s × 60 is 7.5 frames, and the part frame needs a whole one, hence 8.
    EXPECT_EQ (frames, 8); // 125 ms at 60 frames a second
}

TEST (NXFTextButtonTest, ContentDrawsCentredAndEmptyDataDrawsOnlyTheBackground)
{
    PaintedButton p (1, 60, 30);
    p.button.painter->data.staging.shape = NXFTextButton::rect;
    p.button.painter->data.push();
    p.paint();
    EXPECT_FALSE (p.drawnIn (0, 0, 60, 30)); // transparent background, no content

    p.button.setAllButtonData ("\xEE\xA4\x86", NXFTextStyle (6, 0xFFFFFFFFu, 1, 0xFFFFFFFFu, 0, 18.0f), false);
    p.paint();
    // Fatal on purpose: without ink the centre computed next would be NaN.
    ASSERT_TRUE (p.drawnIn (0, 0, 60, 30));
    const auto [x, y] = p.inkCentre();
    EXPECT_NEAR (x, 30.0f, 2.0f);
    EXPECT_NEAR (y, 15.0f, 2.0f);
}
TEST (NXFTextButtonTest, ADrawingIsCentredByTheSizeOfItsElementsAndScaledByThePop)
{
    PaintedButton p (1, 40, 20);
    auto data = std::make_shared<NXFTextButton::ButtonData>();
    data->drawing = std::make_unique<NXDrawingLayer>();
    NXDrawingElement element;
    element.bounds = { 100.0f, 100.0f, 10.0f, 6.0f }; // its place is not used, only its size
    element.path.addRect (SkRect::MakeWH (10.0f, 6.0f));
    element.fillColour = 0xFF000000u;
    data->drawing->elements.push_back (element);
    NXDrawingElement empty; // no box, no outline: left out of the union
    data->drawing->elements.push_back (empty);
    // Stored directly in state 0, the current one, so the next frame shows it.
    p.button.storeButtonData (0, data, false);

    p.paint();
    // A 10 by 6 drawing centred in 40 by 20 covers x 15 to 25 and y 7 to 13. The blank checks stop
    // a column short on each side, leaving room for soft edges.
    EXPECT_TRUE (p.drawnIn (15, 7, 25, 13));
    EXPECT_FALSE (p.drawnIn (0, 0, 14, 20));
    EXPECT_FALSE (p.drawnIn (26, 0, 40, 20));
    const auto [x, y] = p.inkCentre();
    EXPECT_NEAR (x, 20.0f, 0.1f);
    EXPECT_NEAR (y, 10.0f, 0.1f);

    // Mid-pop the drawing grows about the centre.
    p.button.updatePainter (false);
    p.button.mouseDown (leftPress (p.button));
    p.paint();
    p.paint();
    // Column 14 lies just outside the resting drawing, which starts at 15, so ink there proves
    // growth. The unchanged centre below proves that it grew equally on both sides.
    EXPECT_TRUE (p.drawnIn (14, 6, 15, 14));
    const auto [px, py] = p.inkCentre();
    EXPECT_NEAR (px, 20.0f, 0.1f);
    EXPECT_NEAR (py, 10.0f, 0.1f);
}
} // namespace
