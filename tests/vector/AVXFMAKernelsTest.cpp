// TWKAVXFMA, the class for processors with AVX and FMA3 but no AVX2, against
// the two classes it is defined by: its double kernels give TWKAVX2FMA's bits
// and its unfused float kernels TWKAVX's, on every kernel slot over the
// kernel suites' sweep of counts, with aligned and misaligned arrays, special
// values, and denormals-are-zero and flush-to-zero off and on; its fused
// float kernels follow scalar models built from std::fma in TWKAVX's blocks;
// and the fusion examples of its contract give the values it states.
//
// The class runs here on any processor with AVX and FMA3 (the instruction-set
// test proves it uses nothing wider); a processor without them skips.
#include "tests/support/KernelSlotCalls.h"
#include "tests/support/KernelTestSupport.h"
#include "vector/TWKKernelClass.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// ---------------------------------------------------------------------------
// Running one call on two classes with equal arrays

/** The misalignment, in elements, of each array of a call: every array alike,
    or the first input or the first output alone. */
struct ArrayLayout
{
    const char* name;
    unsigned inputOffset, outputOffset, othersOffset;
};

constexpr ArrayLayout kArrayLayouts[] = { { "all aligned", 0, 0, 0 },          { "all one element off", 1, 1, 1 },
                                          { "all three elements off", 3, 3, 3 }, { "first input misaligned", 1, 0, 0 },
                                          { "first output misaligned", 0, 1, 0 } };

/** The values a call's arrays start from: for each of its arrays in turn
    (inputs, outputs, then the integer input), KernelArrays::lengthFor (n)
    values, the first input's drawn as the call needs. */
template <typename T>
struct ValuePool
{
    ValuePool (unsigned n, KernelInput firstInput, unsigned seed)
        : length (KernelArrays<T>::lengthFor (n))
    {
        std::mt19937 random (seed);
        for (unsigned e = 0; e < (KernelArrays<T>::numInputs + KernelArrays<T>::numOutputs) * length; ++e)
            values.push_back (drawKernelInput<T> (random, e < length ? firstInput : KernelInput::anyValues));
        for (unsigned e = 0; e < length; ++e)
            ints.push_back (static_cast<int> (random()));
    }

    unsigned length;
    std::vector<T> values;
    std::vector<int> ints;
};

/** One kernel object's copy of a call's arrays, laid out as asked and filled
    from a pool. */
template <typename T>
class CallArrays
{
public:
    CallArrays (unsigned n, const ArrayLayout& layout, const ValuePool<T>& pool)
        : length (pool.length)
    {
        arrays.n = n;
        const T* next = pool.values.data();
        const auto place = [&] (unsigned offset) {
            buffers.push_back (std::make_unique<TestBuffer<T>> (length, offset));
            std::memcpy (buffers.back()->data(), next, length * sizeof (T));
            next += length;
            return buffers.back()->data();
        };
        for (unsigned i = 0; i < KernelArrays<T>::numInputs; ++i)
            arrays.in[i] = place (i == 0 ? layout.inputOffset : layout.othersOffset);
        for (unsigned i = 0; i < KernelArrays<T>::numOutputs; ++i)
            arrays.out[i] = place (i == 0 ? layout.outputOffset : layout.othersOffset);
        ints = std::make_unique<TestBuffer<int>> (pool.ints, layout.othersOffset);
        index = std::make_unique<TestBuffer<int>> (std::vector<int> (length, -1), layout.othersOffset);
        arrays.ints = ints->data();
        arrays.index = index->data();
    }

    /** Where the two copies first differ in any bit of any array or of the
        query's result, or "" when they agree. */
    std::string differenceFrom (const CallArrays& other) const
    {
        if (arrays.query != other.arrays.query)
            return "the query's result " + std::to_string (arrays.query) + " against " + std::to_string (other.arrays.query);
        for (unsigned i = 0; i < KernelArrays<T>::numOutputs; ++i)
            for (unsigned e = 0; e < length; ++e)
                if (! sameBits (arrays.out[i][e], other.arrays.out[i][e]))
                    return "output " + std::to_string (i) + " element " + std::to_string (e) + ": " + show (arrays.out[i][e]) + " against "
                           + show (other.arrays.out[i][e]);
        for (unsigned e = 0; e < length; ++e)
            if (arrays.index[e] != other.arrays.index[e])
                return "integer output element " + std::to_string (e) + ": " + std::to_string (arrays.index[e]) + " against "
                       + std::to_string (other.arrays.index[e]);
        return "";
    }

    KernelArrays<T> arrays;

private:
    std::vector<std::unique_ptr<TestBuffer<T>>> buffers;
    std::unique_ptr<TestBuffer<int>> ints, index;
    unsigned length;
};

