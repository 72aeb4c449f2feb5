/*
 * Pins down the descriptor table that defines the 33 parameters. One group of tests walks all
 * records and checks rules that tie fields together, such as value counts, focus order, range
 * pairs, links, exclusions and dimming. Another compares chosen records with literal values, and
 * the last ones check that copies are independent and that the fields read through ControlFields
 * hold what is expected. Fields refer to other parameters by table index, with -1 for none in the
 * single-index fields, so reordering records breaks many of these tests at once.
 */
#include "product/ParameterTable.h"
#include "product/ControlFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using IndexList = std::vector<std::int32_t>;

// The null test must come first, since the second half reads the first character.
bool isSet (const char* text)
{
    return text != nullptr && text[0] != '\0';
}

// Compares the floats exactly and goes on after a mismatch, so one call can report several wrong
// sides. Failures are reported at these lines and not at the caller's, so the what text is needed
// to tell which rectangle was meant.
void expectRect (const Rect& actual, float x, float y, float width, float height, const char* what)
{
    EXPECT_EQ (actual.x, x) << what;
    EXPECT_EQ (actual.y, y) << what;
    EXPECT_EQ (actual.width, width) << what;
    EXPECT_EQ (actual.height, height) << what;
}

// Takes colours as 0 to 255 and divides by 255 in float, so 49 becomes about 0.192. The comparison
// is exact: a table entry rounded to a few decimals would fail.
void expectColours (const ParameterDescriptor& d, std::array<int, 6> eightBit)
{
    for (std::size_t c = 0; c < 6; ++c)
        EXPECT_EQ (d.colours[c], static_cast<float> (eightBit[c]) / 255.0f) << "index " << d.index << " component " << c;
}

// Checks both the exception type and its text. ADD_FAILURE records a missing exception without
// ending the calling test, so the caller's remaining indices are still tried.
void expectThrowsArrayAt (std::size_t index)
{
    try
    {
        (void) kParameterDescriptors.at (index);
        ADD_FAILURE() << "no exception for index " << index;
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ (e.what(), "array::at");
    }
}
} // namespace

TEST (ParameterTable, EveryRecordSitsAtItsOwnIndexWithOneShortId)
{
    ASSERT_EQ (kParameterDescriptors.size(), 33u);
    std::set<std::string> shortIds;
    for (std::size_t i = 0; i < kParameterDescriptors.size(); ++i)
    {
        const ParameterDescriptor& d = kParameterDescriptors[i];
        EXPECT_EQ (d.index, static_cast<std::int32_t> (i));
        // Stops the test here because front() on the next line needs an element.
        ASSERT_EQ (d.shortIds.size(), 1u) << "index " << i;
        // insert() returns false in second when the identifier is already in the set, which is how
        // a duplicate is found.
        EXPECT_TRUE (shortIds.insert (d.shortIds.front()).second) << "duplicate short id at " << i;
        // Must be fatal, as the loop below walks d.name and would dereference a null pointer.
        ASSERT_TRUE (isSet (d.name) && isSet (d.compactName) && isSet (d.format)) << "index " << i;

        // Rebuilds the compact name by keeping only letters and digits, so "Mid On/Off" gives
        // "MidOnOff". The cast to unsigned char is needed because isalnum is undefined for
        // negative char values. Renaming a parameter therefore means changing both names.
        std::string compact;
        for (const char* c = d.name; *c != '\0'; ++c)
            if (std::isalnum (static_cast<unsigned char> (*c)))
                compact += *c;
        EXPECT_EQ (compact, d.compactName);
    }
}

TEST (ParameterTable, LookupAboveTheLastIndexThrowsArrayAt)
{
    // Tries the first index past the end, one far beyond it and the largest size_t, which is what
    // -1 becomes when converted.
    expectThrowsArrayAt (33);
    expectThrowsArrayAt (1000);
    expectThrowsArrayAt (static_cast<std::size_t> (-1));
    EXPECT_THROW ((void) kParameterDescriptors[33], std::out_of_range);
    // The last valid index must still work, which fixes the limit at exactly 33.
    EXPECT_EQ (kParameterDescriptors.at (32).index, 32);
}

