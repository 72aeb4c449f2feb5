#pragma once

#include "vector/TWKArray.h"

#include <memory>

/** Cascades of second-order recursive sections (biquads) in transposed direct
    form II, for float and double samples.

    A cascade is built with a capacity of stages (`maxStages`) and becomes
    active when setCoefficients gives it a number of stages above 0. Each stage
    keeps six coefficients b0, b1, b2, a0, a1, a2 (a0 always 1) for
        H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2)
    and two delay values s1, s2 that carry the filter's memory from one block to
    the next. Samples are filtered in place, in the cascade's sample type; the
    coefficients arrive as doubles and float cascades round them to float.

    The three classes compute the same results: Biquad filters blocks through
    the active kernel's vBiquadProcess, single samples too (one-sample calls);
    Scalar and Vectorized are the variants the library exports under those names.

    Threading: a cascade belongs to one thread at a time (the DSP engine's audio
    thread). Construction, copy construction and an assignment that changes the
    capacity allocate; nothing else allocates, locks or throws. */
namespace vTWK_biquad
{
template <typename T>
class Biquad
{
public:
    /** No stages: both arrays empty. */
    Biquad() noexcept = default;

    /** A capacity of numMaxStages identity stages (b0 = a0 = 1, the rest 0),
        all delays zero, none active. Allocates. */
    explicit Biquad (unsigned int numMaxStages);

    /** Takes the other's capacity, stage count, coefficients and the delays
        its getDelays reports. Allocates. */
    Biquad (const Biquad& other);

    /** Takes the other's capacity (reallocating the zeroed delays only when it
        differs), stage count, coefficients and the delays its getDelays
        reports. Delays it does not report keep their values. */
    Biquad& operator= (const Biquad& other);

    virtual ~Biquad();

    /** Zeroes the delays of every stage, active or not. */
    virtual void clear() noexcept;

    /** Zeroes this cascade's delays, then takes the other's as its getDelays
        reports them, cut to this cascade's capacity. */
    virtual void copyDelays (const Biquad& other) noexcept;

    /** Writes 2 x numStages delays (stage order, s1 before s2) to out; with no
        active stage, 2 x maxStages zeros. out has room for getMaxDelayLength(). */
    virtual void getDelays (T* out) const noexcept;

    /** Filters n samples in place through the active stages. */
    virtual void process (T* x, unsigned int n) noexcept;

    /** Makes the first numStagesToUse stages active with 5 coefficients each
        from c: b0, b1, b2, a1, a2, already divided by a0, with a1 and a2 signed
        as in the denominator. Changing the stage count zeroes the delays of the
        stages at and above the new count; a count above the capacity is taken
        as the capacity. */
    virtual void setCoefficients (unsigned int numStagesToUse, const double* c) noexcept;

    /** Filters one sample in place through the active stages. */
    virtual void processSample (T* x) noexcept;

    unsigned int getMaxDelayLength() const noexcept { return 2 * maxStages; }
    unsigned int getDelayLength() const noexcept { return 2 * numStages; }

    // The DSP engine reads these directly and hands them to the kernel. Keep
    // numStages <= maxStages, 6 coefficients and 2 delays per stage of capacity.
    unsigned int maxStages = 0;
    unsigned int numStages = 0;
    TWKArray<T> coefficients; // per stage b0, b1, b2, a0 = 1, a1, a2
    TWKArray<T> delays;       // per stage s1, s2
};

/** The cascade with its own per-sample loop. */
template <typename T>
class Scalar : public Biquad<T>
{
public:
    Scalar() noexcept = default;
    explicit Scalar (unsigned int numMaxStages);
    ~Scalar() override;

    void processSample (T* x) noexcept override;
};

/** The cascade that hands whole blocks to the kernel; the DSP engine's filters
    are two of these. */
template <typename T>
class Vectorized : public Biquad<T>
{
public:
    Vectorized();
    explicit Vectorized (unsigned int numMaxStages);
    Vectorized (const Vectorized& other);
    Vectorized& operator= (const Vectorized& other);
    ~Vectorized() override;

    void clear() noexcept override;
    void copyDelays (const Biquad<T>& other) noexcept override;
    void getDelays (T* out) const noexcept override;
    void process (T* x, unsigned int n) noexcept override;
    void setCoefficients (unsigned int numStagesToUse, const double* c) noexcept override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl; // one per object, never shared by assignment
};

extern template class Biquad<float>;
extern template class Biquad<double>;
extern template class Scalar<float>;
extern template class Scalar<double>;
extern template class Vectorized<float>;
extern template class Vectorized<double>;
} // namespace vTWK_biquad