/** Runs `run` with the calling thread's DAZ and FTZ set as asked, restoring
    the control register after. */
template <typename Run>
void underDenormalModes (const TWKSIMD& kernel, bool flushDenormals, Run run)
{
    const long saved = kernel.getCSR();
    kernel.setCSR (flushDenormals ? (saved | kernel.getDAZFTZMask()) : (saved & ~kernel.getDAZFTZMask()));
    run();
    kernel.setCSR (saved);
}

/** Every listed call of element type T on both objects, over the sweep of
    counts, every array layout and both denormal modes: the outputs must be
    the same bits. Reports the first difference of each call. */
template <typename T>
void expectSameBitsOnEveryCall (const TWKSIMD& subject, const TWKSIMD& reference, const std::function<bool (const KernelCall<T>&)>& included)
{
    unsigned numCompared = 0;
    for (const KernelCall<T>& call : kernelSlotCalls<T>())
    {
        if (! included (call))
            continue;
        ++numCompared;
        std::string firstDifference;
        for (unsigned n : sweepLengths())
        {
            const ValuePool<T> pool (n, call.input, 131 * n + 7);
            for (const ArrayLayout& layout : kArrayLayouts)
                for (bool flushDenormals : { false, true })
                {
                    if (! firstDifference.empty())
                        continue;
                    CallArrays<T> mine (n, layout, pool), theirs (n, layout, pool);
                    underDenormalModes (subject, flushDenormals, [&] { call.run (subject, mine.arrays); });
                    underDenormalModes (reference, flushDenormals, [&] { call.run (reference, theirs.arrays); });
                    const std::string difference = mine.differenceFrom (theirs);
                    if (! difference.empty())
                        firstDifference = std::string (call.name) + " (" + typeName<T>() + "), n = " + std::to_string (n) + ", " + layout.name
                                          + (flushDenormals ? ", DAZ and FTZ" : "") + ": " + difference;
                }
        }
        EXPECT_EQ (firstDifference, "") << vTWK_kernelClassName (vTWK_kernelClassOf (&subject)) << " differs from "
                                        << vTWK_kernelClassName (vTWK_kernelClassOf (&reference));
    }
    EXPECT_GT (numCompared, 0u);
}

/** The float kernels that fuse listed products, by the names of their calls'
    kernel (every convolution stride, stage count and form included). */
bool isFusedFloatKernel (const char* callName)
{
    static const std::set<std::string> fused { "vBiquadProcess", "sumSq",       "vConv",      "vCrossfade",   "dotProduct", "dotProduct2", "vDownsample",
                                               "vDownsample2",   "vInterpQuad", "vMulAdd",    "vMulMulAdd",   "vMulMulSub", "vMulSub",     "vPoly",
                                               "vsMulAdd",       "vsMulsAdd",   "vsMulsMulAdd", "vTabi",      "vTabiExtrp", "zvMul",       "zvMulAdd",
                                               "zvMulAdd2" };
    const std::string name (callName);
    return fused.count (name.substr (0, name.find (' '))) != 0;
}

class AVXFMAKernels : public testing::Test
{
protected:
    void SetUp() override
    {
        if (! vTWK_canRunKernelClass (TWKKernelClass::AVXFMA))
            GTEST_SKIP() << "this processor lacks AVX or FMA3";
        subject = vTWK_createKernel (TWKKernelClass::AVXFMA);
        ASSERT_NE (subject, nullptr);
        ASSERT_EQ (vTWK_kernelClassOf (subject.get()), TWKKernelClass::AVXFMA);
    }

    std::unique_ptr<TWKSIMD> subject;
};

TEST_F (AVXFMAKernels, EveryDoubleKernelGivesTheBitsOfTWKAVX2FMA)
{
    if (! vTWK_canRunKernelClass (TWKKernelClass::AVX2FMA))
        GTEST_SKIP() << "this processor cannot run TWKAVX2FMA to compare with";
    const auto reference = vTWK_createKernel (TWKKernelClass::AVX2FMA);
    expectSameBitsOnEveryCall<double> (*subject, *reference, [] (const KernelCall<double>&) { return true; });
}

TEST_F (AVXFMAKernels, EveryUnfusedFloatKernelGivesTheBitsOfTWKAVX)
{
    const auto reference = vTWK_createKernel (TWKKernelClass::AVX);
    // meanSq is TWKAVX's code too, but divides the object's own, fused,
    // sumSq: MeanOfSquaresDividesTheFusedSumOfSquares checks it.
    expectSameBitsOnEveryCall<float> (*subject, *reference,
                                      [] (const KernelCall<float>& call) { return ! isFusedFloatKernel (call.name) && std::string (call.name) != "meanSq"; });
}

