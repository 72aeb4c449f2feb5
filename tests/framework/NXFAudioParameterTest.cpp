/*
 * Checks one automatable parameter from construction to what a host sees of it, with the product's
 * table as the yardstick. A normalised number is turned into a plain value, snapped and stored,
 * while the value it replaced and a flag are kept for the editor to consume. Texts and range
 * conversions must lead back to the same snapped value. Tests of the parameter alone build it
 * directly; those about gestures, notifications and links mostly use a ParameterTestHost, which
 * records events as strings. There, a switch decides whether a follower copies its leader or takes
 * its own settings.
 */
#include "framework/NXFAudioParameter.h"

#include "tests/framework/ParameterTestHost.h"

#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "product/ParameterQuantiser.h"
#include "product/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using namespace TWK0047Param;
using juce::NXFAudioParameter;

// NaN compares unequal to everything, itself included, so the tests look at the value that was
// kept instead of comparing with the bad input.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

/** Records what the parameter's own listeners hear. */
struct ListenerLog : juce::AudioProcessorParameter::Listener
{
    // Values arrive here normalised, so a Side Pan of 50 % is logged as 0.75.
    void parameterValueChanged (int, float value) override { values.push_back (value); }
    void parameterGestureChanged (int, bool) override {}
    std::vector<float> values;
};

TEST (NXFAudioParameter, IdentityAndHostFactsComeFromTheTable)
{
    // The counter is signed because the constructor takes an int; table lookups cast it to
    // unsigned.
    for (int i = 0; i < static_cast<int> (count); ++i)
    {
        SCOPED_TRACE (i);
        const ParameterDescriptor& d = kParameterDescriptors[static_cast<unsigned> (i)];
        const NXFAudioParameter p (i, d.defaultValue);
        EXPECT_EQ (p.getParameterID(), juce::String (i));
        EXPECT_EQ (p.getVersionHint(), d.versionHint);
        EXPECT_EQ (p.getName (100), juce::String (d.name));
        EXPECT_EQ (p.getLabel(), juce::String());
        EXPECT_EQ (p.index, i);
        EXPECT_EQ (p.linkIndex, i);
        EXPECT_EQ (p.isDiscrete(), d.automationKind == 1);
        EXPECT_TRUE (p.isAutomatable());
        EXPECT_FALSE (p.isMetaParameter()); // no links yet
        // A valueCount below 2 is no usable step count, so the parameter reports 1 for it.
        EXPECT_EQ (p.getNumSteps(), d.valueCount >= 2 ? static_cast<int> (d.valueCount) : 1);
        EXPECT_EQ (p.getValue(), toNormalised (static_cast<unsigned> (i), d.defaultValue));
        EXPECT_EQ (p.hasExcludedValueFlags, ! d.excludedValues.empty());
        // The three named sources exist from the start with nothing open. Comparing the whole map
        // also proves that no other source is listed yet.
        EXPECT_EQ (p.gestureCounts, (std::map<int, int> { { 0, 0 }, { 1, 0 }, { 2, 0 } }));
        // The two halves are loaded together as one pair. Equal halves are the resting state, and
        // the test leaves open which number they hold.
        const AtomicFloatPair::Pair link = p.linkState.load();
        EXPECT_EQ (link.first, link.second);
    }
    // The range runs from 4 to 24000 in whole steps, both ends included: 24000 - 4 + 1 = 23997.
    EXPECT_EQ (NXFAudioParameter (monoBelowFreq, 4).getNumSteps(), 23997);
    EXPECT_EQ (NXFAudioParameter (power, 1).getNumSteps(), 2);
}

TEST (NXFAudioParameter, IndexOutsideTheTableThrowsAndABadStartFallsBackToTheDefault)
{
    // The index is checked on both sides of the table, so a negative one must not turn into a
    // large unsigned index that reads past the end.
    EXPECT_THROW (NXFAudioParameter (33, 0.0f), std::out_of_range);
    EXPECT_THROW (NXFAudioParameter (-1, 0.0f), std::out_of_range);

    // A start value that is not finite is replaced by the table's default: 100 % of a range of 0
    // to 200 %, which is 0.5 normalised.
    for (float bad : { nan, infinity, -infinity })
    {
        const NXFAudioParameter p (stereoWidth, bad);
        EXPECT_EQ (p.plainValue.load(), 100.0f) << bad;
        EXPECT_EQ (p.getValue(), 0.5f) << bad;
    }
}

