/*
 * Drives NXFParameterManager with real parameters on a test host and checks how edits become undo
 * steps. Gestures and value changes reach the manager as listener calls. It gathers them in
 * pendingAction, applies the link rules while a linked gesture is open, and passes the finished
 * step to the undo manager. Preset changes and A/B switching go through the same manager, with a
 * fake store recording what is asked of it. Steps created close together join, so a test that
 * needs separate ones moves the clock forward first.
 */
#include "framework/NXFParameterManager.h"

#include "tests/framework/ParameterTestHost.h"

#include "framework/NXFAudioParameter.h"
#include "framework/NXFPresetSelection.h"
#include "framework/NXFUndoManager.h"
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace TWK0047Param;
using juce::NXFAudioParameter;
using juce::NXFParameterManager;

/** Stands in for the preset store: a modified flag and a log of what the
    manager asked of it. */
struct FakePresets : NXFPresetSelection
{
    bool isPresetModified() const override { return modified; }

    void selectPresetByUuid (const juce::String& uuid, bool newModified) override
    {
        // The flag is part of the log entry, as in "select old-uuid modified", so one comparison
        // checks both the preset and its state.
        calls.push_back ("select " + uuid.toStdString() + (newModified ? " modified" : " clean"));
        current = uuid;
        modified = newModified;
    }

    void restorePresetModified (bool newModified) override
    {
        // Logged under a different word from a selection, so tests can tell a step that only
        // resets the flag from one that brings back a preset.
        calls.push_back (newModified ? "restore modified" : "restore clean");
        modified = newModified;
    }

    bool modified = false;
    juce::String current;
    std::vector<std::string> calls;
};

class ParameterManagerTest : public ::testing::Test
{
protected:
    // The manager is built with the real clock and no preset store, and both are supplied here
    // before a test body runs. The clock reads nowMs on each call, so adding to nowMs is all it
    // takes to let time pass.
    ParameterManagerTest()
    {
        undoManager.clock = [this] { return nowMs; };
        manager.presets = presets;
    }

    NXFAudioParameter& parameter (unsigned index) { return host[index]; }

    float plain (unsigned index) { return host[index].plainValue.load(); }

    /** Sets a value as a control does: stored, then the host and listeners told. */
    void set (unsigned index, float plainValue)
    {
        // Takes plain units such as percent, decibels or hertz. Outside a gesture this records no
        // step and triggers no link rule, so tests also use it to set up starting values.
        host[index].setValueAndAnnounce (toNormalised (index, plainValue));
    }

    /** One whole gesture of source that moves index to each value in turn. */
    void gesture (unsigned index, std::vector<float> plainValues, int source = NXFAudioParameter::pointerGesture)
    {
        // The gesture closes when this object leaves scope, so by the time the helper returns the
        // step is finished or has been dropped.
        const ScopedParameterGesture open (&host[index], source);
        for (float v : plainValues)
            set (index, v);
    }

    // Counts finished steps only. An edit whose gesture is still open sits in pendingAction and
    // does not appear here.
    std::size_t numSteps() const { return undoManager.actionSets.size(); }

    // The manager holds pointers to the host and the undo manager. Both are declared before it so
    // that they are built first and destroyed last.
    ParameterTestHost host;
    NXFUndoManager undoManager;
    std::int64_t nowMs = 1'000'000;
    std::shared_ptr<FakePresets> presets = std::make_shared<FakePresets>();
    NXFParameterManager manager { &host, &undoManager };
};

//==============================================================================
TEST (LinkedParameters, AreTheRangePartnerOrTheExclusivePartners)
{
    // Each pair is listed in both directions, because either end may be the one that is edited.
    // Parameters missing from this map must have no partner at all.
    const std::map<int, int> partnerOf = { { midSolo, sideSolo },
                                           { sideSolo, midSolo },
                                           { midTiltRangeLow, midTiltRangeHigh },
                                           { midTiltRangeHigh, midTiltRangeLow },
                                           { sideTiltRangeLow, sideTiltRangeHigh },
                                           { sideTiltRangeHigh, sideTiltRangeLow } };
    for (int i = 0; i < static_cast<int> (count); ++i)
    {
        const std::vector<TWKChecked<int>> partners = juce::linkedParameters (i);
        const auto found = partnerOf.find (i);
        ASSERT_EQ (partners.size(), found == partnerOf.end() ? 0u : 1u) << i;
        if (! partners.empty())
        {
            EXPECT_EQ (partners[0].get(), found->second) << i;
        }
    }
    // 33 is the first index past the table, and both bad indices must throw.
    EXPECT_THROW (juce::linkedParameters (33), std::out_of_range);
    EXPECT_THROW (juce::linkedParameters (-1), std::out_of_range);
}