TEST_F (AVXFMAKernels, FusedFloatKernelsDifferFromTWKAVXOnlyWhereAProductIsFused)
{
    // A check of the check: on random finite data every fused kernel gives
    // other bits than TWKAVX somewhere, so leaving one out of the comparison
    // above hides nothing that comparison could have seen.
    const auto avx = vTWK_createKernel (TWKKernelClass::AVX);
    const ArrayLayout& aligned = kArrayLayouts[0];
    for (const KernelCall<float>& call : kernelSlotCalls<float>())
    {
        if (! isFusedFloatKernel (call.name) || call.input != KernelInput::anyValues)
            continue;
        bool differs = false;
        for (unsigned seed = 1; seed <= 6 && ! differs; ++seed)
        {
            ValuePool<float> pool (kSweepLongLength, call.input, seed);
            for (float& value : pool.values)
                value = std::fabs (value) < 1.0e6f ? value : 0.5f; // no NaN, infinity or overflowing square
            CallArrays<float> mine (kSweepLongLength, aligned, pool), theirs (kSweepLongLength, aligned, pool);
            call.run (*subject, mine.arrays);
            call.run (*avx, theirs.arrays);
            differs = ! mine.differenceFrom (theirs).empty();
        }
        EXPECT_TRUE (differs) << call.name << " gives TWKAVX's bits on random data: is it fused?";
    }
}

// ---------------------------------------------------------------------------
// The fused float kernels against scalar models

constexpr unsigned kFloatLanes = 8;

/** Mixed signs and widely spread magnitudes, so that a product's rounding
    shows in the result; finite, so that every path's arithmetic counts. */
std::vector<float> spreadFloats (unsigned n, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> mantissa (1.0, 2.0);
    std::uniform_int_distribution<int> exponent (-6, 6);
    std::vector<float> values (n);
    for (auto& v : values)
        v = static_cast<float> ((random() & 1 ? -1.0 : 1.0) * std::ldexp (mantissa (random), exponent (random)));
    return values;
}

/** A sum of fused products in TWKAVX's reduction order (blocks of
    `numVectors` vectors of 8 lanes). */
float fusedBlockedSum (unsigned n, unsigned numVectors, const float* a, const float* b)
{
    return blockedSumModel<float> (n, kFloatLanes, numVectors, [&] (float sum, unsigned i) { return std::fma (a[i], b[i], sum); });
}

TEST_F (AVXFMAKernels, FusedReductionsFollowTheirBlockedOrder)
{
    for (unsigned n : sweepLengths())
    {
        const auto a = spreadFloats (n, 3 + n), b = spreadFloats (n, 5 + n), c = spreadFloats (n, 7 + n);
        for (unsigned offset : { 0u, 1u })
        {
            SCOPED_TRACE ("n = " + std::to_string (n) + ", offset " + std::to_string (offset));
            TestBuffer<float> ba (a, offset), bb (b, offset), bc (c, offset);
            float r1 = -1.0f, r2 = -1.0f;
            subject->sumSq (ba.data(), &r1, n);
            const float sumSq = fusedBlockedSum (n, 4, a.data(), a.data());
            EXPECT_TRUE (sameValue (r1, sumSq)) << "sumSq " << show (r1) << ", model " << show (sumSq);
            subject->meanSq (ba.data(), &r1, n);
            EXPECT_TRUE (sameValue (r1, sumSq / static_cast<float> (n))) << "meanSq " << show (r1);
            subject->dotProduct (ba.data(), bc.data(), &r1, n);
            EXPECT_TRUE (sameValue (r1, fusedBlockedSum (n, 2, a.data(), c.data()))) << "dotProduct " << show (r1);
            subject->dotProduct2 (ba.data(), bb.data(), bc.data(), &r1, &r2, n);
            EXPECT_TRUE (sameValue (r1, fusedBlockedSum (n, 2, a.data(), c.data()))) << "dotProduct2 first " << show (r1);
            EXPECT_TRUE (sameValue (r2, fusedBlockedSum (n, 2, b.data(), c.data()))) << "dotProduct2 second " << show (r2);
        }
    }
}