TEST (NXFAudioParameter, SetValueQuantisesStoresAndKeepsThePreviousValue)
{
    // Starting at 100 gives the first change a known predecessor: 0.6 of 200 is 120, and 100 moves
    // into both previous values.
    NXFAudioParameter width (stereoWidth, 100.0f);
    width.setValue (0.6f);
    EXPECT_EQ (width.plainValue.load(), 120.0f);
    EXPECT_EQ (width.previousPlainValue.load(), 100.0f);
    EXPECT_EQ (width.uiPreviousValue.load(), 100.0f);
    EXPECT_TRUE (width.uiChanged.load());

    // Cleared by hand so that the next call can be seen to raise it again.
    width.uiChanged = false;
    width.setValue (0.6f); // the same value: the previous values stay, the flag is set again
    EXPECT_EQ (width.previousPlainValue.load(), 100.0f);
    EXPECT_EQ (width.uiPreviousValue.load(), 100.0f);
    EXPECT_TRUE (width.uiChanged.load());

    float current = -1.0f, previous = -1.0f;
    // The editor is given normalised values, not percent: 120 / 200 = 0.6 and 100 / 200 = 0.5.
    // Reading also lowers the flag, which is why the second call returns false.
    ASSERT_TRUE (width.consumeChangedValue (current, previous));
    EXPECT_EQ (current, 0.6f);
    EXPECT_EQ (previous, 0.5f);
    EXPECT_FALSE (width.consumeChangedValue (current, previous));

    width.setValue (0.5026f); // 100.52 % snaps to 101 %
    EXPECT_EQ (width.plainValue.load(), 101.0f);
    // getValue is derived from the stored 101 (101 / 200), so a host reads back 0.505 and not the
    // 0.5026 it sent.
    EXPECT_EQ (width.getValue(), 0.505f);
}

TEST (NXFAudioParameter, EditorHearsTheValueTheLastRealChangeReplaced)
{
    // Two changes happen before the editor reads once. It must get the last step, 120 to 100, even
    // though the value is back where it began; a comparison with the value it last read would show
    // no movement.
    NXFAudioParameter width (stereoWidth, 100.0f);
    width.setValue (0.6f); // 100 -> 120
    width.setValue (0.5f); // 120 -> 100
    float current = 0.0f, previous = 0.0f;
    ASSERT_TRUE (width.consumeChangedValue (current, previous));
    EXPECT_EQ (current, 0.5f);
    EXPECT_EQ (previous, 0.6f);

    width.setValue (0.6f); // 100 -> 120
    width.setValue (0.7f); // 120 -> 140
    // Again the last step counts: the previous value is 120 (0.6), not the 100 that the editor saw
    // at its last read.
    ASSERT_TRUE (width.consumeChangedValue (current, previous));
    EXPECT_EQ (current, 0.7f);
    EXPECT_EQ (previous, 0.6f);
}

TEST (NXFAudioParameter, DisabledByLayoutChangesNothing)
{
    NXFAudioParameter width (stereoWidth, 100.0f);
    // With the layout flag off, setValue must return before it touches any state, the editor's
    // flag included.
    width.enabledByLayout = false;
    width.setValue (0.9f);
    EXPECT_EQ (width.plainValue.load(), 100.0f);
    EXPECT_EQ (width.previousPlainValue.load(), 100.0f);
    // This field starts at 0, unlike previousPlainValue, which starts at the constructor's value.
    // It is still 0 here because no change was taken.
    EXPECT_EQ (width.uiPreviousValue.load(), 0.0f);
    float current = 0.0f, previous = 0.0f;
    EXPECT_FALSE (width.consumeChangedValue (current, previous));
}

