/*
 * Tests real and complex transforms in both directions, first on small signals with known spectra,
 * then by round trips over lengths up to 65536. Each transform object owns a set-up in fftData
 * with its length, split buffers and work space, and the free functions run on such a set-up
 * directly. A real spectrum is packed into N/2 bins, so the tests size their arrays by that.
 * execute scales the inverse by 1/N, executeTrue scales the forward instead, and executeRaw scales
 * neither. Other tests cover overlapping buffers, one-point lengths and what a call must leave
 * untouched.
 */
#include "vector/TWKFFT.h"

#include "tests/support/ErrorText.h"
#include "tests/support/FFTReference.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vTWK_FFT;

namespace
{
// Gives the largest deviation as a fraction of the largest expected magnitude, so small samples
// are not judged by their own size. The factor scales the expected signal for transforms that
// return N times the input. The floor of 1e-300 avoids dividing zero by zero when the signal is
// silent.
template <typename T>
double relativeError (const std::vector<T>& expected, const std::vector<T>& actual, double factor = 1)
{
    double peak = 0, worst = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        peak = std::max (peak, std::abs (factor * expected[i]));
        worst = std::max (worst, std::abs (factor * expected[i] - actual[i]));
    }
    return worst / std::max (peak, 1e-300);
}

template <typename T>
constexpr double roundTripTolerance() { return std::is_same<T, float>::value ? 1e-5 : 1e-12; }
} // namespace

template <typename T>
class TWKFFT : public ::testing::Test
{
};

using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE (TWKFFT, Precisions);

TYPED_TEST (TWKFFT, LengthsThatAreNotPowersOfTwoAreRefused)
{
    using T = TypeParam;
    const std::string expected = "vTWK_FFT: FFT length is not a power of two";
    // Zero needs its own guard, because the usual test n & (n - 1) would let it pass. 0x80000001
    // has just its top and bottom bits set, so a check that looks at the highest bit alone would
    // miss it.
    for (unsigned int n : { 0u, 3u, 6u, 1000u, 0x80000001u, 0xFFFFFFFFu })
    {
        SCOPED_TRACE (n);
        EXPECT_EQ (errorText ([n] { FFTData<DataType::Real, T> data (n); }), expected);
        EXPECT_EQ (errorText ([n] { FFTData<DataType::Complex, T> data (n); }), expected);
        EXPECT_EQ (errorText ([n] { Fwd_RtoC<T> fft (n); }), expected);
        EXPECT_EQ (errorText ([n] { Inv_CtoR<T> fft (n); }), expected);
        EXPECT_EQ (errorText ([n] { Fwd_CtoC<T> fft (n); }), expected);
        EXPECT_EQ (errorText ([n] { Inv_CtoC<T> fft (n); }), expected);
    }
}

TYPED_TEST (TWKFFT, SetUpHoldsItsLengthAndBuffersOfTheDocumentedSizes)
{
    using T = TypeParam;
    struct Case
    {
        unsigned int length, log2n, splitValues, tempValues;
    };
    // Split buffers hold 2 * (N/2 + 1) values with integer division: 2 for N = 1 and 1026 for
    // 1024. Temp buffers hold 4N but stop at 65536, which 32768 would exceed with 131072.
    for (const Case c : { Case { 1, 0, 2, 4 }, Case { 2, 1, 4, 8 }, Case { 1024, 10, 1026, 4096 }, Case { 32768, 15, 32770, 65536 } })
    {
        SCOPED_TRACE (c.length);
        FFTData<DataType::Real, T> data (c.length);
        EXPECT_EQ (data.length, c.length);
        EXPECT_EQ (data.log2n, c.log2n);
        EXPECT_NE (data.setup, nullptr);

        // The allocator rounds a block up (large ones to whole pages), but
        // never as far as the size the temp buffers would have uncapped.
        const size_t slackBytes = 8192;
        // malloc_usable_size accepts only the start of a heap block, so the real and imaginary
        // parts must each be an allocation of their own.
        for (void* p : { (void*) data.split.realp, (void*) data.split.imagp })
        {
            EXPECT_GE (malloc_usable_size (p), c.splitValues * sizeof (T));
            EXPECT_LT (malloc_usable_size (p), c.splitValues * sizeof (T) + slackBytes);
        }
        for (void* p : { (void*) data.temp.realp, (void*) data.temp.imagp })
        {
            EXPECT_GE (malloc_usable_size (p), c.tempValues * sizeof (T));
            EXPECT_LT (malloc_usable_size (p), c.tempValues * sizeof (T) + slackBytes);
        }

        // These assertions end the test at the first failure. A wrong size would make the loop
        // read out of range, and a bad fill would otherwise report thousands of values.
        ASSERT_EQ (data.work.size(), c.length);
        for (unsigned int i = 0; i < c.length; ++i)
            ASSERT_EQ (data.work[i], T (0));
    }
}