// Both ends belong to the range: Mono Below Freq starts at its minimum of 4 and the power switch
// at its maximum of 1.
TEST (ParameterTable, DefaultsLieInsideTheirRanges)
{
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        EXPECT_LE (d.minValue, d.defaultValue) << "index " << d.index;
        EXPECT_LE (d.defaultValue, d.maxValue) << "index " << d.index;
    }
}

TEST (ParameterTable, ValueCountFollowsFromRangeAndResolution)
{
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        // Counts the steps in the range and adds one for the first value. Mid Gain spans 108 with
        // a resolution of 1/10, giving 108 * 10 / 1 + 1 = 1081. The cast makes the whole
        // calculation run in double, and multiplying before dividing keeps these whole numbers
        // exact.
        const double count = (static_cast<double> (d.maxValue) - d.minValue) * d.resolution.denominator / d.resolution.numerator + 1.0;
        EXPECT_EQ (static_cast<double> (d.valueCount), count) << "index " << d.index;
    }
}

TEST (ParameterTable, FocusOrderVisitsEveryParameterOnceInTheDesignedSequence)
{
    // The position in this list is the focus position and the entry is the parameter index. Focus
    // starts at index 28, Mid On/Off, and index 10 comes at position 11. Side Gain, index 5,
    // follows 6, 7 and 8, so focus order is not index order.
    const IndexList expected = { 28, 1, 2, 3, 4, 29, 6, 7, 8, 5, 9, 10, 30, 14, 11, 12, 13,
                                 0, 15, 16, 17, 19, 18, 20, 22, 23, 21, 24, 25, 26, 27, 31, 32 };
    // -1 marks a free position, as no parameter has that index.
    IndexList byFocus (33, -1);
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        // These two checks are fatal because focusOrder is used as an unchecked vector index just
        // below.
        ASSERT_GE (d.focusOrder, 0);
        ASSERT_LT (d.focusOrder, 33);
        EXPECT_EQ (byFocus[d.focusOrder], -1) << "focus position " << d.focusOrder << " taken twice";
        byFocus[d.focusOrder] = d.index;
    }
    EXPECT_EQ (byFocus, expected);
}

// Value labels and state rectangles are optional, but a list that is present needs one entry for
// each value the parameter can take. Adding a choice therefore means extending all its lists along
// with maxValue and valueCount.
TEST (ParameterTable, ValueListsHaveOneEntryPerValue)
{
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        const auto numValues = static_cast<std::size_t> (d.valueCount);
        if (! d.valueLabels.empty())
        {
            EXPECT_EQ (d.valueLabels.size(), numValues) << "index " << d.index;
        }
        if (! d.stateRects.empty())
        {
            EXPECT_EQ (d.stateRects.size(), numValues) << "index " << d.index;
        }

        // Both lists are read with the same index below, so unequal lengths must end the test
        // first.
        ASSERT_EQ (d.hostValueTexts.size(), d.valueLabels.size()) << "index " << d.index;
        for (std::size_t v = 0; v < d.valueLabels.size(); ++v)
            EXPECT_EQ (std::string (d.hostValueTexts[v]), std::string (d.name) + ": " + d.valueLabels[v]);

        // Only the choice class carries exclusion flags, one per value. Other classes keep the
        // list empty, even two-state switches such as power.
        const bool isChoice = d.valueClass == ValueClass::choice;
        EXPECT_EQ (d.excludedValues.size(), isChoice ? numValues : 0u) << "index " << d.index;
        // The flags exist but none is set, so no choice is excluded in this table.
        EXPECT_TRUE (std::none_of (d.excludedValues.begin(), d.excludedValues.end(), [] (bool b) { return b; }));
    }
}

TEST (ParameterTable, SwitchesAndChoicesAreDiscreteToTheHost)
{
    // Lists the 17 parameters whose values have names. The loop tests both directions: those
    // listed need automationKind 1 and labels, and the others need 0 and none.
    const std::set<std::int32_t> discrete = { 0, 3, 4, 7, 8, 10, 14, 15, 16, 17, 18, 21, 24, 27, 28, 29, 30 };
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        EXPECT_EQ (d.automationKind, discrete.count (d.index) != 0 ? 1 : 0) << "index " << d.index;
        EXPECT_EQ (! d.valueLabels.empty(), discrete.count (d.index) != 0) << "index " << d.index;
    }
}

