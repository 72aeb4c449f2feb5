#pragma once

#include "product/KeyedTable.h"

#include <cstdint>
#include <vector>

/** Bus layout numbers name speaker arrangements: -1 none, 0 mono, 1 stereo,
    2 L C R, 3 L C R S, 4 quadraphonic, 5 5.0, 6 5.1, 7 5.1.2, 8 5.1.4, 9 6.0,
    10 6.1, 11 7.0, 12 7.0 SDDS, 13 7.0.2, 14 7.0.4, 15 7.0.6, 16 7.1,
    17 7.1 SDDS, 18 7.1.2, 19 7.1.4, 20 7.1.6, 21 9.0.4, 22 9.0.6, 23 9.1.4,
    24 9.1.6. The processor turns a number into its channel set when it
    declares its buses. */
struct BusLayoutPair
{
    std::int32_t input = -1;
    std::int32_t output = -1;

    bool operator== (const BusLayoutPair& other) const noexcept { return input == other.input && output == other.output; }
};

/** Layout number to channel count, the 26 numbers above; "none" counts -1.
    Built by static initialisation (it allocates): read it from functions,
    never from another static initialiser. Any thread reads it without locking. */
extern const KeyedTable<std::int32_t, std::int32_t> layoutChannelCounts;

/** The (input, output) layouts the product supports, in order of preference:
    stereo in, stereo out. Same lifetime rules as layoutChannelCounts. */
extern const std::vector<BusLayoutPair> supportedBusLayouts;

/** Of the pairs whose input and output are each at most stereo, the one with
    the most channels in total; the earlier pair wins a tie. A side may be none
    (-1, counted as -1 channels), as for a product without an input. (-1, -1),
    which names no layout, when no pair qualifies. A layout number missing from
    layoutChannelCounts throws std::out_of_range ("map::at:  key not found"). */
BusLayoutPair chooseDefaultBusLayouts (const std::vector<BusLayoutPair>& candidates);

/** The layouts of the processor's "Input" and "Output" buses:
    chooseDefaultBusLayouts of supportedBusLayouts, (1, 1) for this product. */
BusLayoutPair defaultBusLayouts();