TEST_F (AVXFMAKernels, FusedBiquadRoundsOnlyTheProductOfTheSecondFeedbackCoefficient)
{
    const auto coefficients = spreadFloats (18, 91);
    for (unsigned stages : { 1u, 3u })
        for (unsigned n : { 1u, 7u, 64u })
        {
            auto x = spreadFloats (n, 17 + n);
            std::vector<float> state (2 * stages, 0.25f), modelState = state, model = x;
            for (float& sample : model)
                for (unsigned k = 0; k < stages; ++k)
                {
                    const float* c = coefficients.data() + 6 * k;
                    float& s1 = modelState[2 * k];
                    float& s2 = modelState[2 * k + 1];
                    const float v = sample;
                    const float y = std::fma (v, c[0], s1);
                    s1 = std::fma (-y, c[4], std::fma (v, c[1], s2));
                    s2 = std::fma (c[2], v, -(y * c[5]));
                    sample = y;
                }
            subject->vBiquadProcess (x.data(), n, coefficients.data(), state.data(), stages);
            EXPECT_EQ (firstDifference (model, x), -1) << stages << " stages, n = " << n;
            EXPECT_EQ (firstDifference (modelState, state), -1) << "the states after " << stages << " stages, n = " << n;
        }
}

/** A FIR output in TWKAVX's grouping: within a group of 8 outputs each lane l
    of the output's accumulator sums the taps p = l mod 8 below the last whole
    vector of taps, fused, in increasing p; the lanes are summed across, and
    the remaining taps fused on one at a time. An output past the last whole
    group is one fused chain from zero. */
float fusedFirOutput (bool grouped, unsigned numTaps, const std::function<float (unsigned)>& sample, const std::function<float (unsigned)>& tap)
{
    const unsigned numBlockedTaps = grouped ? numTaps - numTaps % kFloatLanes : 0;
    float sum = 0.0f;
    if (grouped)
    {
        float lanes[kFloatLanes] = {};
        for (unsigned p = 0; p < numBlockedTaps; ++p)
            lanes[p % kFloatLanes] = std::fma (sample (p), tap (p), lanes[p % kFloatLanes]);
        sum = pairwiseLaneSum (lanes, kFloatLanes);
    }
    for (unsigned p = numBlockedTaps; p < numTaps; ++p)
        sum = std::fma (sample (p), tap (p), sum);
    return sum;
}

TEST_F (AVXFMAKernels, FusedConvolutionAndDecimationKeepTheirGroupingOfOutputsAndTaps)
{
    for (unsigned numTaps : { 3u, 8u, 13u, 27u })
        for (unsigned n : { 1u, 8u, 19u, 40u })
        {
            const auto a = spreadFloats (3 * n + 3 * numTaps, 11 + n), f = spreadFloats (3 * numTaps, 13 + numTaps);
            const unsigned numGrouped = n - n % kFloatLanes;
            for (int stride : { 1, -1, 3 })
            {
                const float* taps = stride == -1 ? f.data() + numTaps - 1 : f.data();
                std::vector<float> out (n), model (n);
                for (unsigned i = 0; i < n; ++i)
                    model[i] = fusedFirOutput (i < numGrouped, numTaps, [&] (unsigned p) { return a[i + p]; },
                                               [&] (unsigned p) { return taps[static_cast<std::ptrdiff_t> (p) * stride]; });
                subject->vConv (a.data(), 1, taps, stride, out.data(), 1, n, numTaps);
                EXPECT_EQ (firstDifference (model, out), -1) << "vConv, stride " << stride << ", " << numTaps << " taps, n = " << n;
            }
            for (int factor : { 1, 2, 3 })
            {
                const auto b = spreadFloats (3 * n + 3 * numTaps, 29 + n);
                std::vector<float> out1 (n), out2 (n), model1 (n), model2 (n);
                for (unsigned i = 0; i < n; ++i)
                {
                    const auto tap = [&] (unsigned p) { return f[p]; };
                    model1[i] = fusedFirOutput (i < numGrouped, numTaps, [&] (unsigned p) { return a[i * factor + p]; }, tap);
                    model2[i] = fusedFirOutput (i < numGrouped, numTaps, [&] (unsigned p) { return b[i * factor + p]; }, tap);
                }
                subject->vDownsample (a.data(), factor, f.data(), numTaps, out1.data(), n);
                EXPECT_EQ (firstDifference (model1, out1), -1) << "vDownsample by " << factor << ", " << numTaps << " taps, n = " << n;
                subject->vDownsample2 (a.data(), b.data(), factor, f.data(), numTaps, out1.data(), out2.data(), n);
                EXPECT_EQ (firstDifference (model1, out1), -1) << "vDownsample2 first, by " << factor << ", " << numTaps << " taps, n = " << n;
                EXPECT_EQ (firstDifference (model2, out2), -1) << "vDownsample2 second, by " << factor << ", " << numTaps << " taps, n = " << n;
            }
        }
}

