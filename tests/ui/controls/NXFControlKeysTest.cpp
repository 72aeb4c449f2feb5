/*
 * Drives a control with typed characters, arrow keys and the wheel, without a window, and checks
 * what reaches the parameter. The fixture owns the processor; make() builds a control on one of
 * its parameters and hooks up the log, which counts gesture starts and ends, while the parameter's
 * own counter shows whether a keyboard gesture is still open. Entry mode 1 reads typed text as a
 * value and waits for commitEntry; entry mode 2 reads digits as choice numbers that commit at once
 * or after a pause. The pause is tested on a clock stepped by hand.
 */
#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace
{
using namespace juce;

// Returns -1 if no parameter has the class. Cast to an unsigned index, that would become a huge
// number, hence the check before the first use.
int firstIndexOfClass (ValueClass c)
{
    for (std::uint32_t i = 0; i < kParameterDescriptors.size(); ++i)
        if (kParameterDescriptors[i].valueClass == c)
            return static_cast<int> (i);
    return -1;
}

struct ControlKeysFixture : testing::Test
{
    ControlKeysFixture() { ensureJuceGui(); }

    std::unique_ptr<NXFBlankControl> make (int i, std::uint32_t entryMode)
    {
        auto o = NXFBlankControl::defaultOptions (static_cast<std::uint32_t> (i));
        o.entryMode = entryMode;
        auto c = std::make_unique<NXFBlankControl> (&processor.getParameter (i), static_cast<std::uint32_t> (i), o);
        c->setBounds (0, 0, 97, 176);
        processor.getParameter (i).addListener (&log);
        return c;
    }

    void type (NXFControl& c, const std::string& keys)
    {
        for (char k : keys)
            c.typeCharacter (static_cast<juce_wchar> (k));
    }

    float plain (int i) { return processor.getParameter (i).plainValue.load(); }
    // Reads 1 while a key gesture is open and 0 once it has ended, so a zero after an action shows
    // that no gesture was left open.
    int keyboardGestures (int i) { return processor.getParameter (i).gestureCounts.at (NXFAudioParameter::keyboardGesture); }

    NXFAudioProcessor processor;
    ControlTestSupport::GestureCount log;
};

TEST_F (ControlKeysFixture, ACommitIsOneKeyboardGestureAndNonFiniteValuesChangeNothing)
{
    const int hz = firstIndexOfClass (ValueClass::hertz);
    ASSERT_GE (hz, 0);
    auto c = make (hz, 1);
    const auto& d = kParameterDescriptors[static_cast<std::size_t> (hz)];

    type (*c, "1.5k");
    EXPECT_EQ (c->getEntryText(), "1.5k");
    EXPECT_TRUE (c->commitEntry());
    EXPECT_TRUE (c->getEntryText().isEmpty());
    // Clamping the expected 1500 to the parameter's range keeps the check valid for whichever
    // hertz parameter comes first in the table.
    EXPECT_NEAR (plain (hz), std::clamp (1500.0f, d.minValue, d.maxValue), 1.0f);
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);
    EXPECT_EQ (keyboardGestures (hz), 0);

    const float before = plain (hz);
    type (*c, std::string (60, '9')); // beyond what a float holds
    // The return value says that an entry was pending, not that a value was set: the oversized
    // number and the lone sign return true and leave the value alone, an empty entry returns
    // false.
    EXPECT_TRUE (c->commitEntry());
    EXPECT_TRUE (c->getEntryText().isEmpty());
    EXPECT_EQ (plain (hz), before);
    EXPECT_EQ (log.begins, 1);

    type (*c, "-");
    EXPECT_TRUE (c->commitEntry()); // a lone sign names nothing
    EXPECT_EQ (plain (hz), before);
    EXPECT_FALSE (c->commitEntry()); // nothing to commit

    type (*c, "12");
    EXPECT_TRUE (c->deleteLastCharacter());
    EXPECT_EQ (c->getEntryText(), "1");
    c->cancelEntry();
    EXPECT_TRUE (c->getEntryText().isEmpty());
}