//==============================================================================
TEST_F (ParameterManagerTest, MixedSourcesGiveTheHostOneBeginAndEndAndMakeOneStep)
{
    NXFAudioParameter& width = parameter (stereoWidth);
    width.beginGesture (NXFAudioParameter::pointerGesture);
    set (stereoWidth, 120.0f);
    width.beginGesture (NXFAudioParameter::keyboardGesture);
    // This call opens and closes a gesture of its own. With the pointer and the keyboard still
    // holding the parameter, the host must hear neither its begin nor its end.
    width.setValueWithGesture (toNormalised (stereoWidth, 130.0f), true); // MIDI inside both
    // The keyboard gesture is still open, so the host's end has to wait for it.
    width.endGesture (NXFAudioParameter::pointerGesture);
    set (stereoWidth, 140.0f);
    width.endGesture (NXFAudioParameter::keyboardGesture);

    const auto countOf = [this] (const std::string& event) { return std::count (host.events.begin(), host.events.end(), event); };
    EXPECT_EQ (countOf ("begin 9"), 1);
    EXPECT_EQ (countOf ("end 9"), 1);
    // Together with the counts above, this shows that every value the host hears lies between one
    // begin and one end.
    EXPECT_EQ (host.events.front(), "begin 9");
    EXPECT_EQ (host.events.back(), "end 9");

    ASSERT_EQ (numSteps(), 1u);
    // Three changes of one parameter make one action holding the first and last values. Undo goes
    // to 100 and redo to 140, and the values between are not stops.
    ASSERT_EQ (undoManager.actionSets[0]->actions.size(), 1u);
    EXPECT_TRUE (undoManager.undo());
    EXPECT_EQ (plain (stereoWidth), 100.0f);
    EXPECT_TRUE (undoManager.redo());
    EXPECT_EQ (plain (stereoWidth), 140.0f);
}

TEST_F (ParameterManagerTest, AGestureThatEndsWhereItBeganLeavesNoStep)
{
    // 100 is the default, so the parameter finishes where it started and the step is dropped. The
    // comparison is between start and end, not whether anything moved on the way.
    gesture (stereoWidth, { 150.0f, 100.0f });
    EXPECT_EQ (numSteps(), 0u);
    EXPECT_EQ (manager.pendingAction, nullptr);

    gesture (stereoWidth, { 150.0f });
    EXPECT_EQ (numSteps(), 1u);
}

TEST_F (ParameterManagerTest, OverlappingGesturesOnTwoParametersBecomeOneStepWhenTheLastEnds)
{
    parameter (midGain).beginGesture (NXFAudioParameter::pointerGesture);
    set (midGain, -6.0f);
    parameter (sideGain).beginGesture (NXFAudioParameter::keyboardGesture);
    set (sideGain, -3.0f);
    parameter (midGain).endGesture (NXFAudioParameter::pointerGesture);
    // The step stays open while any parameter in it is still held, here sideGain.
    EXPECT_EQ (numSteps(), 0u);
    set (midGain, -9.0f); // after its own end, still inside the step
    parameter (sideGain).endGesture (NXFAudioParameter::keyboardGesture);

    ASSERT_EQ (numSteps(), 1u);
    undoManager.undo();
    EXPECT_EQ (plain (midGain), 0.0f);
    EXPECT_EQ (plain (sideGain), 0.0f);
    undoManager.redo();
    // Redo gives -9, not the -6 that midGain had when its own gesture ended, because final values
    // are read when the whole step closes.
    EXPECT_EQ (plain (midGain), -9.0f);
    EXPECT_EQ (plain (sideGain), -3.0f);
}

