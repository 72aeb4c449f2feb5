#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/NXFControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using namespace juce;

struct GestureLog : AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
    int begins = 0, ends = 0, changes = 0;
};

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
    int keyboardGestures (int i) { return processor.getParameter (i).gestureCounts.at (NXFAudioParameter::keyboardGesture); }

    NXFAudioProcessor processor;
    GestureLog log;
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
    EXPECT_NEAR (plain (hz), std::clamp (1500.0f, d.minValue, d.maxValue), 1.0f);
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);
    EXPECT_EQ (keyboardGestures (hz), 0);

    const float before = plain (hz);
    type (*c, std::string (60, '9')); // beyond what a float holds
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
    press.isRepeat = false;
    c->arrowKey (press);
    c->focusLost (Component::focusChangedDirectly);
    EXPECT_EQ (keyboardGestures (hz), 0);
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
