/*
 * Checks TWKArray as an owning, aligned buffer whose storage is null when its count is zero. The
 * typed tests run the same construction, access, assignment and release steps for six element
 * types, comparing bits where == would hide a difference. Plain tests add floating-point clearing
 * and the state after a failed allocation. The parameterised tests then make each kernel class
 * active in turn, because the active class decides the alignment of new blocks, while blocks
 * already allocated stay where they are.
 */
#include "vector/TWKArray.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"
#include "tests/support/KernelClassTest.h"
#include "tests/support/Sanitizers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{
// The storage address as an integer, so that a remainder by the alignment can be taken.
template <typename T>
std::uintptr_t address (const TWKArray<T>& array)
{
    return reinterpret_cast<std::uintptr_t> (array.data());
}

// Values each element type must survive a fill with: extremes, signs, and for
// the floating types the special values a naive fill might canonicalise.
template <typename T>
std::vector<T> fillValues()
{
    using L = std::numeric_limits<T>;
    // lowest() and not min(), which for floating types is the smallest positive normal value. For
    // unsigned types it repeats zero.
    std::vector<T> values { T (0), T (1), L::max(), L::lowest() };
    if constexpr (L::is_signed)
        values.push_back (T (-7));
    if constexpr (! L::is_integer)
    {
        // Negative zero equals zero under ==, and the NaN below equals nothing, so tests using
        // these values must compare bits.
        values.push_back (T (-0.0));
        values.push_back (T (2.5));
        values.push_back (L::infinity());
        values.push_back (L::quiet_NaN());
        values.push_back (L::denorm_min());
    }
    if constexpr (sizeof (T) == 1)
        values.push_back (T ('x'));
    return values;
}

// Holds no state; it exists so that the typed tests can be instantiated once for each type in the
// list below.
template <typename T>
class TWKArrayTyped : public ::testing::Test
{
};

using ArrayElementTypes = ::testing::Types<float, double, unsigned int, int, char, short>;
TYPED_TEST_SUITE (TWKArrayTyped, ArrayElementTypes);
} // namespace

TYPED_TEST (TWKArrayTyped, ZeroCountsGiveEmptyArraysWithoutStorage)
{
    using T = TypeParam;
    // The second argument selects the constructor: a bool is the zeroing flag, a T is the fill
    // value. With a count of zero neither may allocate.
    const TWKArray<T> arrays[] = { TWKArray<T>(), TWKArray<T> (0u, true), TWKArray<T> (0u, false), TWKArray<T> (0u, T (3)) };

    for (const auto& array : arrays)
    {
        EXPECT_EQ (array.size(), 0u);
        EXPECT_TRUE (array.empty());
        EXPECT_EQ (array.data(), nullptr);
        EXPECT_EQ (array.begin(), array.end());
    }
}

TYPED_TEST (TWKArrayTyped, FillSetsEveryElementToTheValueForEachElementType)
{
    using T = TypeParam;

    // The counts fall on and beside vector widths, so both whole vectors and leftovers are filled.
    // With 16 float lanes, 67 is four vectors and 3 elements over, and 3 is leftovers alone.
    for (unsigned int n : { 1u, 3u, 4u, 5u, 17u, 64u, 67u })
    {
        for (T value : fillValues<T>())
        {
            TWKArray<T> constructed (n, value);
            // Zeroed first, so an element that fill() misses still reads as zero and shows up
            // against the nonzero values.
            TWKArray<T> filled (n, true);
            filled.fill (value);

            // Stops before the loop would index past the end of an array that is too short.
            ASSERT_EQ (constructed.size(), n);
            for (unsigned int i = 0; i < n; ++i)
            {
                EXPECT_TRUE (sameBits (constructed[i], value)) << "constructor, n " << n << ", element " << i;
                EXPECT_TRUE (sameBits (filled[i], value)) << "fill, n " << n << ", element " << i;
            }
        }
    }
}

