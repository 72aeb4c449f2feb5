// The complex kernels of the classes with fused multiply-add (TWKAVX2FMA,
// TWKAVX512F) against scalar models of their formulas, bit for bit: every
// length from 0 to 70 and a long one, every misalignment of each array and of
// all together, outputs over inputs where the kernels allow it, under the
// default modes and under DAZ and FTZ; then the formulas' seams (block and
// tail, the two classes' blocks), the fused products, and arrays that end or
// start at an unreadable page.
//
// The products fuse one of their two products into the final sum. The
// accumulations use formula S (split) or I (interleaved) in the blocks and T
// in the tail:
//   S  re = fma(ar, br, fma(-ai, bi, cr))     im = fma(ar, bi, fma(ai, br, ci))
//   I  re = fma(ar, br, -(ai bi)) + cr        im = fma(ar, bi, ai br) + ci
//   T  re = fma(-ai, bi, fma(ar, br, cr))     im = fma(ar, bi, ai br) + ci
#include "tests/support/KernelClassTest.h"
#include "tests/support/KernelTestSupport.h"
#include "tests/support/PageGuardedArray.h"
#include "vector/TWKDenormals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
template <typename T>
using Values = std::vector<std::vector<T>>;

//==============================================================================
// Scalar models of one element.

template <typename T>
struct Pair
{
    T re, im;
};

template <typename T>
Pair<T> modelProduct (T ar, T ai, T br, T bi)
{
    return { std::fma (ar, br, -(ai * bi)), std::fma (ar, bi, ai * br) };
}

template <typename T>
Pair<T> formulaS (T ar, T ai, T br, T bi, T cr, T ci)
{
    return { std::fma (ar, br, std::fma (-ai, bi, cr)), std::fma (ar, bi, std::fma (ai, br, ci)) };
}

template <typename T>
Pair<T> formulaI (T ar, T ai, T br, T bi, T cr, T ci)
{
    return { std::fma (ar, br, -(ai * bi)) + cr, std::fma (ar, bi, ai * br) + ci };
}

template <typename T>
Pair<T> formulaT (T ar, T ai, T br, T bi, T cr, T ci)
{
    return { std::fma (-ai, bi, std::fma (ar, br, cr)), std::fma (ar, bi, ai * br) + ci };
}

//==============================================================================
// Test values.

template <typename T>
T payloadNan (bool quiet, bool negative)
{
    std::uint64_t bits = 0;
    if constexpr (sizeof (T) == 4)
        bits = 0x7F800000u | (quiet ? 0x400000u : 0u) | 0x2345u | (negative ? 0x80000000u : 0u);
    else
        bits = 0x7FF0000000000000u | (quiet ? 0x8000000000000u : 0u) | 0x2345u | (negative ? 0x8000000000000000u : 0u);
    T value;
    std::memcpy (&value, &bits, sizeof (T));
    return value;
}

/** Values of both signs in [1/16, 4), where the formulas' roundings part
    often, and about one in eight special: signed zeros, infinities, NaNs
    with payloads, subnormals, values whose products underflow. */
template <typename T>
std::vector<T> complexTestValues (std::size_t count, unsigned seed)
{
    using Limits = std::numeric_limits<T>;
    const T specials[] = { T (0), -T (0), Limits::infinity(), -Limits::infinity(), payloadNan<T> (true, false), payloadNan<T> (false, true),
                           Limits::denorm_min() * T (3), -Limits::min() / T (5), Limits::min() * T (2), std::sqrt (Limits::min()) };
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> mantissa (1.0, 2.0);
    std::vector<T> values (count);
    for (auto& v : values)
        v = random() % 8 == 0 ? specials[random() % std::size (specials)]
                              : static_cast<T> ((random() % 2 ? -1.0 : 1.0) * std::ldexp (mantissa (random), int (random() % 6) - 4));
    return values;
}

//==============================================================================
// The kernels as the runner sees them: arrays of n scalars (split) or 2n
// (interleaved), some of them written, a model of one element, and the
// aliasings the kernel allows.

/** Which array uses which other array's storage: (array, the array it lies
    over). */
