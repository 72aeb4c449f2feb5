// Complex kernels, checked bit for bit against scalar models of their block
// and tail groupings, for the kernel classes that round every product (the
// fused classes have their models in FusedComplexKernelsTest.cpp); the plain
// value checks run for every class this machine runs.
#include "tests/support/KernelClassTest.h"
#include "tests/support/KernelTestSupport.h"
#include "vector/TWKKernelClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{
//==============================================================================
// Scalar models. A plain product has one value on both paths; the
// accumulations group their sums differently in blocks and in the tail.

template <typename T>
struct Complex
{
    T re, im;
};

// The four products are each rounded before they are combined. That matches kernels without fused
// multiply-add, which is why the classes that fuse are skipped where bits are compared.
template <typename T>
Complex<T> product (Complex<T> a, Complex<T> b)
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

// A block forms the whole product and then adds it to io. In the tail io.re joins between the two
// real products, while the imaginary part still adds the finished sum. Swapping the two terms of
// an addition does not change its rounding, so only the real part can differ between the paths.
template <typename T>
Complex<T> interleavedAccumulation (Complex<T> a, Complex<T> b, Complex<T> io, bool inBlock)
{
    if (inBlock)
        return { io.re + (a.re * b.re - a.im * b.im), io.im + (a.re * b.im + a.im * b.re) };
    return { (a.re * b.re + io.re) - a.im * b.im, (a.re * b.im + a.im * b.re) + io.im };
}

// In a block io joins the second product first; in the tail the real part joins it to the first
// product and the imaginary part adds it last, so both parts can differ. In float, with real
// products 16777216 and 16777216 and io.re = 1, the block gives 16777216 + (1 - 16777216) = 1. The
// tail gives (16777216 + 1) - 16777216 = 0, because 16777217 rounds back to 16777216.
template <typename T>
Complex<T> splitAccumulation (Complex<T> a, Complex<T> b, Complex<T> io, bool inBlock)
{
    if (inBlock)
        return { a.re * b.re + (io.re - a.im * b.im), a.re * b.im + (a.im * b.re + io.im) };
    return { (a.re * b.re + io.re) - a.im * b.im, (a.re * b.im + b.re * a.im) + io.im };
}

/** One complex operand of n elements in both layouts the kernels take. */
template <typename T>
struct Operand
{
    // Both vectors must have the same length, as interleaved() takes the count from re alone.
    std::vector<T> re, im;

    Complex<T> at (std::size_t i) const { return { re[i], im[i] }; }
    std::vector<T> interleaved() const
    {
        std::vector<T> values (2 * re.size());
        for (std::size_t i = 0; i < re.size(); ++i)
        {
            values[2 * i] = re[i];
            values[2 * i + 1] = im[i];
        }
        return values;
    }
};

// Braces evaluate from left to right, so re is drawn before im, and a fixed seed gives the same
// operands for each kernel class.
template <typename T>
Operand<T> randomOperand (std::mt19937& random, std::size_t n)
{
    return { randomValues<T> (random, n, T (-2), T (2)), randomValues<T> (random, n, T (-2), T (2)) };
}

// Views 2n scalars as n complex values, which relies on TWKComplex holding the real and then the
// imaginary part without padding.
template <typename T>
TWKComplex<T>* asComplex (T* p)
{
    return reinterpret_cast<TWKComplex<T>*> (p);
}

//==============================================================================

/** The kernel's block, in complex elements, from the class's lanes. */
enum class Block
{
    lanes,         // one vector of split values or two of interleaved ones
    mulAddSplit    // one vector for float, two for double
};

// The checks are templates over the scalar type, so one test body runs them for float and double
// on the fixture's active kernel.
class ComplexKernelTest : public KernelClassTest
{
protected:

    // Gives the boundary between the two groupings, so a wrong value would compare tail elements
    // with the block model. With 4 float lanes and 2 double lanes, mulAddSplit gives 4 for both
    // types, while lanes gives 4 and 2.
    template <typename T>
    unsigned block (Block kind) const
    {
        return kind == Block::mulAddSplit && sizeof (T) == 8 ? 2 * lanes<T>() : lanes<T>();
    }

