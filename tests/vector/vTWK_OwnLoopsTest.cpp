/*
 * Checks the vTWK_ functions for predicates, running maxima, flushing of subnormals, rotation,
 * scalar minimum, complex multiply-add, table look-up and crossover responses, each for float and
 * double. The focus is on edge cases such as NaN, signed zeros, zero counts, in-place use and
 * positions off the end of a table. Several tests loop over rows of input and expected output.
 * Where NaN or the sign of zero matters in a whole vector, sameValues compares it, because plain
 * equality rejects matching NaNs and accepts −0 for +0.
 */
#include "vector/vTWK_OwnLoops.h"

#include "tests/support/ErrorText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
template <typename T>
constexpr T quietNan() { return std::numeric_limits<T>::quiet_NaN(); }

template <typename T>
constexpr T infinity() { return std::numeric_limits<T>::infinity(); }

/** Element-wise equality that treats two NaNs as equal. */
template <typename T>
::testing::AssertionResult sameValues (const std::vector<T>& expected, const std::vector<T>& actual)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "sizes differ";
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const bool bothNaN = std::isnan (expected[i]) && std::isnan (actual[i]);
        // Comparing the sign bits makes +0 and −0 differ, which == alone would not. Two NaNs match
        // whatever their signs or payloads.
        if (! bothNaN && ! (expected[i] == actual[i] && std::signbit (expected[i]) == std::signbit (actual[i])))
            return ::testing::AssertionFailure() << "at " << i << ": expected " << expected[i] << ", got " << actual[i];
    }
    return ::testing::AssertionSuccess();
}
} // namespace

template <typename T>
class vTWK_OwnLoops : public testing::Test
{
};

using ElementTypes = testing::Types<float, double>;
TYPED_TEST_SUITE (vTWK_OwnLoops, ElementTypes);

TYPED_TEST (vTWK_OwnLoops, PredicatesUseIeeeComparisons)
{
    using T = TypeParam;
    struct Row
    {
        const char* what;
        std::vector<T> a;
        std::vector<T> b;
        bool isZero, equals, containsNaN;
    };
    // An empty array counts as zero and equal and holds no NaN. The zero-then-NaN row has
    // identical contents on both sides and still expects inequality, since NaN equals nothing,
    // itself included. 1e-30 is a normal number in both precisions and must differ from 0.
    const std::vector<Row> rows {
        { "empty", {}, {}, true, true, false },
        { "+0 and -0", { 0, T (-0.0) }, { T (-0.0), 0 }, true, true, false },
        { "zero then NaN", { 0, quietNan<T>() }, { 0, quietNan<T>() }, false, false, true },
        { "infinities are numbers", { 1, infinity<T>(), -infinity<T>() }, { 1, infinity<T>(), -infinity<T>() }, false, true, false },
        { "one differs at the end", { 0, 0, 0 }, { 0, 0, T (1e-30) }, true, false, false },
        { "NaN with the sign bit", { 1, -quietNan<T>() }, { 1, 2 }, false, false, true },
    };
    for (const Row& row : rows)
    {
        const unsigned n = unsigned (row.a.size());
        EXPECT_EQ (vTWK_isZero (row.a.data(), n), row.isZero) << row.what;
        EXPECT_EQ (vTWK_equals (row.a.data(), row.b.data(), n), row.equals) << row.what;
        EXPECT_EQ (vTWK_containsNaN (row.a.data(), n), row.containsNaN) << row.what;
    }
}