using Aliasing = std::vector<std::pair<unsigned, unsigned>>;

template <typename T>
struct ComplexCase
{
    std::string name;
    unsigned numArrays;
    unsigned scalarsPerElement;
    std::vector<unsigned> written;
    unsigned block;  // elements per block in the class under test
    std::function<void (const TWKSIMD&, T* const* arrays, unsigned n)> run;
    // Computes element i from `in` into `out` (which starts as a copy of in).
    std::function<void (const Values<T>& in, unsigned i, bool inBlock, Values<T>& out)> model;
    std::vector<Aliasing> aliasings;
};

/** Every output over every input, one pair at a time. */
std::vector<Aliasing> eachOutputOverEachInput (std::vector<unsigned> outputs, std::vector<unsigned> inputs)
{
    std::vector<Aliasing> result;
    for (unsigned output : outputs)
        for (unsigned input : inputs)
            result.push_back ({ { output, input } });
    return result;
}

bool isWide (TWKKernelClass kernelClass)
{
    return kernelClass == TWKKernelClass::AVX2FMA || kernelClass == TWKKernelClass::AVX512F;
}

/** A 512-bit kernel's block in TWKAVX512F is twice its 256-bit block in
    TWKAVX2FMA. */
unsigned blockOf512BitKernel (TWKKernelClass kernelClass, unsigned block256)
{
    return kernelClass == TWKKernelClass::AVX512F ? 2 * block256 : block256;
}

