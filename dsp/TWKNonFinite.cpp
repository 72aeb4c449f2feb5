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
    static constexpr Word magnitude = 0x7fffffffu;
};

template <> struct Bits<double>
{
    using Word = std::uint64_t;
    static constexpr Word exponent = 0x7ff0000000000000ull;
    static constexpr Word magnitude = 0x7fffffffffffffffull;
};

// An all-ones exponent is an infinity or a NaN, whatever the mantissa. The
// checks run on every block of the audio path (the host's input and output,
// every equaliser and biquad stage), so they run in the pass set's copy, the
// AVX2 one where the kernel selection has a class that uses it.
//
// Without its sign a sample's bits order like its magnitude, and the
// non-finite ones are exactly those from the infinity's bits up: one maximum
// per sample and one comparison per block.
template <typename T>
VDSP_PASS_INLINE bool allFiniteIn (const T* __restrict x, std::uint32_t n) noexcept
{
    using Word = typename Bits<T>::Word;
    Word largest = 0;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        Word word;
        std::memcpy (&word, x + i, sizeof word);
        word &= Bits<T>::magnitude;
        largest = word > largest ? word : largest;
    }
    return largest < Bits<T>::exponent;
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
