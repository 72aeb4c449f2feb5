#pragma once

#include "platform/accelerate/vDSPTypes.h"
#include "vector/TWKArray.h"

#include <memory>
#include <type_traits>

/** Radix-2 FFTs of power-of-two length N in single and double precision, over
    the vDSP FFT operations (platform/accelerate/vDSPFFT.h).

    Layouts, with X[k] = Σ x[t]·e^(−2πikt/N) (the plain DFT, no factor) and
    s[t] = Σ X[k]·e^(+2πikt/N) (the unscaled inverse sum):
    - Real signal: N consecutive values.
    - Packed spectrum of a real signal: arrays re and im of N/2 values;
      re[0] = X[0] (DC), im[0] = X[N/2] (Nyquist), re[k] + i·im[k] = X[k] for
      0 < k < N/2. For N = 1 the arrays hold no value at all (N/2 = 0, as
      callers size them): the forward transforms write nothing into re and
      im, and the inverse ones read nothing from them and give 0.
    - Complex data: split arrays of N real and N imaginary parts.

    Scaling of each transform, as the factor on X (forward) or s (inverse):

        class       execute  executeRaw  executeTrue  getScale(Standard)  getScale(other)
        Fwd_RtoC    1        1           1/N          1                   1/N
        Inv_CtoR    1/N      1           1            1/N                 1
        Fwd_CtoC    1        1           1/N          1                   1/N
        Inv_CtoC    1/N      1           1            1/N                 1

    so execute then inverse execute (or executeTrue then executeTrue) returns
    the signal, and executeRaw both ways returns N times it.

    Threading: constructing a set-up or a transform object allocates and plans
    (never on the audio thread). The transforms allocate nothing, lock nothing
    and throw nothing; an object's transforms share its set-up's buffers, so
    one object serves one thread at a time. Distinct objects are independent. */
namespace vTWK_FFT
{
/** Which transforms a set-up serves. */
enum class DataType : int
{
    Real = 0,    ///< Fwd_RtoC and Inv_CtoR
    Complex = 1  ///< Fwd_CtoC and Inv_CtoC
};

/** The argument of getScale. Only Standard is told apart: any other value,
    not only TrueScale, asks for the true scaling. */
enum class Scaling : int
{
    TrueScale = 0,  ///< the factor that executeTrue applies
    Standard = 1    ///< the factor that execute applies
};

/** The vDSP record and set-up types for each precision. */
template <typename T>
struct PlatformTypes;

template <>
struct PlatformTypes<float>
{
    using SplitComplex = DSPSplitComplex;
    using Setup = FFTSetup;
};

template <>
struct PlatformTypes<double>
{
    using SplitComplex = DSPDoubleSplitComplex;
    using Setup = FFTSetupD;
};

/** Length and log2 length of a set-up. Throws std::runtime_error "vTWK_FFT:
    FFT length is not a power of two" from its constructor for any other n,
    0 included. */
template <typename T>
class FFTDataBase
{
public:
    explicit FFTDataBase (unsigned int n);
    virtual ~FFTDataBase();

    /** Values per array of a packed spectrum: N/2 (0 for N = 1). */
    unsigned int getNumPackedBins() const noexcept { return length / 2; }

    unsigned int log2n = 0;
    unsigned int length = 0;
};

/** Stands in for the work array of the complex set-ups, which have none. */
struct NoWorkArray
{
    NoWorkArray (unsigned int, bool) noexcept {}
};

/** The set-up for one length: the vDSP set-up and the buffers a transform of
    that length works in. Code that calls the vDSP operations itself passes
    these members to them directly.

    Allocates all of it in the constructor (std::bad_alloc when memory or the
    vDSP set-up cannot be had; nothing stays allocated after any throw) and
    releases it in the destructor. */
template <DataType D, typename T>
class FFTData : public FFTDataBase<T>
{
public:
    using SplitComplex = typename PlatformTypes<T>::SplitComplex;
    using Setup = typename PlatformTypes<T>::Setup;

    explicit FFTData (unsigned int n);
    ~FFTData() override;

    FFTData (const FFTData&) = delete;
    FFTData& operator= (const FFTData&) = delete;

    /** Replaces the vDSP set-up by a new one for newLog2n, releasing the old
        one; the length and the buffers stay. Allocates and plans; throws
        std::bad_alloc, keeping the old set-up, when it cannot be made. */
    void init (unsigned int newLog2n);

    /** (N with its lowest bit cleared) + 2 values per array, not initialised.
        The real transforms keep their packed spectrum here. */
    SplitComplex split { nullptr, nullptr };
    /** min (4N, 65536) values per array: the work buffer handed to each vDSP
        transform. */
    SplitComplex temp { nullptr, nullptr };
    Setup setup = nullptr;
    /** Real set-ups only: N zeroed values at the kernel's alignment, kept for
        callers; no transform here touches them. */
    std::conditional_t<D == DataType::Real, TWKArray<T>, NoWorkArray> work;

private:
    void release() noexcept;
};

/** Real signal to packed spectrum. */
template <typename T>
class Fwd_RtoC
{
public:
    /** Allocates the set-up for n (see FFTData for what it throws). */
    explicit Fwd_RtoC (unsigned int n);
    ~Fwd_RtoC();