TYPED_TEST (vTWK_OwnLoops, RunningMaximaFromEitherEnd)
{
    using T = TypeParam;
    struct Row
    {
        const char* what;
        std::vector<T> x;
        bool magnitude, reverse;
        std::vector<T> expected;
    };
    // The maximum is kept unless the next value compares greater. A NaN met later never does and
    // is passed over; a NaN met first becomes the maximum, and nothing exceeds it. Reverse starts
    // at the last element: 4, 1, 3, 2 is read as 2, 3, 1, 4 and lands as 4, 3, 3, 2.
    const std::vector<Row> rows {
        { "forwards", { 1, 3, 2, 5 }, false, false, { 1, 3, 3, 5 } },
        { "reverse is a suffix maximum", { 1, 3, 2, 5 }, false, true, { 5, 5, 5, 5 } },
        { "reverse", { 4, 1, 3, 2 }, false, true, { 4, 3, 3, 2 } },
        { "a later NaN is skipped", { 1, quietNan<T>(), 0 }, false, false, { 1, 1, 1 } },
        { "a first NaN spreads", { quietNan<T>(), 1, 2 }, false, false, { quietNan<T>(), quietNan<T>(), quietNan<T>() } },
        { "a last NaN spreads backwards", { 2, 1, quietNan<T>() }, false, true, { quietNan<T>(), quietNan<T>(), quietNan<T>() } },
        { "magnitudes", { -4, 2, -5 }, true, false, { 4, 4, 5 } },
        { "magnitudes reversed", { -4, 2, -1 }, true, true, { 4, 2, 1 } },
        { "magnitude of -0 is +0", { T (-0.0) }, true, false, { 0 } },
        { "one element", { -7 }, false, true, { -7 } },
    };
    for (const Row& row : rows)
    {
        const unsigned n = unsigned (row.x.size());
        std::vector<T> y (n, T (42));
        if (row.magnitude)
            vTWK_vRunningMaxMag (row.x.data(), y.data(), n, row.reverse);
        else
            vTWK_vRunningMax (row.x.data(), y.data(), n, row.reverse);
        EXPECT_TRUE (sameValues (row.expected, y)) << row.what;

        std::vector<T> inPlace = row.x;
        if (row.magnitude)
            vTWK_vRunningMaxMag (inPlace.data(), inPlace.data(), n, row.reverse);
        else
            vTWK_vRunningMax (inPlace.data(), inPlace.data(), n, row.reverse);
        EXPECT_TRUE (sameValues (row.expected, inPlace)) << row.what << " in place";
    }

    // With a zero count not even a first or last element exists, so storing a starting maximum
    // before testing the count could touch memory outside the array.
    T untouched = 42;
    vTWK_vRunningMax (&untouched, &untouched, 0, false);
    vTWK_vRunningMaxMag (&untouched, &untouched, 0, true);
    EXPECT_EQ (untouched, T (42));
}

TYPED_TEST (vTWK_OwnLoops, UndenormalizeFlushesZerosAndSubnormalsToPlusZero)
{
    using T = TypeParam;
    const T smallestNormal = std::numeric_limits<T>::min();
    const T smallestSubnormal = std::numeric_limits<T>::denorm_min();
    // Half the smallest normal number is subnormal, and its negative must become +0 rather than
    // −0; the smallest normal itself must survive.
    const std::vector<T> x { T (-0.0), smallestSubnormal, -smallestNormal / 2, smallestNormal, -smallestNormal, quietNan<T>(), infinity<T>(), -infinity<T>(), T (1.5) };
    const std::vector<T> expected { 0, 0, 0, smallestNormal, -smallestNormal, quietNan<T>(), infinity<T>(), -infinity<T>(), T (1.5) };

    // Long enough for vector passes, and the same in place.
    std::vector<T> longInput, longExpected;
    // Nine repeats of nine values make 81 elements, one more than a multiple of 2, 4 or 8, so
    // vector loops of those widths leave a tail. The odd period also moves each value through
    // different lanes.
    for (int repeat = 0; repeat < 9; ++repeat)
    {
        longInput.insert (longInput.end(), x.begin(), x.end());
        longExpected.insert (longExpected.end(), expected.begin(), expected.end());
    }
    std::vector<T> y (longInput.size(), T (42));
    vTWK_vUndenormalize (longInput.data(), y.data(), unsigned (y.size()));
    EXPECT_TRUE (sameValues (longExpected, y));

    std::vector<T> inPlace = longInput;
    vTWK_vUndenormalize (inPlace.data(), inPlace.data(), unsigned (inPlace.size()));
    EXPECT_TRUE (sameValues (longExpected, inPlace));
}

TYPED_TEST (vTWK_OwnLoops, CircularShiftRotatesTowardsHigherIndices)
{
    using T = TypeParam;
    const std::vector<T> src { 0, 1, 2, 3, 4 };
    struct Row
    {
        unsigned shift;
        std::vector<T> expected;
    };
    // Element i moves to (i + shift) mod 5: with shift 2, the 0 from index 0 lands at index 2 and
    // the 3 from index 3 wraps to index 0. The 9s are the prefilled destination, untouched.
    const std::vector<Row> rows {
        { 2, { 3, 4, 0, 1, 2 } },
        { 0, { 0, 1, 2, 3, 4 } },
        { 4, { 1, 2, 3, 4, 0 } },
        { 5, { 9, 9, 9, 9, 9 } }, // kept on purpose: a whole turn or more writes nothing
        { 12, { 9, 9, 9, 9, 9 } },
    };
    for (const Row& row : rows)
    {
        std::vector<T> dst (5, T (9));
        vTWK_vCircShift (src.data(), row.shift, dst.data(), 5);
        EXPECT_EQ (dst, row.expected) << "shift " << row.shift;
    }

    std::vector<T> same = src;
    EXPECT_EQ (errorText ([&] { vTWK_vCircShift (same.data(), 1u, same.data(), 5u); }), "Overlapping arrays in vTWK_vCircShift");
    EXPECT_EQ (same, src);
}

