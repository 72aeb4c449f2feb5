// Polynomial, table look-up and interpolation kernels, checked bit for bit
// against scalar models of their block and tail formulas, for every kernel
// class this machine runs.
#include "tests/support/KernelClassTest.h"
#include "tests/support/KernelTestSupport.h"
#include "tests/support/PageGuardedArray.h"
#include "vector/TWKKernelClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
//==============================================================================
// Scalar models of the kernels' formulas. minps/maxps return their second
// operand when either is NaN, which the block models spell out.

constexpr unsigned blockVectorsOfTableKernels = 4;

// Coefficients run from the highest power down to the constant, but the sum is built from the
// constant up with a running power of x. For c = { 2, 3, 5 } and x = 10 it goes 5, then 5 + 10 * 3
// = 35, then 35 + 100 * 2 = 235. Horner's scheme would round differently.
template <typename T>
T polyModel (T x, const std::vector<T>& c, unsigned m)
{
    // Outside 1 to 64 coefficients the kernel writes zeros, so the model does too. The test must
    // come first, because c[m - 1] with m = 0 would index far outside the vector.
    if (m == 0 || m > 64)
        return T (0);
    T acc = c[m - 1];
    T pw = x;
    // The counter is signed so that it can reach -1 and stop. With m = 1 it starts at -1, the body
    // is skipped, and the constant is returned whatever x is, even NaN.
    for (int k = (int) m - 2; k >= 0; --k)
    {
        acc = acc + pw * c[k];
        pw = x * pw;
    }
    return acc;
}

// Describes linear interpolation in a table at v = x * scale + offset, once as the vector blocks
// compute it and once as the scalar tail does. The two agree in exact arithmetic but differ in
// rounding and, without extrapolation, in where a NaN lands, so a check must pick the formula by
// the element's place.
template <typename T>
struct TableModel
{
    // Held by reference, so the table must outlive the model. It must also hold at least one
    // entry, because last() subtracts from an unsigned size, and two before either slope is asked
    // for.
    const std::vector<T>& t;
    T scale, offset;

    unsigned long long last() const { return t.size() - 1; }
    T top() const { return T (t.size() - 1); }
    // The argument must be a whole number that is not negative, which the callers ensure by
    // clamping or branching first. The minimum keeps the index inside the table even where top(),
    // rounded to T, might exceed the last index.
    unsigned long long index (T whole) const { return std::min ((unsigned long long) whole, last()); }
    // At the last entry the upper neighbour is the entry itself. A position exactly on the top
    // then interpolates between two equal values and never needs an entry past the end.
    T upperOf (unsigned long long k) const { return t[k < last() ? k + 1 : last()]; }
    T slopeLow() const { return t[1] - t[0]; }
    T slopeHigh() const { return t[last()] - t[last() - 1]; }

    // Clamps first and interpolates afterwards, without branches, as vector code does. For the
    // table 10, 20, 40, 70, 110 and v = 2.5 the index is 2 and the fraction 0.5, giving (70 - 40)
    // * 0.5 + 40 = 55.
    T tabiBlock (T x) const
    {
        const T v = x * scale + offset;
        // A NaN fails the comparison and becomes 0, so in a block it yields the first entry.
        // Writing this as v < 0 ? 0 : v would let the NaN through to the index.
        const T c = v > T (0) ? v : T (0);
        const T q = c < top() ? c : top();
        const T whole = std::trunc (q);
        const T f = q - whole;
        const auto k = index (whole);
        return (upperOf (k) - t[k]) * f + t[k];
    }

    // Branches where the block clamps. A NaN fails both comparisons and falls through to the last
    // entry, the opposite end from tabiBlock, so the order of the tests and the side each operand
    // stands on matter.
    T tabiTail (T x) const
    {
        const T v = x * scale + offset;
        if (T (0) > v)
            return t[0];
        if (top() > v)
        {
            const auto k = index (std::trunc (v));
            const T f = v - T (k);
            // Two weighted entries are added here, where the block scales their difference. At v =
            // 2.5 in the same table, 0.5 * 40 + 0.5 * 70 is 55 again, but for general values the
            // last bit can differ.
            return (T (1) - f) * t[k] + f * upperOf (k);
        }
        return t[last()];
    }

    // Adds to the clamped look-up a correction for the distance outside the table. With entries 1,
    // 3, 4, 8 and v = 5.5 the look-up gives 8, aboveBy is 2.5 and the end slope 4, so the result
    // is 2.5 * 4 + 8 = 18.
    T extrpBlock (T x) const
    {
        const T v = x * scale + offset;
        // Infinities leave before the general formula, which would subtract infinity from itself
        // when forming belowBy or aboveBy and so return NaN. Here the sign of the end slope
        // decides the sign of the result; a flat end would still give NaN.
        if (v == inf<T>())
            return (v - top()) * slopeHigh() + t[last()];
        if (v == -inf<T>())
            return v * slopeLow() + t[0];
        const T c = v > T (0) ? v : T (0);
        const T q = c < top() ? c : top();
        const T whole = std::trunc (q);
        const T f = q - whole;
        const auto k = index (whole);
        // At most one of the two distances is nonzero: belowBy is negative under position 0,
        // aboveBy is positive past the top, and both are 0 within the table. For a NaN the index
        // falls back to 0, but belowBy stays NaN and carries it into the result.
        const T belowBy = v - c;
        const T aboveBy = v - (v < top() ? v : top());
        return ((belowBy * slopeLow() + aboveBy * slopeHigh()) + t[k]) + (upperOf (k) - t[k]) * f;
    }