    Fwd_RtoC (const Fwd_RtoC&) = delete;
    Fwd_RtoC& operator= (const Fwd_RtoC&) = delete;

    /** N values from in, the packed spectrum into re and im. The input is read
        completely before re or im is written, so either may be in. */
    void execute (const T* in, T* re, T* im) noexcept;
    void executeRaw (const T* in, T* re, T* im) noexcept;
    void executeTrue (const T* in, T* re, T* im) noexcept;

    /** Leaves 2·X, packed, in fftData->split (the factor 2 is the vDSP
        convention, kept for callers that fold it into their own scaling).
        For N = 1 that is 2·x[0] in split.realp[0]: the set-up's own buffers
        have room for it. */
    void execute (const T* in) noexcept;

    T getScale (Scaling scaling) const noexcept;

    std::unique_ptr<FFTData<DataType::Real, T>> fftData;
};

/** Packed spectrum to real signal. re and im are not changed. */
template <typename T>
class Inv_CtoR
{
public:
    explicit Inv_CtoR (unsigned int n);
    ~Inv_CtoR();

    Inv_CtoR (const Inv_CtoR&) = delete;
    Inv_CtoR& operator= (const Inv_CtoR&) = delete;

    void execute (const T* re, const T* im, T* out) noexcept;
    void executeRaw (const T* re, const T* im, T* out) noexcept;
    void executeTrue (const T* re, const T* im, T* out) noexcept;

    /** Part of the exported interface without a settled meaning: computes
        nothing and writes nothing. */
    void execute (const T* in, T* out) noexcept;

    T getScale (Scaling scaling) const noexcept;

    std::unique_ptr<FFTData<DataType::Real, T>> fftData;
};

/** Complex to complex, forward. The outputs may be the inputs (in place). */
template <typename T>
class Fwd_CtoC
{
public:
    explicit Fwd_CtoC (unsigned int n);
    ~Fwd_CtoC();

    Fwd_CtoC (const Fwd_CtoC&) = delete;
    Fwd_CtoC& operator= (const Fwd_CtoC&) = delete;

    void execute (const T* inRe, const T* inIm, T* outRe, T* outIm) noexcept;
    void executeRaw (const T* inRe, const T* inIm, T* outRe, T* outIm) noexcept;
    void executeTrue (const T* inRe, const T* inIm, T* outRe, T* outIm) noexcept;

    T getScale (Scaling scaling) const noexcept;

    std::unique_ptr<FFTData<DataType::Complex, T>> fftData;
};

/** Complex to complex, inverse. The outputs may be the inputs (in place). */
template <typename T>
class Inv_CtoC
{
public:
    explicit Inv_CtoC (unsigned int n);
    ~Inv_CtoC();

    Inv_CtoC (const Inv_CtoC&) = delete;
    Inv_CtoC& operator= (const Inv_CtoC&) = delete;

    void execute (const T* inRe, const T* inIm, T* outRe, T* outIm) noexcept;
    void executeRaw (const T* inRe, const T* inIm, T* outRe, T* outIm) noexcept;
    void executeTrue (const T* inRe, const T* inIm, T* outRe, T* outIm) noexcept;

    T getScale (Scaling scaling) const noexcept;

    std::unique_ptr<FFTData<DataType::Complex, T>> fftData;
};

/** Fwd_RtoC<T>::execute on a bare set-up of the signal's length. */
template <typename T>
void Fwd_RtoC_execute (FFTData<DataType::Real, T>* fftData, const T* in, T* re, T* im) noexcept;

/** Inv_CtoR<T>::executeRaw (no scaling) on a bare set-up of the signal's length. */
template <typename T>
void Inv_CtoR_execute (FFTData<DataType::Real, T>* fftData, const T* re, const T* im, T* out) noexcept;

extern template class FFTDataBase<float>;
extern template class FFTDataBase<double>;
extern template class FFTData<DataType::Real, float>;
extern template class FFTData<DataType::Real, double>;
extern template class FFTData<DataType::Complex, float>;
extern template class FFTData<DataType::Complex, double>;
extern template class Fwd_RtoC<float>;
extern template class Fwd_RtoC<double>;
extern template class Inv_CtoR<float>;
extern template class Inv_CtoR<double>;
extern template class Fwd_CtoC<float>;
extern template class Fwd_CtoC<double>;
extern template class Inv_CtoC<float>;
extern template class Inv_CtoC<double>;
extern template void Fwd_RtoC_execute<float> (FFTData<DataType::Real, float>*, const float*, float*, float*) noexcept;
extern template void Fwd_RtoC_execute<double> (FFTData<DataType::Real, double>*, const double*, double*, double*) noexcept;
extern template void Inv_CtoR_execute<float> (FFTData<DataType::Real, float>*, const float*, const float*, float*) noexcept;
extern template void Inv_CtoR_execute<double> (FFTData<DataType::Real, double>*, const double*, const double*, double*) noexcept;
} // namespace vTWK_FFT
