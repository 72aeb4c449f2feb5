// The FFTs run on FFTW3, mainly through one kind of plan: an out-of-place
// complex DFT in split form, made once per power of two up to the set-up's
// size. The inverse runs the same plan with real and imaginary parts swapped
// on both sides (conj (DFT (conj z)) is the unscaled inverse). A real
// transform of N points is a complex DFT of N/2 points over the even/odd
// pairs, followed (forward) or preceded (inverse) by the usual split into the
// two half spectra; that step leaves the factor 2 of the packed forward
// spectrum naturally, and up to 4096 points it measured faster than FFTW's
// own r2c planned with FFTW_ESTIMATE (1.5x at 256 points). Beyond that the
// straight forward transform runs on FFTW's r2c, planned for those sizes
// only. FFTW's r2c and c2r in split form (its guru split interface) measured
// 1.4-2.3x slower than the interleaved ones here, so no plan writes the
// packed split layout directly.
//
// Every pass around a plan must be vectorised to keep up with FFTW: the
// passes are plain loops over restrict pointers, with nothing in them that
// could make two of their stores meet.
//
// Plans are made on the set-up's aligned scratch, and FFTW's new-array
// execute only accepts arrays with the same alignment as the planned ones
// (and never overlapping in and out arrays for an out-of-place plan): caller
// arrays that meet this are used directly, others go through the scratch.
#include "vDSPFFT.h"
#include "Fftw.h"
#include "vDSPLoops.h"
#include "vDSPWidePasses.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace
{
constexpr vDSP_Length kMaxLog2n = 30;
constexpr double kTwoPi = 6.283185307179586476925286766559;

// One lock around every use of FFTW's planner (plan creation and destruction),
// besides FFTW's own thread-safety switch, which is set once before the first
// plan. Executing a plan takes no lock.
std::mutex& plannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

void makePlannerThreadSafe()
{
    static std::once_flag once;
    std::call_once (once, []
                    {
                        fftw_make_planner_thread_safe();
                        fftwf_make_planner_thread_safe();
                    });
}

/** cos and sin of 2πk/n for 0 ≤ k < n/2 (n a power of two), reduced to the
    first octant so that the quarter turn is exactly (0, 1) and the table is
    as accurate as one rounding allows. */
void unitRoot (vDSP_Length k, vDSP_Length n, double& cosine, double& sine)
{
    auto angle = [n] (vDSP_Length j) { return kTwoPi * static_cast<double> (j) / static_cast<double> (n); };

    if (8 * k <= n)
    {
        cosine = std::cos (angle (k));
        sine = std::sin (angle (k));
    }
    else if (4 * k <= n)
    {
        const double a = angle (n / 4 - k);
        cosine = std::sin (a);
        sine = std::cos (a);
    }
    else if (8 * k <= 3 * n)
    {
        const double a = angle (k - n / 4);
        cosine = -std::sin (a);
        sine = std::cos (a);
    }
    else
    {
        const double a = angle (n / 2 - k);
        cosine = -std::cos (a);
        sine = std::sin (a);
    }
}

using vdsp_loops::offset;

/** Whether n contiguous elements from p and n from q share a byte. Compared as
    addresses: the arrays are unrelated objects. */
template <typename T>
bool overlap (const T* p, const T* q, vDSP_Length n) noexcept
{
    const auto pFirst = reinterpret_cast<std::uintptr_t> (p), qFirst = reinterpret_cast<std::uintptr_t> (q);
    const auto pLast = reinterpret_cast<std::uintptr_t> (p + n) - 1, qLast = reinterpret_cast<std::uintptr_t> (q + n) - 1;
    return pFirst <= qLast && qFirst <= pLast;
}

// The passes below are inlined into their callers, so that each is built
// again inside vdsp_wide::run's AVX2 copy for that instruction set.

/** The values of bin k and of its mirror half − k. */
template <typename T>
struct BinPair
{
    T re, im, mirrorRe, mirrorIm;
};

/** Bins k and half − k of factor·2·X (see unpackForward) from a = Z[k],
    b = Z[half − k] and w = W^k. */
template <typename T>
VDSP_PASS_INLINE BinPair<T> unpackedPair (T aRe, T aIm, T bRe, T bIm, T wRe, T wIm, T factor) noexcept
{
    const T eRe = aRe + bRe, eIm = aIm - bIm;
    const T dRe = aIm + bIm, dIm = bRe - aRe;
    const T tRe = wRe * dRe - wIm * dIm;
    const T tIm = wRe * dIm + wIm * dRe;
    return { factor * (eRe + tRe), factor * (eIm + tIm), factor * (eRe - tRe), factor * (tIm - eIm) };
}

/** The packed bins k and half − k into Z[k] and Z[half − k] (see
    packInverse), from a = Y[k], b = Y[half − k] and w = W^k. */
template <typename T>
VDSP_PASS_INLINE BinPair<T> packedPair (T aRe, T aIm, T bRe, T bIm, T wRe, T wIm) noexcept
{
    const T eRe = aRe + bRe, eIm = aIm - bIm;
    const T fRe = aRe - bRe, fIm = aIm + bIm;
    const T gRe = wRe * fRe + wIm * fIm;
    const T gIm = wRe * fIm - wIm * fRe;
    return { eRe - gIm, eIm + gRe, eRe + gIm, gRe - eIm };
}

/** Runs pair (a, b, w) over bins k = 1 … count and their mirrors half − k.
    a is read from (aRe, aIm) upwards, starting at bin 1; b from (bRe, bIm)
    downwards, starting at bin half − 1; w from (wRe, wIm), starting at bin 1;
    the results go to (loRe, loIm) upwards and (hiRe, hiIm) downwards. The
    bins below the middle and those above it come through pointers of their
    own, so the compiler sees regions that never meet and vectorises the loop;
    indexed from both ends of one array, the stores could meet as far as it
    could tell, and the loop stayed scalar and cost as much as half of FFTW's
    transform. */
template <typename T, bool unitStride, typename Pair>
VDSP_PASS_INLINE void mirroredPairs (const T* __restrict aRe, const T* __restrict aIm, const T* __restrict bRe,
                                    const T* __restrict bIm, vDSP_Stride inStrideIfNotUnit,
                                    const T* __restrict wRe, const T* __restrict wIm, T* __restrict loRe,
                                    T* __restrict loIm, T* __restrict hiRe, T* __restrict hiIm,
                                    vDSP_Stride outStrideIfNotUnit, vDSP_Length count, Pair pair) noexcept
{
    const vDSP_Stride is = unitStride ? 1 : inStrideIfNotUnit, os = unitStride ? 1 : outStrideIfNotUnit;
    for (vDSP_Length j = 0; j < count; ++j)
    {
        const vDSP_Stride up = offset (j, is), down = -up;
        const BinPair<T> r = pair (aRe[up], aIm[up], bRe[down], bIm[down], wRe[j], wIm[j]);
        loRe[offset (j, os)] = r.re;
        loIm[offset (j, os)] = r.im;
        hiRe[-offset (j, os)] = r.mirrorRe;
        hiIm[-offset (j, os)] = r.mirrorIm;
    }
}

/** Unpacks the half-length DFT Z of the even/odd pairs into factor·2·X,
    packed, for a real transform of N = 2·half points: with a = Z[k],
    b = Z[half − k], E = a + conj b and D = −i·(a − conj b),
    2·X[k] = E + W^k·D and 2·X[half − k] = conj (E − W^k·D), W^k = e^(−2πik/N)
    from the table w; each result is multiplied by factor last (1 for the vDSP
    convention, 1/2 for the plain DFT).
    The arrays must not overlap. The middle bin k = half/2, its own mirror, is
    done after the loop: its two stores meet, and the second one holds. */
template <typename T, bool unitStride>
VDSP_PASS_INLINE void unpackForward (const T* __restrict zRe, const T* __restrict zIm, const T* __restrict wRe,
                                    const T* __restrict wIm, T* __restrict outRe, T* __restrict outIm,
                                    vDSP_Stride strideIfNotUnit, vDSP_Length half, T factor) noexcept
{
    const vDSP_Stride stride = unitStride ? 1 : strideIfNotUnit;

    outRe[0] = factor * (static_cast<T> (2) * (zRe[0] + zIm[0]));
    outIm[0] = factor * (static_cast<T> (2) * (zRe[0] - zIm[0]));
    if (half < 2)
        return;

    const auto pair = [factor] (T aRe, T aIm, T bRe, T bIm, T wRe, T wIm)
    { return unpackedPair (aRe, aIm, bRe, bIm, wRe, wIm, factor); };
    const vDSP_Length mirror1 = half - 1;
    mirroredPairs<T, unitStride> (zRe + 1, zIm + 1, zRe + mirror1, zIm + mirror1, 1, wRe + 1, wIm + 1,
                                  outRe + stride, outIm + stride, outRe + offset (mirror1, stride),
                                  outIm + offset (mirror1, stride), stride, half / 2 - 1, pair);

    const vDSP_Length middle = half / 2;
    const BinPair<T> r = pair (zRe[middle], zIm[middle], zRe[middle], zIm[middle], wRe[middle], wIm[middle]);
    outRe[offset (middle, stride)] = r.mirrorRe;
    outIm[offset (middle, stride)] = r.mirrorIm;
}

/** The reverse of unpackForward, from a packed spectrum Y: with a = Y[k],
    b = Y[half − k], E = a + conj b and G = conj (W^k)·(a − conj b),
    Z[k] = E + i·G and Z[half − k] = conj E + i·conj G, where Y[0] is the DC
    value and Y[half] the Nyquist value. The unscaled inverse DFT of Z (half
    points) is then s[2j] + i·s[2j + 1]. The middle bin is done after the
    loop, as in unpackForward. */
template <typename T, bool unitStride>
VDSP_PASS_INLINE void packInverse (const T* __restrict yRe, const T* __restrict yIm, vDSP_Stride strideIfNotUnit,
                                  const T* __restrict wRe, const T* __restrict wIm, T* __restrict zRe,
                                  T* __restrict zIm, vDSP_Length half) noexcept
{
    const vDSP_Stride stride = unitStride ? 1 : strideIfNotUnit;

    const T dc = yRe[0], nyquist = yIm[0];
    zRe[0] = dc + nyquist;
    zIm[0] = dc - nyquist;
    if (half < 2)
        return;

    const auto pair = [] (T aRe, T aIm, T bRe, T bIm, T wRe, T wIm)
    { return packedPair (aRe, aIm, bRe, bIm, wRe, wIm); };
    const vDSP_Length mirror1 = half - 1;
    mirroredPairs<T, unitStride> (yRe + stride, yIm + stride, yRe + offset (mirror1, stride),
                                  yIm + offset (mirror1, stride), stride, wRe + 1, wIm + 1, zRe + 1, zIm + 1,
                                  zRe + mirror1, zIm + mirror1, 1, half / 2 - 1, pair);

    const vDSP_Length middle = half / 2;
    const T mRe = yRe[offset (middle, stride)], mIm = yIm[offset (middle, stride)];
    const BinPair<T> r = pair (mRe, mIm, mRe, mIm, wRe[middle], wIm[middle]);
    zRe[middle] = r.mirrorRe;
    zIm[middle] = r.mirrorIm;
}

/** The N/2 pairs of a real signal as split halves: re[j] = x[2j],
    im[j] = x[2j + 1]. */
template <typename T>
VDSP_PASS_INLINE void deinterleave (const T* __restrict x, T* __restrict re, T* __restrict im,
                                   vDSP_Length pairs) noexcept
{
    for (vDSP_Length j = 0; j < pairs; ++j)
    {
        re[j] = x[2 * j];
        im[j] = x[2 * j + 1];
    }
}

/** FFTW's half + 1 interleaved bins of a real transform to the packed
    layout (the Nyquist bin's real part in im[0]), times factor. */
template <typename T>
VDSP_PASS_INLINE void splitBins (const T* __restrict bins, T* __restrict re, T* __restrict im, vDSP_Length half,
                                T factor) noexcept
{
    for (vDSP_Length k = 0; k < half; ++k)
    {
        re[k] = factor * bins[2 * k];
        im[k] = factor * bins[2 * k + 1];
    }
    im[0] = factor * bins[2 * half];
}

/** The reverse of deinterleave, each value multiplied by factor. */
template <typename T>
VDSP_PASS_INLINE void interleave (const T* __restrict re, const T* __restrict im, T* __restrict x, vDSP_Length pairs,
                                 T factor) noexcept
{
    for (vDSP_Length j = 0; j < pairs; ++j)
    {
        x[2 * j] = factor * re[j];
        x[2 * j + 1] = factor * im[j];
    }
}

// The unit-stride passes, which every transform runs, are built twice: for
// the baseline processor and for AVX2, and the pass set (which the kernel
// selection decides) says which copy runs. The AVX2 copy runs them about
// twice as fast, which matters because each pass costs a good part of what
// FFTW takes for the transform itself; both give the same bits.

template <typename T>
struct FFTEngine
{
    using F = Fftw<T>;

    vDSP_Length maxLog2n = 0;
    // Two split scratch pairs of 2^maxLog2n elements: A feeds a plan, B takes
    // its output.
    T* aRe = nullptr;
    T* aIm = nullptr;
    T* bRe = nullptr;
    T* bIm = nullptr;
    // e^(−2πik/N) for the real transforms of N = 2^m points, k < N/2, stored
    // from offset N/2 − 1: the tables of all sizes back to back.
    T* twiddleRe = nullptr;
    T* twiddleIm = nullptr;
    // plans[m]: forward complex DFT of 2^m points, A -> B (none for m = 0).
    typename F::Plan plans[kMaxLog2n + 1] = {};
    // realToBinsPlans[m]: FFTW's own real transform of 2^m points, a real
    // signal in aRe to its 2^(m−1) + 1 bins interleaved in bRe, made only for
    // the sizes that realToPacked runs on it (see there).
    typename F::Plan realToBinsPlans[kMaxLog2n + 1] = {};

    ~FFTEngine()
    {
        {
            std::lock_guard<std::mutex> lock (plannerMutex());
            for (auto* planSet : { plans, realToBinsPlans })
                for (vDSP_Length m = 0; m <= kMaxLog2n; ++m)
                    if (planSet[m] != nullptr)
                        F::destroy (planSet[m]);
        }

        for (T* p : { aRe, aIm, bRe, bIm, twiddleRe, twiddleIm })
            F::release (p);
    }

    bool build (vDSP_Length log2n)
    {
        maxLog2n = log2n;
        const size_t maxLength = size_t { 1 } << log2n;

        // bRe holds two values more: the interleaved bins of the largest real
        // transform.
        for (T** p : { &aRe, &aIm, &bRe, &bIm, &twiddleRe, &twiddleIm })
            if ((*p = F::allocate (p == &bRe ? maxLength + 2 : maxLength)) == nullptr)
                return false;

        for (vDSP_Length m = 1; m <= log2n; ++m)
        {
            const vDSP_Length length = vDSP_Length { 1 } << m, half = length / 2;
            for (vDSP_Length k = 0; k < half; ++k)
            {
                double cosine, sine;
                unitRoot (k, length, cosine, sine);
                twiddleRe[half - 1 + k] = static_cast<T> (cosine);
                twiddleIm[half - 1 + k] = static_cast<T> (-sine);
            }
        }

        makePlannerThreadSafe();
        std::lock_guard<std::mutex> lock (plannerMutex());
        for (vDSP_Length m = 1; m <= log2n; ++m)
        {
            if ((plans[m] = F::planSplitDft (1 << m, aRe, aIm, bRe, bIm)) == nullptr)
                return false;
            if (realToPackedUsesFftwRealPlan (m) && (realToBinsPlans[m] = F::planR2C (1 << m, aRe, bRe, FFTW_ESTIMATE | FFTW_PRESERVE_INPUT)) == nullptr)
                return false;
        }

        return true;
    }

    bool suitsPlan (const T* p) const noexcept { return F::alignmentOf (p) == F::alignmentOf (aRe); }

    /** DFT of 2^m points; the arrays have the scratch's alignment and the
        outputs do not overlap the inputs. */
    void dft (vDSP_Length m, bool inverse, const T* inRe, const T* inIm, T* outRe, T* outIm) const noexcept
    {
        if (m == 0)
        {
            // FFTW's one-point split plan, run on new arrays, copies the real
            // part and drops the imaginary one; the one-point DFT is a copy.
            outRe[0] = inRe[0];
            outIm[0] = inIm[0];
            return;
        }
        if (inverse)
            F::executeSplit (plans[m], inIm, inRe, outIm, outRe);
        else
            F::executeSplit (plans[m], inRe, inIm, outRe, outIm);
    }

    /** A caller's split input as the plans can read it. */
    struct Input
    {
        const T* re;
        const T* im;
    };

    /** The caller's n input elements themselves when they are contiguous and
        aligned like the scratch, else a copy of them in A. */
    Input planInput (const T* re, const T* im, vDSP_Stride stride, vDSP_Length n) const noexcept
    {
        if (stride == 1 && suitsPlan (re) && suitsPlan (im))
            return { re, im };

        for (vDSP_Length j = 0; j < n; ++j)
        {
            aRe[j] = re[offset (j, stride)];
            aIm[j] = im[offset (j, stride)];
        }
        return { aRe, aIm };
    }

    /** DFT of 2^m points from an input made by planInput (or scratch A) into
        the caller's output along its stride: straight into it where a plan
        can write it, else through B. */
    void dftToOutput (vDSP_Length m, bool inverse, Input in, T* outRe, T* outIm, vDSP_Stride os) const noexcept
    {
        const vDSP_Length n = vDSP_Length { 1 } << m;

        // A caller's input and output may overlap, which an out-of-place plan
        // does not allow; scratch A never overlaps the caller's arrays.
        bool direct = os == 1 && suitsPlan (outRe) && suitsPlan (outIm);
        if (direct && in.re != aRe)
            direct = ! overlap (outRe, in.re, n) && ! overlap (outRe, in.im, n)
                     && ! overlap (outIm, in.re, n) && ! overlap (outIm, in.im, n);

        if (direct)
        {
            dft (m, inverse, in.re, in.im, outRe, outIm);
            return;
        }

        dft (m, inverse, in.re, in.im, bRe, bIm);
        if (os == 1)
        {
            std::memcpy (outRe, bRe, n * sizeof (T));
            std::memcpy (outIm, bIm, n * sizeof (T));
            return;
        }
        for (vDSP_Length j = 0; j < n; ++j)
        {
            outRe[offset (j, os)] = bRe[j];
            outIm[offset (j, os)] = bIm[j];
        }
    }

    void complexTransform (const T* inRe, const T* inIm, vDSP_Stride is, T* outRe, T* outIm, vDSP_Stride os,
                           vDSP_Length m, bool inverse) const noexcept
    {
        dftToOutput (m, inverse, planInput (inRe, inIm, is, vDSP_Length { 1 } << m), outRe, outIm, os);
    }

    void realTransform (const T* inRe, const T* inIm, vDSP_Stride is, T* outRe, T* outIm, vDSP_Stride os,
                        vDSP_Length m, bool inverse) const noexcept
    {
        if (m == 0)
        {
            // One point: the spectrum is the sample (twice the sample forward).
            outRe[0] = inverse ? inRe[0] : static_cast<T> (2) * inRe[0];
            outIm[0] = 0;
            return;
        }

        const vDSP_Length half = vDSP_Length { 1 } << (m - 1);
        const T* wRe = twiddleRe + (half - 1);
        const T* wIm = twiddleIm + (half - 1);

        if (! inverse)
        {
            const Input in = planInput (inRe, inIm, is, half);
            dft (m - 1, false, in.re, in.im, bRe, bIm);
            if (os == 1)
                vdsp_wide::run<unpackForward<T, true>> (bRe, bIm, wRe, wIm, outRe, outIm, vDSP_Stride { 1 }, half,
                                                        static_cast<T> (1));
            else
                unpackForward<T, false> (bRe, bIm, wRe, wIm, outRe, outIm, os, half, static_cast<T> (1));
            return;
        }

        if (is == 1)
            vdsp_wide::run<packInverse<T, true>> (inRe, inIm, vDSP_Stride { 1 }, wRe, wIm, aRe, aIm, half);
        else
            packInverse<T, false> (inRe, inIm, is, wRe, wIm, aRe, aIm, half);

        // The input has been read completely into A, so the output may be it.
        dftToOutput (m - 1, true, { aRe, aIm }, outRe, outIm, os);
    }

    /** Whether realToPacked takes FFTW's own real transform for 2^m points.
        Measured against it (planned with FFTW_ESTIMATE), the half-length
        complex DFT between the two vectorised passes is faster up to 4096
        points, floats and doubles alike, and slower beyond, where the passes'
        extra memory traffic costs more than FFTW's real transform loses. */
    static bool realToPackedUsesFftwRealPlan (vDSP_Length m) noexcept
    {
        constexpr vDSP_Length largestLog2nOnComplexDft = 12;
        return m > largestLog2nOnComplexDft;
    }

    /** scale·X, packed, from the 2^m values of signal. Up to 4096 points: the
        signal's pairs into A, the half-length DFT into B, and B unpacked into
        the caller's spectrum with the scale. Larger: FFTW's real transform
        into B and one pass that splits its bins, moves the Nyquist bin and
        applies the scale. The signal is read completely before the spectrum
        is written, so they may overlap. */
    void realToPacked (const T* signal, T* re, T* im, vDSP_Length m, T scale) const noexcept
    {
        if (m == 0)
        {
            re[0] = scale * signal[0];
            im[0] = 0;
            return;
        }

        const vDSP_Length half = vDSP_Length { 1 } << (m - 1);
        if (realToBinsPlans[m] != nullptr)
        {
            const T* in = signal;
            if (! suitsPlan (signal))
            {
                std::memcpy (aRe, signal, 2 * half * sizeof (T));
                in = aRe;
            }
            F::executeR2C (realToBinsPlans[m], in, bRe);
            vdsp_wide::run<splitBins<T>> (bRe, re, im, half, scale);
            return;
        }

        vdsp_wide::run<deinterleave<T>> (signal, aRe, aIm, half);
        dft (m - 1, false, aRe, aIm, bRe, bIm);
        // The unpacking yields 2·X.
        vdsp_wide::run<unpackForward<T, true>> (bRe, bIm, twiddleRe + (half - 1), twiddleIm + (half - 1), re, im,
                                                vDSP_Stride { 1 }, half, static_cast<T> (0.5) * scale);
    }

    /** scale·s into the 2^m values of signal, s the unscaled inverse sum of
        the packed spectrum: the spectrum packed into A, its half-length
        inverse DFT into B, and B interleaved into the signal with the scale.
        The spectrum is read completely before the signal is written. */
    void packedToReal (const T* re, const T* im, T* signal, vDSP_Length m, T scale) const noexcept
    {
        if (m == 0)
        {
            signal[0] = scale * re[0];
            return;
        }

        const vDSP_Length half = vDSP_Length { 1 } << (m - 1);
        vdsp_wide::run<packInverse<T, true>> (re, im, vDSP_Stride { 1 }, twiddleRe + (half - 1),
                                              twiddleIm + (half - 1), aRe, aIm, half);
        dft (m - 1, true, aRe, aIm, bRe, bIm);
        vdsp_wide::run<interleave<T>> (bRe, bIm, signal, half, scale);
    }
};

bool isInverse (FFTDirection direction) noexcept
{
    assert (direction == kFFTDirection_Forward || direction == kFFTDirection_Inverse);
    return direction == kFFTDirection_Inverse;
}

template <typename Complex, typename T>
void interleavedToSplit (const Complex* c, vDSP_Stride ic, T* re, T* im, vDSP_Stride iz, vDSP_Length n) noexcept
{
    const T* values = reinterpret_cast<const T*> (c);
    if (ic == 2 && iz == 1)
    {
        for (vDSP_Length j = 0; j < n; ++j)
        {
            re[j] = values[2 * j];
            im[j] = values[2 * j + 1];
        }
        return;
    }
    for (vDSP_Length j = 0; j < n; ++j)
    {
        re[offset (j, iz)] = values[offset (j, ic)];
        im[offset (j, iz)] = values[offset (j, ic) + 1];
    }
}

template <typename Complex, typename T>
void splitToInterleaved (const T* re, const T* im, vDSP_Stride iz, Complex* c, vDSP_Stride ic, vDSP_Length n) noexcept
{
    T* values = reinterpret_cast<T*> (c);
    if (ic == 2 && iz == 1)
    {
        for (vDSP_Length j = 0; j < n; ++j)
        {
            values[2 * j] = re[j];
            values[2 * j + 1] = im[j];
        }
        return;
    }
    for (vDSP_Length j = 0; j < n; ++j)
    {
        values[offset (j, ic)] = re[offset (j, iz)];
        values[offset (j, ic) + 1] = im[offset (j, iz)];
    }
}
} // namespace