TYPED_TEST (TWKArrayTyped, ZeroFlagClearsEveryByte)
{
    using T = TypeParam;
    const TWKArray<T> array (9u, true);

    for (T element : array)
        EXPECT_TRUE (sameBits (element, T (0)));
}

TYPED_TEST (TWKArrayTyped, AtReachesTheLastElementAndThrowsPastIt)
{
    using T = TypeParam;
    TWKArray<T> array (5u, true);
    array[4] = T (9);
    const TWKArray<T>& constArray = array;

    EXPECT_EQ (array.at (4), T (9));
    EXPECT_EQ (constArray.at (4), T (9));

    // Index 5 equals the size and is the first invalid one. The largest value catches a check that
    // adds before comparing, since index + 1 would wrap to 0 and pass.
    for (unsigned long index : { 5ul, 6ul, std::numeric_limits<unsigned long>::max() })
    {
        try
        {
            array.at (index);
            ADD_FAILURE() << "no exception for index " << index;
        }
        catch (const std::out_of_range& e)
        {
            EXPECT_STREQ (e.what(), "TWKArray::at() : index is out of range");
        }
        EXPECT_THROW (constArray.at (index), std::out_of_range);
    }

    // An empty array has no valid index, not even 0.
    EXPECT_THROW (TWKArray<T>().at (0), std::out_of_range);
    EXPECT_EQ (array.size(), 5u);
}

TYPED_TEST (TWKArrayTyped, AssignmentKeepsStorageOnlyWhenCountsAreEqual)
{
    using T = TypeParam;
    TWKArray<T> source (5u, true);
    for (unsigned int i = 0; i < 5; ++i)
        source[i] = T (i + 1);

    TWKArray<T> sameCount (5u, true);
    // With equal counts the elements are copied into the existing block, so pointers taken before
    // the assignment stay valid.
    const T* sameCountStorage = sameCount.data();
    sameCount = source;
    EXPECT_EQ (sameCount.data(), sameCountStorage);

    // Going from 3 to 5 elements needs another block. It must differ from the source's, or both
    // arrays would own the same storage.
    TWKArray<T> otherCount (3u, true);
    otherCount = source;
    EXPECT_NE (otherCount.data(), source.data());
    ASSERT_EQ (otherCount.size(), 5u);

    for (unsigned int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (sameCount[i], T (i + 1));
        EXPECT_EQ (otherCount[i], T (i + 1));
    }

    otherCount = TWKArray<T>();
    EXPECT_EQ (otherCount.size(), 0u);
    EXPECT_EQ (otherCount.data(), nullptr);

    const T* sourceStorage = source.data();
    // Self-assignment is a case of equal counts: the block must survive with its contents, so
    // back() still reads 5. Releasing the storage before copying would lose them.
    auto& self = source;
    source = self;
    EXPECT_EQ (source.data(), sourceStorage);
    EXPECT_EQ (source.size(), 5u);
    EXPECT_EQ (source.back(), T (5));
}

TYPED_TEST (TWKArrayTyped, CopiesOwnTheirStorageAndMovingCopies)
{
    using T = TypeParam;
    TWKArray<T> source (4u, T (2));

    TWKArray<T> copy (source);
    EXPECT_NE (copy.data(), source.data());
    // Writing through the copy must leave the source at 2, which shows that the storage is not
    // shared.
    copy[1] = T (7);
    EXPECT_EQ (source[1], T (2));

    TWKArray<T> moved (std::move (source));
    EXPECT_EQ (source.size(), 4u); // no move operations: the source keeps its elements
    EXPECT_NE (moved.data(), source.data());
    EXPECT_EQ (moved[3], T (2));

    EXPECT_EQ (TWKArray<T> (TWKArray<T>()).data(), nullptr);
}

