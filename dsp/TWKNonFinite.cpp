#include "dsp/TWKNonFinite.h"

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

// An all-ones exponent is an infinity or a NaN, whatever the mantissa.
template <typename T>
bool allFinite (const T* x, std::uint32_t n) noexcept
{
    using Word = typename Bits<T>::Word;
    Word anyNonFinite = 0;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        Word word;
        std::memcpy (&word, x + i, sizeof word);
        anyNonFinite |= static_cast<Word> ((word & Bits<T>::exponent) == Bits<T>::exponent);
    }
    return anyNonFinite == 0;
}

template <typename T>
bool replaceByZero (T* x, std::uint32_t n) noexcept
{
    // Nearly every block is finite: reading it costs half of rewriting it.
    if (allFinite (x, n))
        return false;

    using Word = typename Bits<T>::Word;
    Word anyNonFinite = 0;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        Word word;
        std::memcpy (&word, x + i, sizeof word);
        const Word nonFinite = static_cast<Word> ((word & Bits<T>::exponent) == Bits<T>::exponent);
        anyNonFinite |= nonFinite;
        word &= nonFinite - 1; // all ones for a finite sample, zero otherwise
        std::memcpy (x + i, &word, sizeof word);
    }
    return anyNonFinite != 0;
}
} // namespace

namespace TWKNonFinite
{
bool allFinite (const float* x, std::uint32_t n) noexcept { return ::allFinite (x, n); }
bool allFinite (const double* x, std::uint32_t n) noexcept { return ::allFinite (x, n); }
bool replaceByZero (float* x, std::uint32_t n) noexcept { return ::replaceByZero (x, n); }
bool replaceByZero (double* x, std::uint32_t n) noexcept { return ::replaceByZero (x, n); }
}
