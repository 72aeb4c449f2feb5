/*
 * Checks the vDSP-style FFT calls in float and double against a reference DFT, against each other
 * and over round trips. The typed tests reach the functions through Api<T>, which gives both
 * precisions one set of names, while the fixture supplies an owning set-up handle, padded strided
 * arrays, a runner for real transforms and an error measure relative to the peak. A typical case
 * makes one set-up for its largest size, loads a signal in split form, transforms it and gathers
 * the result for comparison. A set-up has to outlive the transforms that use it.
 */
#include "platform/accelerate/vDSPFFT.h"

#include "tests/support/FFTReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <initializer_list>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using LongComplex = std::complex<long double>;

// Declared without a body, so a test instantiated for a type other than the two specialised below
// fails to compile.
template <typename T>
struct Api;

// The transform wrappers pass nullptr where vDSP takes a temporary buffer. Split records go by
// pointer, as in vDSP, so callers keep them in named variables before a call.
template <>
struct Api<float>
{
    using Split = DSPSplitComplex;
    using Interleaved = DSPComplex;
    using Setup = FFTSetup;
    // Bound on the error relative to the spectrum's peak, about 17 float epsilons (2e-6 /
    // 1.19e-7). The round trips multiply it by 4 and use it as an absolute bound.
    static constexpr double tolerance = 2e-6;

    static Setup create (vDSP_Length log2n, FFTRadix radix = kFFTRadix2) { return vDSP_create_fftsetup (log2n, radix); }
    static void destroy (Setup s) { vDSP_destroy_fftsetup (s); }
    static void zript (Setup s, const Split* c, vDSP_Stride ic, vDSP_Length log2n, FFTDirection d) { vDSP_fft_zript (s, c, ic, nullptr, log2n, d); }
    static void zropt (Setup s, const Split* a, vDSP_Stride ia, const Split* c, vDSP_Stride ic, vDSP_Length log2n, FFTDirection d) { vDSP_fft_zropt (s, a, ia, c, ic, nullptr, log2n, d); }
    static void zopt (Setup s, const Split* a, vDSP_Stride ia, const Split* c, vDSP_Stride ic, vDSP_Length log2n, FFTDirection d) { vDSP_fft_zopt (s, a, ia, c, ic, nullptr, log2n, d); }
    static void ctoz (const Interleaved* c, vDSP_Stride ic, const Split* z, vDSP_Stride iz, vDSP_Length n) { vDSP_ctoz (c, ic, z, iz, n); }
    static void ztoc (const Split* z, vDSP_Stride iz, Interleaved* c, vDSP_Stride ic, vDSP_Length n) { vDSP_ztoc (z, iz, c, ic, n); }
    // This pair has one name for both precisions and is picked by overload, while the vDSP
    // functions differ by a D suffix.
    static void realToPacked (Setup s, const float* x, const Split* z, vDSP_Length log2n, float scale) { fftRealToPacked (s, x, z, log2n, scale); }
    static void packedToReal (Setup s, const Split* z, float* x, vDSP_Length log2n, float scale) { fftPackedToReal (s, z, x, log2n, scale); }
};

// Mirrors the float specialisation on the D functions. The typed tests compile against both, so a
// wrapper that a test uses must exist in each with the same parameter order.
template <>
struct Api<double>
{
    using Split = DSPDoubleSplitComplex;
    using Interleaved = DSPDoubleComplex;
    using Setup = FFTSetupD;
    static constexpr double tolerance = 1e-13;