    template <typename T>
    void checkSplitKernels();
    template <typename T>
    void checkInterleavedKernels();
    template <typename T>
    void checkMulAdd2();
};

// Computes the expected values once for each length, then runs the four calls on fresh buffers for
// each layout. The in-place product comes last because it overwrites a, which the calls before it
// still read.
template <typename T>
void ComplexKernelTest::checkSplitKernels()
{
    std::mt19937 random (3);
    const unsigned mulAddBlock = block<T> (Block::mulAddSplit);
    // The lengths cover the empty call, calls that are all tail, exact blocks, and blocks followed
    // by a tail.
    for (unsigned n = 0; n <= 70; ++n)
    {
        const auto a = randomOperand<T> (random, n);
        const auto b = randomOperand<T> (random, n);
        const auto io = randomOperand<T> (random, n);
        Operand<T> sum { std::vector<T> (n), std::vector<T> (n) };
        Operand<T> prod = sum, acc = sum;
        for (unsigned i = 0; i < n; ++i)
        {
            sum.re[i] = a.re[i] + b.re[i];
            sum.im[i] = a.im[i] + b.im[i];
            const auto p = product (a.at (i), b.at (i));
            prod.re[i] = p.re;
            prod.im[i] = p.im;
            // n - n % block counts the elements in whole blocks: n = 11 with a block of 4 gives 8,
            // so elements 0 to 7 use the block grouping and 8 to 10 the tail grouping.
            const auto s = splitAccumulation (a.at (i), b.at (i), io.at (i), i < n - n % mulAddBlock);
            acc.re[i] = s.re;
            acc.im[i] = s.im;
        }

        for (const auto& o : layouts (6, numOffsets<T>()))
        {
            const auto context = "n " + std::to_string (n) + " " + describe (o);
            // Each array takes its own offset, so one call meets inputs and outputs of differing
            // alignment.
            TestBuffer<T> aRe (a.re, o[0]), aIm (a.im, o[1]), bRe (b.re, o[2]), bIm (b.im, o[3]);
            TestBuffer<T> outRe (io.re, o[4]), outIm (io.im, o[5]);

            kernel().zvAdd (aRe.data(), aIm.data(), bRe.data(), bIm.data(), outRe.data(), outIm.data(), n);
            // The first mismatch ends the whole check, so that one wrong kernel does not repeat
            // its report for the remaining lengths and layouts.
            if (! expectSame (sum.re, outRe.data(), "zvAdd re " + context) || ! expectSame (sum.im, outIm.data(), "zvAdd im " + context))
                return;

            // so is const although its arrays are written: the descriptor holds pointers, and only
            // those stay fixed.
            const TWKSplitComplex<T> sa { aRe.data(), aIm.data() }, sb { bRe.data(), bIm.data() }, so { outRe.data(), outIm.data() };
            kernel().zvMul (&sa, &sb, &so, n);
            if (! expectSame (prod.re, outRe.data(), "zvMul split re " + context) || ! expectSame (prod.im, outIm.data(), "zvMul split im " + context))
                return;

            // The outputs still hold the plain product, and zvMulAdd reads them as its starting
            // values, so io has to be put back first.
            for (unsigned i = 0; i < n; ++i)
            {
                outRe[i] = io.re[i];
                outIm[i] = io.im[i];
            }
            kernel().zvMulAdd (aRe.data(), aIm.data(), bRe.data(), bIm.data(), outRe.data(), outIm.data(), n);
            if (! expectSame (acc.re, outRe.data(), "zvMulAdd split re " + context) || ! expectSame (acc.im, outIm.data(), "zvMulAdd split im " + context))
                return;

            // In place: io = io * b, with a's values in io.
            TWKSplitComplex<T> inPlace { aRe.data(), aIm.data() };
            // The expected values are those of the separate-output form. A kernel that stored the
            // new real part before using the old one for the imaginary part would fail here.
            kernel().zvMul (&inPlace, &sb, n);
            if (! expectSame (prod.re, aRe.data(), "zvMul in place re " + context) || ! expectSame (prod.im, aIm.data(), "zvMul in place im " + context))
                return;
        }
    }
}

