/*
 * Turns power-of-two blocks of float or double samples into spectra and back by preparing
 * arguments for the vDSP-style operations and choosing the factor on the result. FFTData owns what
 * a transform works with: the vDSP set-up, the split buffers and the temporary buffers. A
 * transform object owns one FFTData, and its methods pass it to the shared helpers
 * transformIntoPacked, inverseReal or complexTransform. Real transforms hand their factor to the
 * platform call, while complex ones scale the output in a second pass. The buffers belong to the
 * set-up and are reused by later calls, so calls on one object must not overlap.
 */
#include "vector/TWKFFT.h"

#include "platform/accelerate/vDSPFFT.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace vTWK_FFT
{
namespace
{
// The buffers start on a cache line, which also meets FFTW's alignment, so
// the transforms can hand them to FFTW without a copy.
constexpr size_t kBufferAlignmentBytes = 64;
// Upper bound on the values in each temp array. The constructor asks for 4n, so the bound takes
// effect above n = 16384, where 4n is exactly 65536.
constexpr unsigned int kMaxTempLength = 65536;

// Maps a sample type to the vDSP record and functions of that precision, so the helpers below are
// written once. The primary template has no definition, so a sample type other than float or
// double fails to compile.
template <typename T>
struct Platform;

template <>
struct Platform<float>
{
    using Split = DSPSplitComplex;

    static FFTSetup create (unsigned int log2n) { return vDSP_create_fftsetup (log2n, kFFTRadix2); }
    static void destroy (FFTSetup s) { vDSP_destroy_fftsetup (s); }
    // Out of place from a to c with stride 1 in both. The const on c covers the record alone: the
    // arrays its pointers name are written.
    static void zopt (FFTSetup s, const Split* a, const Split* c, const Split* temp, unsigned int log2n, FFTDirection d) { vDSP_fft_zopt (s, a, 1, c, 1, temp, log2n, d); }
};

template <>
struct Platform<double>
{
    using Split = DSPDoubleSplitComplex;

    static FFTSetupD create (unsigned int log2n) { return vDSP_create_fftsetupD (log2n, kFFTRadix2); }
    static void destroy (FFTSetupD s) { vDSP_destroy_fftsetupD (s); }
    static void zopt (FFTSetupD s, const Split* a, const Split* c, const Split* temp, unsigned int log2n, FFTDirection d) { vDSP_fft_zoptD (s, a, 1, c, 1, temp, log2n, d); }
};

// Returns uninitialised memory that has to go back through std::free, as release does, and not
// through delete. The status code is tested because posix_memalign reports failure by its return
// value.
template <typename T>
T* allocateBuffer (size_t numValues)
{
    void* p = nullptr;
    if (posix_memalign (&p, kBufferAlignmentBytes, numValues * sizeof (T)) != 0)
        throw std::bad_alloc();
    return static_cast<T*> (p);
}

template <typename T>
T reciprocalLength (unsigned int length) noexcept
{
    return static_cast<T> (1) / static_cast<T> (length);
}

// The real transforms run straight between the caller's signal and packed
// spectrum with the scale folded in (the platform's straight transforms):
// the same results as the de-interleave, vDSP real transform and scaling
// steps, without their separate passes over the data.

/** scale·X into re and im (any real length, one point included). */
template <typename T>
void transformIntoPacked (FFTData<DataType::Real, T>& data, const T* in, T* re, T* im, T scale) noexcept
{
    const typename Platform<T>::Split packed { re, im };
    fftRealToPacked (data.setup, in, &packed, data.log2n, scale);
}

/** Leaves 2·X, packed, in the set-up's split buffers; for one point that is
    2·x[0] in split.realp[0], for which the buffers have room. */
template <typename T>
void forwardRealIntoSplit (FFTData<DataType::Real, T>& data, const T* in) noexcept
{
    transformIntoPacked (data, in, data.split.realp, data.split.imagp, static_cast<T> (2));
}

/** scale·X into re and im, which for one point hold no value: nothing is
    written then. */
template <typename T>
void forwardReal (FFTData<DataType::Real, T>& data, const T* in, T* re, T* im, T scale) noexcept
{
    // For one point N/2 is 0 and the caller's arrays may be empty, yet the platform transform
    // would still store a value at re[0]. For N = 4 and the signal 1, 2, 3, 4 with scale 1, re
    // becomes 10, -2 and im becomes -2, 2; im[0] is the Nyquist value.
    if (data.getNumPackedBins() > 0)
        transformIntoPacked (data, in, re, im, scale);
}

/** scale times the unscaled inverse sum into out. */
template <typename T>
void inverseReal (FFTData<DataType::Real, T>& data, const T* re, const T* im, T* out, T scale) noexcept
{
    // A one-point spectrum has no packed value to read (its arrays are sized
    // for N/2 = 0): the signal of an empty spectrum is 0.
    if (data.length == 1)
    {
        out[0] = T (0);
        return;
    }

    // The record type has non-const pointers only, hence the casts; the arrays serve here as
    // input.
    const typename Platform<T>::Split packed { const_cast<T*> (re), const_cast<T*> (im) };
    fftPackedToReal (data.setup, &packed, out, data.log2n, scale);
}

template <typename T>
void scaleInPlace (T* re, T* im, unsigned int n, T scale) noexcept
{
    vTWK_simd->vsMul (re, scale, re, n);
    vTWK_simd->vsMul (im, scale, im, n);
}

/** scale times the transform of the given direction into outRe and outIm. */
template <typename T>
void complexTransform (FFTData<DataType::Complex, T>& data, const T* inRe, const T* inIm, T* outRe, T* outIm,
                       FFTDirection direction, T scale) noexcept
{
    const typename Platform<T>::Split in { const_cast<T*> (inRe), const_cast<T*> (inIm) };
    const typename Platform<T>::Split out { outRe, outIm };
    Platform<T>::zopt (data.setup, &in, &out, &data.temp, data.log2n, direction);
    // An exact comparison is enough, since the factor is either the literal 1 or 1/N, and 1/N
    // equals 1 just for N = 1. Skipping the pass saves a walk over both arrays.
    if (scale != static_cast<T> (1))
        scaleInPlace (outRe, outIm, data.length, scale);
}

/** The factor execute (Standard) or executeTrue (any other value) applies in
    a direction: execute leaves the forward sum as it is and scales the
    inverse one, executeTrue the other way round. */
template <typename T>
T scaleOf (FFTDirection direction, Scaling scaling, unsigned int length) noexcept
{
    // The two tests agree for Standard with inverse and for true scaling with forward, and those
    // two cases get 1/N. With length 8, Standard gives 1 forward and 0.125 inverse; TrueScale
    // gives 0.125 forward and 1 inverse.
    const bool scaled = (scaling == Scaling::Standard) == (direction == kFFTDirection_Inverse);
    return scaled ? reciprocalLength<T> (length) : static_cast<T> (1);
}
} // namespace

//==============================================================================
template <typename T>
FFTDataBase<T>::FFTDataBase (unsigned int n)
{
    // Tested before any logarithm: log2 (0) would be −inf, and converting it
    // to an integer is undefined.
    if (n == 0 || (n & (n - 1)) != 0)
        throw std::runtime_error ("vTWK_FFT: FFT length is not a power of two");

    // Counts up from log2n = 0: for n = 8 the loop passes 1, 2 and 4 and stops at 3, and for n = 1
    // it doesn't run. The largest accepted n, 2^31, stops at a shift of 31, so the shift stays
    // within the 32 bits of the type.
    length = n;
    while ((1u << log2n) < n)
        ++log2n;
}

template <typename T>
FFTDataBase<T>::~FFTDataBase() = default;

//==============================================================================
template <DataType D, typename T>
FFTData<D, T>::FFTData (unsigned int n)
    : FFTDataBase<T> (n), work (n, true)
{
    // When a constructor throws, its own destructor doesn't run, so the raw buffers and the set-up
    // have to be released by hand here. The base and the work array are already complete and clean
    // up after themselves.
    try
    {
        init (this->log2n);

        // The ul suffix forms the product as unsigned long; where that has 64 bits, a large n such
        // as 2^30 doesn't wrap to 0 before the minimum is taken.
        const size_t tempLength = std::min (4ul * n, static_cast<unsigned long> (kMaxTempLength));
        temp.realp = allocateBuffer<T> (tempLength);
        temp.imagp = allocateBuffer<T> (tempLength);

        // Clearing the lowest bit changes only n = 1, as the other powers of two are even: n = 1
        // gives 2 values and n = 8 gives 10. The extra 2 leave room for the single value that
        // forwardRealIntoSplit stores for one point.
        const size_t splitLength = static_cast<size_t> (n & ~1u) + 2;
        split.realp = allocateBuffer<T> (splitLength);
        split.imagp = allocateBuffer<T> (splitLength);
    }
    catch (...)
    {
        release();
        throw;
    }
}

template <DataType D, typename T>
FFTData<D, T>::~FFTData()
{
    release();
}

template <DataType D, typename T>
void FFTData<D, T>::init (unsigned int newLog2n)
{
    // The new set-up is made before the old one is destroyed, so a failure throws with the old one
    // still in place. The member log2n isn't updated, and the transforms go on passing that
    // member, not newLog2n.
    const Setup fresh = Platform<T>::create (newLog2n);
    if (fresh == nullptr)
        throw std::bad_alloc();

    if (setup != nullptr)
        Platform<T>::destroy (setup);
    setup = fresh;
}

// Also runs on a half-built object from the constructor's catch block: std::free ignores null, and
// the set-up is tested before it is destroyed. Setting the pointers to null afterwards makes a
// second call harmless.
template <DataType D, typename T>
void FFTData<D, T>::release() noexcept
{
    for (T* p : { split.realp, split.imagp, temp.realp, temp.imagp })
        std::free (p);
    split = { nullptr, nullptr };
    temp = { nullptr, nullptr };

    if (setup != nullptr)
        Platform<T>::destroy (setup);
    setup = nullptr;
}

//==============================================================================
template <typename T>
Fwd_RtoC<T>::Fwd_RtoC (unsigned int n)
    : fftData (std::make_unique<FFTData<DataType::Real, T>> (n))
{
}

template <typename T>
Fwd_RtoC<T>::~Fwd_RtoC() = default;

template <typename T>
void Fwd_RtoC<T>::execute (const T* in, T* re, T* im) noexcept
{
    forwardReal (*fftData, in, re, im, static_cast<T> (1));
}

template <typename T>
void Fwd_RtoC<T>::executeRaw (const T* in, T* re, T* im) noexcept
{
    forwardReal (*fftData, in, re, im, static_cast<T> (1));
}

template <typename T>
void Fwd_RtoC<T>::executeTrue (const T* in, T* re, T* im) noexcept
{
    // For the signal 1, 2, 3, 4 the factor is 0.25, so re becomes 2.5, -0.5 and im becomes -0.5,
    // 0.5.
    forwardReal (*fftData, in, re, im, reciprocalLength<T> (fftData->length));
}

template <typename T>
void Fwd_RtoC<T>::execute (const T* in) noexcept
{
    // The result stays in the set-up's split buffers, and the next call of this overload
    // overwrites it, so it has to be read before then.
    forwardRealIntoSplit (*fftData, in);
}

template <typename T>
T Fwd_RtoC<T>::getScale (Scaling scaling) const noexcept
{
    return scaleOf<T> (kFFTDirection_Forward, scaling, fftData->length);
}

//==============================================================================
template <typename T>
Inv_CtoR<T>::Inv_CtoR (unsigned int n)
    : fftData (std::make_unique<FFTData<DataType::Real, T>> (n))
{
}

template <typename T>
Inv_CtoR<T>::~Inv_CtoR() = default;

template <typename T>
void Inv_CtoR<T>::execute (const T* re, const T* im, T* out) noexcept
{
    // The 1/N here undoes the growth of the forward and inverse sums, so the spectrum from
    // Fwd_RtoC's execute comes back as the original signal.
    inverseReal (*fftData, re, im, out, reciprocalLength<T> (fftData->length));
}

template <typename T>
void Inv_CtoR<T>::executeRaw (const T* re, const T* im, T* out) noexcept
{
    inverseReal (*fftData, re, im, out, static_cast<T> (1));
}

template <typename T>
void Inv_CtoR<T>::executeTrue (const T* re, const T* im, T* out) noexcept
{
    inverseReal (*fftData, re, im, out, static_cast<T> (1));
}

template <typename T>
void Inv_CtoR<T>::execute (const T*, T*) noexcept
{
}

template <typename T>
T Inv_CtoR<T>::getScale (Scaling scaling) const noexcept
{
    return scaleOf<T> (kFFTDirection_Inverse, scaling, fftData->length);
}

//==============================================================================
template <typename T>
Fwd_CtoC<T>::Fwd_CtoC (unsigned int n)
    : fftData (std::make_unique<FFTData<DataType::Complex, T>> (n))
{
}

template <typename T>
Fwd_CtoC<T>::~Fwd_CtoC() = default;

template <typename T>
void Fwd_CtoC<T>::execute (const T* inRe, const T* inIm, T* outRe, T* outIm) noexcept
{
    // The Standard forward factor is 1, so complexTransform leaves out its scaling pass and this
    // does the same work as executeRaw.
    complexTransform (*fftData, inRe, inIm, outRe, outIm, kFFTDirection_Forward, getScale (Scaling::Standard));
}

template <typename T>
void Fwd_CtoC<T>::executeRaw (const T* inRe, const T* inIm, T* outRe, T* outIm) noexcept
{
    complexTransform (*fftData, inRe, inIm, outRe, outIm, kFFTDirection_Forward, static_cast<T> (1));
}

template <typename T>
void Fwd_CtoC<T>::executeTrue (const T* inRe, const T* inIm, T* outRe, T* outIm) noexcept
{
    complexTransform (*fftData, inRe, inIm, outRe, outIm, kFFTDirection_Forward, getScale (Scaling::TrueScale));
}

template <typename T>
T Fwd_CtoC<T>::getScale (Scaling scaling) const noexcept
{
    return scaleOf<T> (kFFTDirection_Forward, scaling, fftData->length);
}

//==============================================================================
template <typename T>
Inv_CtoC<T>::Inv_CtoC (unsigned int n)
    : fftData (std::make_unique<FFTData<DataType::Complex, T>> (n))
{
}

template <typename T>
Inv_CtoC<T>::~Inv_CtoC() = default;

template <typename T>
void Inv_CtoC<T>::execute (const T* inRe, const T* inIm, T* outRe, T* outIm) noexcept
{
    complexTransform (*fftData, inRe, inIm, outRe, outIm, kFFTDirection_Inverse, getScale (Scaling::Standard));
}

template <typename T>
void Inv_CtoC<T>::executeRaw (const T* inRe, const T* inIm, T* outRe, T* outIm) noexcept
{
    complexTransform (*fftData, inRe, inIm, outRe, outIm, kFFTDirection_Inverse, static_cast<T> (1));
}

template <typename T>
void Inv_CtoC<T>::executeTrue (const T* inRe, const T* inIm, T* outRe, T* outIm) noexcept
{
    // For the inverse direction the TrueScale factor is 1: the 1/N was already applied by the
    // forward executeTrue.
    complexTransform (*fftData, inRe, inIm, outRe, outIm, kFFTDirection_Inverse, getScale (Scaling::TrueScale));
}

template <typename T>
T Inv_CtoC<T>::getScale (Scaling scaling) const noexcept
{
    return scaleOf<T> (kFFTDirection_Inverse, scaling, fftData->length);
}

//==============================================================================
template <typename T>
void Fwd_RtoC_execute (FFTData<DataType::Real, T>* fftData, const T* in, T* re, T* im) noexcept
{
    // The pointer is dereferenced without a test, so it must not be null. The set-up is only
    // borrowed, and a one-point set-up leaves re and im untouched.
    forwardReal (*fftData, in, re, im, static_cast<T> (1));
}

template <typename T>
void Inv_CtoR_execute (FFTData<DataType::Real, T>* fftData, const T* re, const T* im, T* out) noexcept
{
    // Unscaled, so a round trip with Fwd_RtoC_execute multiplies by N: the signal 1, 0, 0, 0 has X
    // = 1 in each bin and returns as 4, 0, 0, 0.
    inverseReal (*fftData, re, im, out, static_cast<T> (1));
}

// The template bodies are visible only here and the header declares these instantiations extern,
// so this list supplies the code other files link to. It has to follow the last definition,
// because instantiating a class covers just the members defined up to that point.
template class FFTDataBase<float>;
template class FFTDataBase<double>;
template class FFTData<DataType::Real, float>;
template class FFTData<DataType::Real, double>;
template class FFTData<DataType::Complex, float>;
template class FFTData<DataType::Complex, double>;
template class Fwd_RtoC<float>;
template class Fwd_RtoC<double>;
template class Inv_CtoR<float>;
template class Inv_CtoR<double>;
template class Fwd_CtoC<float>;
template class Fwd_CtoC<double>;
template class Inv_CtoC<float>;
template class Inv_CtoC<double>;
// The free function templates belong to no class, so the class instantiations above don't cover
// them and each precision is named separately.
template void Fwd_RtoC_execute<float> (FFTData<DataType::Real, float>*, const float*, float*, float*) noexcept;
template void Fwd_RtoC_execute<double> (FFTData<DataType::Real, double>*, const double*, double*, double*) noexcept;
template void Inv_CtoR_execute<float> (FFTData<DataType::Real, float>*, const float*, const float*, float*) noexcept;
template void Inv_CtoR_execute<double> (FFTData<DataType::Real, double>*, const double*, const double*, double*) noexcept;
} // namespace vTWK_FFT
