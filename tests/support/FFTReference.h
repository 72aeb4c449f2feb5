#pragma once

#include <complex>
#include <cstddef>
#include <vector>

/** The plain DFT, X[k] = Σ x[t]·e^(∓2πikt/N) (the sign + for inverse),
    unscaled, in long double: the reference the transforms are measured
    against. O(N²); allocates. */
std::vector<std::complex<long double>> referenceDft (const std::vector<std::complex<long double>>& x, bool inverse);

/** A test signal of n values in [-1, 1] without symmetries that could hide a
    swapped index; each seed gives its own signal, the same on every run. */
template <typename T>
std::vector<T> testSignal (std::size_t n, unsigned seed)
{
    std::vector<T> x (n);
    unsigned state = seed * 2654435761u + 1;
    for (auto& v : x)
    {
        state = state * 1664525u + 1013904223u;
        v = static_cast<T> (static_cast<int> (state >> 9) % 2001 - 1000) / static_cast<T> (1000);
    }
    return x;
}