TYPED_TEST (vTWK_OwnLoops, ScalarMinimumPrefersTheScalarUnlessStrictlyGreater)
{
    using T = TypeParam;
    const std::vector<T> x { 1, 5, quietNan<T>(), 3, T (-0.0), 0 };
    std::vector<T> out (6);
    // The result is x only where the scalar is strictly greater, otherwise the scalar. Any such
    // comparison with NaN is false, so a NaN in x yields 3, while a NaN scalar yields NaN for
    // every element.
    vTWK_vsMin (x.data(), T (3), out.data(), 3);
    EXPECT_TRUE (sameValues ({ 1, 3, 3 }, std::vector<T> (out.begin(), out.begin() + 3)));

    vTWK_vsMin (x.data() + 3, T (3), out.data(), 1);
    EXPECT_EQ (out[0], T (3));

    // Equal values give the scalar: −0 against +0 keeps the scalar's sign.
    vTWK_vsMin (x.data() + 4, T (0), out.data(), 2);
    EXPECT_FALSE (std::signbit (out[0]));
    vTWK_vsMin (x.data() + 5, T (-0.0), out.data(), 1);
    EXPECT_TRUE (std::signbit (out[0]));

    vTWK_vsMin (x.data(), quietNan<T>(), out.data(), 2);
    EXPECT_TRUE (std::isnan (out[0]) && std::isnan (out[1]));
}

TYPED_TEST (vTWK_OwnLoops, PackedMultiplyAddMultipliesDcAndNyquistAsRealNumbers)
{
    using T = TypeParam;
    // Element 1 is an ordinary complex bin in both layouts.
    const T aRe[] = { 2, 1 }, aIm[] = { 3, 1 }, bRe[] = { 5, 2 }, bIm[] = { 7, -1 };

    T packedRe[] = { 0, 10 }, packedIm[] = { 0, 20 };
    // In packed mode the two parts of element 0 are independent real numbers: 2 × 5 = 10 and 3 × 7
    // = 21. Element 1 stays complex: (1 + i)(2 − i) = 3 + i, added to 10 + 20i.
    vTWK_zvMulAdd (aRe, aIm, bRe, bIm, packedRe, packedIm, 2, true);
    EXPECT_EQ (packedRe[0], T (10));
    EXPECT_EQ (packedIm[0], T (21));
    EXPECT_EQ (packedRe[1], T (13));
    EXPECT_EQ (packedIm[1], T (21));

    T plainRe[] = { 0, 10 }, plainIm[] = { 0, 20 };
    vTWK_zvMulAdd (aRe, aIm, bRe, bIm, plainRe, plainIm, 2, false);
    EXPECT_EQ (plainRe[0], T (-11));
    EXPECT_EQ (plainIm[0], T (29));
    EXPECT_EQ (plainRe[1], T (13));

    // The split-record form reads the same six arrays.
    T recordRe[] = { 1, 10 }, recordIm[] = { 1, 20 };
    const TWKSplitComplex<T> a { const_cast<T*> (aRe), const_cast<T*> (aIm) }, b { const_cast<T*> (bRe), const_cast<T*> (bIm) };
    TWKSplitComplex<T> io { recordRe, recordIm };
    vTWK_zvMulAdd (&a, &b, &io, 2, true);
    EXPECT_EQ (recordRe[0], T (11));
    EXPECT_EQ (recordIm[0], T (22));
    EXPECT_EQ (recordRe[1], T (13));

    T emptyRe[] = { 42 }, emptyIm[] = { 42 };
    // Packed mode treats element 0 apart, so a zero count has to be respected in that step as
    // well.
    vTWK_zvMulAdd (aRe, aIm, bRe, bIm, emptyRe, emptyIm, 0, true);
    EXPECT_EQ (emptyRe[0], T (42));
    EXPECT_EQ (emptyIm[0], T (42));
}