template <typename T>
std::vector<ComplexCase<T>> complexCases (TWKKernelClass kernelClass)
{
    using Arrays = T* const*;
    constexpr unsigned lanes256 = 32 / sizeof (T);  // 8 floats, 4 doubles
    const unsigned oneVector = blockOf512BitKernel (kernelClass, lanes256);  // zvAdd, zvMul in place, zvMulAdd2
    const unsigned interleavedBlock = lanes256;  // two 256-bit vectors of lanes256 / 2 complex values
    const unsigned splitMulAddBlock = blockOf512BitKernel (kernelClass, 8);  // a float vector's elements in both types

    const auto splitProduct = [] (const Values<T>& in, unsigned i, bool, Values<T>& out, unsigned outRe, unsigned outIm) {
        const auto p = modelProduct (in[0][i], in[1][i], in[2][i], in[3][i]);
        out[outRe][i] = p.re;
        out[outIm][i] = p.im;
    };

    return {
        { "zvAdd", 6, 1, { 4, 5 }, oneVector,
          [] (const TWKSIMD& k, Arrays x, unsigned n) { k.zvAdd (x[0], x[1], x[2], x[3], x[4], x[5], n); },
          [] (const Values<T>& in, unsigned i, bool, Values<T>& out) {
              out[4][i] = in[0][i] + in[2][i];
              out[5][i] = in[1][i] + in[3][i];
          },
          eachOutputOverEachInput ({ 4, 5 }, { 0, 1, 2, 3 }) },
        { "zvMul, split, three operands", 6, 1, { 4, 5 }, lanes256,
          [] (const TWKSIMD& k, Arrays x, unsigned n) {
              const TWKSplitComplex<T> a { x[0], x[1] }, b { x[2], x[3] }, out { x[4], x[5] };
              k.zvMul (&a, &b, &out, n);
          },
          [splitProduct] (const Values<T>& in, unsigned i, bool inBlock, Values<T>& out) { splitProduct (in, i, inBlock, out, 4, 5); },
          { { { 4, 0 }, { 5, 1 } }, { { 4, 2 }, { 5, 3 } } } },
        { "zvMul, split, in place", 4, 1, { 0, 1 }, oneVector,
          [] (const TWKSIMD& k, Arrays x, unsigned n) {
              TWKSplitComplex<T> io { x[0], x[1] };
              const TWKSplitComplex<T> b { x[2], x[3] };
              k.zvMul (&io, &b, n);
          },
          [splitProduct] (const Values<T>& in, unsigned i, bool inBlock, Values<T>& out) { splitProduct (in, i, inBlock, out, 0, 1); },
          { { { 2, 0 }, { 3, 1 } } } },
        { "zvMul, interleaved", 3, 2, { 2 }, interleavedBlock,
          [] (const TWKSIMD& k, Arrays x, unsigned n) {
              k.zvMul (reinterpret_cast<const TWKComplex<T>*> (x[0]), reinterpret_cast<const TWKComplex<T>*> (x[1]), reinterpret_cast<TWKComplex<T>*> (x[2]), n);
          },
          [] (const Values<T>& in, unsigned i, bool, Values<T>& out) {
              // The tail forms -(ai bi) as bi (-ai): the same value when rounding to nearest.
              const auto p = modelProduct (in[0][2 * i], in[0][2 * i + 1], in[1][2 * i], in[1][2 * i + 1]);
              out[2][2 * i] = p.re;
              out[2][2 * i + 1] = p.im;
          },
          eachOutputOverEachInput ({ 2 }, { 0, 1 }) },
        { "zvMulAdd, split", 6, 1, { 4, 5 }, splitMulAddBlock,
          [] (const TWKSIMD& k, Arrays x, unsigned n) { k.zvMulAdd (x[0], x[1], x[2], x[3], x[4], x[5], n); },
          [] (const Values<T>& in, unsigned i, bool inBlock, Values<T>& out) {
              const auto r = (inBlock ? formulaS<T> : formulaT<T>) (in[0][i], in[1][i], in[2][i], in[3][i], in[4][i], in[5][i]);
              out[4][i] = r.re;
              out[5][i] = r.im;
          },
          eachOutputOverEachInput ({ 4, 5 }, { 0, 1, 2, 3 }) },
        { "zvMulAdd, interleaved", 3, 2, { 2 }, interleavedBlock,
          [] (const TWKSIMD& k, Arrays x, unsigned n) {
              k.zvMulAdd (reinterpret_cast<const TWKComplex<T>*> (x[0]), reinterpret_cast<const TWKComplex<T>*> (x[1]), reinterpret_cast<TWKComplex<T>*> (x[2]), n);
          },
          [] (const Values<T>& in, unsigned i, bool inBlock, Values<T>& out) {
              const auto r = (inBlock ? formulaI<T> : formulaT<T>) (in[0][2 * i], in[0][2 * i + 1], in[1][2 * i], in[1][2 * i + 1], in[2][2 * i], in[2][2 * i + 1]);
              out[2][2 * i] = r.re;
              out[2][2 * i + 1] = r.im;
          },
          eachOutputOverEachInput ({ 2 }, { 0, 1 }) },
        // Arrays: a (0, 1), b (2, 3), the shared h (4, 5), c (6, 7), d (8, 9).
        // Any output over any input: the tail reads all ten values of an
        // element before it writes one.
        { "zvMulAdd2", 10, 1, { 6, 7, 8, 9 }, oneVector,
          [] (const TWKSIMD& k, Arrays x, unsigned n) { k.zvMulAdd2 (x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], n); },
          [] (const Values<T>& in, unsigned i, bool inBlock, Values<T>& out) {
              const auto formula = inBlock ? formulaS<T> : formulaT<T>;
              const auto c = formula (in[0][i], in[1][i], in[4][i], in[5][i], in[6][i], in[7][i]);
              const auto d = formula (in[2][i], in[3][i], in[4][i], in[5][i], in[8][i], in[9][i]);
              out[6][i] = c.re;
              out[7][i] = c.im;
              out[8][i] = d.re;
              out[9][i] = d.im;
          },
          eachOutputOverEachInput ({ 6, 7, 8, 9 }, { 0, 1, 2, 3, 4, 5 }) },
    };
}

class FusedComplexKernels : public KernelClassTest
{
protected:
    void SetUp() override
    {
        if (! isWide (GetParam()))
            GTEST_SKIP() << vTWK_kernelClassName (GetParam()) << " rounds every product: TWKSSE41ComplexTest.cpp models it";
        KernelClassTest::SetUp();
    }