TEST (NXFAudioParameter, NonFiniteValuesAreRefusedAndHugeOnesLimited)
{
    // The choice mixes gains, percentages, a frequency and a list of modes, because each of these
    // turns normalised numbers into plain ones in its own way.
    for (unsigned i : { unsigned (midGain), unsigned (stereoWidth), unsigned (monoBelowFreq), unsigned (midPan),
                        unsigned (stereoWidthMode), unsigned (outputGain) })
    {
        SCOPED_TRACE (i);
        NXFAudioParameter p (static_cast<int> (i), kParameterDescriptors[i].defaultValue);
        // A known good value to fall back on. It is read back after snapping, so the comparisons
        // below are exact for each parameter.
        p.setValue (0.25f);
        const float kept = p.plainValue.load();
        float current = 0.0f, previous = 0.0f;
        // Called for its side effect: it lowers uiChanged, so a refused value that raised the flag
        // would show.
        p.consumeChangedValue (current, previous);

        for (float bad : { nan, infinity, -infinity })
        {
            p.setValue (bad);
            EXPECT_EQ (p.plainValue.load(), kept) << bad;
            EXPECT_FALSE (p.uiChanged.load()) << bad;
            // Asking for the text of a bad number gives the text of the current value, so a host
            // does not display "nan" or "inf".
            EXPECT_EQ (p.getText (bad, 100), p.getText (p.getValue(), 100)) << bad;
        }

        // A finite value far outside 0..1 is limited, whatever its plain form:
        // the bound, or (where the law overflows) the value kept.
        for (float huge : { 1.0e30f, -1.0e30f, 1.0e6f, -1.0e6f })
        {
            // Set again before each huge value. Otherwise the bound left by the previous round
            // could hide a value that was wrongly kept.
            p.setValue (0.25f);
            p.setValue (huge);
            const float plain = p.plainValue.load();
            EXPECT_TRUE (plain == kept || plain == kParameterRangeSpecs[i].minValue || plain == kParameterRangeSpecs[i].maxValue)
                << huge << " gave " << plain;
        }
    }
    // For the width the outcome is certain, so it is tested exactly: too large stops at 200 and
    // negative stops at 0.
    NXFAudioParameter width (stereoWidth, 100.0f);
    width.setValue (1.0e30f);
    EXPECT_EQ (width.plainValue.load(), 200.0f);
    width.setValue (-7.0f);
    EXPECT_EQ (width.plainValue.load(), 0.0f);
}

TEST (NXFAudioParameter, DefaultValueIsReportedInsideZeroToOne)
{
    NXFAudioParameter width (stereoWidth, 100.0f);
    EXPECT_EQ (width.getDefaultValue(), 0.5f);
    // 300 / 200 would be 1.5, which is limited to 1. The field is written directly, past the
    // checks of the constructor.
    width.defaultPlainValue = 300.0f;
    EXPECT_EQ (width.getDefaultValue(), 1.0f);
    width.defaultPlainValue = -5.0f;
    EXPECT_EQ (width.getDefaultValue(), 0.0f);
    // NaN passes through plain comparisons unnoticed, so it needs its own answer, which is 0.
    width.defaultPlainValue = nan;
    EXPECT_EQ (width.getDefaultValue(), 0.0f);

    // A stored value outside the range is reported as it is.
    NXFAudioParameter outside (stereoWidth, 300.0f);
    // The constructor replaces start values that are not finite, but it does not limit finite
    // ones: 300 / 200 = 1.5. Only getDefaultValue limits its result here.
    EXPECT_EQ (outside.getValue(), 1.5f);
}

TEST (NXFAudioParameter, QuantisedValueFollowsThePlainValue)
{
    // The grid is finer near the centre: 3.14 snaps to tenths and gives 3.1, while 42.6 below
    // snaps to a whole 43. The constructor stores the start value unsnapped, so quantisedValue has
    // to do the snapping.
    NXFAudioParameter pan (midPan, 3.14f); // a start value off the grid
    EXPECT_EQ (pan.quantisedValue(), 3.1f);
    pan.setValue (toNormalised (midPan, 42.6f));
    EXPECT_EQ (pan.quantisedValue(), 43.0f);
    EXPECT_EQ (pan.quantisedMemo.load().first, 43.0f);
}