// A parameter counts once however often its gesture begins: two MIDI changes
// of one parameter during a drag of another, or both ends of a range dragged
// at once, used to leave the step open for ever and stop all recording.
TEST_F (ParameterManagerTest, RepeatedBeginsOfOneParameterStillCompleteTheStep)
{
    parameter (stereoWidth).beginGesture (NXFAudioParameter::pointerGesture);
    set (stereoWidth, 150.0f);
    // Each of these calls begins and ends a gesture on midGain while stereoWidth is still held, so
    // midGain joins the same step twice and must be released twice.
    parameter (midGain).setValueWithGesture (toNormalised (midGain, -6.0f), true);
    parameter (midGain).setValueWithGesture (toNormalised (midGain, -12.0f), true);
    parameter (stereoWidth).endGesture (NXFAudioParameter::pointerGesture);
    ASSERT_EQ (numSteps(), 1u);
    EXPECT_EQ (manager.pendingAction, nullptr);

    // Both ends of the range, overlapping and each begun twice.
    nowMs += 1000;
    NXFAudioParameter& low = parameter (midTiltRangeLow);
    NXFAudioParameter& high = parameter (midTiltRangeHigh);
    low.beginGesture (NXFAudioParameter::pointerGesture);
    high.beginGesture (NXFAudioParameter::pointerGesture);
    set (midTiltRangeLow, 300.0f);
    set (midTiltRangeHigh, 5000.0f);
    // The low end is let go and taken again while the high end keeps the step open. The range
    // values used here stay more than a factor of two apart, so no link rule alters them.
    low.endGesture (NXFAudioParameter::pointerGesture);
    low.beginGesture (NXFAudioParameter::keyboardGesture);
    set (midTiltRangeLow, 400.0f);
    low.endGesture (NXFAudioParameter::keyboardGesture);
    high.endGesture (NXFAudioParameter::pointerGesture);
    ASSERT_EQ (numSteps(), 2u);
    // A linked parameter left marked here would keep its rule running on later automation.
    EXPECT_EQ (manager.linkedGestures.load(), 0u);

    // Recording goes on normally.
    nowMs += 1000;
    gesture (stereoWidth, { 60.0f });
    ASSERT_EQ (numSteps(), 3u);

    // Undo walks back through all three steps: the width returns from 60 to 150, the range to 250
    // and 20000, and last the width to 100 together with midGain to 0.
    undoManager.undo();
    EXPECT_EQ (plain (stereoWidth), 150.0f);
    undoManager.undo();
    EXPECT_EQ (plain (midTiltRangeLow), 250.0f);
    EXPECT_EQ (plain (midTiltRangeHigh), 20000.0f);
    undoManager.undo();
    EXPECT_EQ (plain (stereoWidth), 100.0f);
    EXPECT_EQ (plain (midGain), 0.0f);
    EXPECT_FALSE (undoManager.canUndo());
}

TEST_F (ParameterManagerTest, AnEndWithoutItsBeginChangesNothing)
{
    // Calls the manager's handler directly, because going through the parameter would need a
    // matching begin.
    manager.parameterGestureEnded (stereoWidth);
    EXPECT_EQ (manager.pendingAction, nullptr);

    parameter (midGain).beginGesture (NXFAudioParameter::pointerGesture);
    set (midGain, -6.0f);
    // Only midGain belongs to the open step. If any end closed it, later changes of the same drag
    // would be lost from the step.
    manager.parameterGestureEnded (stereoWidth); // not part of the step
    EXPECT_NE (manager.pendingAction, nullptr);
    parameter (midGain).endGesture (NXFAudioParameter::pointerGesture);
    EXPECT_EQ (numSteps(), 1u);
}

TEST_F (ParameterManagerTest, IndicesAbove32AreIgnored)
{
    int notified = 0;
    struct Counter : NXFSignals::Trackable
    {
        void onChange (int, float) { ++*count; }
        int* count;
    } counter;
    counter.count = &notified;
    manager.parameterChanged.connect (&Counter::onChange, &counter);

    // Called through the listener interface, the way JUCE delivers changes.
    auto& listener = static_cast<juce::AudioProcessorListener&> (manager);
    // 33 is the first index past the end, 100 lies far outside and -1 is negative. Each must pass
    // through begin, change and end without leaving a trace.
    for (int bad : { 33, 100, -1 })
    {
        manager.parameterGestureBegan (bad);
        listener.audioProcessorParameterChanged (&host, bad, 0.5f);
        manager.parameterGestureEnded (bad);
    }
    EXPECT_EQ (manager.pendingAction, nullptr);
    EXPECT_EQ (notified, 0);

    // Proves that the counter is connected, without which the zero above would mean nothing.
    set (stereoWidth, 110.0f);
    EXPECT_EQ (notified, 1);
}