    static Setup create (vDSP_Length log2n, FFTRadix radix = kFFTRadix2) { return vDSP_create_fftsetupD (log2n, radix); }
    static void destroy (Setup s) { vDSP_destroy_fftsetupD (s); }
    static void zript (Setup s, const Split* c, vDSP_Stride ic, vDSP_Length log2n, FFTDirection d) { vDSP_fft_zriptD (s, c, ic, nullptr, log2n, d); }
    static void zropt (Setup s, const Split* a, vDSP_Stride ia, const Split* c, vDSP_Stride ic, vDSP_Length log2n, FFTDirection d) { vDSP_fft_zroptD (s, a, ia, c, ic, nullptr, log2n, d); }
    static void zopt (Setup s, const Split* a, vDSP_Stride ia, const Split* c, vDSP_Stride ic, vDSP_Length log2n, FFTDirection d) { vDSP_fft_zoptD (s, a, ia, c, ic, nullptr, log2n, d); }
    static void ctoz (const Interleaved* c, vDSP_Stride ic, const Split* z, vDSP_Stride iz, vDSP_Length n) { vDSP_ctozD (c, ic, z, iz, n); }
    static void ztoc (const Split* z, vDSP_Stride iz, Interleaved* c, vDSP_Stride ic, vDSP_Length n) { vDSP_ztocD (z, iz, c, ic, n); }
    static void realToPacked (Setup s, const double* x, const Split* z, vDSP_Length log2n, double scale) { fftRealToPacked (s, x, z, log2n, scale); }
    static void packedToReal (Setup s, const Split* z, double* x, vDSP_Length log2n, double scale) { fftPackedToReal (s, z, x, log2n, scale); }
};

// The helpers are static and keep no state, so they also work from a lambda on another thread,
// without a fixture object.
template <typename T>
class VDSPFFT : public ::testing::Test
{
protected:
    using A = Api<T>;
    using Split = typename A::Split;

    // Setup is itself a pointer type and unique_ptr wants the pointee, hence the remove_pointer_t
    // in the alias below. unique_ptr does not call its deleter for a null pointer.
    struct SetupDeleter
    {
        void operator() (typename A::Setup s) const { A::destroy (s); }
    };
    using SetupPtr = std::unique_ptr<std::remove_pointer_t<typename A::Setup>, SetupDeleter>;

    // log2n is the largest size the set-up has to serve; smaller transforms may share it.
    static SetupPtr makeSetup (vDSP_Length log2n) { return SetupPtr (A::create (log2n)); }

    /** Split arrays of n elements along a stride, starting `offset` elements
        into their storage (an offset of 1 takes them off FFTW's alignment). */
    struct StridedSplit
    {
        // `re` must stay declared before `im`: members are initialised in declaration order, and
        // the constructor sizes `im` from re.size().
        std::vector<T> re, im;
        // Must be positive: the size and index arithmetic cast it to size_t, where a negative
        // stride would wrap to a huge value.
        vDSP_Stride stride;
        size_t offset;

        // Storage ends exactly at the last element: n = 4, stride 3, offset 1 gives 1 + 3 · 3 + 1
        // = 11 values, with element 3 at index 10. For n = 0 one value is kept, since n - 1 would
        // wrap. The gaps and the offset hold `fill`.
        StridedSplit (size_t n, vDSP_Stride strideIn, size_t offsetIn, T fill = T (-77))
            : re (offsetIn + (n == 0 ? 1 : (n - 1) * static_cast<size_t> (strideIn) + 1), fill),
              im (re.size(), fill), stride (strideIn), offset (offsetIn) {}

        // Points into the vectors without owning them, so this object must outlive the record. The
        // offset is already applied; the stride is not and goes to the call separately.
        Split record() { return { re.data() + offset, im.data() + offset }; }
        // Takes a logical index, not a storage index: with offset 1 and stride 3, r (2) is re[7].
        T& r (size_t j) { return re[offset + j * static_cast<size_t> (stride)]; }
        T& i (size_t j) { return im[offset + j * static_cast<size_t> (stride)]; }
    };