TEST_F (ControlKeysFixture, AHeldArrowIsOneGestureAndFocusLossEndsIt)
{
    const int hz = firstIndexOfClass (ValueClass::hertz);
    auto c = make (hz, 1);
    NXFKeyHandler::KeyRecord press;
    press.keyPress = KeyPress (KeyPress::upKey);
    c->arrowKey (press);
    press.isRepeat = true;
    c->arrowKey (press);
    c->arrowKey (press);
    // Three arrow calls give three value changes inside one gesture, since the repeats join the
    // one the first press opened.
    EXPECT_EQ (keyboardGestures (hz), 1);
    EXPECT_EQ (log.changes, 3);
    EXPECT_TRUE (c->keyUp (press));
    EXPECT_EQ (keyboardGestures (hz), 0);
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);

    NXFKeyHandler::KeyRecord other;
    other.keyPress = KeyPress ('a');
    EXPECT_FALSE (c->keyUp (other));

    // Keys held when the focus goes are released with their key-ups.
    NXFKeyHandler::setKeyStateForTesting ([] (int) { return true; });
    // A fresh press opens a second gesture while the test hook reports every key as down, so it is
    // the focus loss that ends it and not a key-up.
    press.isRepeat = false;
    c->arrowKey (press);
    c->focusLost (Component::focusChangedDirectly);
    EXPECT_EQ (keyboardGestures (hz), 0);
    // The hook is set through the class and not through this control, so it would still answer in
    // later tests if it stayed.
    NXFKeyHandler::setKeyStateForTesting ({});
}

TEST_F (ControlKeysFixture, KeysReachNoControlWithoutTheFocus)
{
    const int hz = firstIndexOfClass (ValueClass::hertz);
    auto c = make (hz, 1);
    NXFKeyHandler::KeyRecord record;
    record.keyPress = KeyPress ('5', {}, '5');
    EXPECT_FALSE (c->keyDown (record));
    EXPECT_TRUE (c->getEntryText().isEmpty());
}

TEST_F (ControlKeysFixture, TheWheelMovesInsideOneGestureOnlyWhenEnabled)
{
    const int hz = firstIndexOfClass (ValueClass::hertz);
    auto c = make (hz, 1);
    c->doubleClickKeyEntry.store (1); // no focus grab: the test has no window
    // The time stamp is a parameter because the control ignores a second wheel event with the same
    // one; each move that should count needs its own.
    const auto wheelAt = [&] (std::int64_t t, float dy) {
        MouseWheelDetails w {};
        w.deltaY = dy;
        const MouseEvent e (Desktop::getInstance().getMainMouseSource(), { 40.0f, 60.0f }, ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            c.get(), c.get(), Time (t), { 40.0f, 60.0f }, Time (t), 1, false);
        c->mouseWheelMove (e, w);
    };
    wheelAt (1000, 0.5f);
    EXPECT_EQ (log.begins, 0); // the wheel is off until the editor enables it

    c->wheelEnabled.store (true);
    const float before = plain (hz);
    wheelAt (2000, 0.5f);
    EXPECT_GT (plain (hz), before);
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);
    wheelAt (2000, 0.5f); // the same time stamp
    EXPECT_EQ (log.begins, 1);

    c->midiLearnActive = true;
    wheelAt (3000, 0.5f);
    EXPECT_EQ (log.begins, 1);
}
} // namespace

namespace
{
TEST_F (ControlKeysFixture, ShortChoiceListsCommitEachDigitAtOnce)
{
    int choice = -1;
    for (std::uint32_t i = 0; i < kParameterDescriptors.size() && choice < 0; ++i)
    {
        const auto& d = kParameterDescriptors[i];
        // The range has to start at 0 and stay below 9, so that every choice has a one-digit
        // number and no second digit need be waited for. Value 1 must be allowed because the digit
        // 2 selects it.
        if (d.valueClass == ValueClass::choice && d.minValue == 0.0f && d.maxValue >= 1.0f && d.maxValue < 9.0f
            && processor.getParameter (static_cast<int> (i)).isValueAllowed (1.0f))
            choice = static_cast<int> (i);
    }
    ASSERT_GE (choice, 0);
    const auto& d = kParameterDescriptors[static_cast<std::size_t> (choice)];
    auto c = make (choice, 2);

    EXPECT_TRUE (c->typeCharacter ('2'));
    EXPECT_TRUE (c->getEntryText().isEmpty());
    EXPECT_EQ (plain (choice), 1.0f); // numbers count from 1
    EXPECT_EQ (log.begins, 1);
    EXPECT_TRUE (c->typeCharacter ('9')); // past the last choice: the last allowed one
    EXPECT_LE (plain (choice), d.maxValue);
    EXPECT_TRUE (processor.getParameter (choice).isValueAllowed (plain (choice)));
    EXPECT_EQ (log.begins, log.ends);
    EXPECT_EQ (keyboardGestures (choice), 0);
    EXPECT_TRUE (c->typeCharacter ('x') == false); // not a digit, no entry: passed on
}
} // namespace