TYPED_TEST (vTWK_OwnLoops, PackedMultiplyAddPairSharesTheMultiplier)
{
    using T = TypeParam;
    const T aRe[] = { 1 }, aIm[] = { 2 }, bRe[] = { 0 }, bIm[] = { 1 }, cRe[] = { 3 }, cIm[] = { 4 };
    struct Row
    {
        bool packed;
        T o1Re, o1Im, o2Re, o2Im;
    };
    // c is the shared multiplier: o1 gains a × c and o2 gains b × c. Unpacked, (1 + 2i)(3 + 4i) =
    // −5 + 10i and i(3 + 4i) = −4 + 3i; packed, the parts multiply separately to 3, 8 and 0, 4.
    for (const Row& row : { Row { true, 3, 8, 0, 4 }, Row { false, -5, 10, -4, 3 } })
    {
        T o1Re[] = { 0 }, o1Im[] = { 0 }, o2Re[] = { 0 }, o2Im[] = { 0 };
        vTWK_zvMulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, 1, row.packed);
        EXPECT_EQ (o1Re[0], row.o1Re) << "packed " << row.packed;
        EXPECT_EQ (o1Im[0], row.o1Im) << "packed " << row.packed;
        EXPECT_EQ (o2Re[0], row.o2Re) << "packed " << row.packed;
        EXPECT_EQ (o2Im[0], row.o2Im) << "packed " << row.packed;
    }

    // Accumulates into what the outputs held.
    T o1Re[] = { 1 }, o1Im[] = { 1 }, o2Re[] = { 1 }, o2Im[] = { 1 };
    vTWK_zvMulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, 1, true);
    EXPECT_EQ (o1Re[0], T (4));
    EXPECT_EQ (o1Im[0], T (9));
    EXPECT_EQ (o2Re[0], T (1));
    EXPECT_EQ (o2Im[0], T (5));
}

TYPED_TEST (vTWK_OwnLoops, RangeMappedLookUpsReadTheMappedPositions)
{
    using T = TypeParam;
    // Squares make linear interpolation visible: position 2.5 must give (4 + 9) / 2 = 6.5, not
    // 6.25.
    const T table[] = { 0, 1, 4, 9, 16, 25, 36, 49, 64, 81, 100 };
    const T a[] = { 0, T (0.25), T (0.55), 1, -1, 2 };
    T out[6];

    // The form that holds at the ends is called with double ranges only, and if constexpr keeps
    // that call from being instantiated for float.
    if constexpr (std::is_same<T, double>::value)
    {
        // Input 0..1 onto positions 0..10: position 10 × a, held at the ends.
        vTWK_vTabi (a, TWKRange<double> { 0, 1 }, TWKRange<double> { 0, 10 }, table, 11, out, 6);
        const double expected[] = { 0, 6.5, 30.5, 100, 0, 100 };
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR (out[i], expected[i], 1e-12) << "a = " << a[i];
    }

    // The extrapolating form continues the end segments.
    vTWK_vTabiExtrp (a, TWKRange<T> { 0, 1 }, TWKRange<T> { 0, 10 }, table, 11, out, 6);
    // Input −1 maps to position −10, where the first segment's slope of 1 gives −10. Input 2 maps
    // to position 20, ten steps past the end at the last slope of 19: 100 + 190 = 290.
    const double extrapolated[] = { 0, 6.5, 30.5, 100, -10, 290 };
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR (out[i], extrapolated[i], 1e-4) << "a = " << a[i];

    // A shifted input range: input 100 reads position 2 and input 300 position 6.
    const T hertz[] = { 100, 200, 300 };
    vTWK_vTabiExtrp (hertz, TWKRange<T> { 100, 300 }, TWKRange<T> { 2, 6 }, table, 11, out, 3);
    EXPECT_NEAR (out[0], 4, 1e-4);
    EXPECT_NEAR (out[1], 16, 1e-4);
    EXPECT_NEAR (out[2], 36, 1e-4);
}

TYPED_TEST (vTWK_OwnLoops, LinkwitzRileyResponseIsHalfAtTheCutoff)
{
    using T = TypeParam;
    const double ulps = std::is_same<T, float>::value ? 1e-6 : 1e-15;
    // At the cutoff the frequency ratio is 1, and 1 / (1 + 1^order) is one half whatever the
    // order, for the high pass as well.
    for (const double order : { 2.0, 4.0, 8.0 })
    {
        for (const bool highPass : { false, true })
        {
            const T f[] = { 1000 };
            T out[1];
            vTWK_vLinkwitzRileyResp (T (1000), T (order), highPass, f, out, 1);
            EXPECT_NEAR (out[0], 0.5, 4 * ulps) << "order " << order << (highPass ? " high" : " low");
        }
    }

    // An octave above the cutoff the low pass gives 1 / (1 + 2^4) = 1 / 17, and the high pass
    // gives the same an octave below. At frequency 0 the results are compared exactly: 1 and 0.
    const T f[] = { 2000, 500, 0 };
    T low[3], high[3];
    vTWK_vLinkwitzRileyResp (T (1000), T (4), false, f, low, 3);
    vTWK_vLinkwitzRileyResp (T (1000), T (4), true, f, high, 3);
    EXPECT_NEAR (low[0], 1.0 / 17, 4 * ulps);
    EXPECT_NEAR (high[1], 1.0 / 17, 4 * ulps);
    EXPECT_NEAR (low[0] + high[0], 1.0, 8 * ulps) << "the fourth-order pair sums to one";
    EXPECT_EQ (low[2], T (1));
    EXPECT_EQ (high[2], T (0));
}
