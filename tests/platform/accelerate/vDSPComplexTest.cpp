/*
 * Tests vector distance, complex magnitude, complex multiplication and convolution against direct
 * scalar evaluation. The first two fit strided::checkMap; the others need paired real and
 * imaginary arrays or an input longer than the output, so they build their own strided::Array
 * buffers and loop over the shared layouts. In both hand-written loops the expected values are
 * computed before the call, because an in-place layout overwrites the inputs. Small literal cases
 * then fix the sign and direction conventions with numbers that can be checked by hand.
 */
#include "platform/accelerate/vDSP.h"
#include "StridedArrays.h"

#include <gtest/gtest.h>

#include <cmath>

using strided::Array;
using strided::MapCase;

namespace
{
template <typename T>
class VDSPComplex : public ::testing::Test
{
};

using FloatTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (VDSPComplex, FloatTypes);

// The split-complex struct whose real and imaginary pointers have element type T.
template <typename T>
using Split = std::conditional_t<std::is_same_v<T, float>, DSPSplitComplex, DSPDoubleSplitComplex>;
} // namespace

TYPED_TEST (VDSPComplex, DistanceAndComplexMagnitudeAlongAnyStrideAndInPlace)
{
    using T = TypeParam;
    // For the sample inputs the sum of squares is exact in float too, so the square root is the
    // only step that rounds.
    auto hypotenuse = [] (T x, T y, T) { return std::sqrt (x * x + y * y); };

    strided::checkMap (MapCase<T> { "vdist", [] (STRIDED_MAP_ARGS (T, T)) { STRIDED_TWIN (T, vDSP_vdist) (a, ia, b, ib, c, ic, n); }, hypotenuse });

    // zvabs has one stride for both parts: give them the first input's.
    strided::checkMap (MapCase<T> { "zvabs", [] (STRIDED_MAP_ARGS (T, T)) {
                                        // The imaginary parts (the second input) laid out along a's stride.
                                        Array<T> imagAlongA (n, ia, T (0));
                                        // b has its own stride, so its elements are copied over by
                                        // logical index. In the negative layout element 3 is read
                                        // at b[−6] and stored at offset −3 from the first element.
                                        // The cast to the signed type keeps such offsets negative.
                                        for (vDSP_Length i = 0; i < n; ++i)
                                            imagAlongA[i] = b[static_cast<vDSP_Stride> (i) * ib];
                                        // The struct holds non-const pointers, hence the cast. In
                                        // an in-place layout c is a as well, so the magnitudes
                                        // overwrite the real parts while the imaginary parts stay
                                        // in the temporary.
                                        const Split<T> split { const_cast<T*> (a), imagAlongA.first() };
                                        STRIDED_TWIN (T, vDSP_zvabs) (&split, ia, c, ic, n);
                                    },
                                    hypotenuse });
}

TEST (VDSPComplex, ComplexMultiplyAlongAnyStrideInPlaceAndConjugated)
{
    for (const auto& layout : strided::layouts())
    {
        for (vDSP_Length n : strided::counts())
        {
            for (int conjugate : { 1, -1 })
            {
                const float sentinel = strided::sentinel<float>();
                Array<float> aRe (n, layout.a, sentinel), aIm (n, layout.a, sentinel), bRe (n, layout.b, sentinel), bIm (n, layout.b, sentinel);
                std::vector<float> expectedRe, expectedIm;
                for (vDSP_Length i = 0; i < n; ++i)
                {
                    aRe[i] = strided::sampleValue<float> (0, i);
                    aIm[i] = strided::sampleValue<float> (1, i);
                    bRe[i] = strided::sampleValue<float> (2, i);
                    bIm[i] = strided::sampleValue<float> (3, i);
                    // Conjugation applies to the first operand only: −1 negates a's imaginary part
                    // and leaves b as it is.
                    const float xi = conjugate == -1 ? -aIm[i] : aIm[i];
                    // The samples are multiples of 1/8, so these products and sums are exact and
                    // EXPECT_EQ needs no tolerance.
                    expectedRe.push_back (aRe[i] * bRe[i] - xi * bIm[i]);
                    expectedIm.push_back (aRe[i] * bIm[i] + xi * bRe[i]);
                }

                Array<float> cRe (n, layout.c, sentinel), cIm (n, layout.c, sentinel);
                const DSPSplitComplex a { aRe.first(), aIm.first() }, b { bRe.first(), bIm.first() };
                // In place, both output parts alias a's. The call must read both parts of an
                // element before storing either: for (1 + 2i)(3 + 4i), storing −5 first would turn
                // the imaginary part from 10 into −5 × 4 + 2 × 3 = −14.
                const DSPSplitComplex c = layout.inPlace ? a : DSPSplitComplex { cRe.first(), cIm.first() };
                const vDSP_Stride ic = layout.inPlace ? layout.a : layout.c;
                vDSP_zvmul (&a, layout.a, &b, layout.b, &c, ic, n, conjugate);

                // Check the arrays the call wrote to, which in place are the inputs.
                auto& outRe = layout.inPlace ? aRe : cRe;
                auto& outIm = layout.inPlace ? aIm : cIm;
                const auto where = strided::describe (layout, n) + ", conjugate " + std::to_string (conjugate);
                for (vDSP_Length i = 0; i < n; ++i)
                {
                    EXPECT_EQ (outRe[i], expectedRe[i]) << where << ", element " << i;
                    EXPECT_EQ (outIm[i], expectedIm[i]) << where << ", element " << i;
                }
                EXPECT_TRUE (outRe.untouchedOffStride() && outIm.untouchedOffStride()) << where;
            }
        }
    }

    float re[2] = { 1, 3 }, im[2] = { 2, 4 };
    // a is 1 + 2i and b is 3 + 4i, taken from neighbouring elements: 1 × 3 − 2 × 4 = −5 and 1 × 4
    // + 2 × 3 = 10.
    const DSPSplitComplex a { re, im }, b { re + 1, im + 1 };
    float outRe = 0, outIm = 0;
    const DSPSplitComplex c { &outRe, &outIm };
    vDSP_zvmul (&a, 1, &b, 1, &c, 1, 1, 1);
    EXPECT_EQ (outRe, -5.0f);
    EXPECT_EQ (outIm, 10.0f);
}