    /** Runs a real transform of 2^log2n points on `in`: in place (zript) or
        into `out` (zropt), where the input must stay as it was. Returns the
        arrays that hold the result. */
    static StridedSplit& realTransform (typename A::Setup setup, StridedSplit& in, StridedSplit& out, vDSP_Stride stride,
                                        vDSP_Length log2n, bool inPlace, FFTDirection direction)
    {
        // Copies of the whole storage, gaps and offset included, so the comparison below also
        // notices a write between the input's elements.
        const auto inputBefore = in.re;
        const auto inputImBefore = in.im;
        auto inRecord = in.record();
        auto outRecord = out.record();
        if (inPlace)
            A::zript (setup, &inRecord, stride, log2n, direction);
        else
            A::zropt (setup, &inRecord, stride, &outRecord, stride, log2n, direction);

        if (inPlace)
            return in;
        EXPECT_EQ (in.re, inputBefore);
        EXPECT_EQ (in.im, inputImBefore);
        return out;
    }

    /** Largest deviation, relative to the largest reference magnitude. */
    static double relativeError (const std::vector<LongComplex>& expected, const std::vector<LongComplex>& actual)
    {
        long double peak = 0, worst = 0;
        // `actual` needs at least as many values as `expected`, because the loop runs over the
        // latter.
        for (size_t k = 0; k < expected.size(); ++k)
        {
            peak = std::max (peak, std::abs (expected[k]));
            worst = std::max (worst, std::abs (expected[k] - actual[k]));
        }
        // Dividing after the loop judges a small bin by the largest one: a deviation of 1e-6
        // beside a peak of 100 counts as 1e-8. The floor of 1 prevents a division by zero for an
        // all-zero reference and makes the measure absolute when the peak is below 1.
        return static_cast<double> (worst / std::max (peak, 1.0L));
    }
};

using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE (VDSPFFT, Precisions);

// Refusal shows as a null set-up, here for a radix argument other than kFFTRadix2 and for log2n =
// 31. The smallest set-up, log2n = 0, is valid, and destroy has to accept null.
TYPED_TEST (VDSPFFT, SetupIsRefusedForOtherRadicesAndHugeLengths)
{
    using A = Api<TypeParam>;
    EXPECT_EQ (A::create (4, 1), nullptr);
    EXPECT_EQ (A::create (31), nullptr);
    auto setup = A::create (0);
    EXPECT_NE (setup, nullptr);
    A::destroy (setup);
    A::destroy (nullptr);
}

// Forward real transform: the packed spectrum of 2·X, through zript (in place)
// and zropt (out of place, input unchanged), at unit and wider strides and on
// arrays off FFTW's alignment, with one set-up serving every smaller size.
TYPED_TEST (VDSPFFT, ForwardRealTransformGivesTwiceThePackedSpectrum)
{
    using T = TypeParam;
    using A = Api<T>;
    auto setup = this->makeSetup (10);

    for (vDSP_Length log2n : { 1u, 2u, 3u, 4u, 7u, 10u })
    {
        const size_t n = size_t { 1 } << log2n, half = n / 2;
        const auto x = testSignal<T> (n, static_cast<unsigned> (log2n));
        const auto X = referenceDft (std::vector<LongComplex> (x.begin(), x.end()), false);

        for (vDSP_Stride stride : { 1, 3 })
            for (size_t offset : { 0u, 1u })
                for (bool inPlace : { true, false })
                {
                    SCOPED_TRACE (testing::Message() << "log2n " << log2n << " stride " << stride << " offset " << offset << " in place " << inPlace);

                    // The output takes the opposite offset, so an out-of-place run pairs an offset
                    // of 0 with one of 1.
                    typename TestFixture::StridedSplit in (half, stride, offset), out (half, stride, 1 - offset);
                    // Even samples go to the real parts and odd ones to the imaginary parts, as
                    // vDSP's real transforms expect: for n = 8, r holds x0 x2 x4 x6 and i holds x1
                    // x3 x5 x7.
                    for (size_t j = 0; j < half; ++j)
                    {
                        in.r (j) = x[2 * j];
                        in.i (j) = x[2 * j + 1];
                    }
                    auto& result = this->realTransform (setup.get(), in, out, stride, log2n, inPlace, kFFTDirection_Forward);

                    std::vector<LongComplex> expected, actual;
                    // Bins 0 and n/2 of a real signal have no imaginary part, so the packed format
                    // puts X[0] in the real slot of element 0 and X[n/2] in its imaginary slot.
                    // They are compared as two separate real values. Bins above n/2 are conjugates
                    // of lower ones and are not stored: n = 8 gives 2 + 3 comparisons, n = 2 just
                    // the first two.
                    expected.push_back (2.0L * X[0]);
                    expected.push_back (2.0L * X[half]);
                    actual.push_back (result.r (0));
                    actual.push_back (result.i (0));
                    for (size_t k = 1; k < half; ++k)
                    {
                        expected.push_back (2.0L * X[k]);
                        actual.push_back (LongComplex (result.r (k), result.i (k)));
                    }
                    EXPECT_LT (this->relativeError (expected, actual), A::tolerance);
                }
    }
}

