/*
 * Maps layout numbers to channel counts and picks the default pair of input and output layouts
 * from the supported ones by total channels.
 */
#include "product/BusLayouts.h"

const KeyedTable<std::int32_t, std::int32_t> layoutChannelCounts {
    { -1, -1 }, // no layout
    { 0, 1 },   // mono
    { 1, 2 },   // stereo
    { 2, 3 },   // L C R
    { 3, 4 },   // L C R S
    { 4, 4 },   // quadraphonic
    { 5, 5 },   // 5.0
    { 6, 6 },   // 5.1
    { 7, 8 },   // 5.1.2
    { 8, 10 },  // 5.1.4
    { 9, 6 },   // 6.0
    { 10, 7 },  // 6.1
    { 11, 7 },  // 7.0
    { 12, 7 },  // 7.0 SDDS
    { 13, 9 },  // 7.0.2
    { 14, 11 }, // 7.0.4
    { 15, 13 }, // 7.0.6
    { 16, 8 },  // 7.1
    { 17, 8 },  // 7.1 SDDS
    { 18, 10 }, // 7.1.2
    { 19, 12 }, // 7.1.4
    { 20, 14 }, // 7.1.6
    { 21, 13 }, // 9.0.4
    { 22, 15 }, // 9.0.6
    { 23, 14 }, // 9.1.4
    { 24, 16 }, // 9.1.6
};

// Layout 1 on both sides: stereo in, stereo out.
const std::vector<BusLayoutPair> supportedBusLayouts { { 1, 1 } };

BusLayoutPair chooseDefaultBusLayouts (const std::vector<BusLayoutPair>& candidates)
{
    BusLayoutPair best;
    for (const auto& candidate : candidates)
    {
        const auto channels = layoutChannelCounts.at (candidate.input) + layoutChannelCounts.at (candidate.output);
        const auto bestChannels = layoutChannelCounts.at (best.input) + layoutChannelCounts.at (best.output);
        // The pair { 1, 1 } counts 2 + 2 = 4 channels. Layouts above 1 are passed over however
        // many channels they have, and on a tie the earlier candidate stays. If no candidate
        // qualifies, the result is a default-constructed pair.
        if (channels > bestChannels && candidate.input <= 1 && candidate.output <= 1)
            best = candidate;
    }
    return best;
}

BusLayoutPair defaultBusLayouts()
{
    return chooseDefaultBusLayouts (supportedBusLayouts);
}