    // Below and above the table the end segment is continued directly, so infinities need no case
    // of their own. A NaN fails both tests and reaches the last return, where the arithmetic keeps
    // it NaN.
    T extrpTail (T x) const
    {
        const T v = x * scale + offset;
        if (T (0) > v)
            return v * slopeLow() + t[0];
        if (top() > v)
        {
            const auto k = index (std::trunc (v));
            const T f = v - T (k);
            return (T (1) - f) * t[k] + f * upperOf (k);
        }
        return (v - top()) * slopeHigh() + t[last()];
    }
};

// Describes a parabola through three neighbouring entries, centred on entry k, which is at least
// 1. The table length is not known here and there is no upper clamp, so the caller must keep k + 1
// inside the table for each position it passes.
template <typename T>
struct QuadModel
{
    const T* t;

    T block (T p) const
    {
        const T whole = std::trunc (p);
        // Two guards make the index usable: a NaN fails the comparison and becomes 1, and a whole
        // part of 2^31 or more is also sent to 1. Both then read entries 0 to 2, whatever the
        // position was.
        T kf = whole > T (1) ? whole : T (1);
        if (! (kf < T (2147483648.0)))
            kf = T (1);
        const auto k = (long long) kf;
        // The offset is measured from the clamped centre, so it is not limited to 0 to 1. At p = 0
        // the centre is 1 and f is -1, which cancels entries 1 and 2 and returns entry 0; lower
        // positions follow the same parabola.
        const T f = p - kf;
        const T f2 = f * f;
        return (((f + f2) * t[k + 1] + (f2 - f) * t[k - 1]) * T (0.5)) + (t[k] - f2 * t[k]);
    }

    T tail (T p) const
    {
        // The range is tested before the conversion, because converting an out-of-range or NaN
        // value to an integer is undefined in C++. Such positions get the lowest 32-bit integer,
        // and the next test turns that into centre 1.
        long long k = (p >= T (-2147483648.0) && p < T (2147483648.0)) ? (long long) p : -2147483648LL;
        if (k < 2)
            k = 1;
        const T f = p - T (k);
        const T f2 = f * f;
        // The middle weight is formed as 1 - f2 and then multiplied, while the block subtracts f2
        // * t[k] from t[k]. The outer products are also added in the other order. Both change the
        // rounding, not the curve.
        return (((f2 - f) * t[k - 1] + (f + f2) * t[k + 1]) * T (0.5)) + (T (1) - f2) * t[k];
    }
};

//==============================================================================

class TablesKernelTest : public KernelClassTest
{
protected:

    template <typename T>
    unsigned tableBlock() const
    {
        // The block grows with the vector width: four-lane floats give 16 elements and two-lane
        // doubles give 8. The tests below use it to tell which formula an element should follow.
        return blockVectorsOfTableKernels * lanes<T>();
    }

    /** Runs a kernel over n = B + 1 copies of one input, B the table kernels'
        block: returns the result of element 0 (in a block) and of element B
        (in the tail). */
    template <typename T, typename Call>
    std::pair<T, T> blockAndTail (T input, Call call)
    {
        // One element more than a block leaves exactly one for the tail. As the inputs are all
        // equal, any difference between the two returned values comes from the path taken and not
        // from the data.
        const unsigned B = tableBlock<T>();
        std::vector<T> in (B + 1, input);
        std::vector<T> out (B + 1);
        call (in.data(), out.data(), B + 1);
        return { out[0], out[B] };
    }

    template <typename T>
    void checkPolyAgainstModel();
    template <typename T>
    void checkTabiAgainstModel (bool extrapolate);
    template <typename T>
    void checkInterpQuadAgainstModel();
};

template <typename T>
void TablesKernelTest::checkPolyAgainstModel()
{
    std::mt19937 random (11);
    // The short polynomials change the number of loop steps one at a time, 17 gives a longer run,
    // and 64 is the largest count the kernel accepts before it writes zeros.
    for (unsigned m : { 1u, 2u, 3u, 4u, 5u, 6u, 9u, 17u, 64u })
    {
        const auto c = randomValues<T> (random, m, T (-1), T (1));
        for (unsigned n = 0; n <= 70; ++n)
        {
            const auto x = randomValues<T> (random, n, T (-1.5), T (1.5));
            std::vector<T> expected (n);
            for (unsigned i = 0; i < n; ++i)
                expected[i] = polyModel (x[i], c, m);

            // Each combination of input and output offset is tried, so loads and stores are
            // misaligned both separately and together. The expected values are computed once
            // outside the loop, since the layout must not affect a result.
            for (const auto& offsets : layouts (2, numOffsets<T>()))
            {
                TestBuffer<T> in (x, offsets[0]);
                TestBuffer<T> out (n, offsets[1]);
                kernel().vPoly (in.data(), c.data(), m, out.data(), n);
                const auto context = "m " + std::to_string (m) + " n " + std::to_string (n) + " " + describe (offsets);
                // Stops at the first mismatch. One broken formula would otherwise be reported
                // again for each length, offset and coefficient count that follows.
                if (! expectSame (expected, out.data(), context))
                    return;

                // This run has to come second, because it overwrites the input that the separate
                // run still needs. The kernel must read x for all powers of a block before it
                // stores that block.
                kernel().vPoly (in.data(), c.data(), m, in.data(), n); // in place
                if (! expectSame (expected, in.data(), context + " in place"))
                    return;
            }
        }
    }
}