// Inverse real transform: the unscaled sum over the Hermitian extension of the
// packed spectrum, de-interleaved as vDSP_ctoz would leave the signal.
TYPED_TEST (VDSPFFT, InverseRealTransformGivesTheUnscaledSum)
{
    using T = TypeParam;
    using A = Api<T>;
    auto setup = this->makeSetup (9);

    for (vDSP_Length log2n : { 1u, 2u, 3u, 5u, 9u })
    {
        const size_t n = size_t { 1 } << log2n, half = n / 2;
        const auto values = testSignal<T> (n, 40 + static_cast<unsigned> (log2n));
        std::vector<LongComplex> spectrum (n);
        // The first two values serve as the real bins 0 and n/2, which share packed element 0. At
        // n = 2 they are the whole spectrum and the loop below does not run.
        spectrum[0] = values[0];
        spectrum[half] = values[1];
        for (size_t k = 1; k < half; ++k)
        {
            // The conjugate mirror makes the reference sum real, as the output of a real inverse
            // must be. For n = 8, k = 1 takes values[2] and values[3], and bin 7 gets their
            // conjugate.
            spectrum[k] = LongComplex (values[2 * k], values[2 * k + 1]);
            spectrum[n - k] = std::conj (spectrum[k]);
        }
        // Depends only on the size, so one reference serves all strides, offsets and placements.
        const auto s = referenceDft (spectrum, true);

        for (vDSP_Stride stride : { 1, 2 })
            for (size_t offset : { 0u, 1u })
                for (bool inPlace : { true, false })
                {
                    SCOPED_TRACE (testing::Message() << "log2n " << log2n << " stride " << stride << " offset " << offset << " in place " << inPlace);
                    typename TestFixture::StridedSplit in (half, stride, offset), out (half, stride, offset);
                    for (size_t k = 0; k < half; ++k)
                    {
                        in.r (k) = values[2 * k];
                        in.i (k) = values[2 * k + 1];
                    }
                    auto& result = this->realTransform (setup.get(), in, out, stride, log2n, inPlace, kFFTDirection_Inverse);

                    std::vector<LongComplex> actual (n);
                    for (size_t j = 0; j < half; ++j)
                    {
                        // Element j holds samples 2j and 2j + 1, so this puts the signal back in
                        // time order.
                        actual[2 * j] = result.r (j);
                        actual[2 * j + 1] = result.i (j);
                    }
                    EXPECT_LT (this->relativeError (s, actual), A::tolerance);
                }
    }
}

// With one point there is no odd sample and no second real bin, so the imaginary slot carries
// nothing: it goes in as 9 and must come out as 0. Forward doubles 1.5 to 3, and the unscaled
// inverse of a single bin leaves 3 as it is. These values are exact in binary, so equality is a
// fair check.
TYPED_TEST (VDSPFFT, OnePointRealTransformHoldsTheSampleInTheRealPart)
{
    using T = TypeParam;
    using A = Api<T>;
    auto setup = this->makeSetup (0);
    T re[1] = { T (1.5) }, im[1] = { T (9) };
    typename A::Split c { re, im };

    A::zript (setup.get(), &c, 1, 0, kFFTDirection_Forward);
    EXPECT_EQ (re[0], T (3));
    EXPECT_EQ (im[0], T (0));

    // Puts a stale value back, so that the inverse has to clear the slot itself instead of finding
    // the 0 left by the forward call.
    im[0] = T (9);
    A::zript (setup.get(), &c, 1, 0, kFFTDirection_Inverse);
    EXPECT_EQ (re[0], T (3));
    EXPECT_EQ (im[0], T (0));
}

