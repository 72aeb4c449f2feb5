// TWKAVX2FMA's and TWKAVX512F's table look-ups, quadratic interpolation,
// biquad cascade, convolution and decimation against models of their exact
// fused order, bit for bit, over counts around their blocks and every
// misalignment; tables against unreadable pages; the biquad across calls and
// stages; reversed filters; the decimator against the convolution; and the
// two classes against each other where their loops are the same.
#include "tests/support/KernelClassTest.h"
#include "tests/support/KernelTestSupport.h"
#include "tests/support/PageGuardedArray.h"
#include "tests/support/RandomSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace
{
// Runs the checks below once per kernel class, with the kernel that KernelClassTest provides for
// the test parameter. Each check builds seeded input, computes the expected output with a scalar
// model that repeats the kernel's roundings in the same order, runs the kernel and compares the
// two without a tolerance. The models must therefore know where a kernel leaves its blocks and
// starts its tail, since the two can round differently. That split depends on block sizes and lane
// counts, which is why the fixture tells the checks how wide the class's loops are.
class WideFilterKernels : public KernelClassTest
{
public:
    // For the checks below, which run over both element types.
    using KernelClassTest::expectSame;

    /** Lanes of the class's 512-bit loops (TWKAVX512F) or 256-bit ones. */
    template <typename T>
    unsigned widestLanes() const
    {
        // Gives 16 floats or 8 doubles for AVX512F, and 8 floats or 4 doubles for AVX2FMA. Used
        // for the choice of offsets and as the decimator's group size; the convolution and
        // quadratic models take narrowFilterLanes in both classes.
        return (is512() ? 64 : 32) / sizeof (T);
    }

protected:
    void SetUp() override
    {
        // The skip returns from SetUp, so the base class's set-up does not run for the other
        // classes, and GoogleTest then leaves out the test body.
        if (GetParam() != TWKKernelClass::AVX2FMA && GetParam() != TWKKernelClass::AVX512F)
            GTEST_SKIP() << "the fused classes' own kernels; the others are checked in TWKSSE41*Test.cpp";
        KernelClassTest::SetUp();
    }

    bool is512() const { return GetParam() == TWKKernelClass::AVX512F; }
};

/** Elements of T in a 256-bit vector. */
template <typename T>
constexpr unsigned narrowFilterLanes = 32 / sizeof (T);

// One type for all three arguments keeps float work in the float overload of std::fma. A mixed
// call would be promoted to double and lose the single float rounding that the models depend on.
template <typename T>
T fma (T a, T b, T c)
{
    return std::fma (a, b, c);
}

/** A lane sum as the kernels take it: a 512-bit vector folded onto its lower
    half lane by lane, then the pairwise tree of the 256-bit lanes. */
template <typename T>
T acrossLanes (std::vector<T> lanes)
{
    // Works on its own copy of the lanes, so folding in place leaves the caller's accumulators
    // alone. Eight doubles 1 to 8 fold to 6, 8, 10, 12 before the tree adds those four; a vector
    // that already has the narrow width goes straight to the tree.
    const unsigned narrow = narrowFilterLanes<T>;
    if (lanes.size() > narrow)
        for (unsigned l = 0; l < narrow; ++l)
            lanes[l] = lanes[l] + lanes[l + narrow];
    return pairwiseLaneSum (lanes.data(), narrow);
}

/** Values in [-spread, spread) with mixed low bits, so orders show. */
template <typename T>
std::vector<T> noise (std::size_t n, unsigned seed, double spread = 1.0)
{
    // The fixed seed makes a failure repeatable. The draws are made in double and then converted,
    // so a float and a double run with the same seed start from the same sequence.
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> u (-spread, spread);
    std::vector<T> v (n);
    for (auto& x : v)
        x = static_cast<T> (u (rng));
    return v;
}

//==============================================================================
// Table look-ups

template <typename T>
struct FusedTableModel
{
    // Held by reference, so the table must outlive the model. It needs at least two entries: the
    // slopes read two neighbours, and last() would wrap on an empty table.
    const std::vector<T>& t;
    // Scale and offset: input x stands for table position x * s + o, computed with one rounding.
    T s, o;

    std::uint64_t last() const { return t.size() - 1; }
    T top() const { return T (t.size() - 1); }
    // The clamp stands in for the upper neighbour of the last entry. At position top() the
    // fraction is 0 and both neighbours are the last entry, so nothing past the table is needed.
    T entry (std::uint64_t k) const { return t[std::min (k, last())]; }
    T slopeLow() const { return t[1] - t[0]; }
    T slopeHigh() const { return t[last()] - t[last() - 1]; }

    // Clamps the position first and interpolates as a + u * (b - a), without branches, as a vector
    // block must. The order of the comparisons matters: a NaN position fails v > 0 and becomes 0,
    // so a plain look-up returns the first entry.
    T block (T x, bool extrapolate) const
    {
        const T v = fma (x, s, o);
        const T p = v > T (0) ? v : T (0); // maxps: NaN gives 0
        const T c = p < top() ? p : top();
        const T f = std::trunc (c);
        const T u = c - f;
        // c already lies between 0 and top(), so the conversion to an integer is defined even for
        // infinite or huge inputs.
        const auto k = std::min ((std::uint64_t) f, last());
        const T a = entry (k), b = entry (k + 1);
        if (! extrapolate)
            return fma (u, b - a, a);
        // under is the negative part of the position and over the part beyond top(); at a finite
        // position at least one of them is zero. With the table 10, 20, 40, 70, 110 and v = 5,
        // over is 1 and the upper slope 40, giving 110 + 40 = 150; with v = -1, under is -1 and
        // the lower slope 10, giving 10 - 10 = 0. An infinite v makes one of the differences inf -
        // inf, so the block returns NaN.
        const T under = v - p;
        const T over = v - (v < top() ? v : top());
        const T e = fma (slopeHigh(), over, slopeLow() * under);
        return fma (u, b - a, a + e);
    }

    // Branches per element and weights both neighbours, (1 - u) * a + u * b, where the block uses
    // one difference; the last bits can differ between the two. NaN fails both comparisons and
    // falls through to the last line, so a plain look-up returns the last entry. An infinite
    // position extrapolates to an infinity when the end slope is positive, not to the block's NaN.
    T tail (T x, bool extrapolate) const
    {
        const T v = fma (x, s, o);
        if (v < T (0))
            return extrapolate ? fma (v, slopeLow(), t[0]) : t[0];
        if (v < top())
        {
            const T f = std::trunc (v);
            // v is below top() here, so k + 1 is at most the last index.
            const auto k = (std::uint64_t) f;
            const T u = v - f;
            return fma (T (1) - u, entry (k), u * entry (k + 1));
        }
        return extrapolate ? fma (v - top(), slopeHigh(), t[last()]) : t[last()];
    }
};

/** Positions across the table, beyond both ends, on entries and at the
    non-finite values. */
template <typename T>
std::vector<T> tablePositions (std::size_t n, unsigned tableSize, unsigned seed)
{
    // The range is wide enough that scaled positions leave the table at both ends. For 17 entries
    // the inputs span -4.75 to 20.75, which the scale 1.5 and offset -2.25 of checkTables turn
    // into about -9.4 to 28.9 against valid positions 0 to 16.
    auto v = noise<T> (n, seed, tableSize * 0.75);
    for (auto& x : v)
        x += T (tableSize / 2);
    const T specials[] = { nan<T>(), inf<T>(), -inf<T>(), T (0), T (tableSize - 1), T (tableSize), T (-3), T (1) };
    // A step of 7 shares no factor with the lane counts, so the special values wander through the
    // lanes: indices 0, 7, 14 and 21 fall in lanes 0, 7, 6 and 5 of an eight-lane vector.
    for (std::size_t i = 0; i < n; i += 7)
        v[i] = specials[(i / 7) % (sizeof specials / sizeof specials[0])];
    return v;
}

// block is the number of elements the kernel handles per pass of its block formula, and has to
// match the kernel, because the model switches formulas at the same element. The counts give no
// block at all, whole blocks alone, and blocks followed by a tail.
template <typename T>
void checkTables (WideFilterKernels& test, const TWKSIMD& kernel, unsigned block)
{
    for (const unsigned N : { 2u, 3u, 17u, 100u })
    {
        const auto table = noise<T> (N, 10 + N, 4.0);
        const FusedTableModel<T> model { table, T (1.5), T (-2.25) };
        for (const bool extrapolate : { false, true })
        {
            for (const unsigned n : { 0u, 1u, block - 1, block, block + 1, 2 * block + 5, 3 * block })
            {
                const auto x = tablePositions<T> (n, N, n + N);
                // The first nv elements follow the block formula and the rest the tail: with block
                // = 32 and n = 69, nv is 64 and five elements are left.
                const unsigned nv = n - n % block;
                std::vector<T> expected (n);
                for (unsigned i = 0; i < n; ++i)
                    expected[i] = i < nv ? model.block (x[i], extrapolate) : model.tail (x[i], extrapolate);

                for (const auto& offsets : layouts (3, test.template widestLanes<T>()))
                {
                    TestBuffer<T> xb (x, offsets[0]), tb (table, offsets[1]), out (n, offsets[2]);
                    const std::string context = std::string (extrapolate ? "vTabiExtrp" : "vTabi") + " N " + std::to_string (N) + " n "
                                                + std::to_string (n) + " " + describe (offsets);
                    auto run = [&] (const T* in, T* to)
                    {
                        if (extrapolate)
                            kernel.vTabiExtrp (in, model.s, model.o, tb.data(), N, to, n);
                        else
                            kernel.vTabi (in, model.s, model.o, tb.data(), N, to, n);
                    };
                    run (xb.data(), out.data());
                    if (! test.expectSame (expected, out.data(), context))
                        return;
                    // Has to come last, since it overwrites the positions in xb. It shows that a
                    // block loads its inputs before it stores over them.
                    run (xb.data(), xb.data());
                    if (! test.expectSame (expected, xb.data(), context + " in place"))
                        return;
                }
            }
        }
    }
}

TEST_P (WideFilterKernels, TableLookUpsFollowTheirFusedBlockAndTailFormulas)
{
    // Floats use blocks of 32 in both classes; doubles use 32 with 512-bit loops and 16 with
    // 256-bit ones.
    checkTables<float> (*this, kernel(), 32);
    checkTables<double> (*this, kernel(), is512() ? 32 : 16);
}

TEST_P (WideFilterKernels, TableLookUpsNeverReadPastTheirTable)
{
    // Positions that reach every entry, the last one's upper neighbour and
    // far beyond, through blocks and tails, with the table against an
    // unreadable page on either side. The one-entry table is held everywhere
    // by both look-ups, and an empty table gives zeros without a read.
    for (const unsigned N : { 0u, 1u, 2u, 3u, 40u })
    {
        for (const auto edge : { PageEdge::end, PageEdge::start })
        {
            PageGuardedArray<float> tf (N, edge);
            PageGuardedArray<double> td (N, edge);
            std::vector<float> valuesF (N);
            std::vector<double> valuesD (N);
            // Small whole numbers are exact in float as well as double, so both types can be
            // compared with ==. Entry 0 is 1, the value expected everywhere from the one-entry
            // table.
            for (unsigned k = 0; k < N; ++k)
                valuesD[k] = valuesF[k] = float (k * k + 1);
            tf.fill (valuesF);
            td.fill (valuesD);

            std::vector<float> xf (100);
            // Cycles through one past the end, the last entry and a growing position, with odd
            // elements moved down by a quarter so that fractions occur too. The 100 elements leave
            // four in the tail for blocks of 16 and of 32 alike.
            for (std::size_t i = 0; i < xf.size(); ++i)
                xf[i] = float (i % 3 == 0 ? N : i % 3 == 1 ? N - 1 : 0.5 * i) - 0.25f * float (i % 2);
            xf[5] = inf<float>();
            xf[9] = -inf<float>();
            xf[13] = nan<float>();
            xf[17] = 3.0e9f;
            xf[20] = xf[98] = float (N) - 1.0f; // the last entry, in a block and in the tail
            // Copied after the special values are in place, so the double run visits the same
            // positions as the float run.
            std::vector<double> xd (xf.begin(), xf.end());
            std::vector<float> outF (xf.size());
            std::vector<double> outD (xd.size());
            const auto n = (unsigned) xf.size();

            kernel().vTabi (xf.data(), 1.0f, 0.0f, tf.data(), N, outF.data(), n);
            kernel().vTabi (xd.data(), 1.0, 0.0, td.data(), N, outD.data(), n);
            // Compared before the next calls reuse the output arrays. Even NaN and infinite
            // positions must give the constant here, so the general formulas, which need two
            // entries, do not apply. For larger tables the plain look-up is run for its reads
            // alone.
            if (N <= 1)
            {
                for (unsigned i = 0; i < n; ++i)
                {
                    EXPECT_EQ (outF[i], N == 0 ? 0.0f : 1.0f) << "vTabi float N " << N << " element " << i;
                    EXPECT_EQ (outD[i], N == 0 ? 0.0 : 1.0) << "vTabi double N " << N << " element " << i;
                }
            }
            kernel().vTabiExtrp (xf.data(), 1.0f, 0.0f, tf.data(), N, outF.data(), n);
            kernel().vTabiExtrp (xd.data(), 1.0, 0.0, td.data(), N, outD.data(), n);
            if (N <= 1)
            {
                for (unsigned i = 0; i < n; ++i)
                {
                    EXPECT_EQ (outF[i], N == 0 ? 0.0f : 1.0f) << "vTabiExtrp float N " << N << " element " << i;
                    EXPECT_EQ (outD[i], N == 0 ? 0.0 : 1.0) << "vTabiExtrp double N " << N << " element " << i;
                }
            }
            else
            {
                // Exactly at the last entry, in a block and in the tail.
                EXPECT_EQ (outF[20], valuesF[N - 1]) << "N " << N;
                EXPECT_EQ (outF[98], valuesF[N - 1]) << "N " << N;
                EXPECT_EQ (outD[20], valuesD[N - 1]) << "N " << N;
                EXPECT_EQ (outD[98], valuesD[N - 1]) << "N " << N;
            }
        }
    }
}

TEST_P (WideFilterKernels, TableLookUpEdgesInBlocksAndTails)
{
    // Uneven steps, 10 at the low end and 40 at the high end, so an extrapolation with the wrong
    // end's slope shows.
    const double t[] = { 10.0, 20.0, 40.0, 70.0, 110.0 };
    struct Case
    {
        double position, tabi, extrpBlock, extrpTail;
    };
    // Position 2.5 lies halfway between 40 and 70, hence 55 in all three columns. Position 5 holds
    // 110 without extrapolation and gains one upper step of 40 with it. The infinities are where
    // block and tail part: NaN from the block's differences, a signed infinity from the tail.
    const Case cases[] = {
        { -1.0, 10.0, 0.0, 0.0 },       { 4.0, 110.0, 110.0, 110.0 },  { 5.0, 110.0, 150.0, 150.0 },
        { 2.5, 55.0, 55.0, 55.0 },      { -inf<double>(), 10.0, nan<double>(), -inf<double>() },
        { inf<double>(), 110.0, nan<double>(), inf<double>() },
    };
    for (const auto& c : cases)
    {
        // With 33 equal positions, element 0 is in a block and element 32 is the tail, whether
        // blocks hold 16 or 32 doubles.
        std::vector<double> x (33, c.position), out (33);
        kernel().vTabi (x.data(), 1.0, 0.0, t, 5, out.data(), 33);
        EXPECT_EQ (out[0], c.tabi) << "block " << c.position;
        EXPECT_EQ (out[32], c.tabi) << "tail " << c.position;
        kernel().vTabiExtrp (x.data(), 1.0, 0.0, t, 5, out.data(), 33);
        // Any NaN from the block is replaced by the one nan<double>() before the comparison, so
        // its sign and payload do not matter. The tail has no NaN among its expected values and is
        // compared as it is.
        EXPECT_TRUE (sameValue (std::isnan (out[0]) ? nan<double>() : out[0], c.extrpBlock)) << "block " << c.position << " gave " << out[0];
        EXPECT_TRUE (sameValue (out[32], c.extrpTail)) << "tail " << c.position << " gave " << out[32];
    }
    // NaN: the blocks clamp to the first entry, the tail holds the last.
    std::vector<double> x (33, nan<double>()), out (33);
    kernel().vTabi (x.data(), 1.0, 0.0, t, 5, out.data(), 33);
    EXPECT_EQ (out[0], 10.0);
    EXPECT_EQ (out[32], 110.0);
}

//==============================================================================
// Quadratic interpolation

template <typename T>
T interpQuadModel (const std::vector<T>& t, T x, bool block)
{
    // k is the centre of the three entries used, at least 1 so that t[k - 1] exists. Both branches
    // choose the same k; the block does it by replacing values, the tail by one condition.
    long long k;
    if (block)
    {
        T kf = std::trunc (x);
        kf = kf > T (1) ? kf : T (1); // maxps: NaN gives 1
        // A position of 2^31 or more does not fit a signed 32-bit index, so it falls back to 1.
        // The comparison is made before the conversion, which would otherwise be undefined for
        // infinity.
        if (! (kf < T (2147483648.0)))
            kf = T (1);
        k = (long long) kf;
    }
    else
    {
        const T whole = std::trunc (x);
        k = whole >= T (2) && whole < T (2147483648.0) ? (long long) whole : 1;
    }
    // Measured from the k actually chosen, so a position below 1 or a huge one extends the
    // parabola through the first three entries. For the table 1, 4, 2 and x = 0, k is 1, u is -1
    // and w is 1: p = 2 * 1 + 0 * 2 = 2, q = 0, and the result is 1, the first entry.
    const T u = x - T (k);
    const T w = u * u;
    const T p = fma (w - u, t[k - 1], (u + w) * t[k + 1]);
    // The one place where block and tail round differently: the block forms t[k] - w * t[k] with a
    // single rounding, the tail rounds 1 - w first and then the product.
    const T q = block ? fma (-w, t[k], t[k]) : (T (1) - w) * t[k];
    return fma (T (0.5), p, q);
}

template <typename T>
void checkInterpQuad (WideFilterKernels& test, const TWKSIMD& kernel)
{
    constexpr unsigned M = 40;
    const auto table = noise<T> (M, 7, 3.0);
    // Four 256-bit vectors, 32 floats or 16 doubles, in both classes; the 512-bit class has the
    // same split here.
    const unsigned block = 4 * narrowFilterLanes<T>;
    for (const unsigned n : { 0u, 1u, block - 1, block, block + 1, 2 * block + 3, 3 * block })
    {
        auto x = noise<T> (n, 100 + n, M / 2.0 - 1.0);
        // Gives positions from -1.5 up to about 17.5, so the lowest ones need the clamp to centre
        // 1 while the highest centre, 17, stays well inside the 40 entries.
        for (auto& v : x)
            v = std::abs (v) - T (1.5);
        // Puts NaN at odd indices 3, 25 and so on, and whole positions at even ones 14, 36 and so
        // on, where the fraction from the chosen centre is a whole number.
        for (std::size_t i = 3; i < n; i += 11)
            x[i] = i % 2 ? nan<T>() : std::trunc (x[i]);
        std::vector<T> expected (n);
        for (unsigned i = 0; i < n; ++i)
            expected[i] = interpQuadModel (table, x[i], i < n - n % block);
        for (const auto& offsets : layouts (3, test.template widestLanes<T>()))
        {
            TestBuffer<T> tb (table, offsets[0]), xb (x, offsets[1]), out (n, offsets[2]);
            const std::string context = "vInterpQuad n " + std::to_string (n) + " " + describe (offsets);
            kernel.vInterpQuad (tb.data(), xb.data(), out.data(), n);
            if (! test.expectSame (expected, out.data(), context))
                return;
            kernel.vInterpQuad (tb.data(), xb.data(), xb.data(), n);
            if (! test.expectSame (expected, xb.data(), context + " in place"))
                return;
        }
    }
}

TEST_P (WideFilterKernels, InterpQuadFollowsItsFusedBlockAndTailFormulas)
{
    checkInterpQuad<float> (*this, kernel());
    checkInterpQuad<double> (*this, kernel());
}

TEST_P (WideFilterKernels, InterpQuadAtInfiniteOrHugePositionsReadsOnlyTheFirstThreeEntries)
{
    // Three entries between two unreadable pages' worth of distance: +inf,
    // −inf, NaN and positions past 2^31 all take the centre index 1.
    for (const auto edge : { PageEdge::end, PageEdge::start })
    {
        PageGuardedArray<float> t (3, edge);
        t.fill ({ 1.0f, 4.0f, 2.0f });
        // Forty floats make one block of 32 and a tail of 8, so each of the four special positions
        // passes through both formulas.
        std::vector<float> x (40, inf<float>());
        for (std::size_t i = 0; i < x.size(); i += 4)
        {
            x[i + 1] = -inf<float>();
            x[i + 2] = 3.0e9f;
            x[i + 3] = nan<float>();
        }
        std::vector<float> out (x.size());
        kernel().vInterpQuad (t.data(), x.data(), out.data(), (unsigned) x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
        {
            // Infinite and NaN positions end in NaN, because the weights w - u and u + w include
            // inf - inf or NaN. The skipped element, at 3.0e9, gives a finite value and is here
            // only for what it reads.
            if (i % 4 != 2)
            {
                EXPECT_TRUE (std::isnan (out[i])) << "element " << i << " at " << x[i] << " gave " << out[i];
            }
        }
    }
    // Position 2 takes centre 2 and so reads t[3] as well, with weight 0; that is why this table
    // has a fourth entry. Elements 0, 1 and 15 are in the block of 16 and element 16 is the tail.
    const double t[] = { 1.0, 4.0, 2.0, -3.0 };
    std::vector<double> x (17, 0.0), out (17);
    x[0] = x[16] = 0.0;
    x[1] = x[15] = 2.0;
    kernel().vInterpQuad (t, x.data(), out.data(), 17);
    EXPECT_EQ (out[0], 1.0);
    EXPECT_EQ (out[16], 1.0);
    EXPECT_EQ (out[1], 2.0);
    EXPECT_EQ (out[15], 2.0);
}

//==============================================================================
// Biquad cascade

template <typename T>
void biquadModel (std::vector<T>& x, const std::vector<T>& c, std::vector<T>& state, unsigned stages)
{
    // Sends each sample through all stages before the next one, in the transposed form with two
    // state values per stage. With coefficients 0.5, 0.25, 0 at 0 to 2 and -0.5, 0 at 4 and 5,
    // zero state and input 1, 0, the first output is 0.5 and leaves s0 = 0.5 * 0.5 + 0.25 = 0.5,
    // which is the second output.
    for (T& sample : x)
    {
        T v = sample;
        for (unsigned j = 0; j < stages; ++j)
        {
            const T* cj = c.data() + 6 * j;
            T* sj = state.data() + 2 * j;
            const T y = fma (cj[0], v, sj[0]);
            // Both new states use the fresh output y, and s0 needs the old sj[1], so they are
            // computed before either is stored. The product y * cj[5] is rounded on its own before
            // the fused step.
            const T s0 = fma (-y, cj[4], fma (cj[1], v, sj[1]));
            const T s1 = fma (cj[2], v, -(y * cj[5]));
            sj[0] = s0;
            sj[1] = s1;
            v = y;
        }
        sample = v;
    }
}

/** Stable sections: poles inside the unit circle, zeros anywhere. */
template <typename T>
std::vector<T> sections (unsigned stages, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> u (-1.0, 1.0);
    std::vector<T> c (6 * stages);
    for (unsigned j = 0; j < stages; ++j)
    {
        // Radius r from 0.5 to 0.95 and angle theta set a conjugate pole pair, whose denominator
        // has the coefficients -2 r cos(theta) and r * r. The margin below 1 lets the state die
        // away instead of growing over a long signal.
        const double r = 0.5 + 0.45 * std::abs (u (rng)), theta = 3.0 * std::abs (u (rng));
        c[6 * j] = T (u (rng));
        c[6 * j + 1] = T (u (rng));
        c[6 * j + 2] = T (u (rng));
        // A kernel that used this slot in its arithmetic would spread NaN into the output.
        c[6 * j + 3] = nan<T>(); // never read
        c[6 * j + 4] = T (-2.0 * r * std::cos (theta));
        c[6 * j + 5] = T (r * r);
    }
    return c;
}

template <typename T>
void checkBiquad (const TWKSIMD& kernel)
{
    // Checks the one-call result against the model, then uses it as the reference for the calls
    // split by sample and by section.
    const unsigned total = 1000;
    const auto signal = noise<T> (total, 3);
    const auto c = sections<T> (2, 5);

    auto expected = signal;
    std::vector<T> expectedState (4, T (0));
    biquadModel (expected, c, expectedState, 2);

    std::vector<T> whole = signal, state (4, T (0));
    kernel.vBiquadProcess (whole.data(), total, c.data(), state.data(), 2);
    EXPECT_EQ (firstDifference (expected, whole), -1) << typeName<T>() << " one call";
    EXPECT_EQ (firstDifference (expectedState, state), -1) << typeName<T>() << " state after one call";

    for (const unsigned blockSize : { 1u, 7u, 64u, 333u })
    {
        // Starts again from zero state and hands s on from call to call. The total of 1000 is no
        // multiple of 7, 64 or 333, so those runs end in a shorter call, of one sample for 333.
        std::vector<T> pieces = signal, s (4, T (0));
        for (unsigned i = 0; i < total; i += blockSize)
            kernel.vBiquadProcess (pieces.data() + i, std::min (blockSize, total - i), c.data(), s.data(), 2);
        EXPECT_EQ (firstDifference (whole, pieces), -1) << typeName<T>() << " in blocks of " << blockSize;
        EXPECT_EQ (firstDifference (state, s), -1) << typeName<T>() << " state in blocks of " << blockSize;
    }

    // Two calls of one section each equal one call of two sections.
    std::vector<T> twice = signal, s0 (2, T (0)), s1 (2, T (0));
    // Equal bit for bit because a section depends only on its own input and state: running it over
    // the whole signal first gives the next section the same values as going sample by sample.
    kernel.vBiquadProcess (twice.data(), total, c.data(), s0.data(), 1);
    kernel.vBiquadProcess (twice.data(), total, c.data() + 6, s1.data(), 1);
    EXPECT_EQ (firstDifference (whole, twice), -1) << typeName<T>() << " section by section";

    // Short cascades keep their state in registers for the call, longer ones
    // in the caller's array: the same values either way.
    for (const unsigned stages : { 1u, 3u, 4u, 5u, 7u })
    {
        const auto many = sections<T> (stages, 20 + stages);
        auto modelled = signal;
        // A non-zero start shows that the kernel loads the caller's state. The split into 999
        // samples and 1 then shows that it writes the state back and can go on from it.
        std::vector<T> modelState (2 * stages, T (0.25)), s (2 * stages, T (0.25));
        biquadModel (modelled, many, modelState, stages);
        std::vector<T> filtered = signal;
        kernel.vBiquadProcess (filtered.data(), 999, many.data(), s.data(), stages);
        kernel.vBiquadProcess (filtered.data() + 999, 1, many.data(), s.data(), stages);
        EXPECT_EQ (firstDifference (modelled, filtered), -1) << typeName<T>() << " " << stages << " sections";
        EXPECT_EQ (firstDifference (modelState, s), -1) << typeName<T>() << " state of " << stages << " sections";
    }

    // No samples or no sections: nothing read or written.
    std::vector<T> untouched = signal, keep = { T (1), T (2), T (3), T (4) };
    kernel.vBiquadProcess (untouched.data(), 0, c.data(), keep.data(), 2);
    kernel.vBiquadProcess (untouched.data(), total, c.data(), keep.data(), 0);
    EXPECT_EQ (untouched, signal);
    EXPECT_EQ (keep, (std::vector<T> { T (1), T (2), T (3), T (4) }));
}

TEST_P (WideFilterKernels, BiquadMatchesItsFusedStepsAcrossCallsAndSections)
{
    checkBiquad<float> (kernel());
    checkBiquad<double> (kernel());
}

//==============================================================================
// Convolution and decimation

/** Output n of signal x: Σ x[n·D + k] × tap(k), with `lanes` outputs per
    group and taps per step. */
template <typename T, typename Tap>
std::vector<T> firModel (const T* x, std::ptrdiff_t D, Tap tap, unsigned N, unsigned P, unsigned lanes)
{
    std::vector<T> out (N);
    // Outputs within whole groups sum their taps in lanes; the remaining outputs, and the taps
    // past the last whole vector, are plain fused chains. With 8 lanes and 35 taps, 32 go through
    // the lanes and three are chained onto their sum.
    const unsigned grouped = N - N % lanes, vectorTaps = P - P % lanes;
    for (unsigned n = 0; n < N; ++n)
    {
        // The signed product lets D be negative, in which case x points at the first output's
        // window and later windows lie before it.
        const T* w = x + static_cast<std::ptrdiff_t> (n) * D;
        T s = T (0);
        unsigned from = 0;
        if (n < grouped)
        {
            // With fewer taps than lanes the accumulators stay zero and the chain below starts
            // from 0, so a grouped output then equals an ungrouped one.
            std::vector<T> acc (lanes, T (0));
            for (unsigned k0 = 0; k0 < vectorTaps; k0 += lanes)
                for (unsigned l = 0; l < lanes; ++l)
                    acc[l] = fma (tap (k0 + l), w[k0 + l], acc[l]);
            s = acrossLanes (acc);
            from = vectorTaps;
        }
        for (unsigned k = from; k < P; ++k)
            s = fma (w[k], tap (k), s);
        out[n] = s;
    }
    return out;
}

// Counts below, at and above the widths 4, 8 and 16, and 35, which leaves three taps over for each
// of them. Zero taps must give zero outputs.
constexpr unsigned tapCounts[] = { 0, 1, 3, 4, 7, 8, 9, 16, 17, 35 };

template <typename T>
void checkConv (const TWKSIMD& kernel)
{
    const unsigned lanes = narrowFilterLanes<T>;
    for (const int fs : { 1, -1, 3 })
    {
        for (const unsigned P : tapCounts)
        {
            // Just enough elements for P taps spaced |fs| apart, 103 for 35 taps at stride 3. No
            // taps is handled apart because P - 1 would wrap.
            const auto stored = noise<T> (P == 0 ? 0 : (P - 1) * std::abs (fs) + 1, 20 + P);
            // A negative stride walks down from the last element. This start fits stride -1, the
            // one negative stride used.
            const std::ptrdiff_t first = fs < 0 && P > 0 ? P - 1 : 0;
            for (const unsigned N : { 0u, 1u, lanes - 1, lanes, lanes + 1, 3 * lanes + 2 })
            {
                const auto x = noise<T> (N == 0 ? 0 : N + P - 1, 40 + N + P);
                const auto expected = firModel (x.data(), 1, [&] (unsigned k) { return stored[first + std::ptrdiff_t (k) * fs]; }, N, P, lanes);
                for (unsigned misaligned = 0; misaligned < 3; ++misaligned)
                {
                    TestBuffer<T> xb (x, misaligned == 0), fb (stored, misaligned == 1 ? 3 : 0), out (N, misaligned == 2);
                    // The strides 7 and -2 must have no effect: the model steps through input and
                    // output one element at a time, and the buffers are sized for that.
                    kernel.vConv (xb.data(), 7, P == 0 ? nullptr : fb.data() + first, fs, out.data(), -2, N, P);
                    EXPECT_EQ (firstDifference (expected, out.values()), -1)
                        << typeName<T>() << " stride " << fs << " P " << P << " N " << N << " misaligned " << misaligned;
                }
            }
        }
    }
}

TEST_P (WideFilterKernels, ConvolutionFollowsItsFusedOrderForEveryFilterStride)
{
    checkConv<float> (kernel());
    checkConv<double> (kernel());
}

// The zero-latency convolver's use: a filter of hundreds of taps over runs of
// outputs long enough for the widest passes, plus the outputs past them, with
// the input's last element (or, for a reversed filter, the filter's first)
// against an unreadable page, so a pass that reads one element too far faults.
template <typename T>
void checkLongConv (const TWKSIMD& kernel)
{
    const unsigned lanes = narrowFilterLanes<T>;
    for (const int fs : { 1, -1, 3 })
    {
        for (const unsigned P : { 8u, 35u, 256u })
        {
            const auto stored = noise<T> ((P - 1) * std::abs (fs) + 1, 120 + P);
            const std::ptrdiff_t first = fs < 0 ? P - 1 : 0;
            // For the reversed filter the last tap is element 0, right at the page edge, so
            // loading a whole vector below it faults.
            PageGuardedArray<T> filter (stored.size(), PageEdge::start);
            filter.fill (stored);
            for (const unsigned N : { 16u, 32u, 45u, 61u, 96u })
            {
                // The last tap of the last output reads element N + P - 2, the final one, which
                // leaves no slack for a wide load.
                const auto x = noise<T> (N + P - 1, 140 + N + P);
                PageGuardedArray<T> input (x.size());
                input.fill (x);
                const auto expected = firModel (x.data(), 1, [&] (unsigned k) { return stored[first + std::ptrdiff_t (k) * fs]; }, N, P, lanes);
                std::vector<T> out (N);
                kernel.vConv (input.data(), 1, filter.data() + first, fs, out.data(), 1, N, P);
                EXPECT_EQ (firstDifference (expected, out), -1) << typeName<T>() << " stride " << fs << " P " << P << " N " << N;
            }
        }
    }
}

TEST_P (WideFilterKernels, LongFiltersOverManyOutputsKeepTheFusedOrderAndReadOnlyTheirInput)
{
    checkLongConv<float> (kernel());
    checkLongConv<double> (kernel());
}

template <typename T>
void checkDownsample (const TWKSIMD& kernel, unsigned lanes)
{
    // Covers steps through the input of one, of several elements, and backwards.
    for (const int D : { 1, 2, 5, -3 })
    {
        for (const unsigned P : tapCounts)
        {
            const auto filter = noise<T> (P, 60 + P);
            for (const unsigned N : { 0u, 1u, lanes - 1, lanes, lanes + 1, 2 * lanes + 3 })
            {
                // From the lowest window's start to the highest window's end: (N - 1) steps of |D|
                // plus the P taps of one window.
                const unsigned span = N == 0 ? 0 : (N - 1) * std::abs (D) + P;
                // Different signals for the two channels, so vDownsample2 cannot pass with its
                // channels swapped.
                const auto x1 = noise<T> (span, 70 + N), x2 = noise<T> (span, 80 + N);
                // For a negative D the first output's window is the highest one. With D = -3 and N
                // = 19 it starts at element 54, and the last output's window starts at element 0.
                const std::ptrdiff_t start = D < 0 && N > 0 ? std::ptrdiff_t (N - 1) * -D : 0;
                auto tap = [&] (unsigned k) { return filter[k]; };
                const auto expected1 = firModel (x1.data() + start, D, tap, N, P, lanes);
                const auto expected2 = firModel (x2.data() + start, D, tap, N, P, lanes);
                for (unsigned misaligned = 0; misaligned < 4; ++misaligned)
                {
                    TestBuffer<T> b1 (x1, misaligned == 0), b2 (x2, misaligned == 1 ? 5 : 0), fb (filter, misaligned == 2);
                    TestBuffer<T> o1 (N, misaligned == 3), o2 (N);
                    // An empty span, from no outputs or from one output without taps, passes null,
                    // so the kernel must not read its input then.
                    const T* in1 = span == 0 ? nullptr : b1.data() + start;
                    const T* in2 = span == 0 ? nullptr : b2.data() + start;
                    const std::string where = std::string (typeName<T>()) + " D " + std::to_string (D) + " P " + std::to_string (P) + " N "
                                              + std::to_string (N) + " misaligned " + std::to_string (misaligned);
                    kernel.vDownsample (in1, D, fb.data(), P, o1.data(), N);
                    EXPECT_EQ (firstDifference (expected1, o1.values()), -1) << "vDownsample " << where;
                    // Held to the same model as the single decimator, so handling two channels
                    // together must not change a bit of either.
                    kernel.vDownsample2 (in1, in2, D, fb.data(), P, o1.data(), o2.data(), N);
                    EXPECT_EQ (firstDifference (expected1, o1.values()), -1) << "vDownsample2 first " << where;
                    EXPECT_EQ (firstDifference (expected2, o2.values()), -1) << "vDownsample2 second " << where;
                }
            }
        }
    }
}

TEST_P (WideFilterKernels, DecimationFollowsItsFusedOrderInTheClasssWidth)
{
    checkDownsample<float> (kernel(), widestLanes<float>());
    checkDownsample<double> (kernel(), widestLanes<double>());
}

template <typename T>
void checkReversedAndDecimatedConvolution (const TWKSIMD& kernel, bool sameBlocks)
{
    for (const unsigned P : tapCounts)
    {
        const auto h = noise<T> (P, 90 + P);
        std::vector<T> reversed (h.rbegin(), h.rend());
        const unsigned N = 45;
        const auto x = noise<T> (N + P, 95 + P);
        std::vector<T> backwards (N), forwards (N), decimated (N);
        // Starting at the last tap with stride -1 visits the same values in the same order as the
        // reversed copy does with stride 1, so even the roundings must agree.
        kernel.vConv (x.data(), 1, P == 0 ? nullptr : h.data() + P - 1, -1, backwards.data(), 1, N, P);
        kernel.vConv (x.data(), 1, reversed.data(), 1, forwards.data(), 1, N, P);
        EXPECT_EQ (firstDifference (forwards, backwards), -1) << typeName<T>() << " P " << P;

        // The decimator by 1 sums as the convolution does wherever its
        // blocks are the convolution's, and every filter shorter than a
        // vector is one fused chain per output in both.
        kernel.vDownsample (x.data(), 1, reversed.data(), P, decimated.data(), N);
        if (sameBlocks || P < narrowFilterLanes<T>)
        {
            EXPECT_EQ (firstDifference (forwards, decimated), -1) << typeName<T>() << " P " << P;
        }
    }
}

TEST_P (WideFilterKernels, ReversedFilterEqualsForwardOnReversedTapsAndDecimatingByOneEqualsConvolution)
{
    // Only the 256-bit class sums decimated outputs in the convolution's lanes. The 512-bit one
    // folds wider accumulators, so there the comparison is limited to filters shorter than a
    // 256-bit vector.
    checkReversedAndDecimatedConvolution<float> (kernel(), ! is512());
    checkReversedAndDecimatedConvolution<double> (kernel(), ! is512());
}

TEST_P (WideFilterKernels, TheTwoClassesAgreeWhereTheyShareTheirLoops)
{
    // A second kernel of the 256-bit class, whatever the parameter; in the AVX2FMA run the class
    // is compared with itself.
    const auto narrow = vTWK_createKernel (TWKKernelClass::AVX2FMA);
    const auto x = noise<double> (300, 1), t = noise<double> (50, 2);
    // Positions run from -1 to about 45.1, so the highest centre is 45 and its upper neighbour
    // stays within the 50 entries.
    std::vector<double> positions (99);
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = 0.47 * double (i) - 1.0;
    std::vector<double> mine (99), theirs (99);
    kernel().vInterpQuad (t.data(), positions.data(), mine.data(), 99);
    narrow->vInterpQuad (t.data(), positions.data(), theirs.data(), 99);
    EXPECT_EQ (firstDifference (theirs, mine), -1) << "vInterpQuad";
    kernel().vConv (x.data(), 1, t.data(), 1, mine.data(), 1, 99, 50);
    narrow->vConv (x.data(), 1, t.data(), 1, theirs.data(), 1, 99, 50);
    EXPECT_EQ (firstDifference (theirs, mine), -1) << "vConv";
    // Three taps are fewer than the four doubles of a 256-bit vector, so each output is one fused
    // chain in both classes. Longer filters would be summed in a different number of lanes and
    // could differ in the last bits.
    kernel().vDownsample (x.data(), 2, t.data(), 3, mine.data(), 99);
    narrow->vDownsample (x.data(), 2, t.data(), 3, theirs.data(), 99);
    EXPECT_EQ (firstDifference (theirs, mine), -1) << "vDownsample with fewer taps than a vector";
}

// Classes other than the two fused ones are skipped in SetUp.
LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (WideFilterKernels);
} // namespace
