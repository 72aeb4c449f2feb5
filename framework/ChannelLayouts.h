#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** The product's numbering of speaker arrangements (see product/BusLayouts.h):
    0 mono, 1 stereo, 2 L C R, ... 24 9.1.6, and -1 for every other channel
    set, the empty one included.

    Threading: pure functions, any thread. They allocate (JUCE channel sets
    hold their channel types in a bit set that copies), so not on the audio
    thread. */
namespace ChannelLayouts
{
/** The channel set of a layout number; the empty set for any number outside
    0..24. */
juce::AudioChannelSet channelSetForLayout (int layout);

/** The first layout number whose set has exactly the channel types of set;
    -1 when none does (discrete and ambisonic sets, the empty set). */
int layoutForChannelSet (const juce::AudioChannelSet& set);

/** The DSP's speaker code of one JUCE channel type: the type itself for 1..23,
    24 and 25 for the top side pair, 26..29 for the first-order ambisonic
    channels W, X, Y, Z; 0 for anything else. */
int speakerCodeForChannelType (juce::AudioChannelSet::ChannelType type) noexcept;

/** One speaker code per channel of set, in the set's channel order. */
std::vector<int> speakerCodesOf (const juce::AudioChannelSet& set);
} // namespace ChannelLayouts