TYPED_TEST (TWKArrayTyped, AllocateAndFreeReportAndLeaveTheDocumentedStates)
{
    using T = TypeParam;
    TWKArray<T> array (5u, true);

    // The result is not a success flag: it is false once storage for 3 elements is held and true
    // when a count of 0 leaves the array empty. Failure is reported by an exception instead.
    EXPECT_FALSE (array.allocateArray (3));
    EXPECT_EQ (array.size(), 3u);
    EXPECT_NE (array.data(), nullptr);

    EXPECT_TRUE (array.allocateArray (0));
    EXPECT_EQ (array.size(), 0u);
    EXPECT_EQ (array.data(), nullptr);

    array.allocateArray (2);
    array.freeArray();
    EXPECT_EQ (array.size(), 0u);
    EXPECT_EQ (array.data(), nullptr);
    // Freeing twice is allowed, since the first call leaves a null pointer and a zero count.
    array.freeArray();
    EXPECT_TRUE (array.empty());
}

TYPED_TEST (TWKArrayTyped, ClearAndFillOnAnEmptyArrayDoNothing)
{
    using T = TypeParam;
    TWKArray<T> array;
    array.clear();
    array.fill (T (1));
    EXPECT_TRUE (array.empty());
    EXPECT_EQ (array.data(), nullptr);
}

TYPED_TEST (TWKArrayTyped, IterationConversionAndEndsFollowIndexOrder)
{
    using T = TypeParam;
    TWKArray<T> array (4u, true);
    // Distinct values, so an iteration in the wrong order cannot pass.
    for (unsigned int i = 0; i < 4; ++i)
        array[i] = T (10 + i);

    std::vector<T> seen (array.begin(), array.end());
    EXPECT_EQ (seen, (std::vector<T> { T (10), T (11), T (12), T (13) }));
    EXPECT_EQ (array.front(), T (10));
    EXPECT_EQ (array.back(), T (13));

    T* writable = array;
    // The cast to const selects the conversion available on a const array, whereas the line above
    // uses the writable one.
    const T* readable = static_cast<const TWKArray<T>&> (array);
    EXPECT_EQ (writable, array.data());
    EXPECT_EQ (readable, array.data());
}

// Clearing has to store zeros. Multiplying by zero would leave NaN as NaN and turn -1.0 into -0.0,
// and both would fail the bit comparison.
TEST (TWKArray, ClearTurnsNegativeZeroAndNaNIntoPositiveZero)
{
    TWKArray<float> floats (3u, true);
    floats[0] = -0.0f;
    floats[1] = std::numeric_limits<float>::quiet_NaN();
    floats[2] = -1.0f;
    TWKArray<double> doubles (2u, -0.0);
    doubles[1] = std::numeric_limits<double>::quiet_NaN();

    floats.clear();
    doubles.clear();

    for (float x : floats)
        EXPECT_TRUE (sameBits (x, 0.0f));
    for (double x : doubles)
        EXPECT_TRUE (sameBits (x, 0.0));
    EXPECT_EQ (floats.size(), 3u);
}

TEST (TWKArray, DocumentedValueConstructionsHoldTheirValues)
{
    // true is the zeroing flag here and not a value converted to float, so the elements are 0.0
    // and not 1.0.
    const TWKArray<float> zeros (5u, true);
    const TWKArray<double> halves (3u, 2.5);
    const TWKArray<int> negatives (4u, -7);
    const TWKArray<char> letters (3u, 'x');

    EXPECT_EQ (std::vector<float> (zeros.begin(), zeros.end()), std::vector<float> (5, 0.0f));
    EXPECT_EQ (std::vector<double> (halves.begin(), halves.end()), std::vector<double> (3, 2.5));
    EXPECT_EQ (std::vector<int> (negatives.begin(), negatives.end()), std::vector<int> (4, -7));
    EXPECT_EQ (std::vector<char> (letters.begin(), letters.end()), std::vector<char> (3, 'x'));
}

