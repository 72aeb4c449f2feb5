#pragma once

/** The names of the product's parameter indexes, in the order of the parameter
    table: record i of kParameterDescriptors and kParameterRangeSpecs is the
    parameter named i here. Stored sessions and hosts address parameters by
    these positions, so a name may never move to another number. */
namespace TWK0047Param
{
enum Index : unsigned
{
    power = 0,               // applied by the DSP host, not the chain
    midGain = 1,             // dB, -96 = silence
    midTiltGain = 2,         // dB
    midSolo = 3,
    midMute = 4,
    sideGain = 5,            // dB, -96 = silence
    sideTiltGain = 6,        // dB
    sideSolo = 7,
    sideMute = 8,
    stereoWidth = 9,         // %, 0..200
    stereoWidthMode = 10,    // 0..5
    monoBelowStrength = 11,  // %
    monoBelowFreq = 12,      // Hz, 4..24000
    monoBelowBassMakeup = 13,// %
    monoBelowListen = 14,
    inputMode = 15,          // 0 left/right, 1 mid/side
    outputMode = 16,         // 0 left/right, 1 mid/side
    flip = 17,               // 0 normal, 1 left and right swapped
    advancedPanLink = 18,    // acts on the parameter side only
    midPan = 19,             // -100..100
    sidePan = 20,            // -100..100
    advancedTiltLink = 21,   // acts on the parameter side only
    midTiltRangeLow = 22,    // Hz
    midTiltRangeHigh = 23,   // Hz
    midTiltLoudnessMode = 24,
    sideTiltRangeLow = 25,   // Hz
    sideTiltRangeHigh = 26,  // Hz
    sideTiltLoudnessMode = 27,
    midOnOff = 28,
    sideOnOff = 29,
    monoBelowOnOff = 30,
    inputGain = 31,          // applied by the DSP host
    outputGain = 32,         // applied by the DSP host
    count                    // one past the last name: the number of parameters
};
}

/** The number of parameters: the one place that says it, counted from the
    names above. Tables, arrays and loops over the parameters take their
    length from here; a set of parameters kept as the bits of one 64-bit word
    asserts that they still fit. */
inline constexpr int numParameters = TWK0047Param::count;