TEST (ParameterTable, OnlyTheDecibelGainsDragVerticallyWithAHalfDecibelMediumStep)
{
    // The two gains, the two tilt gains and the input and output trims. Each property is compared
    // with membership in this set, so a decibel parameter missing from the list fails just like a
    // listed one with the wrong class.
    const std::set<std::int32_t> gains = { 1, 2, 5, 6, 31, 32 };
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        const bool isGain = gains.count (d.index) != 0;
        EXPECT_EQ (d.horizontal, ! isGain) << "index " << d.index;
        EXPECT_EQ (d.valueClass == ValueClass::decibels, isGain) << "index " << d.index;
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        EXPECT_EQ (d.mediumStep, (isGain ? StepRatio { 1, 2 } : StepRatio { 1, 1 })) << "index " << d.index;
    }
}

// Starts from the low end of a pair and follows rangeHigh to its partner. High ends enter neither
// branch when their own turn comes, because they are checked from the low side. Records outside
// any pair must hold the neutral values.
TEST (ParameterTable, RangeEndsPointAtEachOther)
{
    int numPairs = 0;
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        if (d.rangeHigh >= 0)
        {
            ++numPairs;
            // at() turns a partner index beyond the table into an exception, where an unchecked
            // read could go anywhere.
            const ParameterDescriptor& high = kParameterDescriptors.at (static_cast<std::size_t> (d.rangeHigh));
            EXPECT_EQ (high.rangeLow, d.index);
            EXPECT_EQ (high.rangeHigh, -1);
            EXPECT_EQ (d.rangeLow, -1);
            EXPECT_EQ (d.rangeFactor, 2.0f);
            EXPECT_EQ (high.rangeFactor, 0.5f);
            EXPECT_TRUE (d.hasAltBounds && high.hasAltBounds);
        }
        else if (d.rangeLow < 0)
        {
            EXPECT_EQ (d.rangeFactor, -1.0f) << "index " << d.index;
            EXPECT_FALSE (d.hasAltBounds) << "index " << d.index;
            expectRect (d.altBounds, 0, 0, 0, 0, "no alt bounds");
        }
    }
    // Without this count the loop would pass on a table in which no record names a partner.
    EXPECT_EQ (numPairs, 2);
    EXPECT_EQ (kParameterDescriptors[22].rangeHigh, 23);
    EXPECT_EQ (kParameterDescriptors[25].rangeHigh, 26);
}

// Follows each link from its switch through the leader to the followers, and checks that the
// records at both ends point back. A link is stored in all of these records, so changing one means
// changing the switch, the leader and the follower together.
TEST (ParameterTable, LinkSwitchesLeadersAndFollowersAgree)
{
    int numLeaders = 0;
    int numFollowers = 0;
    for (const ParameterDescriptor& linkSwitch : kParameterDescriptors)
    {
        // Each map entry goes from a leader index to its followers. Index 21, for example, links
        // 22 to 25, 23 to 26 and 24 to 27. Most records have an empty map and pass straight
        // through.
        for (const auto& [leaderIndex, followers] : linkSwitch.linkMap)
        {
            const ParameterDescriptor& leader = kParameterDescriptors.at (static_cast<std::size_t> (leaderIndex));
            EXPECT_TRUE (leader.isLinkLeader);
            EXPECT_EQ (leader.linkSwitch, linkSwitch.index);
            EXPECT_EQ (leader.linkFollowers, followers);
            for (std::int32_t followerIndex : followers)
            {
                const ParameterDescriptor& follower = kParameterDescriptors.at (static_cast<std::size_t> (followerIndex));
                EXPECT_TRUE (follower.isLinkFollower);
                EXPECT_EQ (follower.linkLeader, leaderIndex);
                EXPECT_EQ (follower.followerLinkSwitch, linkSwitch.index);
                EXPECT_EQ (follower.linkInverted, 0);
            }
        }
    }
    // Counts the flags separately from the maps. The maps below name four leaders and four
    // followers, so a record flagged without appearing in a map raises the total and fails.
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        numLeaders += d.isLinkLeader ? 1 : 0;
        numFollowers += d.isLinkFollower ? 1 : 0;
    }
    EXPECT_EQ (numLeaders, 4);
    EXPECT_EQ (numFollowers, 4);

    EXPECT_EQ (kParameterDescriptors[18].linkMap, (std::map<std::int32_t, IndexList> { { 19, { 20 } } }));
    EXPECT_EQ (kParameterDescriptors[21].linkMap, (std::map<std::int32_t, IndexList> { { 22, { 25 } }, { 23, { 26 } }, { 24, { 27 } } }));
}

