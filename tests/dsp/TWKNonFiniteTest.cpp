/*
 * Holds the block scan and the in-place replacement of non-finite samples to std::isfinite, for
 * float and double. Each block is scanned first and changed second, since the replacement would
 * hide what the scan has to find.
 */
#include "dsp/TWKNonFinite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
template <typename T>
std::vector<T> oddValues()
{
    using L = std::numeric_limits<T>;
    return { T (0), -T (0), T (1), L::denorm_min(), -L::min(), L::max(), -L::max(), L::lowest(),
             L::infinity(), -L::infinity(), L::quiet_NaN(), -L::quiet_NaN(), L::signaling_NaN() };
}

// A plain comparison would treat 0 and -0 as equal and a NaN as unequal to itself.
template <typename T>
bool sameBits (T a, T b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}
} // namespace

template <typename T>
class TWKNonFiniteTyped : public ::testing::Test
{
};

using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (TWKNonFiniteTyped, SampleTypes);

// Every odd value at every position of blocks of several lengths (the loops
// may run in vector steps with a scalar rest).
TYPED_TEST (TWKNonFiniteTyped, FindsAndZeroesExactlyTheNaNsAndInfinities)
{
    using T = TypeParam;
    // A length of 17 leaves a remainder of one after steps of 4, 8 or 16 samples.
    for (unsigned n : { 1u, 3u, 8u, 17u, 64u })
        for (T odd : oddValues<T>())
            for (unsigned position = 0; position < n; ++position)
            {
                std::vector<T> block (n, T (0.25));
                block[position] = odd;
                const bool finite = std::isfinite (odd);
                SCOPED_TRACE (testing::Message() << odd << " at " << position << " of " << n);

                EXPECT_EQ (TWKNonFinite::allFinite (block.data(), n), finite);
                // The return value tells whether anything was replaced, so it is the opposite of
                // the scan's answer.
                EXPECT_EQ (TWKNonFinite::replaceByZero (block.data(), n), ! finite);
                EXPECT_TRUE (sameBits (block[position], finite ? odd : T (0)));
                for (unsigned i = 0; i < n; ++i)
                    EXPECT_TRUE (i == position || block[i] == T (0.25)) << "at " << i;
            }
}

TYPED_TEST (TWKNonFiniteTyped, AnEmptyBlockIsFiniteAndLeftAlone)
{
    // With a NaN behind the pointer, a read despite the length of 0 would turn the scan false, and
    // a write would lose the NaN.
    TypeParam sentinel = std::numeric_limits<TypeParam>::quiet_NaN();
    EXPECT_TRUE (TWKNonFinite::allFinite (&sentinel, 0));
    EXPECT_FALSE (TWKNonFinite::replaceByZero (&sentinel, 0));
    EXPECT_TRUE (std::isnan (sentinel));
}