//==============================================================================
TEST_F (ParameterManagerTest, SwitchingOneSoloOnSwitchesTheOtherOffInTheSameStep)
{
    // Set without a gesture, so it is the starting state and not part of the step that follows.
    set (sideSolo, 1.0f);
    gesture (midSolo, { 1.0f });
    EXPECT_EQ (plain (midSolo), 1.0f);
    EXPECT_EQ (plain (sideSolo), 0.0f);
    ASSERT_EQ (numSteps(), 1u);

    // Undo has to put back both solos. If the rule's own change were left out of the step,
    // sideSolo would stay off.
    undoManager.undo();
    EXPECT_EQ (plain (midSolo), 0.0f);
    EXPECT_EQ (plain (sideSolo), 1.0f);
    undoManager.redo();
    EXPECT_EQ (plain (midSolo), 1.0f);
    EXPECT_EQ (plain (sideSolo), 0.0f);

    // Switching a solo off leaves the other one alone.
    nowMs += 1000;
    gesture (sideSolo, { 1.0f });
    EXPECT_EQ (plain (midSolo), 0.0f);
    // The rule acts only on switching on. If it simply mirrored the partner, midSolo would come on
    // here.
    gesture (sideSolo, { 0.0f });
    EXPECT_EQ (plain (midSolo), 0.0f);
    EXPECT_EQ (plain (sideSolo), 0.0f);
}

TEST_F (ParameterManagerTest, LinkRulesHoldOnlyWhileAGestureIsOpen)
{
    set (sideSolo, 1.0f);
    // With no gesture open the rule stays quiet, and both solos can be on together.
    set (midSolo, 1.0f); // automation, no gesture
    EXPECT_EQ (plain (sideSolo), 1.0f);

    gesture (midTiltRangeHigh, { 5000.0f });
    EXPECT_EQ (manager.linkedGestures.load(), 0u);
    // During a gesture, 300 would pull the low end from 250 down to 150. Here it has to stay at
    // 250.
    set (midTiltRangeHigh, 300.0f);
    EXPECT_EQ (plain (midTiltRangeLow), 250.0f);
}

// JUCE holds a parameter's listener lock while the rule sets its partner, so
// automation from another thread leaves the rule to the message thread.
TEST_F (ParameterManagerTest, AutomationFromAnotherThreadIsLinkedByTheMessageThread)
{
    parameter (midTiltRangeHigh).beginGesture (NXFAudioParameter::pointerGesture);
    std::thread automation ([this] { set (midTiltRangeHigh, 100.0f); });
    // Joining first makes the result certain: the value has arrived, and what is read next is what
    // that thread left behind.
    automation.join();
    EXPECT_EQ (plain (midTiltRangeLow), 250.0f);
    // The other thread only notes that a check is due. The message thread does the work later.
    EXPECT_NE (manager.linkChecksDue.load(), 0u);

    // The due check runs before the step is closed, so the low end's move to half of 100 is
    // recorded with it. In the other order, undo would leave the low end at 50.
    parameter (midTiltRangeHigh).endGesture (NXFAudioParameter::pointerGesture);
    EXPECT_EQ (plain (midTiltRangeLow), 50.0f);
    EXPECT_EQ (manager.linkChecksDue.load(), 0u);
    ASSERT_EQ (numSteps(), 1u);
    undoManager.undo();
    EXPECT_EQ (plain (midTiltRangeLow), 250.0f);
    EXPECT_EQ (plain (midTiltRangeHigh), 20000.0f);
}