namespace
{
/** The controls' clock, stepped by hand for one test. */
struct SteppedClock
{
    // The installed function reads this object through its address, so the destructor has to
    // remove it before the object is gone.
    SteppedClock() { ControlInput::setClockForTesting ([this] { return now; }); }
    ~SteppedClock() { ControlInput::setClockForTesting ({}); }
    std::int64_t now = 1000;
};

/** A blank control whose own copy of its record is edited after construction,
    as a record with choice lists would read. */
struct DescribedControl : NXFBlankControl
{
    DescribedControl (NXFAudioParameter& p, std::uint32_t i, Options o, const std::function<void (ParameterDescriptor&)>& edit)
        : NXFBlankControl (&p, i, o)
    {
        // The base constructor has finished by now, so the edit affects only what the control
        // reads from its record later on.
        edit (descriptor);
    }
};

TEST_F (ControlKeysFixture, BufferedDigitsCommitAtTheFirstTickAfterTheTypeAheadPause)
{
    // A continuous parameter without choices buffers its choice numbers.
    const int percent = 11;
    ASSERT_EQ (kParameterDescriptors[percent].valueClass, ValueClass::percent);
    SteppedClock clock;
    auto c = make (percent, 2);
    c->updatePainter (true); // the first publishing pass: channels play from now on
    const float before = plain (percent);
    const auto& pulse = c->getPainter()->animators.at (2);

    c->typeCharacter ('1');
    // The second digit arrives within the pause and joins the first, and the wait starts again
    // from it.
    clock.now += 200;
    c->typeCharacter ('2');
    clock.now += 250; // 250 ms after the last digit: still waiting
    c->updatePainter (true);
    EXPECT_EQ (c->getEntryText(), "12");
    EXPECT_EQ (plain (percent), before);
    EXPECT_EQ (log.begins, 0);

    // One more millisecond makes 251, just past the pause. Moving the clock commits nothing by
    // itself; the updatePainter call does.
    clock.now += 1;
    c->updatePainter (true);
    EXPECT_TRUE (c->getEntryText().isEmpty());
    EXPECT_EQ (plain (percent), 11.0f); // numbers count from 1
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);
    EXPECT_EQ (keyboardGestures (percent), 0);
    EXPECT_TRUE (pulse.running.load());
    EXPECT_EQ (pulse.progress.load(), 0.0f) << "a chosen number starts the press pulse";

    // Digits apart by more than the pause are two entries.
    c->typeCharacter ('5');
    // The tick after 300 ms commits the 5 as value 4, so the 7 begins an entry of its own instead
    // of making 57.
    clock.now += 300;
    c->updatePainter (true);
    c->typeCharacter ('7');
    EXPECT_EQ (c->getEntryText(), "7");
    EXPECT_EQ (plain (percent), 4.0f);
    c->cancelEntry();
    clock.now += 300;
    c->updatePainter (true);
    EXPECT_EQ (plain (percent), 4.0f) << "a cancelled entry is never committed";
    EXPECT_EQ (log.begins, 2);
}

TEST_F (ControlKeysFixture, TypedNumbersReadTheRecordsValuePatternsAndChoiceValues)
{
    const std::uint32_t mode = 10; // a choice of six, 0..5
    processor.getParameter (static_cast<int> (mode)).addListener (&log);
    auto options = NXFBlankControl::defaultOptions (mode);
    options.entryMode = 1;
    DescribedControl c (processor.getParameter (static_cast<int> (mode)), mode, options, [] (ParameterDescriptor& d) {
        // The position of the matching pattern becomes the value: 981 matches the second one and
        // gives 1, though read as a number it lies above every listed choice and would give the
        // maximum, 5.
        d.valueRegexes = { "^99$", "^98\\d*$" };
        d.choiceValues = { 10.0f, 20.0f, 40.0f, 80.0f };
    });
    c.updatePainter (true);

    struct Case
    {
        const char* typed;
        float expected;
    };
    // Without a pattern match the list decides: 50 is 10 away from 40 and 30 away from 80, so it
    // gets 40's position, 2. Outside the list the parameter's own range applies, so 95 gives 5 and
    // not 80's position, 3.
    const Case cases[] = {
        { "50", 2.0f },  // nearest listed value 40: its position
        { "30", 1.0f },  // a tie goes to the lower listed value
        { "70", 3.0f },
        { "5", 0.0f },   // below the first listed value: the minimum
        { "95", 5.0f },  // above the last: the maximum
        { "981", 1.0f }, // a value pattern names its position before any number is read
        { "99", 0.0f },
    };
    for (const auto& k : cases)
    {
        for (const char* ch = k.typed; *ch != 0; ++ch)
            c.typeCharacter (static_cast<juce_wchar> (*ch));
        EXPECT_TRUE (c.commitEntry());
        EXPECT_EQ (processor.getParameter (static_cast<int> (mode)).plainValue.load(), k.expected) << k.typed;
    }
    EXPECT_EQ (log.begins, static_cast<int> (std::size (cases)));
    EXPECT_EQ (c.getPainter()->animators.at (2).progress.load(), 1.0f) << "only a chosen number pulses";
}
} // namespace