// The worked examples of an eight-point real transform: the packed layout
// (DC in re[0], Nyquist in im[0]), the sign of the exponent and the scalings.
TYPED_TEST (TWKFFT, EightPointRealTransformGivesThePackedSpectrum)
{
    using T = TypeParam;
    // One object serves all the cases, so values left in its buffers by one signal must not show
    // in the next.
    Fwd_RtoC<T> fft (8);
    const double pi = 3.14159265358979323846;

    struct Case
    {
        const char* name;
        std::vector<T> signal, re, im;
    };
    std::vector<T> sine (8);
    for (int t = 0; t < 8; ++t)
        sine[t] = static_cast<T> (std::sin (2 * pi * t / 8));

    // The impulse delayed by two samples gives bin k the value (-i)^k: 1, -i, -1, i, and 1 at
    // Nyquist, which goes to im[0]. The sine of bin 1 gives -4i, half the length with a negative
    // sign, and so fixes the direction of the exponent.
    const std::vector<Case> cases {
        { "impulse", { 1, 0, 0, 0, 0, 0, 0, 0 }, { 1, 1, 1, 1 }, { 1, 0, 0, 0 } },
        { "ones", { 1, 1, 1, 1, 1, 1, 1, 1 }, { 8, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { "alternating", { 1, -1, 1, -1, 1, -1, 1, -1 }, { 0, 0, 0, 0 }, { 8, 0, 0, 0 } },
        { "delayed impulse", { 0, 0, 1, 0, 0, 0, 0, 0 }, { 1, 0, -1, 0 }, { 1, -1, 0, 1 } },
        { "sine of bin 1", sine, { 0, 0, 0, 0 }, { 0, -4, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The value 99 is in none of the expected spectra, so a bin that was never written is
        // noticed.
        std::vector<T> re (4, T (99)), im (4, T (99));
        fft.execute (c.signal.data(), re.data(), im.data());
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR (re[k], c.re[k], 1e-6) << "bin " << k;
            EXPECT_NEAR (im[k], c.im[k], 1e-6) << "bin " << k;
        }

        fft.executeRaw (c.signal.data(), re.data(), im.data());
        EXPECT_NEAR (re[0], c.re[0], 1e-6);

        // executeTrue divides the forward result by N, here 8, so a constant signal of ones reads
        // 1 at DC instead of 8.
        fft.executeTrue (c.signal.data(), re.data(), im.data());
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR (re[k], c.re[k] / 8, 1e-6) << "bin " << k;
            EXPECT_NEAR (im[k], c.im[k] / 8, 1e-6) << "bin " << k;
        }
    }
}

TYPED_TEST (TWKFFT, TwoPointRealTransformPacksSumAndDifference)
{
    using T = TypeParam;
    Fwd_RtoC<T> forward (2);
    Inv_CtoR<T> inverse (2);
    // The packed pair is the sum 3 + 1 = 4 and the difference 3 - 1 = 2. The inverse gives (4 + 2)
    // / 2 = 3 and (4 - 2) / 2 = 1, all exact.
    const T signal[2] = { 3, 1 };
    T re[1] = {}, im[1] = {}, back[2] = {};

    forward.execute (signal, re, im);
    EXPECT_EQ (re[0], T (4));
    EXPECT_EQ (im[0], T (2));

    inverse.execute (re, im, back);
    EXPECT_EQ (back[0], T (3));
    EXPECT_EQ (back[1], T (1));
}

TYPED_TEST (TWKFFT, FourPointComplexTransformInAndOutOfPlace)
{
    using T = TypeParam;
    Fwd_CtoC<T> forward (4);

    std::vector<T> inRe { 1, 1, 1, 1 }, inIm (4, T (0)), outRe (4, T (9)), outIm (4, T (9));
    forward.execute (inRe.data(), inIm.data(), outRe.data(), outIm.data());
    EXPECT_EQ (outRe, (std::vector<T> { 4, 0, 0, 0 }));
    EXPECT_EQ (outIm, (std::vector<T> { 0, 0, 0, 0 }));
    forward.executeTrue (inRe.data(), inIm.data(), outRe.data(), outIm.data());
    EXPECT_EQ (outRe, (std::vector<T> { 1, 0, 0, 0 }));
    // The input is checked after both calls, as separate output arrays must leave it unchanged.
    EXPECT_EQ (inRe, (std::vector<T> { 1, 1, 1, 1 }));

    // e^(+2πit/4) sits in bin 1 of the forward transform; the same arrays as
    // input and output give what separate arrays give.
    const std::vector<T> re { 1, 0, -1, 0 }, im { 0, 1, 0, -1 };
    forward.execute (re.data(), im.data(), outRe.data(), outIm.data());
    // These copies serve as input and output at once, while re and im stay constant for comparison
    // with the inverse below.
    std::vector<T> ioRe = re, ioIm = im;
    forward.execute (ioRe.data(), ioIm.data(), ioRe.data(), ioIm.data());
    EXPECT_EQ (outRe, (std::vector<T> { 0, 4, 0, 0 }));
    EXPECT_EQ (outIm, (std::vector<T> { 0, 0, 0, 0 }));
    EXPECT_EQ (ioRe, outRe);
    EXPECT_EQ (ioIm, outIm);

    Inv_CtoC<T> inverse (4);
    inverse.execute (ioRe.data(), ioIm.data(), ioRe.data(), ioIm.data());
    EXPECT_EQ (ioRe, re);
    EXPECT_EQ (ioIm, im);
}

TYPED_TEST (TWKFFT, GetScaleTellsOnlyStandardApart)
{
    using T = TypeParam;
    const Fwd_RtoC<T> forwardReal (1024);
    const Inv_CtoR<T> inverseReal (1024);
    const Fwd_CtoC<T> forwardComplex (1024);
    const Inv_CtoC<T> inverseComplex (1024);
    const T oneOverN = T (1) / T (1024);

    // Values that are not named enumerators are treated like TrueScale. Under either choice the
    // forward and inverse factors multiply to 1/N, which is what makes a round trip return the
    // signal.
    for (Scaling other : { Scaling::TrueScale, static_cast<Scaling> (2), static_cast<Scaling> (-1) })
    {
        EXPECT_EQ (forwardReal.getScale (other), oneOverN);
        EXPECT_EQ (inverseReal.getScale (other), T (1));
        EXPECT_EQ (forwardComplex.getScale (other), oneOverN);
        EXPECT_EQ (inverseComplex.getScale (other), T (1));
    }
    EXPECT_EQ (forwardReal.getScale (Scaling::Standard), T (1));
    EXPECT_EQ (inverseReal.getScale (Scaling::Standard), oneOverN);
    EXPECT_EQ (forwardComplex.getScale (Scaling::Standard), T (1));
    EXPECT_EQ (inverseComplex.getScale (Scaling::Standard), oneOverN);
}

// Every power of two from 1 to 65536: each forward/inverse pair returns the
// signal (N times it for executeRaw), and no transform changes its input.
// A one-point packed spectrum holds nothing, so the real pair starts at 2.
TYPED_TEST (TWKFFT, RoundTripsReturnTheSignalAndLeaveInputsUnchanged)
{
    using T = TypeParam;
    const double tolerance = roundTripTolerance<T>();

    for (unsigned int log2n = 0; log2n <= 16; ++log2n)
    {
        const unsigned int n = 1u << log2n, bins = n / 2;
        SCOPED_TRACE (testing::Message() << "N " << n);
        const auto x = testSignal<T> (n, log2n);
        // Another seed keeps the imaginary part different from the real one, so swapping the two
        // would show.
        const auto xIm = testSignal<T> (n, 100 + log2n);

        Fwd_RtoC<T> forwardReal (n);
        // The inverse has its own set-up. The spectrum can reach it only through the caller's
        // arrays, not through buffers left by the forward transform.
        Inv_CtoR<T> inverseReal (n);
        std::vector<T> re (bins), im (bins), back (n);
        auto input = x;
        EXPECT_EQ (forwardReal.fftData->getNumPackedBins(), bins);
        if (n > 1)
        {
            forwardReal.execute (input.data(), re.data(), im.data());
            // Taken before the inverse runs, to show afterwards that it did not alter its input
            // spectrum.
            auto spectrumRe = re, spectrumIm = im;
            inverseReal.execute (re.data(), im.data(), back.data());
            EXPECT_LT (relativeError (x, back), tolerance);
            EXPECT_EQ (input, x);
            EXPECT_EQ (re, spectrumRe);
            EXPECT_EQ (im, spectrumIm);

            forwardReal.executeTrue (input.data(), re.data(), im.data());
            inverseReal.executeTrue (re.data(), im.data(), back.data());
            EXPECT_LT (relativeError (x, back), tolerance);

            forwardReal.executeRaw (input.data(), re.data(), im.data());
            inverseReal.executeRaw (re.data(), im.data(), back.data());
            // Neither raw direction scales, so the result is N times the signal and the expected
            // values are multiplied by n.
            EXPECT_LT (relativeError (x, back, n), tolerance);
            EXPECT_EQ (input, x);
        }

        // The complex pair stores all N bins rather than N/2, so it runs for one point too.
        Fwd_CtoC<T> forwardComplex (n);
        Inv_CtoC<T> inverseComplex (n);
        auto inRe = x, inIm = xIm;
        std::vector<T> outRe (n), outIm (n), backRe (n), backIm (n);

        forwardComplex.execute (inRe.data(), inIm.data(), outRe.data(), outIm.data());
        const auto spectrumCRe = outRe, spectrumCIm = outIm;
        inverseComplex.execute (outRe.data(), outIm.data(), backRe.data(), backIm.data());
        EXPECT_LT (relativeError (x, backRe), tolerance);
        EXPECT_LT (relativeError (xIm, backIm), tolerance);
        EXPECT_EQ (inRe, x);
        EXPECT_EQ (inIm, xIm);
        EXPECT_EQ (outRe, spectrumCRe);
        EXPECT_EQ (outIm, spectrumCIm);

        // Both directions run in place here and overwrite inRe and inIm, which is why they are
        // filled again before the raw pass.
        forwardComplex.executeTrue (inRe.data(), inIm.data(), inRe.data(), inIm.data());
        inverseComplex.executeTrue (inRe.data(), inIm.data(), inRe.data(), inIm.data());
        EXPECT_LT (relativeError (x, inRe), tolerance);
        EXPECT_LT (relativeError (xIm, inIm), tolerance);

        inRe = x;
        inIm = xIm;
        forwardComplex.executeRaw (inRe.data(), inIm.data(), outRe.data(), outIm.data());
        inverseComplex.executeRaw (outRe.data(), outIm.data(), backRe.data(), backIm.data());
        EXPECT_LT (relativeError (x, backRe, n), tolerance);
        EXPECT_LT (relativeError (xIm, backIm, n), tolerance);
    }
}

// Callers size a packed spectrum by N/2, so for one point they hand arrays
// of no values: nothing may be written to or read from them. The transform
// still leaves twice its DC value in the set-up's own split buffer.
TYPED_TEST (TWKFFT, AOnePointRealTransformTouchesNoPackedValue)
{
    using T = TypeParam;
    Fwd_RtoC<T> forward (1);
    Inv_CtoR<T> inverse (1);
    EXPECT_EQ (forward.fftData->getNumPackedBins(), 0u);

    // Passing null for the packed arrays makes a stray read or write crash instead of going
    // unnoticed.
    const T x = T (0.75);
    forward.execute (&x, nullptr, nullptr);
    forward.executeRaw (&x, nullptr, nullptr);
    forward.executeTrue (&x, nullptr, nullptr);
    // The null pointers are cast because a bare nullptr carries no element type from which the
    // template argument could be deduced.
    Fwd_RtoC_execute (forward.fftData.get(), &x, static_cast<T*> (nullptr), static_cast<T*> (nullptr));

    forward.execute (&x);
    // Twice the single sample: 2 * 0.75 = 1.5.
    EXPECT_EQ (forward.fftData->split.realp[0], T (1.5));

    for (int variant = 0; variant < 4; ++variant)
    {
        // The output starts at 9, so a zero afterwards shows that the inverse did write its one
        // sample, even with no spectrum to read.
        T out = T (9);
        if (variant == 0)
            inverse.execute (nullptr, nullptr, &out);
        else if (variant == 1)
            inverse.executeRaw (nullptr, nullptr, &out);
        else if (variant == 2)
            inverse.executeTrue (nullptr, nullptr, &out);
        else
            Inv_CtoR_execute (inverse.fftData.get(), static_cast<const T*> (nullptr), static_cast<const T*> (nullptr), &out);
        EXPECT_EQ (out, T (0)) << "variant " << variant;
    }
}

TYPED_TEST (TWKFFT, OneArgumentForwardLeavesTwiceTheSpectrumInTheSplitBuffers)
{
    using T = TypeParam;
    for (unsigned int n : { 2u, 16u })
    {
        SCOPED_TRACE (n);
        Fwd_RtoC<T> fft (n);
        const auto x = testSignal<T> (n, 5);
        const unsigned int bins = n / 2;
        std::vector<T> re (bins), im (bins);
        // The three-argument result is saved in the caller's arrays first, because the next call
        // uses the split buffers again.
        fft.execute (x.data(), re.data(), im.data());

        fft.execute (x.data());
        for (unsigned int k = 0; k < bins; ++k)
        {
            // The factor of two changes only the exponent of a float, so exact equality can be
            // expected.
            EXPECT_EQ (fft.fftData->split.realp[k], 2 * re[k]) << "bin " << k;
            EXPECT_EQ (fft.fftData->split.imagp[k], 2 * im[k]) << "bin " << k;
        }
    }
}

TYPED_TEST (TWKFFT, FreeFunctionsRunTheRealTransformsOnABareSetUp)
{
    using T = TypeParam;
    const unsigned int n = 64;
    // One bare set-up serves both directions in turn. The forward and inverse objects are there
    // only to supply the expected values.
    FFTData<DataType::Real, T> data (n);
    Fwd_RtoC<T> forward (n);
    Inv_CtoR<T> inverse (n);
    const auto x = testSignal<T> (n, 11);

    std::vector<T> re (n / 2), im (n / 2), expectedRe (n / 2), expectedIm (n / 2);
    Fwd_RtoC_execute (&data, x.data(), re.data(), im.data());
    forward.execute (x.data(), expectedRe.data(), expectedIm.data());
    EXPECT_EQ (re, expectedRe);
    EXPECT_EQ (im, expectedIm);

    std::vector<T> out (n), expectedOut (n);
    Inv_CtoR_execute (&data, re.data(), im.data(), out.data());
    // The free inverse matches executeRaw and not execute, so its output is N times the signal, 64
    // here. The free forward matches execute, which does not scale.
    inverse.executeRaw (re.data(), im.data(), expectedOut.data());
    EXPECT_EQ (out, expectedOut);
    EXPECT_LT (relativeError (x, out, n), roundTripTolerance<T>());
}

TYPED_TEST (TWKFFT, ForwardRealTransformMayWriteOverItsInput)
{
    using T = TypeParam;
    const unsigned int n = 32;
    Fwd_RtoC<T> fft (n);
    const auto x = testSignal<T> (n, 3);
    std::vector<T> expectedRe (n / 2), expectedIm (n / 2);
    fft.execute (x.data(), expectedRe.data(), expectedIm.data());

    auto io = x;
    // The real half goes over the first 16 input samples and the imaginary half over the last 16.
    // This works only if the whole input is consumed before the first result is written.
    fft.execute (io.data(), io.data(), io.data() + n / 2);
    EXPECT_EQ (std::vector<T> (io.begin(), io.begin() + n / 2), expectedRe);
    EXPECT_EQ (std::vector<T> (io.begin() + n / 2, io.end()), expectedIm);
}

TYPED_TEST (TWKFFT, TwoArgumentInverseWritesNothing)
{
    using T = TypeParam;
    Inv_CtoR<T> fft (8);
    const std::vector<T> in (8, T (1));
    std::vector<T> out (8, T (5));
    // Given only an input and an output, this overload must leave the prefilled 5s in place.
    fft.execute (in.data(), out.data());
    EXPECT_EQ (out, std::vector<T> (8, T (5)));
}

TYPED_TEST (TWKFFT, InitReplacesTheVDSPSetUpAndKeepsTheLength)
{
    using T = TypeParam;
    Fwd_CtoC<T> fft (16);
    // The argument is a base-two logarithm, so the new set-up covers 64 points. length and log2n
    // still say 16 and 4, and they govern the transform, since a larger vDSP set-up also serves
    // shorter lengths. Sixteen ones therefore still add up to 16 at DC.
    fft.fftData->init (6);
    EXPECT_NE (fft.fftData->setup, nullptr);
    EXPECT_EQ (fft.fftData->length, 16u);
    EXPECT_EQ (fft.fftData->log2n, 4u);

    std::vector<T> re (16, T (1)), im (16, T (0));
    fft.execute (re.data(), im.data(), re.data(), im.data());
    EXPECT_EQ (re[0], T (16));
}
