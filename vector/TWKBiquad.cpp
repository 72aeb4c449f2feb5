#include "vector/TWKBiquad.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

namespace vTWK_biquad
{
template <typename T>
Biquad<T>::Biquad (unsigned int numMaxStages)
    : maxStages (numMaxStages),
      coefficients (6 * numMaxStages, true),
      delays (2 * numMaxStages, true)
{
    // Identity stages: b0 = a0 = 1 on the zeroed array.
    for (unsigned int k = 0; k < maxStages; ++k)
    {
        coefficients[6 * k] = T (1);
        coefficients[6 * k + 3] = T (1);
    }
}

template <typename T>
Biquad<T>::Biquad (const Biquad& other)
    : maxStages (other.maxStages),
      numStages (other.numStages),
      coefficients (other.coefficients),
      delays (2 * other.maxStages, true)
{
    other.getDelays (delays.data());
}

template <typename T>
Biquad<T>& Biquad<T>::operator= (const Biquad& other)
{
    if (this == &other)
        return *this;

    if (other.maxStages != maxStages)
    {
        // Inactive and without capacity until both arrays are in place, so a
        // failed allocation leaves a cascade that reads nothing.
        numStages = 0;
        maxStages = 0;
        delays.allocateArray (2 * other.maxStages);
        delays.clear();
        coefficients = other.coefficients;
        maxStages = other.maxStages;
    }
    else
    {
        coefficients = other.coefficients; // equal counts: no allocation
    }
    numStages = other.numStages;
    other.getDelays (delays.data());
    return *this;
}

template <typename T>
Biquad<T>::~Biquad() = default;

template <typename T>
void Biquad<T>::clear() noexcept
{
    delays.clear();
}

template <typename T>
void Biquad<T>::copyDelays (const Biquad& other) noexcept
{
    clear();
    const unsigned int numReported = other.numStages > 0 ? other.getDelayLength() : other.getMaxDelayLength();
    if (numReported <= getMaxDelayLength())
    {
        other.getDelays (delays.data());
        return;
    }
    // The other cascade reports more delays than this one holds: take the
    // leading ones that fit (with no active stage it reports zeros, which
    // clear() has already written).
    if (other.numStages > 0)
        for (unsigned int i = 0; i < getMaxDelayLength(); ++i)
            delays[i] = other.delays[i];
}

template <typename T>
void Biquad<T>::getDelays (T* out) const noexcept
{
    // A loop rather than memcpy: out may be this cascade's own delay array.
    if (numStages > 0)
        for (unsigned int i = 0; i < getDelayLength(); ++i)
            out[i] = delays[i];
    else
        for (unsigned int i = 0; i < getMaxDelayLength(); ++i)
            out[i] = T (0);
}

template <typename T>
void Biquad<T>::process (T* x, unsigned int n) noexcept
{
    if (numStages == 0)
        return;
    vTWK_simd->vBiquadProcess (x, n, coefficients.data(), delays.data(), numStages);
}

template <typename T>
void Biquad<T>::setCoefficients (unsigned int numStagesToUse, const double* c) noexcept
{
    const unsigned int m = numStagesToUse < maxStages ? numStagesToUse : maxStages;
    if (m != numStages)
    {
        numStages = m;
        if (m != maxStages)
            for (unsigned int i = 2 * m; i < getMaxDelayLength(); ++i)
                delays[i] = T (0);
    }
    for (unsigned int k = 0; k < m; ++k)
    {
        T* stage = coefficients.data() + 6 * k;
        const double* given = c + 5 * k;
        stage[0] = static_cast<T> (given[0]);
        stage[1] = static_cast<T> (given[1]);
        stage[2] = static_cast<T> (given[2]);
        stage[3] = T (1);
        stage[4] = static_cast<T> (given[3]);
        stage[5] = static_cast<T> (given[4]);
    }
}

// Through the kernel as well, one sample long: the kernel classes differ in
// which steps they fuse, and a single sample must get the rounding its block
// would get.
template <typename T>
void Biquad<T>::processSample (T* x) noexcept
{
    if (numStages == 0)
        return;
    vTWK_simd->vBiquadProcess (x, 1, coefficients.data(), delays.data(), numStages);
}

// ---------------------------------------------------------------------------

template <typename T>
Scalar<T>::Scalar (unsigned int numMaxStages) : Biquad<T> (numMaxStages)
{
}

template <typename T>
Scalar<T>::~Scalar() = default;

template <typename T>
void Scalar<T>::processSample (T* x) noexcept
{
    Biquad<T>::processSample (x);
}

// ---------------------------------------------------------------------------

template <typename T>
struct Vectorized<T>::Impl
{
};

template <typename T>
Vectorized<T>::Vectorized() : impl (new Impl())
{
}

template <typename T>
Vectorized<T>::Vectorized (unsigned int numMaxStages) : Biquad<T> (numMaxStages), impl (new Impl())
{
}

template <typename T>
Vectorized<T>::Vectorized (const Vectorized& other) : Biquad<T> (other), impl (new Impl())
{
}

template <typename T>
Vectorized<T>& Vectorized<T>::operator= (const Vectorized& other)
{
    Biquad<T>::operator= (other);
    return *this;
}

template <typename T>
Vectorized<T>::~Vectorized() = default;

template <typename T>
void Vectorized<T>::clear() noexcept
{
    Biquad<T>::clear();
}

template <typename T>
void Vectorized<T>::copyDelays (const Biquad<T>& other) noexcept
{
    Biquad<T>::copyDelays (other);
}

template <typename T>
void Vectorized<T>::getDelays (T* out) const noexcept
{
    Biquad<T>::getDelays (out);
}

template <typename T>
void Vectorized<T>::process (T* x, unsigned int n) noexcept
{
    Biquad<T>::process (x, n);
}

template <typename T>
void Vectorized<T>::setCoefficients (unsigned int numStagesToUse, const double* c) noexcept
{
    Biquad<T>::setCoefficients (numStagesToUse, c);
}

template class Biquad<float>;
template class Biquad<double>;
template class Scalar<float>;
template class Scalar<double>;
template class Vectorized<float>;
template class Vectorized<double>;
} // namespace vTWK_biquad