// Complex transforms, unscaled both ways, into separate arrays, in place, into
// arrays that overlap the input partly, at strides and off alignment.
TYPED_TEST (VDSPFFT, ComplexTransformMatchesTheDftInAndOutOfPlace)
{
    using T = TypeParam;
    using A = Api<T>;
    auto setup = this->makeSetup (8);

    enum class Placement { separate, inPlace, shifted };
    for (vDSP_Length log2n : { 0u, 1u, 2u, 3u, 6u, 8u })
        for (FFTDirection direction : { kFFTDirection_Forward, kFFTDirection_Inverse })
            for (vDSP_Stride stride : { 1, 2 })
                for (size_t offset : { 0u, 1u })
                    for (Placement placement : { Placement::separate, Placement::inPlace, Placement::shifted })
                    {
                        SCOPED_TRACE (testing::Message() << "log2n " << log2n << " direction " << direction << " stride " << stride
                                                         << " offset " << offset << " placement " << static_cast<int> (placement));
                        const size_t n = size_t { 1 } << log2n;
                        const auto re = testSignal<T> (n, 7 + static_cast<unsigned> (log2n));
                        const auto im = testSignal<T> (n, 70 + static_cast<unsigned> (log2n));

                        // Room for the shifted output: the input starts one
                        // element into arrays that run one element further.
                        typename TestFixture::StridedSplit in (n + 1, stride, offset), out (n, stride, offset);
                        // Fills n of the n + 1 elements; the spare last one keeps the fill value
                        // and is not part of the signal.
                        for (size_t j = 0; j < n; ++j)
                        {
                            in.r (j) = re[j];
                            in.i (j) = im[j];
                        }
                        const auto inputBefore = in.re;
                        const auto inputImBefore = in.im;

                        auto inRecord = in.record();
                        typename A::Split outRecord = out.record();
                        if (placement == Placement::inPlace)
                            outRecord = inRecord;
                        // Output element j lands on input element j + 1, so a transform that wrote
                        // results before reading all its input would spoil it. With n = 4, the
                        // output covers input elements 1 to 4, the last being the spare one.
                        if (placement == Placement::shifted)
                            outRecord = { inRecord.realp + stride, inRecord.imagp + stride };
                        A::zopt (setup.get(), &inRecord, stride, &outRecord, stride, log2n, direction);

                        std::vector<LongComplex> signal (n), actual (n);
                        for (size_t j = 0; j < n; ++j)
                        {
                            // Rebuilt from `re` and `im`, because `in` has been overwritten by now
                            // in the inPlace and shifted cases. The result is read through
                            // outRecord for a similar reason: it may lie in the storage of `in`.
                            signal[j] = LongComplex (re[j], im[j]);
                            actual[j] = LongComplex (outRecord.realp[static_cast<vDSP_Stride> (j) * stride], outRecord.imagp[static_cast<vDSP_Stride> (j) * stride]);
                        }
                        EXPECT_LT (this->relativeError (referenceDft (signal, direction == kFFTDirection_Inverse), actual), A::tolerance);

                        // Only here do input and output share no storage, so only here can the
                        // input be expected unchanged.
                        if (placement == Placement::separate)
                        {
                            EXPECT_EQ (in.re, inputBefore);
                            EXPECT_EQ (in.im, inputImBefore);
                        }
                    }
}

