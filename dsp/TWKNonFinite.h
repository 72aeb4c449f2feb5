#pragma once

#include <cstdint>

/** Finiteness checks and repairs of sample blocks, for the places where a NaN
    or an infinity must be stopped before it reaches a filter's memory (a
    filter that takes one in outputs nothing else until it is cleared).

    Both look at the exponent bits only, without branches per sample, so they
    cost the same whatever the data and the compiler can vectorise them; they
    run in the platform's pass set (AVX2 where the kernel selection has a
    class that uses it), since the audio path checks every block.

    Threading: no state; any thread. Nothing allocates, locks or throws. */
namespace TWKNonFinite
{
    /** True when none of the n samples is a NaN or an infinity (true for n = 0). */
    bool allFinite (const float* x, std::uint32_t n) noexcept;
    bool allFinite (const double* x, std::uint32_t n) noexcept;

    /** Replaces every NaN and infinity among the n samples by +0 in place and
        leaves every finite sample as it is, bit for bit; true when it replaced
        any. */
    bool replaceByZero (float* x, std::uint32_t n) noexcept;
    bool replaceByZero (double* x, std::uint32_t n) noexcept;
}