// However a value reaches a range end during a drag, its rule never runs
// inside JUCE's listener lock of the edited end (the lock the host's
// automation takes on the audio thread), and which function runs never
// depends on whether the caller holds the framework's class or JUCE's base:
// JUCE's functions, by either name, leave the rule to the next hand-off (the
// editor's tick, the next announcement or gesture event); the framework's
// own announcement applies it right after JUCE has let go.
TEST_F (ParameterManagerTest, ARangeRuleRunsOutsideJucesLockWhicheverWayTheValueCame)
{
    using Announce = void (*) (NXFAudioParameter&, float);
    // One way of delivering a value. followsAtOnce tells whether the partner must have moved by
    // the time the call returns, or only after the next hand-off.
    struct Case
    {
        const char* how;
        Announce announce;
        bool fromAnotherThread;
        bool followsAtOnce;
    };
    const Case cases[] = {
        { "a control: setValueAndAnnounce", [] (NXFAudioParameter& p, float v) { p.setValueAndAnnounce (v); }, false, true },
        { "setValue, then announceValue", [] (NXFAudioParameter& p, float v) { p.setValue (v); p.announceValue (v); }, false, true },
        { "JUCE's wrappers and attachments: setValueNotifyingHost through the base",
          [] (NXFAudioParameter& p, float v) { static_cast<juce::AudioProcessorParameter&> (p).setValueNotifyingHost (v); }, false, false },
        { "setValueNotifyingHost named on the framework's class", [] (NXFAudioParameter& p, float v) { p.setValueNotifyingHost (v); },
          false, false },
        { "setValue, then sendValueChangedMessageToListeners named on the framework's class",
          [] (NXFAudioParameter& p, float v) { p.setValue (v); p.sendValueChangedMessageToListeners (v); }, false, false },
        { "an LV2 host's patch set in its run call: through the base, on the audio thread",
          [] (NXFAudioParameter& p, float v) { static_cast<juce::AudioProcessorParameter&> (p).setValueNotifyingHost (v); }, true, false },
    };

    // The host hears of the low end only after JUCE has told every listener
    // of the high end's value, the host last (it listened first).
    const auto lowEndFollowedOutsideTheLock = [this] {
        // The space after the index keeps "value 1 " from also matching the events of parameters
        // 10 to 19.
        const auto isValueOf = [] (unsigned index) {
            return [prefix = "value " + std::to_string (index) + " "] (const std::string& event) { return event.rfind (prefix, 0) == 0; };
        };
        const auto high = std::find_if (host.events.begin(), host.events.end(), isValueOf (midTiltRangeHigh));
        const auto low = std::find_if (host.events.begin(), host.events.end(), isValueOf (midTiltRangeLow));
        // Both events must exist, and the high end's must come first. A rule run inside the lock
        // would tell the host of the low end before the host had heard the high end's value.
        return high != host.events.end() && low != host.events.end() && high < low;
    };
    NXFAudioParameter& high = parameter (midTiltRangeHigh);

    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.how);
        // No gesture is open here, so both ends return to their starting values without a rule or
        // an undo step.
        set (midTiltRangeLow, 250.0f);
        set (midTiltRangeHigh, 20000.0f);
        // One second is beyond the joining time, so every case gets a step of its own.
        nowMs += 1000;
        const std::size_t stepsBefore = numSteps();

        high.beginGesture (NXFAudioParameter::pointerGesture);
        // Cleared after the begin, so the search for value events cannot find those of the reset
        // above.
        host.events.clear();
        const float value = toNormalised (midTiltRangeHigh, 100.0f);
        if (c.fromAnotherThread)
            std::thread ([&] { c.announce (high, value); }).join();
        else
            c.announce (high, value);

        EXPECT_EQ (plain (midTiltRangeLow), c.followsAtOnce ? 50.0f : 250.0f);
        // Where the rule has already run, nothing is due and this changes nothing. For the other
        // cases it is the hand-off that moves the low end to 50.
        manager.applyDueLinkChecks(); // the editor's tick
        EXPECT_EQ (plain (midTiltRangeLow), 50.0f);
        EXPECT_EQ (plain (midTiltRangeHigh), 100.0f);
        EXPECT_TRUE (lowEndFollowedOutsideTheLock()) << "the rule ran inside JUCE's lock of the high end";

        high.endGesture (NXFAudioParameter::pointerGesture);
        // The edited end and its partner share one step, whichever way the value came and
        // whichever thread brought it.
        ASSERT_EQ (numSteps(), stepsBefore + 1);
        undoManager.undo();
        EXPECT_EQ (plain (midTiltRangeLow), 250.0f);
        EXPECT_EQ (plain (midTiltRangeHigh), 20000.0f);
        undoManager.redo();
        EXPECT_EQ (plain (midTiltRangeLow), 50.0f);
    }
}

// Values are plain frequencies. The start values are set without a gesture, then the edited end is
// dragged to target, and both ends are compared with the expected pair.
struct RangeCase
{
    const char* what;
    unsigned edited;
    float startLow, startHigh, target;
    float expectedLow, expectedHigh;
};