// Compares vTabi or vTabiExtrp with the model for tables from one entry to 41. It also counts how
// often the two formulas disagree, so the test cannot pass on data that never tells them apart.
template <typename T>
void TablesKernelTest::checkTabiAgainstModel (bool extrapolate)
{
    std::mt19937 random (23);
    const unsigned B = tableBlock<T>();
    unsigned numBlockTailDifferences = 0;

    for (unsigned L : { 1u, 2u, 3u, 8u, 41u })
    {
        // A one-entry table has no end slopes: slopeHigh() would look one entry before the first.
        // That table size is therefore left to a separate test, which expects a constant result.
        if (extrapolate && L < 2)
            continue;
        const auto table = randomValues<T> (random, L, T (-4), T (4));
        // The scale stretches x from 0 to 1 over the whole table: with 41 entries, x = 1 lands on
        // the last index, 40, and x = 1.25 on 50, well past it. A single entry uses scale 1 so
        // that positions still vary.
        const TableModel<T> model { table, T (L > 1 ? L - 1 : 1), T (0) };
        const T specials[] = { nan<T>(), inf<T>(), -inf<T>(), T (0), T (-0.0), T (1), T (0.5), T (-1), T (2) };

        for (unsigned n = 0; n <= 70; ++n)
        {
            // x in [-0.25, 1.25] covers the table, both ends and beyond;
            // every fifth element is a special position.
            auto x = randomValues<T> (random, n, T (-0.25), T (1.25));
            // Adding n shifts the choice, so across the lengths a given element meets different
            // special values. NaN and the infinities thus turn up in blocks as well as in tails.
            for (unsigned i = 0; i < n; i += 5)
                x[i] = specials[(i / 5 + n) % (sizeof (specials) / sizeof (specials[0]))];

            // Elements before nv belong to whole blocks and the rest to the tail. For B = 16 and n
            // = 37 that is 32 and 5. The choice depends on the index alone, not on the alignment
            // of the arrays.
            const unsigned nv = n - n % B;
            std::vector<T> expected (n);
            for (unsigned i = 0; i < n; ++i)
            {
                const T block = extrapolate ? model.extrpBlock (x[i]) : model.tabiBlock (x[i]);
                const T tail = extrapolate ? model.extrpTail (x[i]) : model.tabiTail (x[i]);
                expected[i] = i < nv ? block : tail;
                // NaN inputs are left out of the count. Without extrapolation they give opposite
                // ends of the table by rule, and that would satisfy the final check without
                // showing a rounding difference.
                if (! sameValue (block, tail) && ! std::isnan (x[i]))
                    ++numBlockTailDifferences;
            }

            for (const auto& offsets : layouts (2, numOffsets<T>()))
            {
                TestBuffer<T> in (x, offsets[0]);
                TestBuffer<T> out (n, offsets[1]);
                if (extrapolate)
                    kernel().vTabiExtrp (in.data(), model.scale, model.offset, table.data(), L, out.data(), n);
                else
                    kernel().vTabi (in.data(), model.scale, model.offset, table.data(), L, out.data(), n);
                const auto context = "L " + std::to_string (L) + " n " + std::to_string (n) + " " + describe (offsets);
                if (! expectSame (expected, out.data(), context))
                    return;

                // The output now replaces the positions, which is why the separate run came first.
                // The table stays a separate array in both runs.
                if (extrapolate)
                    kernel().vTabiExtrp (in.data(), model.scale, model.offset, table.data(), L, in.data(), n);
                else
                    kernel().vTabi (in.data(), model.scale, model.offset, table.data(), L, in.data(), n);
                if (! expectSame (expected, in.data(), context + " in place"))
                    return;
            }
        }
    }
    // The sweep is only a proof of the two formulas if they ever disagree.
    EXPECT_GT (numBlockTailDifferences, 0u);
}