// The stride on the interleaved side counts scalars, not pairs: 2 walks consecutive pairs and 4
// every other pair. The split side counts elements of each array.
TYPED_TEST (VDSPFFT, InterleaveAndDeinterleaveFollowTheirStrides)
{
    using T = TypeParam;
    using A = Api<T>;
    using Interleaved = typename A::Interleaved;

    // Pairs 0..3 of interleaved values 1..8; every pair, then every other pair
    // into a split record of stride 2, and back.
    std::vector<Interleaved> pairs { { 1, 2 }, { 3, 4 }, { 5, 6 }, { 7, 8 } };
    std::vector<T> re (4, T (-1)), im (4, T (-1));
    typename A::Split z { re.data(), im.data() };

    A::ctoz (pairs.data(), 2, &z, 1, 4);
    EXPECT_EQ (re, (std::vector<T> { 1, 3, 5, 7 }));
    EXPECT_EQ (im, (std::vector<T> { 2, 4, 6, 8 }));

    std::fill (re.begin(), re.end(), T (-1));
    std::fill (im.begin(), im.end(), T (-1));
    // Moves pairs 0 and 2 to split elements 0 and 2; slots 1 and 3 must keep the -1 written just
    // above.
    A::ctoz (pairs.data(), 4, &z, 2, 2);
    EXPECT_EQ (re, (std::vector<T> { 1, -1, 5, -1 }));
    EXPECT_EQ (im, (std::vector<T> { 2, -1, 6, -1 }));

    std::vector<Interleaved> back (4, Interleaved { -1, -1 });
    // Reads split elements 0 and 2 and writes pairs 0 and 2, so pair 1 still holds its initial -1.
    A::ztoc (&z, 2, back.data(), 4, 2);
    EXPECT_EQ (back[0].real, T (1));
    EXPECT_EQ (back[0].imag, T (2));
    EXPECT_EQ (back[1].real, T (-1));
    EXPECT_EQ (back[2].real, T (5));
    EXPECT_EQ (back[2].imag, T (6));

    A::ztoc (&z, 1, back.data(), 2, 0);
    EXPECT_EQ (back[1].real, T (-1));
}