    template <typename T>
    bool expectArraysHold (const Values<T>& expected, T* const* arrays, const ComplexCase<T>& c, const Aliasing& aliasing, const std::string& context);

    template <typename T>
    void checkCase (const ComplexCase<T>& c, unsigned seed, const char* mode);

    template <typename T>
    void checkAll (const char* mode)
    {
        unsigned seed = 1;
        for (const auto& c : complexCases<T> (GetParam()))
            checkCase (c, 1000 * seed++, mode);
    }
};

/** Each array holds its expected values. Two arrays on one storage are
    checked once, as the one of them that is written. */
template <typename T>
bool FusedComplexKernels::expectArraysHold (const Values<T>& expected, T* const* arrays, const ComplexCase<T>& c, const Aliasing& aliasing,
                                            const std::string& context)
{
    const auto isWritten = [&c] (unsigned j) { return std::find (c.written.begin(), c.written.end(), j) != c.written.end(); };
    for (unsigned j = 0; j < expected.size(); ++j)
    {
        bool hidden = false;
        for (const auto& [over, under] : aliasing)
            hidden = hidden || (j == under && isWritten (over)) || (j == over && ! isWritten (over));
        if (hidden)
            continue;
        if (! expectSame (expected[j], arrays[j], context + ", array " + std::to_string (j)))
            return false;
    }
    return true;
}

template <typename T>
void FusedComplexKernels::checkCase (const ComplexCase<T>& c, unsigned seed, const char* mode)
{
    for (unsigned n : sweepLengths())
    {
        const std::size_t size = std::size_t (n) * c.scalarsPerElement;
        Values<T> in;
        for (unsigned j = 0; j < c.numArrays; ++j)
            in.push_back (complexTestValues<T> (size, seed + 100 * n + j));
        const unsigned nv = n - n % c.block;

        std::vector<Aliasing> arrangements { {} };
        arrangements.insert (arrangements.end(), c.aliasings.begin(), c.aliasings.end());
        for (const Aliasing& aliasing : arrangements)
        {
            Values<T> start = in;
            for (const auto& [over, under] : aliasing)
                start[over] = start[under];
            Values<T> expected = start;
            for (unsigned i = 0; i < n; ++i)
                c.model (start, i, i < nv, expected);

            // Separate arrays in every layout; aliased ones aligned and all
            // off by one scalar.
            std::vector<std::vector<unsigned>> offsetSets;
            if (aliasing.empty())
                offsetSets = layouts (c.numArrays, numOffsets<T>());
            else
                offsetSets = { std::vector<unsigned> (c.numArrays, 0), std::vector<unsigned> (c.numArrays, 1) };

            for (const auto& offsets : offsetSets)
            {
                std::vector<std::unique_ptr<TestBuffer<T>>> buffers;
                std::vector<T*> arrays;
                for (unsigned j = 0; j < c.numArrays; ++j)
                {
                    buffers.push_back (std::make_unique<TestBuffer<T>> (start[j], offsets[j]));
                    arrays.push_back (buffers.back()->data());
                }
                for (const auto& [over, under] : aliasing)
                    arrays[over] = arrays[under];

                c.run (kernel(), arrays.data(), n);

                std::string context = c.name + " (" + mode + ") n " + std::to_string (n) + " " + describe (offsets);
                for (const auto& [over, under] : aliasing)
                    context += ", array " + std::to_string (over) + " over " + std::to_string (under);
                if (! expectArraysHold (expected, arrays.data(), c, aliasing, context))
                    return;
            }
        }
    }
}

LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (FusedComplexKernels);

//==============================================================================

TEST_P (FusedComplexKernels, EveryKernelMatchesItsFormulasForEveryLengthLayoutAndAllowedAliasing)
{
    checkAll<float> ("default modes");
    checkAll<double> ("default modes");
}

TEST_P (FusedComplexKernels, UnderDenormalsAreZeroAndFlushToZeroBlocksAndTailFlushAlike)
{
    // The models run under the same modes: a block or tail that ignored them
    // would differ on the subnormal values and the underflowing products.
    vTWK_dazftzSentry sentry;
    checkAll<float> ("DAZ and FTZ");
    checkAll<double> ("DAZ and FTZ");
}

