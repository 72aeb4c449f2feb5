/*
 * Checks typed copying, overlapping moves, clearing and filling on small local arrays. Several
 * arrays run past the requested count, so a write beyond it would change a known neighbour. Copy,
 * clear and fill are also called with null pointers and a zero count, which they must accept.
 */
#include "vector/vTWK_Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
template <typename T>
class VTWKCopy : public ::testing::Test
{
};

using CopiedTypes = ::testing::Types<float, double, int, unsigned int, unsigned long, short, char, bool>;
TYPED_TEST_SUITE (VTWKCopy, CopiedTypes);

TYPED_TEST (VTWKCopy, CopiesExactlyTheCountAndNothingBeyond)
{
    using T = TypeParam;
    // Only 0 and 1 are used because bool is among the copied types. dst starts with the opposite
    // of each source value, so an element left uncopied shows.
    const T src[4] = { T (1), T (0), T (1), T (1) };
    T dst[5] = { T (0), T (1), T (0), T (0), T (1) };
    vTWK_vCopy (src, dst, 4);
    EXPECT_EQ (std::memcmp (src, dst, sizeof (src)), 0);
    EXPECT_EQ (dst[4], T (1));

    vTWK_vCopy (static_cast<const T*> (nullptr), static_cast<T*> (nullptr), 0);
}

TEST (VTWKMemory, ShortsConvertExactlyWithoutScaling)
{
    const short src[4] = { -32768, -1, 0, 32767 };
    float f[4] = {};
    double d[4] = {};
    vTWK_vCopy (src, f, 4);
    vTWK_vCopy (src, d, 4);
    EXPECT_EQ (std::vector<float> (f, f + 4), (std::vector<float> { -32768.0f, -1.0f, 0.0f, 32767.0f }));
    EXPECT_EQ (std::vector<double> (d, d + 4), (std::vector<double> { -32768.0, -1.0, 0.0, 32767.0 }));
}

TEST (VTWKMemory, MoveHandlesOverlappingArrays)
{
    float f[4] = { 1, 2, 3, 9 };
    // Copying forwards one element at a time would overwrite the source before it is read and give
    // 1, 1, 1, 1.
    vTWK_vMove (f, f + 1, 3);
    EXPECT_EQ (std::vector<float> (f, f + 4), (std::vector<float> { 1, 1, 2, 3 }));

    double d[4] = { 1, 2, 3, 9 };
    // Here the overlap runs the other way: copying from the end would spread the 9 through the
    // array.
    vTWK_vMove (d + 1, d, 3);
    EXPECT_EQ (std::vector<double> (d, d + 4), (std::vector<double> { 2, 3, 9, 9 }));
}

TEST (VTWKMemory, ClearLeavesAllBitsZero)
{
    float f[3] = { -1.5f, -0.0f, 7.0f };
    vTWK_vClr (f, 2);
    // −0 compares equal to 0, so only the raw bits show whether the sign bit was cleared as well.
    std::uint32_t bits[2];
    std::memcpy (bits, f, sizeof (bits));
    EXPECT_EQ (bits[0], 0u);
    EXPECT_EQ (bits[1], 0u);
    EXPECT_EQ (f[2], 7.0f);

    double d[2] = { -0.0, -2.0 };
    vTWK_vClr (d, 2);
    std::uint64_t dbits[2];
    std::memcpy (dbits, d, sizeof (dbits));
    EXPECT_EQ (dbits[0], 0u);
    EXPECT_EQ (dbits[1], 0u);

    int i[2] = { -1, 5 };
    unsigned int u[2] = { 1, 2 };
    short s[2] = { -1, 3 };
    char c[2] = { 'a', 'b' };
    vTWK_vClr (i, 2);
    vTWK_vClr (u, 1);
    vTWK_vClr (s, 2);
    vTWK_vClr (c, 1);
    EXPECT_EQ (std::vector<int> (i, i + 2), (std::vector<int> { 0, 0 }));
    EXPECT_EQ (std::vector<unsigned int> (u, u + 2), (std::vector<unsigned int> { 0, 2 }));
    EXPECT_EQ (std::vector<short> (s, s + 2), (std::vector<short> { 0, 0 }));
    EXPECT_EQ (std::vector<char> (c, c + 2), (std::vector<char> { 0, 'b' }));

    vTWK_vClr (static_cast<float*> (nullptr), 0);
}

TEST (VTWKMemory, FillsStoreTheValueIntoEachElement)
{
    unsigned int u[3] = {};
    vTWK_vFill (u, 0xDEADBEEFu, 2);
    EXPECT_EQ (std::vector<unsigned int> (u, u + 3), (std::vector<unsigned int> { 0xDEADBEEFu, 0xDEADBEEFu, 0 }));

    short s[3] = {};
    vTWK_vFill (s, short (-12345), 3);
    EXPECT_EQ (std::vector<short> (s, s + 3), (std::vector<short> { -12345, -12345, -12345 }));

    char c[3] = { 1, 1, 1 };
    vTWK_vFill (c, static_cast<char> (0x80), 2);
    // Plain char may be signed, in which case 0x80 reads as −128 and would not equal 0x80u without
    // the cast.
    EXPECT_EQ (static_cast<unsigned char> (c[0]), 0x80u);
    EXPECT_EQ (static_cast<unsigned char> (c[1]), 0x80u);
    EXPECT_EQ (c[2], 1);

    vTWK_vFill (c, 'x', 0);
    EXPECT_EQ (static_cast<unsigned char> (c[0]), 0x80u);
    vTWK_vFill (static_cast<char*> (nullptr), 'x', 0);
}
} // namespace