TEST (ParameterTable, SoloSwitchesExcludeEachOther)
{
    // Requires every exclusion to be mutual: if one switch lists another, the other must list it
    // in return.
    for (const ParameterDescriptor& d : kParameterDescriptors)
        for (std::int32_t other : d.exclusiveWith)
        {
            const IndexList& back = kParameterDescriptors.at (static_cast<std::size_t> (other)).exclusiveWith;
            EXPECT_NE (std::find (back.begin(), back.end(), d.index), back.end()) << d.index << " and " << other;
        }
    EXPECT_EQ (kParameterDescriptors[3].exclusiveWith, IndexList { 7 });
    EXPECT_EQ (kParameterDescriptors[7].exclusiveWith, IndexList { 3 });
}

TEST (ParameterTable, DimmingTargetsNameEveryDimmedControlOnce)
{
    // Merges the lists for all trigger values of a rule and compares the result with the target
    // list. Sets are compared, so order does not matter here. A target named twice would vanish in
    // the set, which is why the sizes are compared first.
    const auto expectTargets = [] (const std::map<float, IndexList>& rule, const IndexList& targets, std::int32_t index) {
        std::set<std::int32_t> dimmed;
        for (const auto& entry : rule)
            dimmed.insert (entry.second.begin(), entry.second.end());
        const std::set<std::int32_t> targetSet (targets.begin(), targets.end());
        EXPECT_EQ (targetSet.size(), targets.size()) << "index " << index << " lists a target twice";
        EXPECT_EQ (targetSet, dimmed) << "index " << index;
    };
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        expectTargets (d.inactiveWhen, d.inactiveTargets, d.index);
        expectTargets (d.sketchInactiveWhen, d.sketchTargets, d.index);
        // A control that dimmed itself would be among its own targets; the rule lists must leave
        // it out.
        for (const auto& entry : d.inactiveWhen)
            EXPECT_EQ (std::count (entry.second.begin(), entry.second.end(), d.index), 0) << "index " << d.index << " dims itself";
    }

    // Master off dims every other control and the three sketch views.
    const ParameterDescriptor& power = kParameterDescriptors[0];
    // Checks that the key exists before at() is used, since at() throws for a missing key.
    ASSERT_EQ (power.inactiveWhen.count (0.0f), 1u);
    // 32 is the full table of 33 without the power switch itself.
    EXPECT_EQ (power.inactiveWhen.at (0.0f).size(), 32u);
    EXPECT_EQ (power.sketchInactiveWhen.at (0.0f), (IndexList { 2, 3, 4 }));
    // Names the same views as the rule above in another order. The set comparison accepts either
    // order, so the stored sequence needs this exact check.
    EXPECT_EQ (power.sketchTargets, (IndexList { 3, 4, 2 }));
    // Stored orders are kept as given.
    EXPECT_EQ (kParameterDescriptors[21].inactiveWhen.at (1.0f), (IndexList { 27, 26, 25 }));
    // The target list runs 13, 11, while the rule of the same record at 4 Hz holds 11, 13. Sorting
    // either list would break a test.
    EXPECT_EQ (kParameterDescriptors[12].inactiveTargets, (IndexList { 13, 11 }));
    EXPECT_EQ (kParameterDescriptors[28].inactiveTargets, (IndexList { 1, 4, 19, 3, 2, 24, 23, 22 }));
}