TYPED_TEST (VDSPComplex, ConvolutionAlongAnyStrideInPlaceAndReversed)
{
    using T = TypeParam;

    for (const auto& layout : strided::layouts())
    {
        for (vDSP_Length n : { 0, 1, 7, 64, 65, 150 })
        {
            for (vDSP_Length filterLength : { 0, 1, 3, 17 })
            {
                for (vDSP_Stride filterStride : { 1, -1, 2 })
                {
                    // The last output reads filterLength − 1 elements past its own index, so 7
                    // outputs with 3 taps need 9 inputs. The length is unsigned: without the zero
                    // case, n = 0 with an empty filter would wrap to a huge size.
                    const vDSP_Length numInputs = n + (filterLength > 0 ? filterLength - 1 : 0);
                    Array<T> a (numInputs, layout.a, strided::sentinel<T>());
                    Array<T> filter (filterLength, filterStride, strided::sentinel<T>());
                    for (vDSP_Length i = 0; i < numInputs; ++i)
                        a[i] = strided::sampleValue<T> (0, i);
                    for (vDSP_Length k = 0; k < filterLength; ++k)
                        filter[k] = strided::sampleValue<T> (1, k * 3);

                    std::vector<T> expected (n);
                    for (vDSP_Length i = 0; i < n; ++i)
                    {
                        // Starting from +0 matters because sameValue tells the zeros apart. With
                        // one tap, output 12 is 0 × −0.625 = −0, yet the sum is +0. An empty
                        // filter must likewise write +0. The sums are exact for these samples, so
                        // the order of addition is free.
                        T sum = 0;
                        for (vDSP_Length k = 0; k < filterLength; ++k)
                            sum += a[i + k] * filter[k];
                        expected[i] = sum;
                    }

                    Array<T> c (n, layout.c, strided::sentinel<T>());
                    // In place works if outputs are stored in ascending order: a[i] is read by
                    // outputs up to i and by none after it.
                    auto& out = layout.inPlace ? a : c;
                    STRIDED_TWIN (T, vDSP_conv) (a.first(), a.stride(), filter.first(), filterStride, out.first(), out.stride(), n, filterLength);

                    const auto where = strided::describe (layout, n) + ", filter length " + std::to_string (filterLength) + ", filter stride " + std::to_string (filterStride);
                    for (vDSP_Length i = 0; i < n; ++i)
                        EXPECT_TRUE (strided::sameValue (expected[i], out[i])) << where << ", element " << i;
                    EXPECT_TRUE (out.untouchedOffStride()) << where;
                }
            }
        }
    }
}

TEST (VDSPComplex, NegativeFilterStrideFromTheLastTapConvolves)
{
    const float signal[4] = { 1, 2, 3, 4 };
    const float taps[2] = { 10, 1 };
    float out[3];
    // Correlation with the reversed taps: out[i] = signal[i] × 1 + signal[i + 1] × 10.
    vDSP_conv (signal, 1, taps + 1, -1, out, 1, 3, 2);
    // The walk starts at the last tap: 1 × 1 + 2 × 10 = 21. Going forward from taps[0] would give
    // 1 × 10 + 2 × 1 = 12.
    EXPECT_EQ (out[0], 21.0f);
    EXPECT_EQ (out[1], 32.0f);
    EXPECT_EQ (out[2], 43.0f);
}
