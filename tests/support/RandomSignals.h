#pragma once

// Header-only, so the benchmarks can use it without the test library.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

/** count values uniform in [low, high), drawn in T from random. */
template <typename T>
std::vector<T> randomValues (std::mt19937& random, std::size_t count, T low, T high)
{
    std::uniform_real_distribution<T> distribution (low, high);
    std::vector<T> values (count);
    for (auto& v : values)
        v = distribution (random);
    return values;
}

/** count values uniform in [low, high) from a generator of their own seeded
    with seed, drawn in T: the same signal on every run. */
template <typename T>
std::vector<T> uniformNoise (std::size_t count, std::uint32_t seed, T low = T (-1), T high = T (1))
{
    std::mt19937 random (seed);
    return randomValues<T> (random, count, low, high);
}

/** Like uniformNoise, but drawn in double and rounded to T, so that the float
    and the double signal of one seed differ only by that rounding. */
template <typename T>
std::vector<T> roundedUniformNoise (std::size_t count, std::uint32_t seed, double low = -1.0, double high = 1.0)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> distribution (low, high);
    std::vector<T> values (count);
    for (auto& v : values)
        v = static_cast<T> (distribution (random));
    return values;
}