TEST (TWKArray, FailedAllocationThrowsBadAllocAndLeavesTheArrayEmpty)
{
#if defined(LUMENFOLD_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer aborts on an allocation it cannot serve";
#else
    // Starts with two elements, so the checks after the failure show that the old count and
    // pointer were reset and not left behind.
    TWKArray<double> array (2u, true);
    const unsigned int hugeCount = std::numeric_limits<unsigned int>::max(); // 32 GiB of doubles

    bool threw = false;
    try
    {
        array.allocateArray (hugeCount);
    }
    catch (const std::bad_alloc&)
    {
        threw = true;
    }

    // A system that overcommits memory may grant the request. The failure path cannot be observed
    // then, so the test is skipped and not failed.
    if (! threw)
        GTEST_SKIP() << "this system granted 32 GiB of address space";

    EXPECT_EQ (array.size(), 0u);
    EXPECT_EQ (array.data(), nullptr);
    EXPECT_THROW (TWKArray<double> (hugeCount, false), std::bad_alloc);
#endif
}

namespace
{
// Each kernel class the active one in turn.
class TWKArrayUnderKernelClass : public ActiveKernelClassTest
{
};

// Expected alignment in bytes, written out separately from vTWK_alignment() so that the two can be
// compared. The default covers the three classes with 256-bit registers.
unsigned expectedAlignment (TWKKernelClass kernelClass)
{
    switch (kernelClass)
    {
        case TWKKernelClass::SSE41: return 16;
        case TWKKernelClass::AVX512F: return 64;
        default: return 32;
    }
}

// Covers the ways an array gets storage: both filling constructors, allocateArray(), copying and
// assignment. Small blocks count too: a single char must still start on a 64-byte boundary under
// TWKAVX512F.
template <typename T>
void expectAlignedAllocations (unsigned alignment)
{
    for (unsigned int n : { 1u, 2u, 3u, 5u, 17u, 100u })
    {
        TWKArray<T> zeroed (n, true), filled (n, T (1)), allocated;
        allocated.allocateArray (n);
        // One element more than the source, so the assignment below cannot keep this block and has
        // to allocate.
        TWKArray<T> copied (zeroed), assigned (n + 1, true);
        assigned = filled;

        for (const TWKArray<T>* array : { &zeroed, &filled, &allocated, &copied, &assigned })
            EXPECT_EQ (address (*array) % alignment, 0u) << "n " << n << ", element size " << sizeof (T);
    }
}
} // namespace

TEST_P (TWKArrayUnderKernelClass, StorageStartsOnTheActiveClassesAlignment)
{
    const unsigned alignment = expectedAlignment (GetParam());
    // Confirms that the class under test is the active one. Otherwise the remainders below would
    // be taken by the wrong unit.
    ASSERT_EQ (vTWK_alignment(), alignment);

    expectAlignedAllocations<float> (alignment);
    expectAlignedAllocations<double> (alignment);
    expectAlignedAllocations<unsigned int> (alignment);
    expectAlignedAllocations<int> (alignment);
    expectAlignedAllocations<char> (alignment);
    expectAlignedAllocations<short> (alignment);
}

TEST_P (TWKArrayUnderKernelClass, StorageKeepsItsAlignmentWhenTheActiveClassChanges)
{
    // Read before the reset, because afterwards the function may answer for a different class.
    const unsigned alignment = vTWK_alignment();
    TWKArray<float> early (7u, 1.5f);
    TWKArray<float> sameCount (7u, true);
    const float* storage = early.data();

    vTWK_wrapperReset();

    EXPECT_EQ (early.data(), storage);
    EXPECT_EQ (address (early) % alignment, 0u);
    // Assignment does not realign a kept block. An array made under a 16-byte class can therefore
    // outlive the switch to a wider one, and its address need not meet the new class's alignment.
    early = sameCount; // equal counts: the old block stays
    EXPECT_EQ (early.data(), storage);
}

LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (TWKArrayUnderKernelClass);