TEST_F (ParameterManagerTest, DraggingARangeEndKeepsAFactorOfTwoInOneStep)
{
    // At 600 the low end of 250 still fits, as twice 250 is 500. At 2000 the low end pushes the
    // high end to 4000. At 499 half is 249.5, which rounds back to 250, so the low end stays and
    // the high end settles at 500.
    const RangeCase cases[] = {
        { "high down pulls the low end", midTiltRangeHigh, 250, 20000, 100, 50, 100 },
        { "high down, still above twice the low end", midTiltRangeHigh, 250, 20000, 600, 250, 600 },
        { "low up pushes the high end", midTiltRangeLow, 250, 3000, 2000, 2000, 4000 },
        { "low end stops where half rounds back to it", midTiltRangeHigh, 250, 20000, 499, 250, 500 },
        { "low end at its bottom", midTiltRangeHigh, 10, 20000, 20, 10, 20 },
        { "side range", sideTiltRangeHigh, 250, 20000, 100, 50, 100 },
    };
    set (advancedTiltLink, 0.0f); // the side range follows the mid range while on

    for (const RangeCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        const unsigned low = c.edited == sideTiltRangeHigh ? sideTiltRangeLow : midTiltRangeLow;
        // In both ranges the index of the high end directly follows that of the low end. A table
        // that broke this order would make the test check the wrong parameter.
        const unsigned high = low + 1;
        set (low, c.startLow);
        set (high, c.startHigh);
        nowMs += 1000;
        const std::size_t stepsBefore = numSteps();

        // Drags by way of the midpoint, for example from 20000 through 10050 to 100, so the rule
        // sees more than one value in a gesture and undo must still return to the very start.
        gesture (c.edited, { (plain (c.edited) + c.target) / 2.0f, c.target });
        EXPECT_EQ (plain (low), c.expectedLow);
        EXPECT_EQ (plain (high), c.expectedHigh);
        ASSERT_EQ (numSteps(), stepsBefore + 1);

        undoManager.undo();
        EXPECT_EQ (plain (low), c.startLow);
        EXPECT_EQ (plain (high), c.startHigh);
        undoManager.redo();
        EXPECT_EQ (plain (low), c.expectedLow);
        EXPECT_EQ (plain (high), c.expectedHigh);
    }
}

// Halves round away from zero, so the low end may sit up to half its own step
// above half the high end.
TEST_F (ParameterManagerTest, EveryRangeValueSettlesWithTheEndsAFactorOfTwoApart)
{
    // The spacing of plain frequencies: 1 below 1000, 10 below 10000 and 100 from there on.
    const auto stepAt = [] (float hz) { return hz < 1000.0f ? 1.0f : hz < 10000.0f ? 10.0f : 100.0f; };
    for (unsigned edited : { unsigned (midTiltRangeLow), unsigned (midTiltRangeHigh) })
    {
        // One gesture covers the whole sweep, so the ends are not reset and each value starts from
        // the pair the previous one left.
        const ScopedParameterGesture open (&parameter (edited), NXFAudioParameter::pointerGesture);
        // 1/512 is exact in binary, so the sum gathers no error and the loop reaches 1.0 itself,
        // giving 513 values.
        for (float normalised = 0.0f; normalised <= 1.0f; normalised += 1.0f / 512.0f)
        {
            parameter (edited).setValueAndAnnounce (normalised);
            // Read after the rule has settled. A low end of 250 allows a high end down to 499, and
            // one of 2000 allows 3990, because the step there is 10.
            const float low = plain (midTiltRangeLow);
            EXPECT_GE (plain (midTiltRangeHigh), 2.0f * low - stepAt (low))
                << "edited " << edited << " at " << normalised;
        }
    }
}

//==============================================================================
struct TickCase
{
    std::int64_t gapMs;
    std::size_t expectedSteps;
};