TEST_F (AVXFMAKernels, FusedPolynomialFusesEveryTermButRoundsThePowers)
{
    for (unsigned m : { 2u, 5u, 7u, 64u })
        for (unsigned n : sweepLengths())
        {
            const auto x = spreadFloats (n, 41 + n);
            std::vector<float> c = spreadFloats (m, 43 + m), out (n), model (n);
            for (float& v : c)
                v = std::ldexp (v, -8);
            for (unsigned i = 0; i < n; ++i)
            {
                const float xi = std::ldexp (x[i], -6);
                float s = c[m - 1], p = xi;
                for (int k = static_cast<int> (m) - 2; k >= 0; --k)
                {
                    s = std::fma (p, c[k], s);
                    p = xi * p;
                }
                model[i] = s;
            }
            std::vector<float> scaled (n);
            for (unsigned i = 0; i < n; ++i)
                scaled[i] = std::ldexp (x[i], -6);
            TestBuffer<float> in (scaled, 1);
            subject->vPoly (in.data(), c.data(), m, out.data(), n);
            EXPECT_EQ (firstDifference (model, out), -1) << m << " coefficients, n = " << n;
        }
}

/** The larger of a and b as the processor's maximum gives it: b unless a > b
    (so a NaN a gives b); the smaller likewise. */
float avxFmaProcessorMax (float a, float b) { return a > b ? a : b; }
float avxFmaProcessorMin (float a, float b) { return a < b ? a : b; }

TEST_F (AVXFMAKernels, FusedTableLookUpsFollowTheirBlockAndTailForms)
{
    // Blocks of 32 positions; the rest is the tail.
    constexpr unsigned kTableBlock = 32;
    const unsigned L = 25;
    const float scale = 12.0f, offset = 9.0f, top = float (L - 1);
    const auto t = spreadFloats (L, 61);
    const float slopeLow = t[1] - t[0], slopeHigh = t[L - 1] - t[L - 2];
    const auto index = [&] (float whole) { const unsigned k = static_cast<unsigned> (whole); return k < L - 1 ? k : L - 1; };
    const auto upper = [&] (unsigned k) { return t[k < L - 1 ? k + 1 : L - 1]; };
    const auto inside = [&] (float v) {
        const unsigned k = index (v);
        const float f = v - float (k);
        return std::fma (1.0f - f, t[k], f * upper (k));
    };
    for (unsigned n : sweepLengths())
    {
        auto x = spreadFloats (n, 67 + n);
        for (unsigned i = 0; i < n; ++i)
            x[i] = std::ldexp (x[i], -5) * 40.0f; // spread over [-2.5, 2.5): below, inside and above the table
        const unsigned numBlocked = n - n % kTableBlock;
        std::vector<float> out (n), plain (n), extrapolated (n);
        for (unsigned i = 0; i < n; ++i)
        {
            const float v = std::fma (x[i], scale, offset);
            if (i < numBlocked)
            {
                const float c = avxFmaProcessorMax (v, 0.0f), q = avxFmaProcessorMin (c, top), whole = std::trunc (q), f = q - whole;
                const unsigned k = index (whole);
                plain[i] = std::fma (upper (k) - t[k], f, t[k]);
                const float beyond = std::fma (v - avxFmaProcessorMin (v, top), slopeHigh, (v - c) * slopeLow);
                extrapolated[i] = std::fma (upper (k) - t[k], f, beyond + t[k]);
            }
            else
            {
                plain[i] = v < 0.0f ? t[0] : (v < top ? inside (v) : t[L - 1]);
                extrapolated[i] = v < 0.0f ? std::fma (v, slopeLow, t[0]) : (v < top ? inside (v) : std::fma (v - top, slopeHigh, t[L - 1]));
            }
        }
        TestBuffer<float> in (x, n % 2);
        subject->vTabi (in.data(), scale, offset, t.data(), L, out.data(), n);
        EXPECT_EQ (firstDifference (plain, out), -1) << "vTabi, n = " << n;
        subject->vTabiExtrp (in.data(), scale, offset, t.data(), L, out.data(), n);
        EXPECT_EQ (firstDifference (extrapolated, out), -1) << "vTabiExtrp, n = " << n;
    }
}

