#include "dsp/TWKNonFinite.h"

#include "platform/accelerate/vDSPWidePasses.h"

#include <cstring>

namespace
{
template <typename T> struct Bits;

template <> struct Bits<float>
{
    using Word = std::uint32_t;
    static constexpr Word exponent = 0x7f800000u;
};

template <> struct Bits<double>
{
    using Word = std::uint64_t;
    static constexpr Word exponent = 0x7ff0000000000000ull;
};

// An all-ones exponent is an infinity or a NaN, whatever the mantissa. The
// checks run on every block of the audio path (the host's input and output,
// every equaliser and biquad stage), so they run in the pass set's copy, the
// AVX2 one where the kernel selection has a class that uses it.
//
// The comparison's all-ones or all-zeros result is gathered by OR: one short
// step per vector carries over to the next, in the baseline copy too.
template <typename T>
VDSP_PASS_INLINE bool allFiniteIn (const T* __restrict x, std::uint32_t n) noexcept
{
    using Word = typename Bits<T>::Word;
    Word anyNonFinite = 0;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        Word word;
        std::memcpy (&word, x + i, sizeof word);
        anyNonFinite |= (word & Bits<T>::exponent) == Bits<T>::exponent ? ~Word { 0 } : Word { 0 };
    }
    return anyNonFinite == 0;
}

// A double's exponent lies in the upper half of its bits: comparing those
// halves alone needs no 64-bit comparison, which the baseline copy lacks.
template <>
VDSP_PASS_INLINE bool allFiniteIn<double> (const double* __restrict x, std::uint32_t n) noexcept
{
    constexpr std::uint32_t exponent = static_cast<std::uint32_t> (Bits<double>::exponent >> 32);
    std::uint32_t anyNonFinite = 0;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        std::uint64_t word;
        std::memcpy (&word, x + i, sizeof word);
        const auto upper = static_cast<std::uint32_t> (word >> 32);
        anyNonFinite |= (upper & exponent) == exponent ? ~0u : 0u;
    }
    return anyNonFinite == 0;
}

template <typename T>
VDSP_PASS_INLINE void zeroNonFinite (T* __restrict x, std::uint32_t n) noexcept
{
    using Word = typename Bits<T>::Word;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        Word word;
        std::memcpy (&word, x + i, sizeof word);
        const Word nonFinite = static_cast<Word> ((word & Bits<T>::exponent) == Bits<T>::exponent);
        word &= nonFinite - 1; // all ones for a finite sample, zero otherwise
        std::memcpy (x + i, &word, sizeof word);
    }
}

template <typename T>
bool allFinite (const T* x, std::uint32_t n) noexcept
{
    return vdsp_wide::run<allFiniteIn<T>> (x, n);
}

template <typename T>
bool replaceByZero (T* x, std::uint32_t n) noexcept
{
    // Nearly every block is finite: reading it costs half of rewriting it.
    if (allFinite (x, n))
        return false;
    vdsp_wide::run<zeroNonFinite<T>> (x, n);
    return true;
}
} // namespace

namespace TWKNonFinite
{
bool allFinite (const float* x, std::uint32_t n) noexcept { return ::allFinite (x, n); }
bool allFinite (const double* x, std::uint32_t n) noexcept { return ::allFinite (x, n); }
bool replaceByZero (float* x, std::uint32_t n) noexcept { return ::replaceByZero (x, n); }
bool replaceByZero (double* x, std::uint32_t n) noexcept { return ::replaceByZero (x, n); }
}