// Runs the accumulation first, while out still holds io. The plain product then overwrites out
// without a refill, and the in-place product comes last because it destroys a.
template <typename T>
void ComplexKernelTest::checkInterleavedKernels()
{
    std::mt19937 random (7);
    const unsigned B = block<T> (Block::lanes);
    for (unsigned n = 0; n <= 70; ++n)
    {
        const auto a = randomOperand<T> (random, n);
        const auto b = randomOperand<T> (random, n);
        const auto io = randomOperand<T> (random, n);
        std::vector<T> prod (2 * n), acc (2 * n);
        for (unsigned i = 0; i < n; ++i)
        {
            const auto p = product (a.at (i), b.at (i));
            prod[2 * i] = p.re;
            prod[2 * i + 1] = p.im;
            // The boundary is the lane count for double as well, where the split accumulation uses
            // twice that.
            const auto s = interleavedAccumulation (a.at (i), b.at (i), io.at (i), i < n - n % B);
            acc[2 * i] = s.re;
            acc[2 * i + 1] = s.im;
        }

        // Offsets count scalars, so an odd one splits a complex value across
        // a 16-byte boundary as well.
        for (const auto& o : layouts (3, numOffsets<T>()))
        {
            const auto context = "n " + std::to_string (n) + " " + describe (o);
            TestBuffer<T> ab (a.interleaved(), o[0]), bb (b.interleaved(), o[1]), out (io.interleaved(), o[2]);

            kernel().zvMulAdd (asComplex (ab.data()), asComplex (bb.data()), asComplex (out.data()), n);
            if (! expectSame (acc, out.data(), "zvMulAdd interleaved " + context))
                return;

            kernel().zvMul (asComplex (ab.data()), asComplex (bb.data()), asComplex (out.data()), n);
            if (! expectSame (prod, out.data(), "zvMul interleaved " + context))
                return;

            kernel().zvMul (asComplex (ab.data()), asComplex (bb.data()), asComplex (ab.data()), n); // out is a
            if (! expectSame (prod, ab.data(), "zvMul interleaved in place " + context))
                return;
        }
    }
}

// Models one zvMulAdd2 call as two independent split accumulations that share the multiplier c.
// The grouping is that of zvMulAdd, but the block is one vector for double too. With 2 double
// lanes and n = 3, elements 0 and 1 are in a block here, while zvMulAdd with its block of 4 would
// treat all three as tail.
template <typename T>
void ComplexKernelTest::checkMulAdd2()
{
    std::mt19937 random (13);
    const unsigned B = block<T> (Block::lanes);
    for (unsigned n = 0; n <= 70; ++n)
    {
        const auto a = randomOperand<T> (random, n);
        const auto b = randomOperand<T> (random, n);
        const auto c = randomOperand<T> (random, n);
        const auto o1 = randomOperand<T> (random, n);
        const auto o2 = randomOperand<T> (random, n);
        Operand<T> e1 { std::vector<T> (n), std::vector<T> (n) };
        Operand<T> e2 = e1;
        for (unsigned i = 0; i < n; ++i)
        {
            const bool inBlock = i < n - n % B;
            const auto s1 = splitAccumulation (a.at (i), c.at (i), o1.at (i), inBlock);
            const auto s2 = splitAccumulation (b.at (i), c.at (i), o2.at (i), inBlock);
            e1.re[i] = s1.re;
            e1.im[i] = s1.im;
            e2.re[i] = s2.re;
            e2.im[i] = s2.im;
        }

        for (const auto& o : layouts (10, numOffsets<T>()))
        {
            const auto context = "n " + std::to_string (n) + " " + describe (o);
            TestBuffer<T> aRe (a.re, o[0]), aIm (a.im, o[1]), bRe (b.re, o[2]), bIm (b.im, o[3]), cRe (c.re, o[4]), cIm (c.im, o[5]);
            TestBuffer<T> o1Re (o1.re, o[6]), o1Im (o1.im, o[7]), o2Re (o2.re, o[8]), o2Im (o2.im, o[9]);
            // The buffers are new for each layout and take a single call, so the outputs need no
            // refill.
            kernel().zvMulAdd2 (aRe.data(), aIm.data(), bRe.data(), bIm.data(), cRe.data(), cIm.data(), o1Re.data(), o1Im.data(), o2Re.data(),
                               o2Im.data(), n);
            if (! expectSame (e1.re, o1Re.data(), "o1 re " + context) || ! expectSame (e1.im, o1Im.data(), "o1 im " + context)
                || ! expectSame (e2.re, o2Re.data(), "o2 re " + context) || ! expectSame (e2.im, o2Im.data(), "o2 im " + context))
                return;
        }
    }
}

LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (ComplexKernelTest);

/** The models here round every product; the classes with fused multiply-add
    have their own in FusedComplexKernelsTest.cpp (TWKAVXFMA's in
    AVXFMAKernelsTest.cpp). */
#define SKIP_CLASSES_THAT_FUSE()                                                                                         \
    if (GetParam() == TWKKernelClass::AVX2FMA || GetParam() == TWKKernelClass::AVX512F || GetParam() == TWKKernelClass::AVXFMA) \
    GTEST_SKIP() << vTWK_kernelClassName (GetParam()) << " fuses its complex products: "                                \
                 << (GetParam() == TWKKernelClass::AVXFMA ? "AVXFMAKernelsTest.cpp" : "FusedComplexKernelsTest.cpp") << " models them"

//==============================================================================

TEST_P (ComplexKernelTest, SplitSumsProductsAndAccumulationsMatchTheirFormulasForEveryLengthAndLayout)
{
    // GTEST_SKIP returns from the function it stands in, so the macro belongs in the test body;
    // inside a helper the test would carry on after it.
    SKIP_CLASSES_THAT_FUSE();
    checkSplitKernels<float>();
    checkSplitKernels<double>();
}

TEST_P (ComplexKernelTest, InterleavedProductsAndAccumulationsMatchTheirFormulasForEveryLengthAndLayout)
{
    SKIP_CLASSES_THAT_FUSE();
    checkInterleavedKernels<float>();
    checkInterleavedKernels<double>();
}

TEST_P (ComplexKernelTest, MulAdd2AccumulatesBothProductsOfTheSharedMultiplierForEveryLengthAndLayout)
{
    SKIP_CLASSES_THAT_FUSE();
    checkMulAdd2<float>();
    checkMulAdd2<double>();
}

TEST_P (ComplexKernelTest, ProductsFollowTheTextbookRuleInEveryForm)
{
    // (1 + 2i)(3 + 4i) = -5 + 10i; (0 + 1i)(0 + 1i) = -1: nothing is conjugated.
    // Five elements put the same values in a block and in the tail.
    const float aRe[] = { 1, 1, 1, 1, 0 }, aIm[] = { 2, 2, 2, 2, 1 }, bRe[] = { 3, 3, 3, 3, 0 }, bIm[] = { 4, 4, 4, 4, 1 };
    // Small integers are exact in float and double, fused or not, so plain == holds and no class
    // is skipped.
    const float expRe[] = { -5, -5, -5, -5, -1 }, expIm[] = { 10, 10, 10, 10, 0 };
    constexpr unsigned n = 5;

    float re[n], im[n];
    // The descriptor takes pointers to non-const, hence the casts; a and b are passed only as
    // inputs.
    const TWKSplitComplex<float> a { const_cast<float*> (aRe), const_cast<float*> (aIm) };
    const TWKSplitComplex<float> b { const_cast<float*> (bRe), const_cast<float*> (bIm) };
    const TWKSplitComplex<float> out { re, im };
    kernel().zvMul (&a, &b, &out, n);
    for (unsigned i = 0; i < n; ++i)
        EXPECT_TRUE (re[i] == expRe[i] && im[i] == expIm[i]) << "split, element " << i;

    // io describes the arrays that out wrote, so a has to be copied over the old product before
    // they serve as operand and result at once.
    TWKSplitComplex<float> io { re, im };
    std::copy (aRe, aRe + n, re);
    std::copy (aIm, aIm + n, im);
    kernel().zvMul (&io, &b, n);
    for (unsigned i = 0; i < n; ++i)
        EXPECT_TRUE (re[i] == expRe[i] && im[i] == expIm[i]) << "split in place, element " << i;

    // The interleaved form is tried in double and the split form in float, so both types get a
    // value check.
    TWKComplex<double> ai[n], bi[n], oi[n];
    for (unsigned i = 0; i < n; ++i)
    {
        ai[i] = { aRe[i], aIm[i] };
        bi[i] = { bRe[i], bIm[i] };
    }
    kernel().zvMul (ai, bi, oi, n);
    for (unsigned i = 0; i < n; ++i)
        EXPECT_TRUE (oi[i].real == expRe[i] && oi[i].imag == expIm[i]) << "interleaved, element " << i;

    // Squaring in place: b describes the same arrays as io.
    float sqRe[] = { 0, 1, 3 }, sqIm[] = { 1, 2, -1 };
    TWKSplitComplex<float> square { sqRe, sqIm };
    // Both operands and the result share storage, so a kernel must load all it needs before it
    // stores. The last element gives (3 - 1i)(3 - 1i) = 9 - 1 - 6i = 8 - 6i.
    kernel().zvMul (&square, &square, 3);
    EXPECT_TRUE (sqRe[0] == -1 && sqIm[0] == 0);
    EXPECT_TRUE (sqRe[1] == -3 && sqIm[1] == 4);
    EXPECT_TRUE (sqRe[2] == 8 && sqIm[2] == -6);
}

