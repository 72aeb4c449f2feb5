/*
 * Checks the rules that map a full set of parameter states to recompute bits and to target values
 * for gains, pans, gate, flip and encoding. Each test starts from a state vector at the defaults,
 * then touches either the changed flags, for the trigger tests, or the values, for the target
 * tests, so the two halves stay independent. Two tables hold the expected results: one row per
 * parameter for the triggers, one per combination of switches for the gains. Gains in that second
 * table are compared within a small tolerance, the gate exactly.
 */
#include "dsp/TWK0047Parameters.h"

#include "product/ParameterRangeSpec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace TWK0047Param;
namespace R = TWK0047Recompute;

/** Parameter states at their defaults, nothing flagged as changed. */
TWK0047Rules::Parameters defaults()
{
    TWK0047Rules::Parameters p (TWK0047Param::count);
    // The state at index i takes its default from row i of the range table, so the parameter
    // indices and the table rows have to stay in the same order.
    for (unsigned i = 0; i < TWK0047Param::count; ++i)
        p[i].value = p[i].previous = kParameterRangeSpecs[i].defaultValue;
    return p;
}

// Overrides only the values: previous keeps the default and no changed flag is raised. That is
// enough for the target functions, while trigger tests have to set the flags themselves.
TWK0047Rules::Parameters with (std::initializer_list<std::pair<unsigned, float>> values)
{
    auto p = defaults();
    for (const auto& [index, value] : values)
        p[index].value = value;
    return p;
}

// Turns a bit mask into words so that a failed comparison names the steps that differ. Bit b
// selects names[b], so a mask of 3 gives "inputEncoding midGain". Bits from 12 upwards are
// dropped, and a new step needs both a name and a higher loop limit.
std::string bitNames (std::uint32_t bits)
{
    static const char* names[] = { "inputEncoding", "midGain", "sideGain", "flip", "midPan", "sidePan",
                                   "midTilt", "sideTilt", "widthCurves", "monoBelow", "outputForm", "soloGate" };
    std::string text;
    for (int b = 0; b < 12; ++b)
        if (bits & (1u << b))
            text += std::string (text.empty() ? "" : " ") + names[b];
    return text.empty() ? "nothing" : text;
}

struct TriggerCase
{
    unsigned changedIndex;
    std::uint32_t expected;
};

// What a change of each parameter alone recomputes.
const TriggerCase triggerCases[] = {
    { power, 0 },
    { midGain, R::midGain },
    { midTiltGain, R::midTilt },
    { midSolo, R::sideGain | R::midPan },
    { midMute, R::midGain },
    { sideGain, R::sideGain },
    { sideTiltGain, R::sideTilt },
    { sideSolo, R::midGain | R::sidePan | R::soloGate },
    { sideMute, R::sideGain },
    { stereoWidth, R::midGain | R::sideGain | R::widthCurves },
    { stereoWidthMode, R::midGain | R::sideGain | R::widthCurves },
    { monoBelowStrength, R::sideGain | R::monoBelow },
    { monoBelowFreq, R::monoBelow },
    { monoBelowBassMakeup, R::monoBelow },
    { monoBelowListen, R::midGain | R::sideGain | R::monoBelow | R::soloGate },
    { inputMode, R::inputEncoding },
    { outputMode, R::outputForm },
    { flip, R::flip },
    { advancedPanLink, 0 },
    { midPan, R::midPan },
    { sidePan, R::sidePan },
    { advancedTiltLink, 0 },
    { midTiltRangeLow, R::midTilt },
    { midTiltRangeHigh, R::midTilt },
    { midTiltLoudnessMode, R::midTilt },
    { sideTiltRangeLow, R::sideTilt },
    { sideTiltRangeHigh, R::sideTilt },
    { sideTiltLoudnessMode, R::sideTilt },
    { midOnOff, R::midGain | R::sideGain | R::midPan | R::midTilt },
    { sideOnOff, R::midGain | R::sideGain | R::sidePan | R::sideTilt | R::soloGate },
    { monoBelowOnOff, R::midGain | R::sideGain | R::monoBelow | R::soloGate },
    { inputGain, 0 },
    { outputGain, 0 },
};

TEST (TWK0047RulesTriggers, EachParameterAloneRecomputesExactlyItsSteps)
{
    for (const auto& c : triggerCases)
    {
        // Built anew for each row, so that exactly one flag is set and no earlier row leaks into
        // the result.
        auto p = defaults();
        p[c.changedIndex].changed = true;
        EXPECT_EQ (bitNames (TWK0047Rules::triggeredRecomputations (p)), bitNames (c.expected))
            << "parameter " << c.changedIndex;
    }
}

TEST (TWK0047RulesTriggers, NoChangeRecomputesNothingAndEveryChangeEverything)
{
    auto p = defaults();
    EXPECT_EQ (TWK0047Rules::triggeredRecomputations (p), 0u);
    for (auto& state : p)
        state.changed = true;
    // 0xFFF sets bits 0 to 11, one for each of the twelve names above.
    EXPECT_EQ (bitNames (TWK0047Rules::triggeredRecomputations (p)), bitNames (0xFFFu));
}

TEST (TWK0047RulesTriggers, GainDependencyListsAreSearchedInTheirStoredOrder)
{
    unsigned count = 0;
    const unsigned* mid = TWK0047Rules::triggers (R::midGain, count);
    // Vectors compare element by element, so a reordered list fails even with the same members.
    // The nine indices are the rows of the trigger table whose mask holds R::midGain; the ten
    // below match R::sideGain in the same way.
    EXPECT_EQ (std::vector<unsigned> (mid, mid + count), (std::vector<unsigned> { 28, 1, 4, 9, 10, 29, 7, 30, 14 }));
    const unsigned* side = TWK0047Rules::triggers (R::sideGain, count);
    EXPECT_EQ (std::vector<unsigned> (side, side + count),
               (std::vector<unsigned> { 29, 5, 8, 9, 10, 28, 3, 30, 14, 11 }));
}