TEST (NXFAudioParameter, IsValueAllowedChecksTheRangeAndTheExcludedValues)
{
    NXFAudioParameter pan (midPan, 0.0f);
    EXPECT_FALSE (pan.isValueAllowed (150.0f));
    EXPECT_TRUE (pan.isValueAllowed (50.0f));
    // NaN is neither above nor below a bound, so a check written as "refuse if outside" would let
    // it through.
    EXPECT_FALSE (pan.isValueAllowed (nan));
    // Excluding 0 must bar -0 as well, since the two compare equal. The neighbour 0.1 stays
    // allowed: exclusion is by exact value, not by nearness.
    pan.excludedValues.insert (0.0f);
    EXPECT_FALSE (pan.isValueAllowed (0.0f));
    EXPECT_FALSE (pan.isValueAllowed (-0.0f));
    EXPECT_TRUE (pan.isValueAllowed (0.1f));

    // Choices carry clear flags: a negative value picks no flag and is refused by the range only.
    NXFAudioParameter mode (stereoWidthMode, 0.0f);
    EXPECT_TRUE (mode.isValueAllowed (5.0f));
    EXPECT_FALSE (mode.isValueAllowed (-1.0f));
    // A number this large fits no integer type, and converting it to a flag index would be
    // undefined behaviour in C++. The range must therefore be tested first.
    EXPECT_FALSE (mode.isValueAllowed (-1.0e30f));
}

//==============================================================================
TEST (NXFAudioParameter, GesturesAreCountedPerSourceAndTheHostHearsTheOutermostPair)
{
    ParameterTestHost host;
    NXFAudioParameter& gain = host[midGain];

    // The host hears a begin when the first source opens and an end when the last one closes. The
    // keyboard gesture lies inside the pointer gesture, so it adds no event.
    gain.beginGesture (NXFAudioParameter::pointerGesture);
    gain.beginGesture (NXFAudioParameter::keyboardGesture);
    // An end without a matching begin is ignored. If it lowered a shared count instead, the host
    // would hear the end while the pointer still holds the control.
    gain.endGesture (NXFAudioParameter::programGesture); // nothing open for that source
    gain.endGesture (NXFAudioParameter::keyboardGesture);
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin 1" }));
    gain.endGesture (NXFAudioParameter::pointerGesture);
    gain.endGesture (NXFAudioParameter::pointerGesture); // none open at all
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin 1", "end 1" }));

    gain.beginGesture (7); // a source never seen starts at 0
    EXPECT_EQ (gain.gestureCounts.at (7), 1);
    {
        // Opens and closes a pointer gesture within this block. Source 7 is still open around it,
        // so the host hears nothing until source 7 ends.
        const ScopedParameterGesture nested (&gain, NXFAudioParameter::pointerGesture);
    }
    gain.endGesture (7);
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin 1", "end 1", "begin 1", "end 1" }));
}

TEST (NXFAudioParameter, SetValueWithGestureFramesOneNotification)
{
    ParameterTestHost host;
    // The order matters to a host that records automation: the value has to fall between begin and
    // end. 0.75 of 200 is 150.
    host[stereoWidth].setValueWithGesture (0.75f, true);
    EXPECT_EQ (host[stereoWidth].plainValue.load(), 150.0f);
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin 9", "value 9 0.75", "end 9" }));

    host.events.clear();
    host[stereoWidth].enabledByLayout = false;
    // With the parameter disabled, the notification still goes out with the requested 0.25, but
    // the stored 150 stays and no gesture is opened around it.
    host[stereoWidth].setValueWithGesture (0.25f, true);
    EXPECT_EQ (host[stereoWidth].plainValue.load(), 150.0f);
    EXPECT_EQ (host.events, (std::vector<std::string> { "value 9 0.25" }));

    host.events.clear();
    host[stereoWidth].enabledByLayout = true;
    // Passing false leaves out the value event and keeps the gesture pair.
    host[stereoWidth].setValueWithGesture (0.25f, false);
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin 9", "end 9" }));
}

