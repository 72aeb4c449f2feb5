#pragma once

/** e to the power x in single precision, from the Taylor series, without the
    C library. The painters' easing channels derive their smoothing
    coefficients from seriesExp (-5), so that value must stay the same bit for
    bit: every operation is a float operation in a fixed order, and negative
    arguments are raised by one until they reach zero, the result being divided
    by e (the float 2.71828175) once per step.

    Returns for every input: 0 far below zero, +inf far above, NaN for NaN.
    Where the series overflows before it settles (x above about 15), the
    argument is halved until it settles and the result squared back. Pure; any
    thread; allocates nothing. */
float seriesExp (float x) noexcept;