TEST_F (ParameterManagerTest, QuickStepsJoinTheStepCreatedLessThanHalfASecondBefore)
{
    // 499 and 500 mark the boundary: a gap must be strictly below 500 ms for the two ticks to
    // join.
    for (const TickCase& c : { TickCase { 300, 1 }, TickCase { 499, 1 }, TickCase { 500, 2 }, TickCase { 600, 2 } })
    {
        SCOPED_TRACE (c.gapMs);
        // Each gap gets a host, history and clock of its own, so steps from the previous case can
        // neither join nor be counted.
        ParameterTestHost tickHost;
        NXFUndoManager history;
        std::int64_t now = 5000;
        history.clock = [&now] { return now; };
        NXFParameterManager tickManager (&tickHost, &history);

        // Each tick is a complete gesture, as with a mouse wheel, so any joining is done between
        // finished steps and not inside one gesture.
        auto wheelTick = [&] (float width) {
            const ScopedParameterGesture open (&tickHost[stereoWidth], NXFAudioParameter::pointerGesture);
            tickHost[stereoWidth].setValueAndAnnounce (toNormalised (stereoWidth, width));
        };
        wheelTick (101.0f);
        now += c.gapMs;
        wheelTick (102.0f);
        EXPECT_EQ (history.actionSets.size(), c.expectedSteps);

        history.undo();
        // A joined step takes back both ticks and returns to 100. Separate steps take back only
        // the second tick and stop at 101.
        EXPECT_EQ (tickHost[stereoWidth].plainValue.load(), c.expectedSteps == 1 ? 100.0f : 101.0f);
    }
}

TEST_F (ParameterManagerTest, GroupingCountsFromTheStepsCreationAndNeverCrossesAnUndo)
{
    gesture (stereoWidth, { 101.0f });
    nowMs += 300;
    gesture (stereoWidth, { 102.0f });
    nowMs += 300; // 0.6 s after the step was created
    gesture (stereoWidth, { 103.0f });
    // The second gesture joined at 300 ms, but that did not restart the period. The third came 600
    // ms after the step was created and so began a new one.
    EXPECT_EQ (numSteps(), 2u);

    undoManager.undo();
    nowMs += 100;
    gesture (stereoWidth, { 110.0f }); // a new step, though the previous one is recent
    // The count is still 2 because the new step takes the place of the undone one. It must not
    // join the first step, or one undo would take back edits from both sides of the undo.
    EXPECT_EQ (numSteps(), 2u);
    EXPECT_EQ (undoManager.actionSets[1]->actions.size(), 1u);
    undoManager.undo();
    EXPECT_EQ (plain (stereoWidth), 102.0f);
}

//==============================================================================
TEST_F (ParameterManagerTest, APresetChangeIsAStepOfItsOwnThatRestoresThePreset)
{
    gesture (stereoWidth, { 150.0f });
    // Set before the begin, which records the flag together with the old preset. That is why undo
    // selects "old-uuid modified".
    presets->modified = true;

    manager.presetChangeBegin ("old-uuid");
    set (midGain, -6.0f);
    set (stereoWidth, 80.0f);
    // Loading a preset leaves it unmodified. The flag has to change before the end call, which
    // records it for redo.
    presets->modified = false;
    manager.presetChangeEnd ("new-uuid");
    ASSERT_EQ (numSteps(), 2u); // though it came at once

    undoManager.undo();
    EXPECT_EQ (plain (midGain), 0.0f);
    // Undo returns to the 150 of the earlier gesture, not to the default, so that gesture remains
    // a separate step to undo.
    EXPECT_EQ (plain (stereoWidth), 150.0f);
    EXPECT_EQ (presets->calls, (std::vector<std::string> { "select old-uuid modified" }));
    undoManager.redo();
    EXPECT_EQ (plain (midGain), -6.0f);
    EXPECT_EQ (presets->calls.back(), "select new-uuid clean");

    // Without changes it is still recorded; without an open step the end does nothing.
    manager.presetChangeBegin ("new-uuid");
    manager.presetChangeEnd ("new-uuid");
    EXPECT_EQ (numSteps(), 3u);
    manager.presetChangeEnd ("other");
    EXPECT_EQ (numSteps(), 3u);
}

TEST_F (ParameterManagerTest, AGestureStepRestoresTheModifiedFlag)
{
    presets->modified = false;
    parameter (stereoWidth).beginGesture (NXFAudioParameter::pointerGesture);
    set (stereoWidth, 150.0f);
    presets->modified = true; // the editor noticed the change
    parameter (stereoWidth).endGesture (NXFAudioParameter::pointerGesture);

    undoManager.undo();
    // The preset itself did not change, so only its flag is restored. Selecting the preset again
    // would be a different call in the log.
    EXPECT_EQ (presets->calls, (std::vector<std::string> { "restore clean" }));
    undoManager.redo();
    EXPECT_EQ (presets->calls.back(), "restore modified");
}

