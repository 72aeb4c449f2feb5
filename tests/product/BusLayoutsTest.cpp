/*
 * Checks how a default input and output layout pair is picked from candidates, and the table that
 * turns a layout number into a channel count. Pairs go through describe before comparison, so a
 * failure prints both numbers. The choice relies on the table: a candidate with an unknown number
 * ends in the table's own exception.
 */
#include "product/BusLayouts.h"
#include "tests/support/ErrorText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
std::string describe (const BusLayoutPair& pair)
{
    return "(" + std::to_string (pair.input) + ", " + std::to_string (pair.output) + ")";
}
} // namespace

TEST (BusLayouts, TheProductDeclaresStereoInAndStereoOut)
{
    EXPECT_EQ (describe (defaultBusLayouts()), "(1, 1)");
}

TEST (BusLayouts, OnlyLayoutsUpToStereoQualifyAndTheMostChannelsWin)
{
    struct Case
    {
        std::vector<BusLayoutPair> candidates;
        BusLayoutPair expected;
    };
    // In the fifth row only { 0, 1 } survives: { 1, 6 } has a stereo input, but one oversized side
    // rules out the whole pair. An empty list gives { -1, -1 }, the same answer as a list where
    // nothing qualifies.
    const Case cases[] = {
        { { { 2, 1 } }, { -1, -1 } },            // L C R is more than stereo
        { { { 0, 0 }, { 1, 1 } }, { 1, 1 } },    // more channels win
        { { { 1, 1 }, { 0, 0 } }, { 1, 1 } },
        { { { 1, 0 }, { 0, 1 } }, { 1, 0 } },    // a tie keeps the earlier pair
        { { { 6, 6 }, { 0, 1 }, { 1, 6 } }, { 0, 1 } },
        { {}, { -1, -1 } },
    };

    for (const auto& c : cases)
    {
        const auto chosen = chooseDefaultBusLayouts (c.candidates);
        EXPECT_EQ (describe (chosen), describe (c.expected)) << "first candidate " << (c.candidates.empty() ? "none" : describe (c.candidates.front()));
    }
}

TEST (BusLayouts, ChannelCountsCoverEveryLayoutNumberAndRejectOthersByText)
{
    EXPECT_EQ (layoutChannelCounts.size(), 26u);
    // Counting up from -1 over 26 entries proves that the keys run from -1 to 24 without a gap.
    std::int32_t expectedNumber = -1;
    for (const auto& [number, channels] : layoutChannelCounts)
        EXPECT_EQ (number, expectedNumber++);
    EXPECT_EQ (layoutChannelCounts.at (-1), -1);
    EXPECT_EQ (layoutChannelCounts.at (8), 10);  // 5.1.4
    EXPECT_EQ (layoutChannelCounts.at (24), 16); // 9.1.6

    for (const std::int32_t missing : { -2, 25 })
        EXPECT_EQ (errorTextOf<std::out_of_range> ([missing] { (void) layoutChannelCounts.at (missing); }), "map::at:  key not found")
            << "layout " << missing;

    // A candidate naming an unknown layout fails the same way instead of being skipped.
    EXPECT_THROW (chooseDefaultBusLayouts ({ { 1, 1 }, { 30, 1 } }), std::out_of_range);
}