struct OpaqueFFTSetup : FFTEngine<float>
{
};

struct OpaqueFFTSetupD : FFTEngine<double>
{
};

namespace
{
// The engines are created as the opaque types so the pointers the caller
// holds are the objects themselves.
template <typename Setup>
Setup* createSetup (vDSP_Length log2n, FFTRadix radix)
{
    if (radix != kFFTRadix2 || log2n > kMaxLog2n)
        return nullptr;

    auto* setup = new (std::nothrow) Setup();
    if (setup == nullptr)
        return nullptr;

    if (! setup->build (log2n))
    {
        delete setup;
        return nullptr;
    }
    return setup;
}

template <typename Engine>
bool covers (const Engine* setup, vDSP_Length log2n) noexcept
{
    assert (setup != nullptr && log2n <= setup->maxLog2n);
    return setup != nullptr && log2n <= setup->maxLog2n;
}
} // namespace

FFTSetup vDSP_create_fftsetup (vDSP_Length log2n, FFTRadix radix) { return createSetup<OpaqueFFTSetup> (log2n, radix); }
FFTSetupD vDSP_create_fftsetupD (vDSP_Length log2n, FFTRadix radix) { return createSetup<OpaqueFFTSetupD> (log2n, radix); }

void vDSP_destroy_fftsetup (FFTSetup setup) { delete setup; }
void vDSP_destroy_fftsetupD (FFTSetupD setup) { delete setup; }