TEST_P (ComplexKernelTest, AccumulationsAddTheProductToWhatIsThere)
{
    // io = (1 + 1i) + (1 + 2i)(3 + 4i) = -4 + 11i, in a block and in the tail.
    constexpr unsigned n = 5;
    double aRe[n], aIm[n], bRe[n], bIm[n], ioRe[n], ioIm[n];
    TWKComplex<float> a[n], b[n], io[n];
    for (unsigned i = 0; i < n; ++i)
    {
        aRe[i] = 1, aIm[i] = 2, bRe[i] = 3, bIm[i] = 4, ioRe[i] = 1, ioIm[i] = 1;
        a[i] = { 1, 2 }, b[i] = { 3, 4 }, io[i] = { 1, 1 };
    }
    // The types are swapped against the product test: split in double, interleaved in float.
    kernel().zvMulAdd (aRe, aIm, bRe, bIm, ioRe, ioIm, n);
    kernel().zvMulAdd (a, b, io, n);
    for (unsigned i = 0; i < n; ++i)
    {
        EXPECT_TRUE (ioRe[i] == -4 && ioIm[i] == 11) << "split, element " << i;
        EXPECT_TRUE (io[i].real == -4 && io[i].imag == 11) << "interleaved, element " << i;
    }

    // a = 1 + 2i, b = 0 + 1i, c = 3 + 4i onto zeros: o1 = -5 + 10i, o2 = -4 + 3i.
    float xRe[n], xIm[n], yRe[n], yIm[n], cRe[n], cIm[n], o1Re[n] = {}, o1Im[n] = {}, o2Re[n] = {}, o2Im[n] = {};
    for (unsigned i = 0; i < n; ++i)
        xRe[i] = 1, xIm[i] = 2, yRe[i] = 0, yIm[i] = 1, cRe[i] = 3, cIm[i] = 4;
    // x and y are the a and b of the note above, since those names already belong to the
    // interleaved arrays.
    kernel().zvMulAdd2 (xRe, xIm, yRe, yIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n);
    for (unsigned i = 0; i < n; ++i)
    {
        EXPECT_TRUE (o1Re[i] == -5 && o1Im[i] == 10) << "o1, element " << i;
        EXPECT_TRUE (o2Re[i] == -4 && o2Im[i] == 3) << "o2, element " << i;
    }
}