TEST_F (ParameterManagerTest, APresetChangeDuringAGestureReplacesItsStep)
{
    parameter (midTiltRangeHigh).beginGesture (NXFAudioParameter::pointerGesture);
    set (midTiltRangeHigh, 5000.0f);
    // The unfinished gesture step gives way to the preset step, so the 5000 set just before leaves
    // no step of its own.
    manager.presetChangeBegin ("a");
    manager.presetChangeEnd ("b");
    // This end no longer has a step to close, but it must still release the linked parameter.
    parameter (midTiltRangeHigh).endGesture (NXFAudioParameter::pointerGesture);

    EXPECT_EQ (numSteps(), 1u);
    EXPECT_EQ (manager.pendingAction, nullptr);
    EXPECT_EQ (manager.linkedGestures.load(), 0u); // the link rule ends with the gesture
    set (midTiltRangeHigh, 300.0f);
    EXPECT_EQ (plain (midTiltRangeLow), 250.0f);
}

TEST_F (ParameterManagerTest, WithoutAPresetStoreStepsSetValuesOnly)
{
    manager.presets.reset();
    gesture (stereoWidth, { 150.0f });
    ASSERT_EQ (numSteps(), 1u);
    const auto& action = static_cast<const juce::ChangeAction&> (*undoManager.actionSets[0]->actions[0]);
    // With no store to ask, both sides of the step record the preset as modified.
    EXPECT_TRUE (action.before.presetModified);
    EXPECT_TRUE (action.after.presetModified);

    // The step was recorded without a store, and undo must still bring the value back once the
    // last store is gone.
    presets.reset(); // gone while steps still refer to it
    undoManager.undo();
    EXPECT_EQ (plain (stereoWidth), 100.0f);
}

//==============================================================================
TEST_F (ParameterManagerTest, TheFirstToggleKeepsTheSettingsAndTheSecondBringsSideABack)
{
    set (stereoWidth, 150.0f);
    presets->modified = true;
    // The result is the side now active, 0 for A and 1 for B. Side B has no settings yet, so the
    // current ones stay and no preset is selected.
    EXPECT_EQ (manager.performABAction ("preset-a", false), 1);
    EXPECT_EQ (plain (stereoWidth), 150.0f);
    EXPECT_TRUE (presets->calls.empty());

    set (stereoWidth, 50.0f);
    set (midGain, -6.0f);
    presets->modified = false;
    // The identifier passed in belongs to the side being left and is stored with it. Coming back
    // to A therefore selects preset-a with the flag it had then, not preset-b.
    EXPECT_EQ (manager.performABAction ("preset-b", false), 0);
    EXPECT_EQ (plain (stereoWidth), 150.0f);
    EXPECT_EQ (plain (midGain), 0.0f);
    EXPECT_EQ (presets->calls, (std::vector<std::string> { "select preset-a modified" }));

    EXPECT_EQ (manager.performABAction ("preset-a", false), 1);
    EXPECT_EQ (plain (stereoWidth), 50.0f);
    EXPECT_EQ (plain (midGain), -6.0f);
    EXPECT_EQ (presets->calls.back(), "select preset-b clean");
    // Switching sides changes values without a gesture, and the undo history must not grow from
    // it.
    EXPECT_EQ (numSteps(), 0u);
}

TEST_F (ParameterManagerTest, CopyMakesBothSidesTheCurrentSettings)
{
    set (stereoWidth, 150.0f);
    // A copy also moves to the other side, so from A it returns 1.
    EXPECT_EQ (manager.performABAction ("p", true), 1);
    ASSERT_EQ (manager.abSnapshots.size(), 2u);
    for (const auto& [key, snapshot] : manager.abSnapshots)
    {
        SCOPED_TRACE (key);
        ASSERT_EQ (snapshot->values.size(), static_cast<int> (count));
        // Snapshots hold normalised values with their indices, so each entry is compared with the
        // parameter it names and its position does not matter.
        for (const auto& entry : snapshot->values)
            EXPECT_EQ (entry.value, parameter (static_cast<unsigned> (entry.index)).getValue());
        EXPECT_EQ (snapshot->presetUuid, "p");
    }

    // This edit belongs to side B. Side A keeps its copy, so the 150 comes back on the next
    // switch.
    set (stereoWidth, 50.0f);
    EXPECT_EQ (manager.performABAction ("p", false), 0); // back to A: the copied settings
    EXPECT_EQ (plain (stereoWidth), 150.0f);
    EXPECT_EQ (manager.performABAction ("p", true), 1);
    EXPECT_EQ (numSteps(), 0u);
}
} // namespace