void vDSP_fft_zript (FFTSetup setup, const DSPSplitComplex* c, vDSP_Stride ic,
                     const DSPSplitComplex*, vDSP_Length log2n, FFTDirection direction)
{
    if (covers (setup, log2n))
        setup->realTransform (c->realp, c->imagp, ic, c->realp, c->imagp, ic, log2n, isInverse (direction));
}

void vDSP_fft_zriptD (FFTSetupD setup, const DSPDoubleSplitComplex* c, vDSP_Stride ic,
                      const DSPDoubleSplitComplex*, vDSP_Length log2n, FFTDirection direction)
{
    if (covers (setup, log2n))
        setup->realTransform (c->realp, c->imagp, ic, c->realp, c->imagp, ic, log2n, isInverse (direction));
}

void vDSP_fft_zropt (FFTSetup setup, const DSPSplitComplex* a, vDSP_Stride ia, const DSPSplitComplex* c, vDSP_Stride ic,
                     const DSPSplitComplex*, vDSP_Length log2n, FFTDirection direction)
{
    if (covers (setup, log2n))
        setup->realTransform (a->realp, a->imagp, ia, c->realp, c->imagp, ic, log2n, isInverse (direction));
}

void vDSP_fft_zroptD (FFTSetupD setup, const DSPDoubleSplitComplex* a, vDSP_Stride ia, const DSPDoubleSplitComplex* c, vDSP_Stride ic,
                      const DSPDoubleSplitComplex*, vDSP_Length log2n, FFTDirection direction)
{
    if (covers (setup, log2n))
        setup->realTransform (a->realp, a->imagp, ia, c->realp, c->imagp, ic, log2n, isInverse (direction));
}