/** Operands on which formulas `first` and `second` give different real
    parts, searched for deterministically. */
template <typename T, typename F1, typename F2>
std::vector<T> operandsWhereRealPartsDiffer (F1 first, F2 second)
{
    std::mt19937 random (29);
    std::uniform_real_distribution<T> value (T (-2), T (2));
    for (int attempt = 0; attempt < 100000; ++attempt)
    {
        std::vector<T> x (6);
        for (auto& v : x)
            v = value (random);
        if (first (x[0], x[1], x[2], x[3], x[4], x[5]).re != second (x[0], x[1], x[2], x[3], x[4], x[5]).re)
            return x;
    }
    return {};
}

TEST_P (FusedComplexKernels, BlocksAndTailTakeTheirOwnFormulaAtTheBoundary)
{
    // One set of operands in every element, on which S and T (and I and T)
    // part: the element just past the last block shows T, the ones before it
    // S or I, and with one element fewer than a block everything is T.
    const auto x = operandsWhereRealPartsDiffer<float> (formulaS<float>, formulaT<float>);
    ASSERT_FALSE (x.empty());
    const auto s = formulaS (x[0], x[1], x[2], x[3], x[4], x[5]), t = formulaT (x[0], x[1], x[2], x[3], x[4], x[5]);

    const unsigned splitBlock = GetParam() == TWKKernelClass::AVX512F ? 16 : 8;
    for (unsigned n : { splitBlock - 1, splitBlock, splitBlock + 1 })
    {
        std::vector<float> aRe (n, x[0]), aIm (n, x[1]), bRe (n, x[2]), bIm (n, x[3]), cRe (n, x[4]), cIm (n, x[5]);
        kernel().zvMulAdd (aRe.data(), aIm.data(), bRe.data(), bIm.data(), cRe.data(), cIm.data(), n);
        for (unsigned i = 0; i < n; ++i)
        {
            const bool inBlock = i < n - n % splitBlock;
            EXPECT_TRUE (sameBits (cRe[i], inBlock ? s.re : t.re)) << "split, n " << n << ", element " << i << (inBlock ? " (S)" : " (T)");
            EXPECT_TRUE (sameBits (cIm[i], inBlock ? s.im : t.im)) << "split, n " << n << ", element " << i << (inBlock ? " (S)" : " (T)");
        }

        // The float zvMulAdd2 has the split kernel's block in both classes.
        std::vector<float> c2Re (n, x[4]), c2Im (n, x[5]), dRe (n, x[4]), dIm (n, x[5]);
        kernel().zvMulAdd2 (aRe.data(), aIm.data(), aRe.data(), aIm.data(), bRe.data(), bIm.data(), c2Re.data(), c2Im.data(), dRe.data(), dIm.data(), n);
        for (unsigned i = 0; i < n; ++i)
        {
            const bool inBlock = i < n - n % splitBlock;
            EXPECT_TRUE (sameBits (c2Re[i], inBlock ? s.re : t.re) && sameBits (dRe[i], inBlock ? s.re : t.re)) << "zvMulAdd2, n " << n << ", element " << i;
            EXPECT_TRUE (sameBits (c2Im[i], inBlock ? s.im : t.im) && sameBits (dIm[i], inBlock ? s.im : t.im)) << "zvMulAdd2, n " << n << ", element " << i;
        }
    }

    const auto xi = operandsWhereRealPartsDiffer<double> (formulaI<double>, formulaT<double>);
    ASSERT_FALSE (xi.empty());
    const auto iBlock = formulaI (xi[0], xi[1], xi[2], xi[3], xi[4], xi[5]), iTail = formulaT (xi[0], xi[1], xi[2], xi[3], xi[4], xi[5]);
    constexpr unsigned interleavedBlock = 4;  // double, both classes
    for (unsigned n : { interleavedBlock - 1, interleavedBlock, interleavedBlock + 1 })
    {
        std::vector<TWKComplex<double>> a (n, { xi[0], xi[1] }), b (n, { xi[2], xi[3] }), c (n, { xi[4], xi[5] });
        kernel().zvMulAdd (a.data(), b.data(), c.data(), n);
        for (unsigned i = 0; i < n; ++i)
        {
            const bool inBlock = i < n - n % interleavedBlock;
            EXPECT_TRUE (sameBits (c[i].real, inBlock ? iBlock.re : iTail.re)) << "interleaved, n " << n << ", element " << i << (inBlock ? " (I)" : " (T)");
            EXPECT_TRUE (sameBits (c[i].imag, inBlock ? iBlock.im : iTail.im)) << "interleaved, n " << n << ", element " << i;
        }
    }
}

