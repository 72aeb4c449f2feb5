#pragma once

#include "product/ParameterRangeSpec.h"

#include <cstdint>
#include <optional>

/** The range a parameter's value is limited to: the record's minimum and
    maximum, narrowed by its range factor on the members of a frequency range
    pair (10..12000 Hz on the low ends, 20..24000 Hz on the high ends).
    `low` may exceed `high` in a record whose factor crosses the bounds. */
struct ParameterValueLimits
{
    float low = 0.0f;
    float high = 0.0f;
};

ParameterValueLimits parameterValueLimits (const ParameterRangeSpec& spec) noexcept;

/** The resolution of a parameter at value, as an exact ratio: the record's
    resolution, its numerator scaled with value's decade where the record steps
    logarithmically (three significant digits: 1 Hz below 1000 Hz, 10 Hz below
    10000 Hz, 100 Hz above), else its denominator ten times larger below
    magnitude 10 where the record asks for it (the pans step by 0.1 there).
    Defined for every value, non-finite ones included (they take the plain
    resolution). */
StepRatio parameterStepAt (const ParameterRangeSpec& spec, float value) noexcept;

/** The factor that keeps three significant digits in a logarithmic step:
    10^(floor(log10 value) - 2), at least 1 (also for values at or below 0 and
    non-finite ones), at most 10^9. */
std::int32_t parameterDecadeFactor (float value) noexcept;

/** The one snapping rule for plain parameter values: the value limited to the
    parameter's range (parameterValueLimits), snapped to its resolution at that
    value with halves rounded away from zero (Stereo Width 100.5 gives 101,
    Mid Pan -10.5 gives -11), and returned as the bound itself where snapping
    reaches or passes a bound. Negative zero comes back as +0.

    Values beyond the range, however large, are limited before any rounding, so
    +-infinity give the bounds. A NaN has no value to snap to and comes back
    unchanged: callers that hold a value keep theirs instead.

    Single precision throughout, so the parameter object, the value texts, the
    audio path and the command-line tools agree to the bit. An index above 32
    throws std::out_of_range ("array::at"); otherwise it never throws,
    allocates or locks, so the audio thread may call it. */
float quantiseParameterValue (std::uint32_t index, float plainValue);

/** The index of the per-value flag (an excluded choice) that a plain value
    selects: the value rounded to the nearest integer, halves away from zero.
    Nothing for a negative, non-finite or huge value, which selects no flag:
    the conversion to an unsigned index happens only once the rounded value is
    known to fit. Any thread; never throws. */
std::optional<std::uint32_t> parameterFlagIndex (float plainValue) noexcept;
