#pragma once

#include <cstdint>

/** The value laws between a parameter's plain value (its own unit: dB, %, Hz,
    a mode number, a switch state) and the normalised 0..1 value that hosts,
    automation and controls use. One law per parameter index; every user converts
    through these two functions so that results agree to the last bit.

    Single-precision arithmetic with the C library's expf, logf and powf, in a
    fixed order of steps. Nothing is clamped: values outside the range go through
    the same formula (a logarithmic law gives -inf at 0 and NaN below). An index
    above 32 gives 0.

    Threading: pure functions; any thread, the audio thread included. They never
    allocate, lock or throw. */
float toNormalised (std::uint32_t index, float plainValue) noexcept;

/** The inverse law of toNormalised, index by index. */
float fromNormalised (std::uint32_t index, float normalisedValue) noexcept;