TEST (ParameterTable, VersionHintsStayThoseHostsAlreadyStored)
{
    // The boundary lies between indices 27 and 28. A record appended at the end would be held to
    // the second number, the one shared by 28 to 32.
    for (const ParameterDescriptor& d : kParameterDescriptors)
        EXPECT_EQ (d.versionHint, d.index <= 27 ? 197889 : 199680) << "index " << d.index;
}

TEST (ParameterTable, FieldsThisProductLeavesUnusedHoldNeutralValues)
{
    // Neutral means an empty list, zero or false, except for linkGroup, where zero would be a
    // group number and -1 stands for none.
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        SCOPED_TRACE (d.index);
        EXPECT_TRUE (d.auxIndexList.empty() && d.auxItems.empty() && d.inactiveListsA.empty() && d.inactiveListsB.empty());
        EXPECT_TRUE (d.dimSources.empty() && d.choiceOrder.empty() && d.choiceItems.empty() && d.choiceExtras.empty());
        EXPECT_TRUE (d.localisedFormats.empty() && d.busLayoutRules.empty() && d.busLayoutLists.empty() && d.localisedNames.empty());
        EXPECT_TRUE (d.localisedValueLabels.empty());
        EXPECT_EQ (d.valueTextStyle, 0);
        EXPECT_EQ (d.updateMode, 0);
        EXPECT_EQ (d.dimMode, 0);
        EXPECT_EQ (d.linkGroup, -1);
        EXPECT_EQ (d.tempoFactor, 0.0f);
        EXPECT_FALSE (d.spareFlag);
        EXPECT_FALSE (d.trailingFields.flag);
        // Fatal because the next line reads the first font entry.
        ASSERT_EQ (d.textFonts.size(), 1u);
        EXPECT_EQ (d.textFonts[0].languageMap, (std::map<std::string, std::int32_t> { { "", 0 } }));
    }
}

// Spells out one slider record in full as a reference for the decibel faders. The general tests
// above check how fields relate; this one fixes the actual numbers.
TEST (ParameterTable, MidGainRecordHoldsItsDefinition)
{
    const ParameterDescriptor& d = kParameterDescriptors[1];
    EXPECT_EQ (d.focusOrder, 1);
    EXPECT_EQ (d.defaultValue, 0.0f);
    EXPECT_EQ (d.minValue, -96.0f);
    EXPECT_EQ (d.maxValue, 12.0f);
    EXPECT_FALSE (d.horizontal);
    EXPECT_EQ (d.mediumStep, (StepRatio { 1, 2 }));
    EXPECT_EQ (d.resolution, (StepRatio { 1, 10 }));
    EXPECT_EQ (d.coarseStep, (StepRatio { 3, 1 }));
    EXPECT_STREQ (d.name, "Mid Gain");
    EXPECT_STREQ (d.compactName, "MidGain");
    EXPECT_STREQ (d.shortIds[0], "mg");
    expectColours (d, { 49, 95, 148, 49, 95, 148 });
    expectRect (d.bounds, 0, 36, 97, 176, "bounds");
    expectRect (d.faceBounds, 0, 18, 97, 140, "faceBounds");
    EXPECT_EQ (d.edgeMeasures, (std::array<float, 2> { 1.5f, 2.0f }));
    EXPECT_EQ (d.labelAnchor, (std::array<float, 2> { 93.5f, 172.0f }));
    EXPECT_EQ (d.cornerRadius, 4.0f);
    EXPECT_EQ (d.valueClass, ValueClass::decibels);
    EXPECT_EQ (d.controlKind, ParameterKind::slider);
    EXPECT_EQ (d.controlStyle, 0);
    EXPECT_EQ (d.textTone, 0);
    EXPECT_EQ (d.textFonts[0].fontFamily, 4);
    EXPECT_EQ (d.textFonts[0].pointSize, 17.0f);
    EXPECT_EQ (d.automationKind, 0);
    EXPECT_EQ (d.valueCurve, 2);
    EXPECT_EQ (d.panel, 0);
    EXPECT_EQ (d.handleExtent, 51);
    EXPECT_STREQ (d.unit, "dB");
    EXPECT_STREQ (d.format, "%0.1f");
    ASSERT_EQ (d.specialValues.size(), 1u);
    // The special value sits at the minimum, so the bottom of the fader reads "-Inf" and not
    // "-96.0".
    EXPECT_EQ (d.specialValues[0].value, -96.0f);
    EXPECT_STREQ (d.specialValues[0].label, "-Inf");
    EXPECT_TRUE (d.inactiveWhen.empty());
    EXPECT_TRUE (d.detents.empty());
    // Each row holds a value and the two ends of its mark in pixels, always 16 apart. Positions
    // grow as the gain falls: 12 starts at 10, 0 at about 52.9 and -96 at 150. The rows follow the
    // stored order, which is not sorted by value.
    const std::vector<std::array<float, 3>> marks = { { -96, 150, 166 }, { 12, 10, 26 }, { 0, 52.940144f, 68.94014f },
                                                      { -24, 104.740036f, 120.740036f }, { -12, 83.28956f, 99.28956f },
                                                      { 6, 33.328102f, 49.328102f } };
    // Must be fatal, because the loop indexes both lists up to the expected length.
    ASSERT_EQ (d.scaleMarks.size(), marks.size());
    for (std::size_t m = 0; m < marks.size(); ++m)
    {
        EXPECT_EQ (d.scaleMarks[m].value, marks[m][0]);
        EXPECT_EQ (d.scaleMarks[m].fromPixels, marks[m][1]);
        EXPECT_EQ (d.scaleMarks[m].toPixels, marks[m][2]);
    }
    EXPECT_EQ (d.valueCount, 1081.0f);
    EXPECT_TRUE (d.excludedValues.empty());
    EXPECT_EQ (d.groupCode, -1);
    EXPECT_FALSE (d.optionFlag);
}