//==============================================================================
TEST (NXFAudioParameter, OnlyLeadersAndSwitchesAreMetaParameters)
{
    ParameterTestHost host;
    for (unsigned i = 0; i < count; ++i)
    {
        // Four leaders and the two switches that govern them. Followers such as Side Pan are left
        // out, because setting them moves no other parameter.
        const bool meta = i == advancedPanLink || i == midPan || i == advancedTiltLink || i == midTiltRangeLow
                       || i == midTiltRangeHigh || i == midTiltLoudnessMode;
        EXPECT_EQ (host[i].isMetaParameter(), meta) << i;
    }
}

TEST (NXFAudioParameter, PanLinkMakesSidePanFollowMidPanWhileOn)
{
    ParameterTestHost host;
    NXFAudioParameter& sidePanParameter = host[sidePan];
    ListenerLog sideListener;
    sidePanParameter.addListener (&sideListener);

    // The switch goes on first, so the next change of the leader is copied at once: 0.75 on a
    // scale of -100 to 100 is 50.
    host[advancedPanLink].setValue (1.0f);
    host[midPan].setValue (0.75f);
    EXPECT_EQ (sidePanParameter.plainValue.load(), 50.0f);
    EXPECT_TRUE (sidePanParameter.uiChanged.load());
    // While it follows, the parameter raises its editor flag but stays silent towards its
    // listeners.
    EXPECT_TRUE (sideListener.values.empty());

    sidePanParameter.setValue (0.1f); // following: its own settings are ignored
    EXPECT_EQ (sidePanParameter.plainValue.load(), 50.0f);

    host[advancedPanLink].setValue (0.0f);
    // Switching off is the moment the listeners catch up: they get one call with the copied 0.75.
    EXPECT_EQ (sideListener.values, (std::vector<float> { 0.75f }));
    sidePanParameter.setValue (0.25f);
    EXPECT_EQ (sidePanParameter.plainValue.load(), -50.0f);

    // Nothing was being followed, so there is nothing to announce: the listener count stays at 1
    // and the free value of -50 is not replaced by the leader's 50.
    host[advancedPanLink].setValue (0.0f); // already off
    EXPECT_EQ (sideListener.values.size(), 1u);
    EXPECT_EQ (sidePanParameter.plainValue.load(), -50.0f);

    host[midPan].setValue (0.5f); // off: Side Pan stays where it is
    EXPECT_EQ (sidePanParameter.plainValue.load(), -50.0f);

    // Its own changes never flow back.
    EXPECT_EQ (host[midPan].plainValue.load(), 0.0f);
    // The listener was declared after the host and is destroyed first, so it has to be removed
    // before the parameter is left with its address.
    sidePanParameter.removeListener (&sideListener);
}

TEST (NXFAudioParameter, SwitchingALinkOnMakesTheFollowerCopyItsLeaderOnce)
{
    ParameterTestHost host;
    host[midPan].setValue (0.6f); // link off: Side Pan keeps 0
    EXPECT_EQ (host[sidePan].plainValue.load(), 0.0f);

    // The follower does not wait for the leader's next move; switching on copies the present 0.6,
    // which is 20 %.
    host[advancedPanLink].setValue (1.0f);
    EXPECT_EQ (host[sidePan].plainValue.load(), 20.0f);
    EXPECT_FALSE (host[sidePan].enabledByLink.load());

    // Lowered by hand so that a second, needless copy would show as a raised flag.
    host[sidePan].uiChanged = false;
    host[advancedPanLink].setValue (1.0f); // the same value again changes no follower
    EXPECT_FALSE (host[sidePan].uiChanged.load());
}

TEST (NXFAudioParameter, ASwitchLinksItsFollowersOnlyInTheStateItStores)
{
    ParameterTestHost host;
    host[midPan].setValue (0.6f);

    // 0.1 is not zero, yet it is stored as 0. The link must go by the stored state, or Side Pan
    // would be locked while the switch shows off.
    host[advancedPanLink].setValue (0.1f); // reads off
    EXPECT_EQ (host[advancedPanLink].plainValue.load(), 0.0f);
    EXPECT_TRUE (host[sidePan].enabledByLink.load());
    EXPECT_EQ (host[sidePan].plainValue.load(), 0.0f);

    host[advancedPanLink].setValue (0.9f); // reads on
    EXPECT_FALSE (host[sidePan].enabledByLink.load());
    EXPECT_EQ (host[sidePan].plainValue.load(), 20.0f);

    // Switching off unlocks Side Pan without moving it; the next setting of its own, 0.25, is
    // taken as -50.
    host[advancedPanLink].setValue (0.2f); // off again: Side Pan is free
    EXPECT_TRUE (host[sidePan].enabledByLink.load());
    host[sidePan].setValue (0.25f);
    EXPECT_EQ (host[sidePan].plainValue.load(), -50.0f);
}