// Forward yields 2X and the inverse sums without dividing, so together they multiply the signal by
// 2n: at n = 8 a sample of 1 comes back as 16.
TYPED_TEST (VDSPFFT, ForwardThenInverseRealTransformScalesByTwiceTheLength)
{
    using T = TypeParam;
    using A = Api<T>;
    auto setup = this->makeSetup (16);

    for (vDSP_Length log2n = 1; log2n <= 16; ++log2n)
    {
        SCOPED_TRACE (testing::Message() << "log2n " << log2n);
        const size_t n = size_t { 1 } << log2n, half = n / 2;
        const auto x = testSignal<T> (n, 100 + static_cast<unsigned> (log2n));
        std::vector<T> re (half), im (half);
        typename A::Split c { re.data(), im.data() };
        // Views the n reals as n/2 pairs, which yields the same even/odd split that other tests
        // build by hand.
        A::ctoz (reinterpret_cast<const typename A::Interleaved*> (x.data()), 2, &c, 1, half);
        A::zript (setup.get(), &c, 1, log2n, kFFTDirection_Forward);
        A::zript (setup.get(), &c, 1, log2n, kFFTDirection_Inverse);

        double worst = 0;
        for (size_t j = 0; j < half; ++j)
        {
            // Measures the absolute error after dividing by 2n; re[j] answers for sample 2j and
            // im[j] for sample 2j + 1.
            worst = std::max (worst, std::abs (static_cast<double> (re[j]) / (2.0 * n) - x[2 * j]));
            worst = std::max (worst, std::abs (static_cast<double> (im[j]) / (2.0 * n) - x[2 * j + 1]));
        }
        EXPECT_LT (worst, A::tolerance * 4);
    }
}
// The straight real transforms against the vDSP steps they stand for (the
// de-interleave, the real transform and the scaling): to the bit while the
// signal fits 16 KB, within rounding for the larger sizes, which run on
// FFTW's own real transform. Every case also runs with the spectrum on top of
// the signal (forward) or the signal on top of the spectrum (inverse), and
// with the signal off FFTW's alignment.
TYPED_TEST (VDSPFFT, StraightRealTransformsMatchTheVDSPStepsTheyReplace)
{
    using T = TypeParam;
    using A = Api<T>;
    using Interleaved = typename A::Interleaved;
    // 2^13 floats and 2^12 doubles both take 32768 bytes, so `largest` lies just above the 16 KB
    // limit and `largest - 1` exactly on it.
    constexpr vDSP_Length largest = sizeof (T) == 4 ? 13 : 12; // 32 KB of signal
    auto setup = this->makeSetup (largest);

    // The element type is spelled out because the list mixes int literals with vDSP_Length
    // constants, from which a bare braced list could not deduce one type.
    for (vDSP_Length log2n : std::initializer_list<vDSP_Length> { 1, 2, 3, 6, 10, largest - 1, largest }) // one point: its own test
        for (T scale : { T (1), T (2), T (1) / static_cast<T> (size_t { 1 } << log2n), T (0.3) })
            for (size_t offset : { 0u, 1u })
            {
                SCOPED_TRACE (testing::Message() << "log2n " << log2n << " scale " << scale << " offset " << offset);
                const size_t n = size_t { 1 } << log2n, bins = std::max<size_t> (n / 2, 1);
                // The limit is in bytes and inclusive: up to 4096 floats or 2048 doubles have to
                // match to the bit.
                const bool exact = n * sizeof (T) <= 16384;
                const auto x = testSignal<T> (n, 300 + static_cast<unsigned> (log2n));

                // The vDSP steps.
                std::vector<T> expectedRe (bins), expectedIm (bins);
                typename A::Split expected { expectedRe.data(), expectedIm.data() };
                if (n == 1)
                    expectedRe[0] = x[0];
                else
                    A::ctoz (reinterpret_cast<const Interleaved*> (x.data()), 2, &expected, 1, bins);
                A::zript (setup.get(), &expected, 1, log2n, kFFTDirection_Forward);
                for (size_t k = 0; k < bins; ++k)
                {
                    // zript returns 2X, so half the scale leaves scale · X, which is what the
                    // straight transform is asked for.
                    expectedRe[k] *= scale / T (2);
                    expectedIm[k] *= scale / T (2);
                }

                // Forward, into separate arrays and onto the signal itself.
                std::vector<T> signal (offset + n + bins);
                std::copy (x.begin(), x.end(), signal.begin() + static_cast<long> (offset));
                std::vector<T> re (bins), im (bins);
                typename A::Split packed { re.data(), im.data() };
                // The run into separate arrays has to come first, because the next one replaces
                // the signal with its spectrum.
                A::realToPacked (setup.get(), signal.data() + offset, &packed, log2n, scale);
                // Lays the packed spectrum over the signal's own n values: for n = 8, the real
                // parts take samples 0 to 3 and the imaginary parts samples 4 to 7.
                typename A::Split onSignal { signal.data() + offset, signal.data() + offset + bins };
                A::realToPacked (setup.get(), signal.data() + offset, &onSignal, log2n, scale);

                std::vector<LongComplex> wanted, got, gotOnSignal;
                for (size_t k = 0; k < bins; ++k)
                {
                    wanted.emplace_back (expectedRe[k], expectedIm[k]);
                    got.emplace_back (re[k], im[k]);
                    gotOnSignal.emplace_back (onSignal.realp[k], onSignal.imagp[k]);
                }
                if (exact)
                    EXPECT_EQ (got, wanted);
                else
                    EXPECT_LT (this->relativeError (wanted, got), A::tolerance);
                // The two placements must agree to the bit at every size tested, even where the
                // match with the vDSP steps is only within tolerance.
                EXPECT_EQ (gotOnSignal, got);

                // Inverse: from the vDSP spectrum, against zropt and ztoc.
                std::vector<T> sumRe (bins), sumIm (bins), wantedSignal (n);
                typename A::Split sum { sumRe.data(), sumIm.data() };
                // Out of place, since `expected` is read again below, once as input to
                // packedToReal and once for the copy under the signal.
                A::zropt (setup.get(), &expected, 1, &sum, 1, log2n, kFFTDirection_Inverse);
                if (n == 1)
                    wantedSignal[0] = sumRe[0];
                else
                    A::ztoc (&sum, 1, reinterpret_cast<Interleaved*> (wantedSignal.data()), 2, bins);
                // The full scale this time, not half: the inverse is the plain sum and has no
                // factor of 2 to remove.
                for (auto& v : wantedSignal)
                    v *= scale;

                std::vector<T> out (offset + n, T (-77));
                // Unlike the forward check, this comparison is exact at every size tested, the
                // largest included.
                A::packedToReal (setup.get(), &expected, out.data() + offset, log2n, scale);
                EXPECT_EQ (std::vector<T> (out.begin() + static_cast<long> (offset), out.end()), wantedSignal);

                std::vector<T> spectrumThenRoom (offset + n);
                std::copy (expectedRe.begin(), expectedRe.end(), spectrumThenRoom.begin() + static_cast<long> (offset));
                std::copy (expectedIm.begin(), expectedIm.end(), spectrumThenRoom.begin() + static_cast<long> (offset + bins));
                // Real and imaginary parts lie back to back where the signal will be written, so
                // the call must not overwrite bins it has yet to read.
                typename A::Split underSignal { spectrumThenRoom.data() + offset, spectrumThenRoom.data() + offset + bins };
                A::packedToReal (setup.get(), &underSignal, spectrumThenRoom.data() + offset, log2n, scale);
                EXPECT_EQ (std::vector<T> (spectrumThenRoom.begin() + static_cast<long> (offset), spectrumThenRoom.end()), wantedSignal);
            }
}