TEST (ParameterTable, StereoWidthModeRecordHoldsItsDefinition)
{
    const ParameterDescriptor& d = kParameterDescriptors[10];
    EXPECT_EQ (d.focusOrder, 11);
    EXPECT_EQ (d.maxValue, 5.0f);
    EXPECT_EQ (d.valueClass, ValueClass::choice);
    EXPECT_EQ (d.controlKind, ParameterKind::arrowChoice);
    EXPECT_EQ (d.controlStyle, 2);
    expectRect (d.bounds, 249, 212, 142, 68, "bounds");
    expectRect (d.faceBounds, 17, 15, 108, 26, "faceBounds");
    EXPECT_EQ (d.labelAnchor, (std::array<float, 2> { 138.5f, 64.0f }));
    // Half the face height of 26.
    EXPECT_EQ (d.cornerRadius, 13.0f);
    EXPECT_EQ (d.handleExtent, 108);
    EXPECT_EQ (d.textFonts[0].pointSize, 18.0f);
    // Compares the pointer itself: a parameter without a unit holds null, not an empty string.
    EXPECT_EQ (d.unit, nullptr);
    const std::vector<std::string> labels = { "Standard", "Natural", "Shuffler A", "Shuffler B", "Shuffler C", "M/S Blend" };
    // Copies the labels into strings so that their text is compared and not the addresses of the
    // literals.
    EXPECT_EQ (std::vector<std::string> (d.valueLabels.begin(), d.valueLabels.end()), labels);
    EXPECT_STREQ (d.hostValueTexts[2], "Stereo Width Mode: Shuffler A");
    ASSERT_EQ (d.stateRects.size(), 6u);
    // State rectangles use the same coordinates as bounds here, not those of faceBounds. Adding
    // the offsets gives 249 + 17 = 266 and 212 + 15 = 227, with the face size of 108 by 26. Moving
    // this control therefore means changing both.
    expectRect (d.stateRects[5], 266, 227, 108, 26, "stateRects");
    EXPECT_EQ (d.excludedValues, std::vector<bool> (6, false));
    EXPECT_EQ (d.automationKind, 1);
    EXPECT_TRUE (d.optionFlag);
}