TEST (NXFAudioParameter, TiltLinkIsOnFromTheStartAndCarriesAllThreeParameters)
{
    ParameterTestHost host; // Advanced Tilt Link defaults to on
    for (unsigned follower : { unsigned (sideTiltRangeLow), unsigned (sideTiltRangeHigh), unsigned (sideTiltLoudnessMode) })
        EXPECT_FALSE (host[follower].enabledByLink.load()) << follower;
    // The other link is off by default, so Side Pan is free from the start.
    EXPECT_TRUE (host[sidePan].enabledByLink.load());

    host[midTiltRangeLow].setValue (toNormalised (midTiltRangeLow, 1000.0f));
    host[midTiltRangeHigh].setValue (toNormalised (midTiltRangeHigh, 8000.0f));
    host[midTiltLoudnessMode].setValue (toNormalised (midTiltLoudnessMode, 3.0f));
    EXPECT_EQ (host[sideTiltRangeLow].plainValue.load(), 1000.0f);
    EXPECT_EQ (host[sideTiltRangeHigh].plainValue.load(), 8000.0f);
    EXPECT_EQ (host[sideTiltLoudnessMode].plainValue.load(), 3.0f);

    // A follower refuses its own setting, and the attempt must not reach the leader either: both
    // stay at 1000.
    host[sideTiltRangeLow].setValue (toNormalised (sideTiltRangeLow, 100.0f));
    EXPECT_EQ (host[sideTiltRangeLow].plainValue.load(), 1000.0f);
    EXPECT_EQ (host[midTiltRangeLow].plainValue.load(), 1000.0f);
}

TEST (NXFAudioParameter, LinkRulesIgnoreStrangersAndMissingPartners)
{
    ParameterTestHost host;
    host[sidePan].uiChanged = false;
    // An index without a link to this parameter must be ignored, whether it is in the table, like
    // this one, or far outside it, like 99.
    host[sidePan].updateFromLink (stereoWidth); // not a partner
    host[sidePan].updateFromLink (99);
    EXPECT_FALSE (host[sidePan].uiChanged.load());

    // A DSP-resolved source without a DSP host does nothing.
    NXFAudioParameter follower (sideGain, 0.0f);
    NXFAudioParameter source (midGain, 0.0f);
    // The link is wired by hand on two standalone parameters, so no DSP host exists to work out
    // the follower's value. The source may change, but the follower has to stay at 0.
    source.linkKind = NXFMetaParameter::dspResolved;
    source.links[sideGain] = &follower;
    source.registerWithPartners();
    source.setValue (0.2f);
    EXPECT_EQ (follower.plainValue.load(), 0.0f);
}

//==============================================================================
struct HostTextCase
{
    // The plain value is in the parameter's own unit; the test converts it with toNormalised,
    // because getText takes what a host would send.
    unsigned index;
    float plain;
    const char* expected;
};