template <typename T>
void TablesKernelTest::checkInterpQuadAgainstModel()
{
    std::mt19937 random (37);
    const unsigned B = tableBlock<T>();
    // Forty entries with positions from -2 up to 39 cover the extension below the table and its
    // interior. The centre must not exceed 38, because the formula also reads the entry after it.
    constexpr unsigned L = 40;
    const auto table = randomValues<T> (random, L, T (-4), T (4));
    // L - 2 is the highest whole position whose right neighbour exists: centre 38 reads entry 39,
    // the last. The NaN, the infinities and 1e30 fall back to the first three entries, so they
    // stay inside the table too.
    const T specials[] = { nan<T>(), inf<T>(), -inf<T>(), T (0), T (1), T (2), T (-0.5), T (L - 2), T (1e30) };
    unsigned numBlockTailDifferences = 0;

    for (unsigned n = 0; n <= 70; ++n)
    {
        auto positions = randomValues<T> (random, n, T (-2), T (L - 1));
        for (unsigned i = 0; i < n; i += 5)
            positions[i] = specials[(i / 5 + n) % (sizeof (specials) / sizeof (specials[0]))];

        const unsigned nv = n - n % B;
        // Three arrays are shifted here, since the kernel also gets the table through a plain
        // pointer. Its entries are read from computed places, so no alignment of the table can be
        // assumed.
        for (const auto& offsets : layouts (3, numOffsets<T>()))
        {
            TestBuffer<T> t (table, offsets[0]);
            TestBuffer<T> p (positions, offsets[1]);
            TestBuffer<T> out (n, offsets[2]);
            const QuadModel<T> model { t.data() };
            std::vector<T> expected (n);
            for (unsigned i = 0; i < n; ++i)
            {
                expected[i] = i < nv ? model.block (positions[i]) : model.tail (positions[i]);
                // NaN results on both paths count as equal, so positions that end in NaN do not
                // add to the count. It grows where finite results differ or where just one path
                // gives NaN.
                if (offsets[0] == 0 && ! sameValue (model.block (positions[i]), model.tail (positions[i])))
                    ++numBlockTailDifferences;
            }

            kernel().vInterpQuad (t.data(), p.data(), out.data(), n);
            const auto context = "n " + std::to_string (n) + " " + describe (offsets);
            if (! expectSame (expected, out.data(), context))
                return;

            // The output may replace the positions but not the table, whose entries are needed
            // again for later elements.
            kernel().vInterpQuad (t.data(), p.data(), p.data(), n); // in place over the positions
            if (! expectSame (expected, p.data(), context + " in place"))
                return;
        }
    }
    EXPECT_GT (numBlockTailDifferences, 0u);
}

// Creates the runs of the tests below for each kernel class; without it the TEST_P bodies would be
// registered but never run.
LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (TablesKernelTest);

//==============================================================================
// vPoly

TEST_P (TablesKernelTest, PolyMatchesItsSumFromTheConstantTermUpForEveryLengthAndLayout)
{
    // polyModel rounds pw * c[k] before the addition. A class that fuses the two steps skips that
    // rounding, so a comparison to the last bit would fail although its results are no worse.
    LUMENFOLD_SKIP_FUSED_CLASSES ("WideKernelsTest.cpp");
    checkPolyAgainstModel<float>();
    checkPolyAgainstModel<double>();
}