TEST (ParameterTable, MonoBelowFreqRecordHoldsItsDefinition)
{
    const ParameterDescriptor& d = kParameterDescriptors[12];
    EXPECT_EQ (d.minValue, 4.0f);
    EXPECT_EQ (d.maxValue, 24000.0f);
    EXPECT_EQ (d.defaultValue, 4.0f);
    // With a resolution of 1 Hz, 24000 - 4 + 1 = 23997.
    EXPECT_EQ (d.valueCount, 23997.0f);
    EXPECT_EQ (d.valueCurve, 1);
    EXPECT_EQ (d.valueClass, ValueClass::hertz);
    EXPECT_STREQ (d.unit, "Hz");
    expectColours (d, { 89, 98, 108, 112, 123, 136 });
    // Both ends of the range read as words: the first entry is "Off" and the second, at 24000, is
    // "Mono".
    ASSERT_EQ (d.specialValues.size(), 2u);
    EXPECT_STREQ (d.specialValues[0].label, "Off");
    EXPECT_EQ (d.specialValues[1].value, 24000.0f);
    EXPECT_STREQ (d.specialValues[1].label, "Mono");
    // Steps through the usual third-octave frequencies in whole hertz, so 31 stands where that
    // series has 31.5. The range limits 4 and 24000 are added at the ends, making 34 entries.
    const std::vector<float> detents = { 4, 16, 20, 25, 31, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500,
                                         630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000,
                                         12500, 16000, 20000, 24000 };
    EXPECT_EQ (d.detents, detents);
    // The tilt ranges start at 10 and not at 4, so their first detent differs although the number
    // of entries is the same.
    EXPECT_EQ (kParameterDescriptors[25].detents.front(), 10.0f);
    EXPECT_EQ (kParameterDescriptors[25].detents.size(), 34u);
    ASSERT_EQ (d.scaleMarks.size(), 4u);
    EXPECT_EQ (d.scaleMarks[0].fromPixels, 66.58086f);
    EXPECT_EQ (d.scaleMarks[1].toPixels, 118.047935f);
    // At 4, which reads as "Off", the strength and bass makeup controls are dimmed.
    EXPECT_EQ (d.inactiveWhen.at (4.0f), (IndexList { 11, 13 }));
}

TEST (ParameterTable, TiltRangeAndPowerToggleRecordsHoldTheirDefinitions)
{
    // Index 23 is the high end of the mid tilt range and 22 the low end. Their alternative bounds
    // share a width of 168 but differ in height, 45 against 35.
    const ParameterDescriptor& high = kParameterDescriptors[23];
    EXPECT_EQ (high.defaultValue, 20000.0f);
    expectRect (high.faceBounds, 25, 0, 118, 80, "faceBounds");
    expectRect (high.altBounds, 0, 0, 168, 45, "altBounds");
    expectRect (kParameterDescriptors[22].altBounds, 0, 0, 168, 35, "altBounds");
    EXPECT_EQ (high.labelAnchor, (std::array<float, 2> { 164.5f, 41.0f }));
    EXPECT_TRUE (high.isLinkLeader);
    EXPECT_EQ (high.linkFollowers, IndexList { 26 });
    expectColours (high, { 58, 84, 146, 72, 105, 182 });
    EXPECT_EQ (high.groupCode, 0);
    EXPECT_EQ (high.panel, 2);

    const ParameterDescriptor& midOnOff = kParameterDescriptors[28];
    EXPECT_EQ (midOnOff.controlKind, ParameterKind::toggle);
    EXPECT_EQ (midOnOff.controlStyle, 7);
    EXPECT_EQ (midOnOff.textFonts[0].fontFamily, 3);
    EXPECT_EQ (midOnOff.textFonts[0].pointSize, 14.0f);
    ASSERT_EQ (midOnOff.stateRects.size(), 2u);
    // State rectangles are ordered by value, so entry 0 is off and entry 1 is on. The two
    // positions differ only in y, by 13 pixels.
    expectRect (midOnOff.stateRects[0], 2, 16.5f, 17, 17, "off position");
    expectRect (midOnOff.stateRects[1], 2, 3.5f, 17, 17, "on position");
    // Switching Mid off dims only sketch view 3, while the power switch dims 2, 3 and 4.
    EXPECT_EQ (midOnOff.sketchInactiveWhen.at (0.0f), IndexList { 3 });
    EXPECT_EQ (midOnOff.focusOrder, 0);

    const ParameterDescriptor& outputTrim = kParameterDescriptors[32];
    // The plus sign is plain text in the format and would be printed for any number. The value
    // text tests expect "0.0" and "-2.0" without it, so the formatter has to deal with the sign
    // itself.
    EXPECT_STREQ (outputTrim.format, "+%0.1f");
    EXPECT_EQ (outputTrim.unit, nullptr);
    EXPECT_EQ (outputTrim.textTone, 2);
    EXPECT_EQ (outputTrim.textFonts[0].fontFamily, 5);
    EXPECT_EQ (outputTrim.edgeMeasures, (std::array<float, 2> { 2.0f, 1.5f }));
    EXPECT_EQ (outputTrim.cornerRadius, 0.0f);
    expectColours (outputTrim, { 255, 255, 255, 255, 255, 255 });
}