TEST (NXFAudioParameter, HostTextsOfEachFormat)
{
    // The rows sit on the points where a format changes. The lowest gain reads "-Inf", and both
    // ends of the frequency range have names. Frequencies keep three significant digits: 1230
    // gives "1.23 kHz" and 12300 gives "12.3 kHz". Pan shows a decimal below 10 %, so 5 is "5.0 %"
    // and 10 is "10 %", but 0 has none.
    const std::vector<HostTextCase> cases = {
        { power, 1, "On" }, { power, 0, "Off" }, { stereoWidthMode, 3, "Shuffler B" }, { inputMode, 1, "Mid | Side" },
        { midTiltLoudnessMode, 2, "Treble" },
        { midGain, -96, "-Inf" }, { midGain, -3.5f, "-3.5 dB" }, { midGain, 0, "0.0 dB" }, { midGain, 12, "12.0 dB" },
        { midTiltGain, 1.5f, "1.5 dB" },
        { inputGain, 1.5f, "+1.5" }, { inputGain, 0, "0.0" }, { inputGain, -2, "-2.0" }, { outputGain, -3, "-3.0" },
        { stereoWidth, 100, "100 %" },
        { monoBelowFreq, 4, "Off" }, { monoBelowFreq, 150, "150 Hz" }, { monoBelowFreq, 1230, "1.23 kHz" },
        { monoBelowFreq, 9990, "9.99 kHz" }, { monoBelowFreq, 12300, "12.3 kHz" }, { monoBelowFreq, 24000, "Mono" },
        { midTiltRangeLow, 1500, "1.50 kHz" }, { midTiltRangeLow, 250, "250 Hz" },
        { midPan, 50, "50 %" }, { midPan, 5.6f, "5.6 %" }, { midPan, 5, "5.0 %" }, { midPan, -9.9f, "-9.9 %" },
        { midPan, 10, "10 %" }, { midPan, 0, "0 %" },
    };
    for (const HostTextCase& c : cases)
    {
        const NXFAudioParameter p (static_cast<int> (c.index), kParameterDescriptors[c.index].defaultValue);
        EXPECT_EQ (p.getText (toNormalised (c.index, c.plain), 100), juce::String (c.expected))
            << "index " << c.index << ", " << c.plain;
    }

    const NXFAudioParameter pan (midPan, 0.0f);
    // Negative zero must not print its sign. It is tested through both ways to a text, since each
    // could format it separately.
    EXPECT_EQ (pan.getText (toNormalised (midPan, -0.0f), 100), "0 %");
    EXPECT_EQ (pan.getValueTextWithUnit (-0.0f, 0), "0 %");
    EXPECT_EQ (pan.getValueTextWithUnit (3.14f, 0), "3.1 %");
    EXPECT_EQ (pan.getCurrentValueAsText(), "0 %");
}

TEST (NXFAudioParameter, TextsReadBackToTheirValues)
{
    const NXFAudioParameter freq (monoBelowFreq, 4.0f);
    EXPECT_EQ (freq.getValueForText ("1.23 kHz"), toNormalised (monoBelowFreq, 1230.0f));
    // The named ends map to exactly 0 and 1, so typing a name reaches the true limit of the range.
    EXPECT_EQ (freq.getValueForText ("Off"), 0.0f);
    EXPECT_EQ (freq.getValueForText ("Mono"), 1.0f);

    const NXFAudioParameter gain (midGain, 0.0f);
    EXPECT_EQ (gain.getValueForText ("-3.5 dB"), toNormalised (midGain, -3.5f));
    EXPECT_EQ (gain.getValueForText ("-Inf"), toNormalised (midGain, -96.0f));

    const NXFAudioParameter width (stereoWidth, 100.0f);
    // A readable number outside the range is limited, not refused: 500 % becomes 200 %, which is
    // 1.0.
    EXPECT_EQ (width.getValueForText ("500 %"), 1.0f);
    EXPECT_EQ (width.getValueForText ("-500 %"), 0.0f);
    EXPECT_EQ (width.getValueForText ("1e30"), 1.0f);
    // None of these gives a finite number. "1e999" is too big even for a double, whereas "1e30"
    // above fits a float and is limited.
    for (const char* bad : { "", "wide", "nan", "inf", "1e999" })
        EXPECT_EQ (width.getValueForText (bad), 0.5f) << bad; // the current value
}