void vDSP_fft_zopt (FFTSetup setup, const DSPSplitComplex* a, vDSP_Stride ia, const DSPSplitComplex* c, vDSP_Stride ic,
                    const DSPSplitComplex*, vDSP_Length log2n, FFTDirection direction)
{
    if (covers (setup, log2n))
        setup->complexTransform (a->realp, a->imagp, ia, c->realp, c->imagp, ic, log2n, isInverse (direction));
}

void vDSP_fft_zoptD (FFTSetupD setup, const DSPDoubleSplitComplex* a, vDSP_Stride ia, const DSPDoubleSplitComplex* c, vDSP_Stride ic,
                     const DSPDoubleSplitComplex*, vDSP_Length log2n, FFTDirection direction)
{
    if (covers (setup, log2n))
        setup->complexTransform (a->realp, a->imagp, ia, c->realp, c->imagp, ic, log2n, isInverse (direction));
}

void vDSP_ctoz (const DSPComplex* c, vDSP_Stride ic, const DSPSplitComplex* z, vDSP_Stride iz, vDSP_Length n)
{
    interleavedToSplit<DSPComplex, float> (c, ic, z->realp, z->imagp, iz, n);
}

void vDSP_ctozD (const DSPDoubleComplex* c, vDSP_Stride ic, const DSPDoubleSplitComplex* z, vDSP_Stride iz, vDSP_Length n)
{
    interleavedToSplit<DSPDoubleComplex, double> (c, ic, z->realp, z->imagp, iz, n);
}