// Changes several kinds of container in a copy, including a map nested in a font entry, and then
// checks the table. If any of them shared storage with the original, the sizes below would change.
TEST (ParameterTable, CopiedRecordStaysIndependentOfTheTable)
{
    ParameterDescriptor copy = kParameterDescriptors[0];
    copy.valueLabels.push_back ("Maybe");
    copy.inactiveWhen[0.0f].clear();
    copy.sketchTargets.clear();
    copy.textFonts[0].languageMap["en"] = 1;
    copy.excludedValues.push_back (true);

    const ParameterDescriptor& original = kParameterDescriptors[0];
    EXPECT_EQ (original.valueLabels.size(), 2u);
    EXPECT_EQ (original.inactiveWhen.at (0.0f).size(), 32u);
    EXPECT_EQ (original.sketchTargets.size(), 3u);
    EXPECT_EQ (original.textFonts[0].languageMap.size(), 1u);
    EXPECT_TRUE (original.excludedValues.empty());

    // Repeats the check between two copies by clearing a list in the first after the second was
    // made from it.
    ParameterDescriptor second = copy;
    copy.hostValueTexts.clear();
    EXPECT_EQ (second.hostValueTexts.size(), 2u);
    EXPECT_STREQ (second.hostValueTexts[1], "Master On/Off: On");
}

// The fields the parameter controls read beside the table.
TEST (ParameterTableControlFields, ValuesTheControlsRelyOn)
{
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        // The five frequency parameters: Mono Below Freq and the low and high ends of both tilt
        // ranges. Only these have noteEntry and tempoSyncOff set.
        const bool frequency = d.index == 12 || d.index == 22 || d.index == 23 || d.index == 25 || d.index == 26;
        EXPECT_EQ (d.noteEntry, frequency ? 1 : 0) << d.index;
        EXPECT_EQ (d.tempoSyncOff, frequency ? 1 : 0) << d.index;
        EXPECT_EQ (d.momentary, 0) << d.index;
        EXPECT_EQ (d.tempoFactor, 0.0f) << d.index;
        EXPECT_EQ (d.stepFilter, 0) << d.index;
        // The empty braces give an array of three zeros.
        EXPECT_EQ (d.forwarding, (std::array<std::int32_t, 3> {})) << d.index;
        EXPECT_EQ (ControlFields::linkGroupA (d), 0) << d.index;
        EXPECT_FALSE (d.reversed) << d.index;
    }
    // The dark theme's accent is the lighter triple.
    const auto light = ControlFields::accentColour (kParameterDescriptors[11], 0);
    const auto dark = ControlFields::accentColour (kParameterDescriptors[11], 1);
    // The sum of the three components serves as a simple measure of brightness.
    EXPECT_GT (dark[0] + dark[1] + dark[2], light[0] + light[1] + light[2]);
    // The expected size is the width and height of the Mid Gain bounds checked earlier, not those
    // of its smaller faceBounds.
    EXPECT_EQ (ControlFields::controlSize (kParameterDescriptors[1]), (std::array<float, 2> { 97, 176 }));
}