TEST (NXFAudioParameter, EveryTextReadsBackToTheSameValueAtAGridOfValues)
{
    for (int i = 0; i < static_cast<int> (count); ++i)
    {
        const auto index = static_cast<unsigned> (i);
        const NXFAudioParameter p (i, kParameterDescriptors[index].defaultValue);
        // Steps of 0.005 cover the scale with both ends included.
        for (int step = 0; step <= 200; ++step)
        {
            const float normalised = static_cast<float> (step) / 200.0f;
            const juce::String text = p.getText (normalised, 100);
            const float readBack = p.getValueForText (text);
            ASSERT_GE (readBack, 0.0f) << i << " " << text;
            ASSERT_LE (readBack, 1.0f) << i << " " << text;
            // The number read back may differ from the one sent, since the text is already
            // rounded. What has to match is the text made from it and, below, the snapped plain
            // value.
            ASSERT_EQ (p.getText (readBack, 100), text) << "index " << i << " at " << normalised;
            ASSERT_EQ (quantiseParameterValue (index, fromNormalised (index, readBack)),
                       quantiseParameterValue (index, fromNormalised (index, normalised)))
                << "index " << i << " \"" << text << "\"";
        }
    }
}
} // namespace

//==============================================================================
TEST (NXFAudioParameter, HostsThatShowPlainValuesSeeTheTrueRangeThroughTheValueLaws)
{
    for (int i = 0; i < static_cast<int> (count); ++i)
    {
        SCOPED_TRACE (i);
        const auto index = static_cast<unsigned> (i);
        const ParameterDescriptor& d = kParameterDescriptors[index];
        const NXFAudioParameter p (i, d.defaultValue);
        const juce::NormalisableRange<float>& range = p.getNormalisableRange();

        // The modes of more than two choices keep the normalised scale, where
        // JUCE's LV2 wrapper puts their labels.
        const bool mode = d.automationKind == 1 && d.valueCount > 2.0f;
        // On the normalised scale the range is simply 0 to 1; elsewhere it is the table's own
        // limits, so a host can show real units.
        EXPECT_EQ (range.start, mode ? 0.0f : d.minValue);
        EXPECT_EQ (range.end, mode ? 1.0f : d.maxValue);
        EXPECT_EQ (p.convertFrom0to1 (p.getDefaultValue()), mode ? toNormalised (index, d.defaultValue) : d.defaultValue);
        EXPECT_EQ (p.isBoolean(), d.valueClass == ValueClass::onOff);

        // A value that goes out through the range and comes back is the
        // normalised value the parameter holds after taking it (limited to
        // 0..1, as hosts are given it).
        for (int step = 0; step <= 100; ++step)
        {
            const float normalised = static_cast<float> (step) / 100.0f;
            // A fresh parameter for each step, so that no result depends on the value set before
            // it.
            NXFAudioParameter taking (i, d.defaultValue);
            taking.setValue (normalised);
            ASSERT_EQ (p.convertTo0to1 (p.convertFrom0to1 (normalised)), juce::jlimit (0.0f, 1.0f, taking.getValue())) << normalised;
            if (! mode)
            {
                // Outside the modes, the range has to give exactly the plain value that the
                // parameter would store, snapping included.
                ASSERT_EQ (p.convertFrom0to1 (normalised), taking.plainValue.load()) << normalised;
            }
        }
    }

    // In units: decibels, hertz, percent, snapped as the parameter snaps.
    const NXFAudioParameter gain (midGain, 0.0f), freq (monoBelowFreq, 4.0f), width (stereoWidth, 100.0f), low (midTiltRangeLow, 250.0f);
    // -6.04 lies off the grid of tenths and snaps to -6.0 on its way in.
    EXPECT_EQ (gain.convertTo0to1 (-6.04f), toNormalised (midGain, -6.0f));
    EXPECT_EQ (gain.convertFrom0to1 (toNormalised (midGain, -6.0f)), -6.0f);
    // The sign bit is read directly because 0 and -0 compare equal, so an equality test would
    // accept either.
    EXPECT_FALSE (std::signbit (gain.convertFrom0to1 (gain.getDefaultValue()))) << "0 dB, not -0";
    // Three significant digits: 1234.5 Hz becomes 1230 Hz.
    EXPECT_EQ (freq.convertTo0to1 (1234.5f), toNormalised (monoBelowFreq, 1230.0f));
    EXPECT_EQ (width.convertTo0to1 (150.0f), 0.75f);
    EXPECT_EQ (low.convertFrom0to1 (1.0f), 12000.0f) << "the low end of a range stops where the pair's rule says";
}