TEST_P (FusedComplexKernels, ClassesPartWhereTheirBlocksDo)
{
    // Twelve split float elements: S for 0 to 7 and T for 8 to 11 in
    // TWKAVX2FMA, T for all twelve in TWKAVX512F (block 16).
    const auto x = operandsWhereRealPartsDiffer<float> (formulaS<float>, formulaT<float>);
    ASSERT_FALSE (x.empty());
    constexpr unsigned n = 12;
    std::vector<float> aRe (n, x[0]), aIm (n, x[1]), bRe (n, x[2]), bIm (n, x[3]), cRe (n, x[4]), cIm (n, x[5]);
    kernel().zvMulAdd (aRe.data(), aIm.data(), bRe.data(), bIm.data(), cRe.data(), cIm.data(), n);
    const float s = formulaS (x[0], x[1], x[2], x[3], x[4], x[5]).re, t = formulaT (x[0], x[1], x[2], x[3], x[4], x[5]).re;
    const unsigned lastS = GetParam() == TWKKernelClass::AVX2FMA ? 8 : 0;
    for (unsigned i = 0; i < n; ++i)
        EXPECT_TRUE (sameBits (cRe[i], i < lastS ? s : t)) << "element " << i;

    // Six double elements through zvMulAdd2 in TWKAVX2FMA: S for 0 to 3 and T
    // for 4 and 5, where two split zvMulAdd calls (block 8) give T for all.
    const auto xd = operandsWhereRealPartsDiffer<double> (formulaS<double>, formulaT<double>);
    ASSERT_FALSE (xd.empty());
    constexpr unsigned nd = 6;
    std::vector<double> ar (nd, xd[0]), ai (nd, xd[1]), hr (nd, xd[2]), hi (nd, xd[3]);
    std::vector<double> c1r (nd, xd[4]), c1i (nd, xd[5]), d1r (nd, xd[4]), d1i (nd, xd[5]);
    std::vector<double> c2r = c1r, c2i = c1i, d2r = d1r, d2i = d1i;
    kernel().zvMulAdd2 (ar.data(), ai.data(), ar.data(), ai.data(), hr.data(), hi.data(), c1r.data(), c1i.data(), d1r.data(), d1i.data(), nd);
    kernel().zvMulAdd (ar.data(), ai.data(), hr.data(), hi.data(), c2r.data(), c2i.data(), nd);
    kernel().zvMulAdd (ar.data(), ai.data(), hr.data(), hi.data(), d2r.data(), d2i.data(), nd);
    const unsigned dualBlock = GetParam() == TWKKernelClass::AVX2FMA ? 4 : 0;
    for (unsigned i = 0; i < nd; ++i)
    {
        EXPECT_EQ (sameBits (c1r[i], c2r[i]), i >= dualBlock) << "element " << i;
        EXPECT_TRUE (sameBits (d1r[i], c1r[i]) && sameBits (d2r[i], c2r[i])) << "element " << i;
    }
}