struct GainCase
{
    const char* what;
    // The list only refers to its elements, which live as long as the table itself. A copy of a
    // case must not outlive the table.
    std::initializer_list<std::pair<unsigned, float>> values;
    double mid;
    double side;
    double gate;
};

// How the switches combine.
const GainCase gainCases[] = {
    { "defaults", {}, 1.0, 1.0, 0.0 },
    { "mid off ignores its gain and mute", { { midOnOff, 0 }, { midGain, -20 }, { midMute, 1 } }, 1.0, 1.0, 0.0 },
    { "mid off still yields to a side solo", { { midOnOff, 0 }, { sideSolo, 1 } }, 0.0, 1.0, 1.0 },
    { "mid muted", { { midMute, 1 } }, 0.0, 1.0, 0.0 },
    { "mid at the bottom of its range is silent", { { midGain, -96 } }, 0.0, 1.0, 0.0 },
    { "mid soloed silences the side", { { midSolo, 1 } }, 1.0, 0.0, 0.0 },
    { "side off ignores its gain, mute and solo", { { sideOnOff, 0 }, { sideGain, -20 }, { sideMute, 1 }, { sideSolo, 1 } },
      1.0, 1.0, 0.0 },
    { "side muted", { { sideMute, 1 } }, 1.0, 0.0, 0.0 },
    { "side at the bottom of its range is silent", { { sideGain, -96 } }, 1.0, 0.0, 0.0 },
    { "side soloed silences the mid and opens the gate", { { sideSolo, 1 } }, 0.0, 1.0, 1.0 },
    { "listening silences the mid and scales the side", { { monoBelowListen, 1 }, { monoBelowStrength, 40 } }, 0.0, 0.4,
      1.0 },
    { "listening with mono below off does nothing", { { monoBelowListen, 1 }, { monoBelowOnOff, 0 } }, 1.0, 1.0, 0.0 },
    { "width joins the gain", { { stereoWidth, 150 }, { stereoWidthMode, 5 }, { midGain, 6 } },
      0.5 * std::exp (6.0f * 0.115129255f), 1.0, 0.0 },
};

TEST (TWK0047RulesGains, SwitchesCombineIntoGainsAndGate)
{
    for (const auto& c : gainCases)
    {
        const auto p = with (c.values);
        // The tolerance absorbs float rounding. In the width row, for example, the mid target is
        // 0.5 times about 1.995, so about 0.998, while the side stays at 1.
        EXPECT_NEAR (TWK0047Rules::midGainTarget (p), c.mid, 1e-7) << c.what;
        EXPECT_NEAR (TWK0047Rules::sideGainTarget (p), c.side, 1e-7) << c.what;
        EXPECT_EQ (TWK0047Rules::soloGateTarget (p), c.gate) << c.what;
    }
}

TEST (TWK0047RulesGains, OnlyTheBottomOfTheGainRangeMeansSilence)
{
    // Exactly -96 must give a true zero. A tenth of a decibel above it the ordinary conversion
    // applies again: 10 to the power of -4.795 is about 0.000016, hence the much tighter tolerance
    // for the side.
    EXPECT_EQ (TWK0047Rules::midGainTarget (with ({ { midGain, -96.0f } })), 0.0);
    EXPECT_GT (TWK0047Rules::midGainTarget (with ({ { midGain, -95.9f } })), 0.0);
    EXPECT_NEAR (TWK0047Rules::sideGainTarget (with ({ { sideGain, -95.9f } })), std::pow (10.0, -95.9 / 20.0), 1e-9);
}

TEST (TWK0047RulesPans, PansAreCentredWhenOffOrSoloed)
{
    // Pans are percentages scaled to -1 to 1, so 40 becomes 0.4. A centred pan has to be exactly
    // 0, not merely close to it.
    EXPECT_NEAR (TWK0047Rules::midPanTarget (with ({ { midPan, 40 } })), 0.4, 1e-7);
    EXPECT_EQ (TWK0047Rules::midPanTarget (with ({ { midPan, 40 }, { midOnOff, 0 } })), 0.0);
    EXPECT_EQ (TWK0047Rules::midPanTarget (with ({ { midPan, 40 }, { midSolo, 1 } })), 0.0);
    EXPECT_NEAR (TWK0047Rules::sidePanTarget (with ({ { sidePan, -100 } })), -1.0, 1e-7);
    EXPECT_EQ (TWK0047Rules::sidePanTarget (with ({ { sidePan, -100 }, { sideOnOff, 0 } })), 0.0);
    EXPECT_EQ (TWK0047Rules::sidePanTarget (with ({ { sidePan, -100 }, { sideSolo, 1 } })), 0.0);
}

TEST (TWK0047RulesModes, FlipInputAndOutputForms)
{
    EXPECT_EQ (TWK0047Rules::flipTarget (defaults()), 1.0);
    EXPECT_EQ (TWK0047Rules::flipTarget (with ({ { flip, 1 } })), -1.0);
    // The encoding runs opposite to the mode: inputMode 0 gives 1 and inputMode 1 gives 0.
    EXPECT_EQ (TWK0047Rules::inputEncodingTarget (defaults()), 1.0);
    EXPECT_EQ (TWK0047Rules::inputEncodingTarget (with ({ { inputMode, 1 } })), 0.0);
    EXPECT_FALSE (TWK0047Rules::midSideOutputRequested (defaults()));
    EXPECT_TRUE (TWK0047Rules::midSideOutputRequested (with ({ { outputMode, 1 } })));
}
} // namespace