TEST_P (ComplexKernelTest, AccumulationsMayWriteOntoTheirFirstOperand)
{
    SKIP_CLASSES_THAT_FUSE();
    // io equal to a: io = a + a * b, on both paths.
    std::mt19937 random (17);
    // With a block of 4 these lengths are all tail, two whole blocks, and two blocks with a tail
    // of 3; with a block of 8 they are all tail, one block, and one block with a tail of 3.
    for (unsigned n : { 3u, 8u, 11u })
    {
        const auto a = randomOperand<float> (random, n);
        const auto b = randomOperand<float> (random, n);
        std::vector<float> expRe (n), expIm (n), expInterleaved (2 * n);
        // For float both kinds equal the lane count, so the two boundaries coincide; each is still
        // asked for by the kind its own kernel uses.
        const unsigned nvSplit = n - n % block<float> (Block::mulAddSplit);
        const unsigned nvInterleaved = n - n % block<float> (Block::lanes);
        for (unsigned i = 0; i < n; ++i)
        {
            // a is passed twice, as the factor and as the starting value, which is what the kernel
            // sees when io is a.
            const auto s = splitAccumulation (a.at (i), b.at (i), a.at (i), i < nvSplit);
            expRe[i] = s.re;
            expIm[i] = s.im;
            const auto t = interleavedAccumulation (a.at (i), b.at (i), a.at (i), i < nvInterleaved);
            expInterleaved[2 * i] = t.re;
            expInterleaved[2 * i + 1] = t.im;
        }

        // The kernel overwrites its first operand, so it works on copies.
        auto re = a.re, im = a.im;
        kernel().zvMulAdd (re.data(), im.data(), b.re.data(), b.im.data(), re.data(), im.data(), n);
        expectSame (expRe, re.data(), "split re n " + std::to_string (n));
        expectSame (expIm, im.data(), "split im n " + std::to_string (n));

        auto ai = a.interleaved();
        const auto bi = b.interleaved();
        // The cast only satisfies asComplex, which takes a pointer to non-const; bi is passed as
        // an input.
        kernel().zvMulAdd (asComplex (ai.data()), asComplex (const_cast<float*> (bi.data())), asComplex (ai.data()), n);
        expectSame (expInterleaved, ai.data(), "interleaved n " + std::to_string (n));
    }
}

TEST_P (ComplexKernelTest, BlockAndTailAccumulationsDifferInTheLastBitWhereTheirGroupingsDo)
{
    SKIP_CLASSES_THAT_FUSE();
    // Find operands on which the two groupings disagree, then run them as a
    // whole block followed by a tail element.
    std::mt19937 random (29);
    std::uniform_real_distribution<float> value (-2.0f, 2.0f);
    Complex<float> a {}, b {}, io {};
    bool found = false;
    // The limit keeps the search finite, and the assertion after it fails the test if no operands
    // were found.
    for (int attempt = 0; attempt < 100000 && ! found; ++attempt)
    {
        a = { value (random), value (random) };
        b = { value (random), value (random) };
        io = { value (random), value (random) };
        const auto inBlock = splitAccumulation (a, b, io, true), inTail = splitAccumulation (a, b, io, false);
        const auto iBlock = interleavedAccumulation (a, b, io, true), iTail = interleavedAccumulation (a, b, io, false);
        // One set of operands must serve both forms. The real parts are compared because the
        // interleaved imaginary part is grouped alike on both paths and could not differ.
        found = ! sameValue (inBlock.re, inTail.re) && ! sameValue (iBlock.re, iTail.re);
    }
    ASSERT_TRUE (found);

    const unsigned splitBlock = block<float> (Block::mulAddSplit);
    // All elements hold the same operands. One more than a block leaves the last element alone in
    // the tail, so a difference from element 0 can only come from the grouping.
    const unsigned n = splitBlock + 1;
    std::vector<float> aRe (n, a.re), aIm (n, a.im), bRe (n, b.re), bIm (n, b.im), ioRe (n, io.re), ioIm (n, io.im);
    kernel().zvMulAdd (aRe.data(), aIm.data(), bRe.data(), bIm.data(), ioRe.data(), ioIm.data(), n);
    EXPECT_TRUE (sameValue (ioRe[0], splitAccumulation (a, b, io, true).re));
    EXPECT_TRUE (sameValue (ioRe[splitBlock], splitAccumulation (a, b, io, false).re));
    // This guards the test's purpose: equal results would mean that the kernel uses one grouping
    // throughout.
    EXPECT_FALSE (sameValue (ioRe[0], ioRe[splitBlock]));

    const unsigned interleavedBlock = block<float> (Block::lanes);
    std::vector<TWKComplex<float>> ai (interleavedBlock + 1, { a.re, a.im }), bi (interleavedBlock + 1, { b.re, b.im }),
        ii (interleavedBlock + 1, { io.re, io.im });
    kernel().zvMulAdd (ai.data(), bi.data(), ii.data(), interleavedBlock + 1);
    EXPECT_TRUE (sameValue (ii[0].real, interleavedAccumulation (a, b, io, true).re));
    EXPECT_TRUE (sameValue (ii[interleavedBlock].real, interleavedAccumulation (a, b, io, false).re));
    EXPECT_FALSE (sameValue (ii[0].real, ii[interleavedBlock].real));
}