TEST_F (AVXFMAKernels, FusedQuadraticInterpolationFollowsItsBlockAndTailForms)
{
    constexpr unsigned kBlock = 32;
    const auto table = spreadFloats (40, 71);
    for (unsigned n : sweepLengths())
    {
        std::mt19937 random (73 + n);
        std::uniform_real_distribution<float> position (0.0f, 37.0f);
        std::vector<float> p (n), out (n), model (n);
        for (auto& v : p)
            v = position (random);
        const unsigned numBlocked = n - n % kBlock;
        for (unsigned i = 0; i < n; ++i)
        {
            const float whole = std::trunc (p[i]);
            const long k = whole < 2.0f ? 1 : static_cast<long> (whole);
            const float f = p[i] - float (k), f2 = f * f;
            const float y0 = table[k - 1], y1 = table[k], y2 = table[k + 1];
            const float outer = std::fma (f2 - f, y0, (f + f2) * y2);
            model[i] = i < numBlocked ? std::fma (outer, 0.5f, std::fma (-f2, y1, y1)) : std::fma (outer, 0.5f, (1.0f - f2) * y1);
        }
        subject->vInterpQuad (table.data(), p.data(), out.data(), n);
        EXPECT_EQ (firstDifference (model, out), -1) << "n = " << n;
    }
}

/** a·b with a's real part fused: (ar br − ai bi, ar bi + ai br), the
    products of ai rounded first. */
TWKComplex<float> fusedProduct (float ar, float ai, float br, float bi) { return { std::fma (ar, br, -(ai * bi)), std::fma (ar, bi, ai * br) }; }

/** io + a·b in the remainder form: ar br and then ai bi fused into the real
    part; ar bi fused against the rounded ai br, then io's imaginary part
    added. */
TWKComplex<float> fusedTailAccumulation (float ar, float ai, float br, float bi, TWKComplex<float> io)
{
    return { std::fma (-ai, bi, std::fma (ar, br, io.real)), std::fma (ar, bi, ai * br) + io.imag };
}

/** io + a·b in the split accumulations' blocks: all four products fused. */
TWKComplex<float> fusedBlockAccumulation (float ar, float ai, float br, float bi, TWKComplex<float> io)
{
    return { std::fma (ar, br, std::fma (-ai, bi, io.real)), std::fma (ar, bi, std::fma (ai, br, io.imag)) };
}

TEST_F (AVXFMAKernels, FusedComplexKernelsFollowTheirBlockAndTailForms)
{
    // Blocks: 8 complex values in every one of these kernels.
    constexpr unsigned kBlock = 8;
    for (unsigned n : sweepLengths())
    {
        const auto ar = spreadFloats (n, 81 + n), ai = spreadFloats (n, 82 + n), br = spreadFloats (n, 83 + n), bi = spreadFloats (n, 84 + n);
        const auto cr = spreadFloats (n, 85 + n), ci = spreadFloats (n, 86 + n), dr = spreadFloats (n, 87 + n), di = spreadFloats (n, 88 + n);
        const unsigned numBlocked = n - n % kBlock;
        std::vector<TWKComplex<float>> a (n), b (n), io (n), product (n), interleavedSum (n);
        std::vector<float> productRe (n), productIm (n), splitRe (n), splitIm (n), secondRe (n), secondIm (n);
        for (unsigned i = 0; i < n; ++i)
        {
            a[i] = { ar[i], ai[i] };
            b[i] = { br[i], bi[i] };
            io[i] = { cr[i], ci[i] };
            product[i] = fusedProduct (ar[i], ai[i], br[i], bi[i]);
            productRe[i] = product[i].real;
            productIm[i] = product[i].imag;
            interleavedSum[i] = i < numBlocked ? TWKComplex<float> { io[i].real + product[i].real, io[i].imag + product[i].imag }
                                               : fusedTailAccumulation (ar[i], ai[i], br[i], bi[i], io[i]);
            const auto split = i < numBlocked ? fusedBlockAccumulation (ar[i], ai[i], br[i], bi[i], io[i]) : fusedTailAccumulation (ar[i], ai[i], br[i], bi[i], io[i]);
            splitRe[i] = split.real;
            splitIm[i] = split.imag;
            // zvMulAdd2's second sum: d + c·b.
            const TWKComplex<float> d { dr[i], di[i] };
            const auto second = i < numBlocked ? fusedBlockAccumulation (cr[i], ci[i], br[i], bi[i], d) : fusedTailAccumulation (cr[i], ci[i], br[i], bi[i], d);
            secondRe[i] = second.real;
            secondIm[i] = second.imag;
        }
        const auto reals = [] (const std::vector<TWKComplex<float>>& v) { std::vector<float> r; for (auto& c : v) r.push_back (c.real); return r; };
        const auto imags = [] (const std::vector<TWKComplex<float>>& v) { std::vector<float> r; for (auto& c : v) r.push_back (c.imag); return r; };
        SCOPED_TRACE ("n = " + std::to_string (n));

        std::vector<TWKComplex<float>> out (n);
        subject->zvMul (a.data(), b.data(), out.data(), n);
        EXPECT_EQ (firstDifference (reals (product), reals (out)), -1) << "zvMul interleaved, real parts";
        EXPECT_EQ (firstDifference (imags (product), imags (out)), -1) << "zvMul interleaved, imaginary parts";

        std::vector<float> outRe (n), outIm (n), inRe = ar, inIm = ai;
        const TWKSplitComplex<float> sa { const_cast<float*> (ar.data()), const_cast<float*> (ai.data()) }, sb { const_cast<float*> (br.data()), const_cast<float*> (bi.data()) },
            sout { outRe.data(), outIm.data() };
        subject->zvMul (&sa, &sb, &sout, n);
        EXPECT_EQ (firstDifference (productRe, outRe), -1) << "zvMul split, real parts";
        EXPECT_EQ (firstDifference (productIm, outIm), -1) << "zvMul split, imaginary parts";
        TWKSplitComplex<float> sio { inRe.data(), inIm.data() };
        subject->zvMul (&sio, &sb, n);
        EXPECT_EQ (firstDifference (productRe, inRe), -1) << "zvMul in place, real parts";
        EXPECT_EQ (firstDifference (productIm, inIm), -1) << "zvMul in place, imaginary parts";

        out = io;
        subject->zvMulAdd (a.data(), b.data(), out.data(), n);
        EXPECT_EQ (firstDifference (reals (interleavedSum), reals (out)), -1) << "zvMulAdd interleaved, real parts";
        EXPECT_EQ (firstDifference (imags (interleavedSum), imags (out)), -1) << "zvMulAdd interleaved, imaginary parts";

        outRe = cr;
        outIm = ci;
        subject->zvMulAdd (ar.data(), ai.data(), br.data(), bi.data(), outRe.data(), outIm.data(), n);
        EXPECT_EQ (firstDifference (splitRe, outRe), -1) << "zvMulAdd split, real parts";
        EXPECT_EQ (firstDifference (splitIm, outIm), -1) << "zvMulAdd split, imaginary parts";

        std::vector<float> o1Re = cr, o1Im = ci, o2Re = dr, o2Im = di;
        subject->zvMulAdd2 (ar.data(), ai.data(), cr.data(), ci.data(), br.data(), bi.data(), o1Re.data(), o1Im.data(), o2Re.data(), o2Im.data(), n);
        EXPECT_EQ (firstDifference (splitRe, o1Re), -1) << "zvMulAdd2 first sum, real parts";
        EXPECT_EQ (firstDifference (splitIm, o1Im), -1) << "zvMulAdd2 first sum, imaginary parts";
        EXPECT_EQ (firstDifference (secondRe, o2Re), -1) << "zvMulAdd2 second sum, real parts";
        EXPECT_EQ (firstDifference (secondIm, o2Im), -1) << "zvMulAdd2 second sum, imaginary parts";
    }
}

