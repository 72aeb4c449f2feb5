/*
 * Ties each parameter name used in code to the table record it is meant to address. A handwritten
 * list pairs every enumerator with its record's identifier, and one loop looks each enumerator up
 * in the descriptor table and compares the text. Adding a parameter means extending the
 * enumeration, the table and this list together, since their sizes must agree.
 */
#include "product/ParameterIndex.h"
#include "product/ParameterTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
struct NamedIndex
{
    TWK0047Param::Index index;
    const char* compactName; // the record's identifier
};

using namespace TWK0047Param;

// Written out by hand on purpose: a name that drifts from its record (a
// renumbered enumerator, a reordered table) must fail here.
constexpr NamedIndex namedIndexes[] = {
    { power, "MasterOnOff" },
    { midGain, "MidGain" },
    { midTiltGain, "MidTiltGain" },
    { midSolo, "MidSolo" },
    { midMute, "MidMute" },
    { sideGain, "SideGain" },
    { sideTiltGain, "SideTiltGain" },
    { sideSolo, "SideSolo" },
    { sideMute, "SideMute" },
    { stereoWidth, "StereoWidth" },
    { stereoWidthMode, "StereoWidthMode" },
    { monoBelowStrength, "MonoBelowStrength" },
    { monoBelowFreq, "MonoBelowFreq" },
    { monoBelowBassMakeup, "MonoBelowBassMakeup" },
    { monoBelowListen, "MonoBelowListen" },
    { inputMode, "InputMode" },
    { outputMode, "OutputMode" },
    { flip, "FlipLR" },
    { advancedPanLink, "AdvancedPanLink" },
    { midPan, "MidPan" },
    { sidePan, "SidePan" },
    { advancedTiltLink, "AdvancedTiltLink" },
    { midTiltRangeLow, "MidTiltRangeLow" },
    { midTiltRangeHigh, "MidTiltRangeHigh" },
    { midTiltLoudnessMode, "MidTiltLoudnessMode" },
    { sideTiltRangeLow, "SideTiltRangeLow" },
    { sideTiltRangeHigh, "SideTiltRangeHigh" },
    { sideTiltLoudnessMode, "SideTiltLoudnessMode" },
    { midOnOff, "MidOnOff" },
    { sideOnOff, "SideOnOff" },
    { monoBelowOnOff, "MonoBelowOnOff" },
    { inputGain, "PreprocessInputGain" },
    { outputGain, "PostprocessOutputGain" },
};
} // namespace

TEST (ParameterIndex, EveryNameAddressesTheRecordWithItsIdentifier)
{
    // Both sizes are checked first, because the loop indexes the table by enumerator.
    ASSERT_EQ (static_cast<std::size_t> (count), kParameterDescriptors.size());
    ASSERT_EQ (std::size (namedIndexes), kParameterDescriptors.size());

    std::set<unsigned> seen;
    for (const NamedIndex& named : namedIndexes)
    {
        // Must stay ahead of the table lookup below, which would otherwise read past the end for
        // an index of count or more.
        ASSERT_LT (named.index, count) << named.compactName;
        // insert reports false for a repeated index. With as many names as records, each in range
        // and none repeated, every record is covered exactly once.
        EXPECT_TRUE (seen.insert (named.index).second) << "two names for index " << named.index;
        // Building a std::string makes this a comparison of characters rather than of pointers.
        EXPECT_EQ (std::string (kParameterDescriptors[named.index].compactName), named.compactName)
            << "index " << named.index;
    }
}