TEST_P (FusedComplexKernels, WithAZeroAccumulatorOnlyTheTailsRealPartDiffers)
{
    // c = 0: all three formulas give the same imaginary part, and S and I the
    // same real part, fma(ar, br, -(ai bi)); T's real part rounds ar br first.
    const auto x = operandsWhereRealPartsDiffer<float> ([] (float ar, float ai, float br, float bi, float, float) { return formulaS (ar, ai, br, bi, 0.0f, 0.0f); },
                                                        [] (float ar, float ai, float br, float bi, float, float) { return formulaT (ar, ai, br, bi, 0.0f, 0.0f); });
    ASSERT_FALSE (x.empty());
    const auto s = formulaS (x[0], x[1], x[2], x[3], 0.0f, 0.0f), i = formulaI (x[0], x[1], x[2], x[3], 0.0f, 0.0f), t = formulaT (x[0], x[1], x[2], x[3], 0.0f, 0.0f);
    EXPECT_TRUE (sameBits (s.im, i.im) && sameBits (i.im, t.im));
    EXPECT_TRUE (sameBits (s.re, i.re));
    EXPECT_FALSE (sameBits (s.re, t.re));

    constexpr unsigned n = 9;  // 8 in the 256-bit interleaved block, one in the tail
    std::vector<TWKComplex<float>> a (n, { x[0], x[1] }), b (n, { x[2], x[3] }), c (n, { 0.0f, 0.0f });
    kernel().zvMulAdd (a.data(), b.data(), c.data(), n);
    EXPECT_TRUE (sameBits (c[0].real, i.re) && sameBits (c[0].imag, i.im));
    EXPECT_TRUE (sameBits (c[8].real, t.re) && sameBits (c[8].imag, t.im));
}

TEST_P (FusedComplexKernels, ProductsFuseOneProductIntoEachPart)
{
    // (1 + 2^-12, 1)^2: the real part is fma(ar, ar, -1) = 2^-11 + 2^-24; a
    // separately rounded ar ar would give 2^-11. The imaginary part is
    // fma(ar, 1, ar) = 2.00048828125 exactly.
    const float ar = 1.000244140625f;
    const float fusedRe = 0.000488340854644775390625f, im = 2.00048828125f;
    constexpr unsigned n = 19;  // two blocks of either class and a tail
    std::vector<float> re (n, ar), imag (n, 1.0f), outRe (n), outIm (n);
    const TWKSplitComplex<float> a { re.data(), imag.data() }, out { outRe.data(), outIm.data() };
    kernel().zvMul (&a, &a, &out, n);
    std::vector<TWKComplex<float>> ai (n, { ar, 1.0f }), oi (n);
    kernel().zvMul (ai.data(), ai.data(), oi.data(), n);
    TWKSplitComplex<float> io { re.data(), imag.data() };
    kernel().zvMul (&io, &io, n);
    for (unsigned k = 0; k < n; ++k)
    {
        EXPECT_TRUE (outRe[k] == fusedRe && outIm[k] == im) << "split, three operands, element " << k;
        EXPECT_TRUE (oi[k].real == fusedRe && oi[k].imag == im) << "interleaved, element " << k;
        EXPECT_TRUE (re[k] == fusedRe && imag[k] == im) << "in place, squaring, element " << k;
    }

    // (inf, 0) (0, 1): inf 0 in the real part is NaN; the imaginary part inf.
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<TWKComplex<float>> x (n, { inf, 0.0f }), y (n, { 0.0f, 1.0f }), z (n);
    kernel().zvMul (x.data(), y.data(), z.data(), n);
    for (unsigned k = 0; k < n; ++k)
        EXPECT_TRUE (std::isnan (z[k].real) && z[k].imag == inf) << "element " << k;
}

