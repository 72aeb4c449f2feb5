#include "tests/support/FFTReference.h"

#include <cmath>

std::vector<std::complex<long double>> referenceDft (const std::vector<std::complex<long double>>& x, bool inverse)
{
    using LongComplex = std::complex<long double>;
    const std::size_t n = x.size();
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<LongComplex> out (n);
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t t = 0; t < n; ++t)
        {
            // (k t) mod n keeps the angle small, so long double keeps its digits.
            const long double angle = (inverse ? 2 : -2) * pi * static_cast<long double> ((k * t) % n) / static_cast<long double> (n);
            out[k] += x[t] * LongComplex (std::cos (angle), std::sin (angle));
        }
    return out;
}