// Set-ups made and used on several threads at once: planning goes through the
// one planner lock, and each thread's transforms use only their own set-up.
TYPED_TEST (VDSPFFT, SetUpsMayBeCreatedAndUsedOnSeveralThreadsAtOnce)
{
    using T = TypeParam;
    using A = Api<T>;
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized, with one slot per thread, so the threads
    // write to separate elements and need no lock.
    std::vector<double> worst (4, 0.0);

    // `t` is captured by value because the loop goes on changing it; `worst` is captured by
    // reference and outlives the threads, which are joined below.
    for (unsigned t = 0; t < worst.size(); ++t)
        threads.emplace_back ([t, &worst]
                              {
                                  for (vDSP_Length log2n = 1; log2n <= 12; ++log2n)
                                  {
                                      // A new set-up for each size, released at the end of the
                                      // pass, so creation, use and destruction on the 4 threads
                                      // can overlap.
                                      auto setup = TestFixture::makeSetup (log2n);
                                      const size_t half = size_t { 1 } << (log2n - 1);
                                      const auto x = testSignal<T> (2 * half, t);
                                      std::vector<T> re (half), im (half);
                                      for (size_t j = 0; j < half; ++j)
                                      {
                                          re[j] = x[2 * j];
                                          im[j] = x[2 * j + 1];
                                      }
                                      typename A::Split c { re.data(), im.data() };
                                      A::zript (setup.get(), &c, 1, log2n, kFFTDirection_Forward);
                                      A::zript (setup.get(), &c, 1, log2n, kFFTDirection_Inverse);
                                      // 4 · half equals 2n, the round trip's gain.
                                      for (size_t j = 0; j < half; ++j)
                                          worst[t] = std::max (worst[t], std::abs (static_cast<double> (re[j]) / (4.0 * half) - x[2 * j]));
                                  }
                              });
    // Joining first makes the threads' writes to `worst` visible here, and a std::thread destroyed
    // while still joinable would end the program.
    for (auto& thread : threads)
        thread.join();

    for (double error : worst)
        EXPECT_LT (error, A::tolerance * 4);
}
} // namespace