TEST_P (FusedComplexKernels, ComplexToRealCopiesEveryBitInEveryLayout)
{
    for (unsigned n : sweepLengths())
    {
        const auto values = complexTestValues<float> (2 * std::size_t (n), n);
        const auto valuesD = complexTestValues<double> (2 * std::size_t (n), n + 500);
        std::vector<float> re (n), im (n);
        std::vector<double> reD (n), imD (n);
        for (unsigned i = 0; i < n; ++i)
        {
            re[i] = values[2 * i], im[i] = values[2 * i + 1];
            reD[i] = valuesD[2 * i], imD[i] = valuesD[2 * i + 1];
        }
        for (unsigned offset : { 0u, 1u, 3u })
        {
            TestBuffer<float> src (values, offset), outRe (n, 0), outIm (n, offset);
            TestBuffer<double> srcD (valuesD, offset), outReD (n, offset), outImD (n, 0);
            const auto context = "n " + std::to_string (n) + ", offset " + std::to_string (offset);
            kernel().vComplexToReal (src.data(), outRe.data(), outIm.data(), n);
            for (unsigned i = 0; i < n; ++i)
                if (! sameBits (outRe[i], re[i]) || ! sameBits (outIm[i], im[i]))
                {
                    ADD_FAILURE() << "float, " << context << ", element " << i;
                    break;
                }
            kernel().vComplexToReal (reinterpret_cast<const TWKComplex<double>*> (srcD.data()), outReD.data(), outImD.data(), n);
            for (unsigned i = 0; i < n; ++i)
                if (! sameBits (outReD[i], reD[i]) || ! sameBits (outImD[i], imD[i]))
                {
                    ADD_FAILURE() << "double, " << context << ", element " << i;
                    break;
                }
        }

        // The real parts written over the source itself: the element loop's
        // result, the first n values of the source becoming the real parts.
        auto buffer = values;
        std::vector<float> imOut (n);
        kernel().vComplexToReal (buffer.data(), buffer.data(), imOut.data(), n);
        for (unsigned i = 0; i < n; ++i)
            if (! sameBits (buffer[i], re[i]) || ! sameBits (imOut[i], im[i]))
            {
                ADD_FAILURE() << "real parts over the source, n " << n << ", element " << i;
                break;
            }
    }
}

TEST_P (FusedComplexKernels, NoKernelTouchesMemoryPastEitherEndOfItsArrays)
{
    for (const auto& c : complexCases<float> (GetParam()))
        for (unsigned n : { 1u, c.block - 1, c.block, c.block + 1, 2 * c.block + 3, kSweepLongLength })
            for (auto edge : { PageEdge::end, PageEdge::start })
            {
                SCOPED_TRACE (c.name + ", n " + std::to_string (n));
                std::vector<std::unique_ptr<PageGuardedArray<float>>> guarded;
                std::vector<float*> arrays;
                for (unsigned j = 0; j < c.numArrays; ++j)
                {
                    guarded.push_back (std::make_unique<PageGuardedArray<float>> (std::size_t (n) * c.scalarsPerElement, edge));
                    guarded.back()->fill (complexTestValues<float> (std::size_t (n) * c.scalarsPerElement, j));
                    arrays.push_back (guarded.back()->data());
                }
                c.run (kernel(), arrays.data(), n);
            }
    for (unsigned n : { 7u, 8u, 24u, 33u, 40u, kSweepLongLength })
        for (auto edge : { PageEdge::end, PageEdge::start })
        {
            PageGuardedArray<double> src (2 * std::size_t (n), edge), re (n, edge), im (n, edge);
            PageGuardedArray<float> srcF (2 * std::size_t (n), edge), reF (n, edge), imF (n, edge);
            kernel().vComplexToReal (src.data(), re.data(), im.data(), n);
            kernel().vComplexToReal (srcF.data(), reF.data(), imF.data(), n);
        }
}

TEST_P (FusedComplexKernels, EmptyCallsReadNoElement)
{
    const TWKSplitComplex<double> none { nullptr, nullptr };
    TWKSplitComplex<double> noneIo { nullptr, nullptr };
    kernel().vComplexToReal (static_cast<const TWKComplex<double>*> (nullptr), nullptr, nullptr, 0);
    kernel().zvAdd (static_cast<const double*> (nullptr), nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    kernel().zvMul (static_cast<const TWKComplex<double>*> (nullptr), nullptr, nullptr, 0);
    kernel().zvMul (&none, &none, &none, 0);
    kernel().zvMul (&noneIo, &none, 0);
    kernel().zvMulAdd (static_cast<const TWKComplex<float>*> (nullptr), nullptr, nullptr, 0);
    kernel().zvMulAdd (static_cast<const float*> (nullptr), nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    kernel().zvMulAdd2 (static_cast<const float*> (nullptr), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    SUCCEED();
}
} // namespace