// ---------------------------------------------------------------------------
// The contract's examples

TEST_F (AVXFMAKernels, AConjugateProductKeepsTheSquaresRoundingErrorInEveryPathAndForm)
{
    // a = (1 + 2^-12)(1 + i) times its conjugate: the imaginary part is the
    // single-precision square of 1 + 2^-12 minus its exact value, -2^-24,
    // where TWKAVX gives exactly 0; the real part is 2 + 2^-10 in both. 19
    // elements: two blocks and a tail.
    const auto avx = vTWK_createKernel (TWKKernelClass::AVX);
    const float e = 1.0f + std::ldexp (1.0f, -12);
    constexpr unsigned n = 19;
    const std::vector<TWKComplex<float>> a (n, { e, e }), b (n, { e, -e });
    for (const TWKSIMD* kernel : { subject.get(), avx.get() })
    {
        const float expectedImag = kernel == subject.get() ? -std::ldexp (1.0f, -24) : 0.0f;
        const auto expectProduct = [&] (const char* form, const float* re, const float* im) {
            for (unsigned i = 0; i < n; ++i)
            {
                EXPECT_TRUE (sameBits (re[i], 2.0f + std::ldexp (1.0f, -10))) << form << " element " << i << " real part " << show (re[i]);
                EXPECT_TRUE (sameBits (im[i], expectedImag)) << form << " element " << i << " imaginary part " << show (im[i]) << " in "
                                                             << vTWK_kernelClassName (vTWK_kernelClassOf (kernel));
            }
        };
        std::vector<TWKComplex<float>> out (n);
        kernel->zvMul (a.data(), b.data(), out.data(), n);
        std::vector<float> re (n), im (n);
        for (unsigned i = 0; i < n; ++i)
        {
            re[i] = out[i].real;
            im[i] = out[i].imag;
        }
        expectProduct ("interleaved", re.data(), im.data());

        std::vector<float> aRe (n, e), aIm (n, e), bRe (n, e), bIm (n, -e), outRe (n), outIm (n);
        const TWKSplitComplex<float> sa { aRe.data(), aIm.data() }, sb { bRe.data(), bIm.data() }, sout { outRe.data(), outIm.data() };
        kernel->zvMul (&sa, &sb, &sout, n);
        expectProduct ("split", outRe.data(), outIm.data());
        TWKSplitComplex<float> sio { aRe.data(), aIm.data() };
        kernel->zvMul (&sio, &sb, n);
        expectProduct ("in place", aRe.data(), aIm.data());
    }
}