TEST_P (TablesKernelTest, PolyWithOneOrTwoCoefficientsGivesTheConstantOrTheLine)
{
    // A constant polynomial does not depend on x, so the input pointer may be null even with nine
    // elements to write. A kernel that loaded x before looking at the coefficient count would
    // crash here.
    const float constant[] = { 3.5f };
    float out[9];
    kernel().vPoly (nullptr, constant, 1, out, 9); // the input is not read
    for (float v : out)
        EXPECT_EQ (v, 3.5f);

    // The order of the coefficients shows here: the first is the slope and the last the constant.
    // The values are small enough to be exact in each step, so plain equality also holds for
    // classes with fused steps.
    const double line[] = { 2.0, -1.0 };
    const double x[] = { 0.0, 1.0, 2.5, -3.0, 4.0 };
    double lineOut[5];
    kernel().vPoly (x, line, 2, lineOut, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (lineOut[i], -1.0 + 2.0 * x[i]);

    // At x = 10 the powers separate the coefficients in decimal: 2 * 100 + 3 * 10 + 5 = 235.
    // Reading them in the opposite order would give 532.
    const double cubicish[] = { 2.0, 3.0, 5.0 };
    const double ten[] = { 10.0, 10.0, 10.0 };
    double quadratic[3];
    kernel().vPoly (ten, cubicish, 3, quadratic, 3);
    EXPECT_EQ (quadratic[0], 235.0);
    EXPECT_EQ (quadratic[2], 235.0);
}

TEST_P (TablesKernelTest, PolyWithNoCoefficientsOrMoreThanSixtyFourWritesZerosAndReadsNothing)
{
    LUMENFOLD_SKIP_FUSED_CLASSES ("WideKernelsTest.cpp");
    // Both pointers point at an unreadable page: any read of x or c faults.
    PageGuardedArray<float> unreadable (0);
    // 65 is the first count past the limit, and 1000 is well past it. The output lengths include
    // an empty one and a mix of short and longer runs, so the zeros are not tied to whole vectors.
    for (unsigned m : { 0u, 65u, 1000u })
    {
        for (unsigned n : { 0u, 3u, 4u, 37u })
        {
            // Filled with NaN beforehand, so each zero found afterwards must have been written by
            // the kernel and is not left over from the allocation.
            std::vector<float> out (n, nan<float>());
            kernel().vPoly (unreadable.data(), unreadable.data(), m, out.data(), n);
            for (unsigned i = 0; i < n; ++i)
                EXPECT_TRUE (sameValue (out[i], 0.0f)) << "m " << m << " n " << n << " element " << i;
        }
    }
}

TEST_P (TablesKernelTest, PolyWithSixtyFourCoefficientsReadsNoneBeyondTheLast)
{
    LUMENFOLD_SKIP_FUSED_CLASSES ("WideKernelsTest.cpp");
    // The 64 entries end right at the unreadable page, so loading coefficients in vectors past the
    // last one would fault. A separate copy in c feeds the model, which takes a vector.
    PageGuardedArray<double> coefficients (64);
    std::vector<double> c (64);
    for (unsigned j = 0; j < 64; ++j)
        c[j] = 1.0 / (j + 1);
    coefficients.fill (c);
    // None of the inputs exceeds 1 in magnitude, so their powers up to 63 stay bounded. At x = 1
    // each coefficient counts in full, and a dropped one would show in the sum.
    const double x[] = { 0.5, -0.75, 1.0 };
    double out[3];
    kernel().vPoly (x, coefficients.data(), 64, out, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (sameValue (out[i], polyModel (x[i], c, 64)));
}

//==============================================================================
// vTabi and vTabiExtrp

TEST_P (TablesKernelTest, TabiMatchesItsBlockAndTailFormulasForEveryLengthAndLayout)
{
    LUMENFOLD_SKIP_FUSED_CLASSES ("WideFilterKernelsTest.cpp");
    checkTabiAgainstModel<float> (false);
    checkTabiAgainstModel<double> (false);
}

TEST_P (TablesKernelTest, TabiExtrpMatchesItsBlockAndTailFormulasForEveryLengthAndLayout)
{
    LUMENFOLD_SKIP_FUSED_CLASSES ("WideFilterKernelsTest.cpp");
    checkTabiAgainstModel<float> (true);
    checkTabiAgainstModel<double> (true);
}

TEST_P (TablesKernelTest, TabiHoldsTheEndEntriesAndHitsEntriesExactly)
{
    // The steps between entries differ, 10, 20, 30 and 40, so a wrong index or neighbour gives a
    // wrong value. With scale 1 and offset 0 the input is the table position itself.
    const float t[] = { 10.0f, 20.0f, 40.0f, 70.0f, 110.0f };
    struct Case
    {
        float position, expected;
    };
    const Case cases[] = { { -1.0f, 10.0f },  { -inf<float>(), 10.0f }, { 4.0f, 110.0f }, { 9.5f, 110.0f }, { inf<float>(), 110.0f },
                           { 0.0f, 10.0f },   { 2.0f, 40.0f },          { 3.0f, 70.0f },  { 2.5f, 55.0f } };
    // Each position goes through both paths. The products here are small whole numbers or halves,
    // so both formulas are exact and can share one expected value despite their different
    // rounding.
    for (const auto& c : cases)
    {
        const auto [block, tail] = blockAndTail<float> (c.position, [&] (const float* x, float* out, unsigned n)
                                                         { kernel().vTabi (x, 1.0f, 0.0f, t, 5, out, n); });
        EXPECT_EQ (block, c.expected) << "block, position " << c.position;
        EXPECT_EQ (tail, c.expected) << "tail, position " << c.position;
    }

    // A NaN position is held low in a block and high in the tail.
    const auto [block, tail] = blockAndTail<float> (nan<float>(), [&] (const float* x, float* out, unsigned n)
                                                     { kernel().vTabi (x, 1.0f, 0.0f, t, 5, out, n); });
    EXPECT_EQ (block, 10.0f);
    EXPECT_EQ (tail, 110.0f);
}

TEST_P (TablesKernelTest, TabiOfASingleEntryGivesItEverywhereAndAnEmptyTableGivesZeros)
{
    // The guarded page follows the single entry directly. Interpolation normally wants the next
    // entry as well, so this shows that the kernel does not fetch it.
    PageGuardedArray<double> single (1);
    single[0] = -7.25;
    // After scaling, the positions run from -9.75 to 9.75 and lie on both sides of the entry. The
    // NaN and the infinity must give the entry too, even from vTabiExtrp, which passes NaN on for
    // larger tables.
    std::vector<double> x (40);
    for (unsigned i = 0; i < x.size(); ++i)
        x[i] = (double) i - 20.0;
    x[3] = nan<double>();
    x[37] = inf<double>();
    std::vector<double> out (x.size());
    for (bool extrapolate : { false, true })
    {
        if (extrapolate)
            kernel().vTabiExtrp (x.data(), 0.5, 0.25, single.data(), 1, out.data(), (unsigned) x.size());
        else
            kernel().vTabi (x.data(), 0.5, 0.25, single.data(), 1, out.data(), (unsigned) x.size());
        for (unsigned i = 0; i < x.size(); ++i)
            EXPECT_EQ (out[i], -7.25) << (extrapolate ? "vTabiExtrp" : "vTabi") << " element " << i;
    }
    // Nothing to compute: the end slopes of a one-entry table are still not
    // read past its entry.
    kernel().vTabiExtrp (x.data(), 0.5, 0.25, single.data(), 1, out.data(), 0);

    PageGuardedArray<double> empty (0); // its pointer is the start of an unreadable page
    for (bool extrapolate : { false, true })
    {
        // The previous loop left -7.25 behind. NaN is put in its place so that the expected zeros
        // can come from no source but the kernel's own writes.
        std::fill (out.begin(), out.end(), nan<double>());
        if (extrapolate)
            kernel().vTabiExtrp (x.data(), 1.0, 0.0, empty.data(), 0, out.data(), (unsigned) x.size());
        else
            kernel().vTabi (x.data(), 1.0, 0.0, empty.data(), 0, out.data(), (unsigned) x.size());
        for (unsigned i = 0; i < x.size(); ++i)
            EXPECT_TRUE (sameValue (out[i], 0.0)) << (extrapolate ? "vTabiExtrp" : "vTabi") << " element " << i;
    }
}

TEST_P (TablesKernelTest, TabiExtrpContinuesTheEndSegmentsOnBothPathsInfinitiesIncluded)
{
    LUMENFOLD_SKIP_FUSED_CLASSES ("WideFilterKernelsTest.cpp");
    struct Case
    {
        double position, expected;
    };
    // Table 1, 3, 4, 8: end slopes 2 (below) and 4 (above), top 3.
    const double rising[] = { 1.0, 3.0, 4.0, 8.0 };
    const Case risingCases[] = { { -1.0, -1.0 }, { 4.0, 12.0 }, { 5.5, 18.0 }, { 1.0, 3.0 },     { 1.5, 3.5 },
                                 { inf<double>(), inf<double>() }, { -inf<double>(), -inf<double>() }, { nan<double>(), nan<double>() } };
    // Falling ends flip the signs of the infinities.
    const double falling[] = { 8.0, 4.0, 3.0, 1.0 };
    // The end slopes are -4 below and -2 above. One step under the table gives 8 + 4 = 12, one
    // step past its top gives 1 - 2 = -1, and each infinity comes back with the opposite sign.
    const Case fallingCases[] = { { -1.0, 12.0 }, { 4.0, -1.0 }, { inf<double>(), -inf<double>() }, { -inf<double>(), inf<double>() } };

    auto check = [&] (const double* t, const Case* cases, unsigned numCases, const char* name)
    {
        for (unsigned i = 0; i < numCases; ++i)
        {
            // The table position is the input itself, and blockAndTail runs it through both paths.
            // The infinities matter most in the block, where the general formula would turn them
            // into NaN.
            const auto [block, tail] = blockAndTail<double> (cases[i].position, [&] (const double* x, double* out, unsigned n)
                                                              { kernel().vTabiExtrp (x, 1.0, 0.0, t, 4, out, n); });
            EXPECT_TRUE (sameValue (block, cases[i].expected)) << name << " block, position " << cases[i].position << " gave " << block;
            EXPECT_TRUE (sameValue (tail, cases[i].expected)) << name << " tail, position " << cases[i].position << " gave " << tail;
        }
    };
    check (rising, risingCases, sizeof (risingCases) / sizeof (risingCases[0]), "rising");
    check (falling, fallingCases, sizeof (fallingCases) / sizeof (fallingCases[0]), "falling");

    // The same in float, through a scale and an offset: v = 2x - 1.
    const float risingF[] = { 1.0f, 3.0f, 4.0f, 8.0f };
    const unsigned BF = tableBlock<float>();
    // Signs alternate within each vector, so neighbouring lanes need different end slopes at once.
    // Scale 2 and offset -1 leave an infinity infinite. A kernel that chose one slope for a whole
    // vector would fail.
    std::vector<float> xf (2 * BF, inf<float>());
    for (unsigned i = 1; i < xf.size(); i += 2)
        xf[i] = -inf<float>();
    // One less than two blocks: with B = 16 there are 31 elements, 16 through the block formula
    // and 15 through the tail.
    std::vector<float> outF (xf.size() - 1); // an odd count: the last ones go through the tail
    kernel().vTabiExtrp (xf.data(), 2.0f, -1.0f, risingF, 4, outF.data(), (unsigned) outF.size());
    for (unsigned i = 0; i < outF.size(); ++i)
        EXPECT_EQ (outF[i], i % 2 == 0 ? inf<float>() : -inf<float>()) << "element " << i;
}

TEST_P (TablesKernelTest, TableLookUpsNeverReadOutsideTheTable)
{
    // A table that ends at an unreadable page and one that begins right after
    // one, probed with every kind of position on the block and the tail path.
    const float specials[] = { nan<float>(), inf<float>(), -inf<float>(), 1e30f, -1e30f, 4.0f, 3.999999f, 0.0f, -0.0f, 2.5f };
    for (auto edge : { PageGuardedArray<float>::Edge::end, PageGuardedArray<float>::Edge::start })
    {
        PageGuardedArray<float> table (5, edge);
        table.fill ({ 1.0f, 2.0f, 4.0f, 8.0f, 16.0f });
        for (unsigned n = 0; n <= 70; ++n)
        {
            // The positions and the output are guarded as well, at their exact length. A kernel
            // that loaded or stored a whole vector where fewer elements remain would fault here.
            PageGuardedArray<float> x (n);
            PageGuardedArray<float> out (n);
            for (unsigned i = 0; i < n; ++i)
                x[i] = specials[i % (sizeof (specials) / sizeof (specials[0]))];
            // These calls are not followed by comparisons: the test fails by faulting when an
            // access leaves an array. The last one passes length 1 with the same table, so the end
            // index drops to 0 while the positions stay as wild as before.
            kernel().vTabi (x.data(), 1.0f, 0.0f, table.data(), 5, out.data(), n);
            kernel().vTabiExtrp (x.data(), 1.0f, 0.0f, table.data(), 5, out.data(), n);
            kernel().vTabi (x.data(), 1.0f, 0.0f, table.data(), 1, out.data(), n);
        }
    }

    // A table that fills a whole page, guarded on both sides.
    const unsigned L = (unsigned) (sysconf (_SC_PAGESIZE) / sizeof (double));
    PageGuardedArray<double> whole (L, PageGuardedArray<double>::Edge::start);
    // Each entry equals its index, so the look-up returns the clamped position, and continuing the
    // table with slope 1 returns the position unchanged. That makes the two expectations below
    // easy to derive.
    for (unsigned i = 0; i < L; ++i)
        whole[i] = i;
    std::vector<double> x = { nan<double>(), inf<double>(), -inf<double>(), (double) L, L - 1.0, L - 1.5, -1.0, 0.0, 1e300 };
    // Padding to 19 gives two blocks of 8 and a tail of 3 in a class with two double lanes, so
    // infinities also reach the tail.
    x.resize (19, inf<double>());
    std::vector<double> out (x.size());
    kernel().vTabi (x.data(), 1.0, 0.0, whole.data(), L, out.data(), (unsigned) x.size());
    // Infinity is held at the last entry, whose value is L - 1. The extrapolating call below
    // instead continues one step past the top at position L: (L - (L - 1)) * 1 + (L - 1) = L.
    EXPECT_EQ (out[1], L - 1.0);
    kernel().vTabiExtrp (x.data(), 1.0, 0.0, whole.data(), L, out.data(), (unsigned) x.size());
    EXPECT_EQ (out[3], (double) L);
}

//==============================================================================
// vInterpQuad

TEST_P (TablesKernelTest, InterpQuadMatchesItsBlockAndTailFormulasForEveryLengthAndLayout)
{
    LUMENFOLD_SKIP_FUSED_CLASSES ("WideFilterKernelsTest.cpp");
    checkInterpQuadAgainstModel<float>();
    checkInterpQuadAgainstModel<double>();
}

TEST_P (TablesKernelTest, InterpQuadPassesThroughEntriesAndExtendsTheFirstParabolaBelow)
{
    const double t[] = { 1.0, 4.0, 2.0, -3.0, 5.0, 0.5 };
    // The first five positions equal their own index, which the exact check below relies on. The
    // sixth lies between entries, and the last two lie below the table. Position 4 needs the sixth
    // entry as its right neighbour, even though its weight is 0.
    const double positions[] = { 0.0, 1.0, 2.0, 3.0, 4.0, 1.5, -1.0, -2.5 };
    constexpr unsigned numPositions = sizeof (positions) / sizeof (positions[0]);
    // The parabola through (0, 1), (1, 4), (2, 2): y = 1 + 5.5 p - 2.5 p^2.
    auto firstParabola = [] (double p) { return 1.0 + 5.5 * p - 2.5 * p * p; };
    // At 1.5 the centre is 1 and f is 0.5, so the weights are (0.25 - 0.5) / 2 = -0.125, 1 - 0.25
    // = 0.75 and (0.5 + 0.25) / 2 = 0.375. The parabola gives -7 at -1 and -28.375 at -2.5.
    const double expected[] = { 1.0, 4.0, 2.0, -3.0, 5.0, -0.125 * 1.0 + 0.75 * 4.0 + 0.375 * 2.0, firstParabola (-1.0), firstParabola (-2.5) };

    for (unsigned i = 0; i < numPositions; ++i)
    {
        const auto [block, tail] = blockAndTail<double> (positions[i], [&] (const double* p, double* out, unsigned n)
                                                          { kernel().vInterpQuad (t, p, out, n); });
        // A tolerance is used because block, tail and fused steps may round differently. Whole
        // positions are stricter: there the weights are exactly 0 and 1, so the entry itself has
        // to come back.
        EXPECT_NEAR (block, expected[i], 1e-12) << "block, position " << positions[i];
        EXPECT_NEAR (tail, expected[i], 1e-12) << "tail, position " << positions[i];
        if (i < 5)
        {
            EXPECT_EQ (block, t[i]) << "block hits entry " << i << " exactly";
            EXPECT_EQ (tail, t[i]) << "tail hits entry " << i << " exactly";
        }
    }
}

TEST_P (TablesKernelTest, InterpQuadAtNonFiniteOrHugePositionsReadsOnlyTheFirstThreeEntries)
{
    // Positions whose whole part is no 32-bit integer use the first parabola;
    // a three-entry table guarded on both sides shows that nothing else is read.
    const float specials[] = { nan<float>(), inf<float>(), -inf<float>(), 1e30f, -1e30f, 3e9f, 2147483648.0f, 0.5f };
    constexpr unsigned numSpecials = sizeof (specials) / sizeof (specials[0]);
    for (auto edge : { PageGuardedArray<float>::Edge::end, PageGuardedArray<float>::Edge::start })
    {
        PageGuardedArray<float> table (3, edge);
        table.fill ({ 2.0f, -1.0f, 3.0f });
        const QuadModel<float> model { table.data() };
        const unsigned B = tableBlock<float>();
        // The short length puts the eight special values in the tail for any block longer than
        // that. The longer one adds a whole block in front, and its last eight elements cover each
        // value once more in the tail.
        for (unsigned n : { numSpecials, B + numSpecials })
        {
            std::vector<float> p (n);
            for (unsigned i = 0; i < n; ++i)
                p[i] = specials[i % numSpecials];
            std::vector<float> out (n);
            kernel().vInterpQuad (table.data(), p.data(), out.data(), n);
            const unsigned nv = n - n % B;
            for (unsigned i = 0; i < n; ++i)
            {
                const float expected = i < nv ? model.block (p[i]) : model.tail (p[i]);
                EXPECT_TRUE (sameValue (out[i], expected)) << "position " << p[i] << " gave " << out[i] << ", expected " << expected;
                // The index falls back to 1, but the offset f is still computed from the original
                // position. A NaN or infinite position therefore yields NaN and not a plausible
                // value from the table.
                if (! std::isfinite (p[i]))
                {
                    EXPECT_TRUE (std::isnan (out[i])) << "position " << p[i];
                }
            }
        }
    }
}

//==============================================================================
// Where the block and the tail formulas part

TEST_P (TablesKernelTest, BlockAndTailElementsFollowTheirOwnFormulasToTheLastBit)
{
    // Both formulas are modelled with separately rounded products. The inputs found below differ
    // in just the last bits, which is also the size of the change that fusing can cause.
    LUMENFOLD_SKIP_FUSED_CLASSES ("WideFilterKernelsTest.cpp");
    // Find one input on which the two formulas disagree, then place it once in
    // a block and once in the tail of the same call.
    std::mt19937 random (5);
    const std::vector<float> table = randomValues<float> (random, 16, -3.0f, 3.0f);
    const TableModel<float> tabi { table, 1.0f, 0.0f };
    const QuadModel<float> quad { table.data() };
    const unsigned B = tableBlock<float>();

    // Draws positions until the two given formulas disagree. The upper limit 14 keeps the parabola
    // inside the 16 entries, since centre 14 reads entry 15. A NaN result means that no such
    // position was found.
    auto findSplit = [&] (auto blockOf, auto tailOf)
    {
        std::uniform_real_distribution<float> position (0.0f, 14.0f);
        for (int attempt = 0; attempt < 100000; ++attempt)
        {
            const float v = position (random);
            if (! sameValue (blockOf (v), tailOf (v)))
                return v;
        }
        return nan<float>();
    };

    const float tabiInput = findSplit ([&] (float v) { return tabi.tabiBlock (v); }, [&] (float v) { return tabi.tabiTail (v); });
    const float extrpInput = findSplit ([&] (float v) { return tabi.extrpBlock (v); }, [&] (float v) { return tabi.extrpTail (v); });
    const float quadInput = findSplit ([&] (float v) { return quad.block (v); }, [&] (float v) { return quad.tail (v); });
    // These stop the test if a search failed. Going on with a NaN input would compare the paths on
    // their NaN rules and no longer on rounding.
    ASSERT_FALSE (std::isnan (tabiInput));
    ASSERT_FALSE (std::isnan (extrpInput));
    ASSERT_FALSE (std::isnan (quadInput));

    const unsigned n = B + 1;
    std::vector<float> out (n);

    // The whole array holds the one input, so elements 0 and B differ in nothing but their place.
    // Their expected results are known to be unequal, so a kernel that used one formula for both
    // must fail one check.
    std::vector<float> x (n, tabiInput);
    kernel().vTabi (x.data(), 1.0f, 0.0f, table.data(), 16, out.data(), n);
    EXPECT_TRUE (sameValue (out[0], tabi.tabiBlock (tabiInput)));
    EXPECT_TRUE (sameValue (out[B], tabi.tabiTail (tabiInput)));

    std::fill (x.begin(), x.end(), extrpInput);
    kernel().vTabiExtrp (x.data(), 1.0f, 0.0f, table.data(), 16, out.data(), n);
    EXPECT_TRUE (sameValue (out[0], tabi.extrpBlock (extrpInput)));
    EXPECT_TRUE (sameValue (out[B], tabi.extrpTail (extrpInput)));

    // The same array is refilled for the third kernel, which takes the table first and has no
    // scale, offset or length: its inputs are table positions already.
    std::fill (x.begin(), x.end(), quadInput);
    kernel().vInterpQuad (table.data(), x.data(), out.data(), n);
    EXPECT_TRUE (sameValue (out[0], quad.block (quadInput)));
    EXPECT_TRUE (sameValue (out[B], quad.tail (quadInput)));
}
} // namespace
