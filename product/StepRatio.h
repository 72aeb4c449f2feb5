#pragma once

#include <cstdint>

/** A parameter step as an exact ratio: the step in plain units is
    numerator / denominator (1/10 is 0.1 dB, 3/2 is 1.5 dB, 25/1 is 25 %).
    Kept as two integers so that snapping can scale either part exactly. */
struct StepRatio
{
    std::int32_t numerator = 1;
    std::int32_t denominator = 1;
};

inline bool operator== (StepRatio a, StepRatio b) noexcept
{
    return a.numerator == b.numerator && a.denominator == b.denominator;
}

inline bool operator!= (StepRatio a, StepRatio b) noexcept
{
    return ! (a == b);
}