TEST_F (AVXFMAKernels, EqualProductsLeaveTheRoundingErrorOfTheFusedOne)
{
    // With c = a and d = b, vMulMulSub gives the exact a·b minus its
    // single-precision value; vMulSub with c the rounded product likewise:
    // 2^-24 for a = b = 1 + 2^-12, where TWKAVX gives 0.
    const auto avx = vTWK_createKernel (TWKKernelClass::AVX);
    const float e = 1.0f + std::ldexp (1.0f, -12);
    constexpr unsigned n = 13;
    const std::vector<float> a (n, e), rounded (n, e * e);
    for (const TWKSIMD* kernel : { subject.get(), avx.get() })
    {
        const float expected = kernel == subject.get() ? std::ldexp (1.0f, -24) : 0.0f;
        std::vector<float> out (n, -1.0f);
        kernel->vMulMulSub (a.data(), a.data(), a.data(), a.data(), out.data(), n);
        for (unsigned i = 0; i < n; ++i)
            EXPECT_TRUE (sameBits (out[i], expected)) << "vMulMulSub element " << i << ": " << show (out[i]);
        kernel->vMulSub (a.data(), a.data(), rounded.data(), out.data(), n);
        for (unsigned i = 0; i < n; ++i)
            EXPECT_TRUE (sameBits (out[i], expected)) << "vMulSub element " << i << ": " << show (out[i]);
    }
}

TEST_F (AVXFMAKernels, MeanOfSquaresDividesTheFusedSumOfSquares)
{
    // An array whose fused sum of squares differs from TWKAVX's rounded one.
    const auto avx = vTWK_createKernel (TWKKernelClass::AVX);
    std::vector<float> x;
    float fused = 0.0f, plain = 0.0f, mean = 0.0f, plainMean = 0.0f;
    for (unsigned seed = 1; seed < 100 && sameBits (fused, plain); ++seed)
    {
        std::mt19937 random (seed);
        x = randomValues<float> (random, 1021, 0.0f, 1.0f);
        subject->sumSq (x.data(), &fused, 1021);
        avx->sumSq (x.data(), &plain, 1021);
    }
    ASSERT_FALSE (sameBits (fused, plain)) << "no array showed the fused sum";
    subject->meanSq (x.data(), &mean, 1021);
    avx->meanSq (x.data(), &plainMean, 1021);
    EXPECT_TRUE (sameBits (mean, fused / 1021.0f)) << show (mean);
    EXPECT_TRUE (sameBits (plainMean, plain / 1021.0f)) << show (plainMean);
}

TEST_F (AVXFMAKernels, ClassFactsAndSelection)
{
    EXPECT_EQ (subject->getAlignment(), 32u);
    EXPECT_EQ (subject->getNumParallel (static_cast<const float*> (nullptr)), 8u);
    EXPECT_EQ (subject->getNumParallel (static_cast<const double*> (nullptr)), 4u);
    EXPECT_EQ (subject->getDAZFTZMask(), 0x8040);
    alignas (32) double block[8] = {};
    EXPECT_TRUE (subject->getIsAligned (static_cast<const double*> (nullptr)));
    EXPECT_TRUE (subject->getIsAligned (block));
    EXPECT_FALSE (subject->getIsAligned (block + 2));
    EXPECT_TRUE (subject->getIsAligned (reinterpret_cast<const float*> (block)));
    EXPECT_FALSE (subject->getIsAligned (reinterpret_cast<const float*> (block) + 4));

    // Level 7 (AVX, no AVX2) with FMA3 asked for gives this class; without
    // FMA3, TWKAVX.
    std::unique_ptr<TWKSIMD> withFMA (GetSIMDFor (7, true)), withoutFMA (GetSIMDFor (7, false));
    EXPECT_EQ (vTWK_kernelClassOf (withFMA.get()), TWKKernelClass::AVXFMA);
    EXPECT_EQ (vTWK_kernelClassOf (withoutFMA.get()), TWKKernelClass::AVX);
}
} // namespace