void vDSP_ztoc (const DSPSplitComplex* z, vDSP_Stride iz, DSPComplex* c, vDSP_Stride ic, vDSP_Length n)
{
    splitToInterleaved<DSPComplex, float> (z->realp, z->imagp, iz, c, ic, n);
}

void vDSP_ztocD (const DSPDoubleSplitComplex* z, vDSP_Stride iz, DSPDoubleComplex* c, vDSP_Stride ic, vDSP_Length n)
{
    splitToInterleaved<DSPDoubleComplex, double> (z->realp, z->imagp, iz, c, ic, n);
}

void fftRealToPacked (FFTSetup setup, const float* signal, const DSPSplitComplex* packed, vDSP_Length log2n, float scale)
{
    if (covers (setup, log2n))
        setup->realToPacked (signal, packed->realp, packed->imagp, log2n, scale);
}

void fftRealToPacked (FFTSetupD setup, const double* signal, const DSPDoubleSplitComplex* packed, vDSP_Length log2n, double scale)
{
    if (covers (setup, log2n))
        setup->realToPacked (signal, packed->realp, packed->imagp, log2n, scale);
}

void fftPackedToReal (FFTSetup setup, const DSPSplitComplex* packed, float* signal, vDSP_Length log2n, float scale)
{
    if (covers (setup, log2n))
        setup->packedToReal (packed->realp, packed->imagp, signal, log2n, scale);
}

void fftPackedToReal (FFTSetupD setup, const DSPDoubleSplitComplex* packed, double* signal, vDSP_Length log2n, double scale)
{
    if (covers (setup, log2n))
        setup->packedToReal (packed->realp, packed->imagp, signal, log2n, scale);
}
