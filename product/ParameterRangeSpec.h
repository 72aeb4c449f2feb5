#pragma once

#include "product/ParameterArray.h"
#include "product/StepRatio.h"

#include <cstdint>

/** The numeric part of one parameter's definition, for the DSP engine: range
    and default in plain units, the three steps and the snapping rules. The DSP
    never reads the full descriptor; its values agree with it record for record.
    Plain constant data. */
struct ParameterRangeSpec
{
    std::int32_t index = 0;        // equals the position in the table
    float minValue = 0.0f;
    float maxValue = 0.0f;
    float defaultValue = 0.0f;
    StepRatio resolution;          // snapping step, the value quantum
    StepRatio coarseStep;
    StepRatio mediumStep;
    bool logSnap = false;          // the step grows with the value's decade (three significant digits)
    bool logSnapOff = false;       // when true, logSnap is ignored
    bool finerBelowTen = false;    // the step is ten times finer below magnitude 10
    float rangeFactor = -1.0f;     // bound factor of a frequency-range end (2 low end, 0.5 high end), -1 for none
    const char* shortId = nullptr; // the descriptor's first short identifier
    bool logSnapMirror = false;    // equals logSnap; nothing reads it
    bool spareFlagA = false;
    bool spareFlagB = false;
};

/** The numeric records, record i for parameter index i. Constant-initialised
    at load, so it is valid before any other static initialisation runs; any
    thread (the audio thread included) reads it without locking. at() and []
    throw std::out_of_range ("array::at") above index 32; data() and size()
    hand it on as a plain table. */
extern const ParameterArray<ParameterRangeSpec> kParameterRangeSpecs;
