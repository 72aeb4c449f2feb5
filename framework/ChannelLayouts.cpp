/*
 * Translates between layout numbers, JUCE channel sets and the DSP's speaker codes. One table of
 * channel types serves both directions: a number indexes it to build a set, and a set is
 * identified by building the candidates in turn and comparing. Speaker codes are worked out
 * separately, channel by channel, so they also cover sets that have no layout number.
 */
#include "framework/ChannelLayouts.h"

#include <array>
#include <initializer_list>

namespace ChannelLayouts
{
using juce::AudioChannelSet;

namespace
{
/** The channel types of each layout number (JUCE's type numbers). Written out
    rather than taken from JUCE's named sets, since this JUCE lacks some of
    them (7.0.6, 9.0.4, 9.0.6, 9.1.4). */
const std::array<std::initializer_list<int>, 25> layoutChannelTypes { {
    { 3 },                                                        // 0 mono
    { 1, 2 },                                                     // 1 stereo
    { 1, 2, 3 },                                                  // 2 L C R
    { 1, 2, 3, 9 },                                               // 3 L C R S
    { 1, 2, 5, 6 },                                               // 4 quadraphonic
    { 1, 2, 3, 5, 6 },                                            // 5 5.0
    { 1, 2, 3, 4, 5, 6 },                                         // 6 5.1
    { 1, 2, 3, 4, 5, 6, 28, 29 },                                 // 7 5.1.2
    { 1, 2, 3, 4, 5, 6, 13, 15, 16, 18 },                         // 8 5.1.4
    { 1, 2, 3, 5, 6, 9 },                                         // 9 6.0
    { 1, 2, 3, 4, 5, 6, 9 },                                      // 10 6.1
    { 1, 2, 3, 10, 11, 20, 21 },                                  // 11 7.0
    { 1, 2, 3, 5, 6, 7, 8 },                                      // 12 7.0 SDDS
    { 1, 2, 3, 10, 11, 20, 21, 28, 29 },                          // 13 7.0.2
    { 1, 2, 3, 10, 11, 13, 15, 16, 18, 20, 21 },                  // 14 7.0.4
    { 1, 2, 3, 10, 11, 13, 15, 16, 18, 20, 21, 28, 29 },          // 15 7.0.6
    { 1, 2, 3, 4, 10, 11, 20, 21 },                               // 16 7.1
    { 1, 2, 3, 4, 5, 6, 7, 8 },                                   // 17 7.1 SDDS
    { 1, 2, 3, 4, 10, 11, 20, 21, 28, 29 },                       // 18 7.1.2
    { 1, 2, 3, 4, 10, 11, 13, 15, 16, 18, 20, 21 },               // 19 7.1.4
    { 1, 2, 3, 4, 10, 11, 13, 15, 16, 18, 20, 21, 28, 29 },       // 20 7.1.6
    { 1, 2, 3, 10, 11, 13, 15, 16, 18, 20, 21, 22, 23 },          // 21 9.0.4
    { 1, 2, 3, 10, 11, 13, 15, 16, 18, 20, 21, 22, 23, 28, 29 },  // 22 9.0.6
    { 1, 2, 3, 4, 10, 11, 13, 15, 16, 18, 20, 21, 22, 23 },       // 23 9.1.4
    { 1, 2, 3, 4, 10, 11, 13, 15, 16, 18, 20, 21, 22, 23, 28, 29 } // 24 9.1.6
} };
} // namespace

AudioChannelSet channelSetForLayout (int layout)
{
    // Tested before the conversion to an unsigned index, where a negative number would become a
    // huge one.
    if (layout < 0 || layout >= static_cast<int> (layoutChannelTypes.size()))
        return AudioChannelSet::disabled();
    AudioChannelSet set;
    // A channel set records which types are present, so the order within a table row has no effect
    // on the result.
    for (const int type : layoutChannelTypes[static_cast<std::size_t> (layout)])
        set.addChannel (static_cast<AudioChannelSet::ChannelType> (type));
    return set;
}

int layoutForChannelSet (const AudioChannelSet& set)
{
    // The position in the table is the layout number, so rows must not be reordered. No two rows
    // hold the same types, which makes the first match the only one: types 1 to 6 match at 6, 5.1.
    for (int layout = 0; layout < static_cast<int> (layoutChannelTypes.size()); ++layout)
        if (channelSetForLayout (layout) == set)
            return layout;
    // The empty set also ends here, as every row has at least one channel.
    return -1;
}

int speakerCodeForChannelType (AudioChannelSet::ChannelType type) noexcept
{
    const int t = static_cast<int> (type);
    // Up to 23 both numberings agree. Above that they part: JUCE's top side left is type 28 but
    // speaker code 24, so the remaining types need the explicit cases.
    if (t >= 1 && t <= 23)
        return t;
    switch (type)
    {
        case AudioChannelSet::topSideLeft:   return 24;
        case AudioChannelSet::topSideRight:  return 25;
        case AudioChannelSet::ambisonicACN0: return 26; // W
        // The codes run W, X, Y, Z while ACN order is W, Y, Z, X, hence ACN 3 ahead of 1 and 2.
        case AudioChannelSet::ambisonicACN3: return 27; // X
        case AudioChannelSet::ambisonicACN1: return 28; // Y
        case AudioChannelSet::ambisonicACN2: return 29; // Z
        default: return 0;
    }
}

std::vector<int> speakerCodesOf (const AudioChannelSet& set)
{
    std::vector<int> codes;
    // JUCE lists the types in ascending order, so 5.1.2 gives 1 to 6, then 24 and 25. An unknown
    // type still adds its 0, which keeps each code at the index of its channel.
    for (const auto type : set.getChannelTypes())
        codes.push_back (speakerCodeForChannelType (type));
    return codes;
}
} // namespace ChannelLayouts