TEST_P (ComplexKernelTest, ComplexToRealSplitsTheInterleavedValues)
{
    const float src[] = { 1, 2, 3, 4, 5, 6 };
    float re[3], im[3];
    // This overload takes plain scalars, two for each element, so the count of 3 reads six values.
    kernel().vComplexToReal (src, re, im, 3);
    EXPECT_TRUE (re[0] == 1 && re[1] == 3 && re[2] == 5 && im[0] == 2 && im[1] == 4 && im[2] == 6);

    const TWKComplex<double> values[] = { { 1, 2 }, { 3, 4 }, { 5, 6 } };
    double reD[3], imD[3];
    kernel().vComplexToReal (values, reD, imD, 3);
    EXPECT_TRUE (reD[0] == 1 && reD[1] == 3 && reD[2] == 5 && imD[0] == 2 && imD[1] == 4 && imD[2] == 6);

    // re one element into its own source: each im[i] reads src[2i + 1] after
    // re[i] has overwritten it, as the ascending loop does.
    std::mt19937 random (41);
    for (unsigned n = 0; n <= 70; ++n)
    {
        // The extra value keeps buffer.data() + 1 inside the vector when n is 0, and it lies past
        // the source, where a stray store would show.
        const auto values = randomValues<double> (random, 2 * n + 1, -2.0, 2.0);
        auto model = values;
        std::vector<double> imModel (n);
        for (unsigned i = 0; i < n; ++i)
        {
            // The real part is stored before the imaginary one is read. At i = 0, model[1] becomes
            // v0, so imModel[0] is v0 and not v1. At i = 1, model[2] is copied onto itself and
            // imModel[1] is v3.
            model[1 + i] = model[2 * i];
            imModel[i] = model[2 * i + 1];
        }

        auto buffer = values;
        std::vector<double> imKernel (n);
        kernel().vComplexToReal (buffer.data(), buffer.data() + 1, imKernel.data(), n);
        // The whole buffer is compared, so values beyond the n real parts must be unchanged too.
        expectSame (model, buffer.data(), "re over the source, n " + std::to_string (n));
        expectSame (imModel, imKernel.data(), "im, n " + std::to_string (n));
    }
}

TEST_P (ComplexKernelTest, NoElementIsTouchedWhenTheCountIsZero)
{
    // Null element arrays are allowed with n = 0; the split descriptors are read.
    const TWKSplitComplex<float> none { nullptr, nullptr };
    TWKSplitComplex<float> noneIo { nullptr, nullptr };
    // The cast selects the overload, as a bare nullptr would fit the float and double forms alike.
    kernel().vComplexToReal (static_cast<const float*> (nullptr), nullptr, nullptr, 0);
    kernel().zvAdd (static_cast<const float*> (nullptr), nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    kernel().zvMul (static_cast<const TWKComplex<float>*> (nullptr), nullptr, nullptr, 0);
    kernel().zvMul (&none, &none, &none, 0);
    kernel().zvMul (&noneIo, &none, 0);
    kernel().zvMulAdd (static_cast<const TWKComplex<double>*> (nullptr), nullptr, nullptr, 0);
    kernel().zvMulAdd (static_cast<const double*> (nullptr), nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    kernel().zvMulAdd2 (static_cast<const double*> (nullptr), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    // There is no value to compare: an access through a null pointer would normally end the run,
    // so reaching this line is the result.
    SUCCEED();
}
} // namespace
