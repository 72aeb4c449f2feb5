#pragma once

#include "tests/support/BitExact.h"
#include "tests/support/RandomSignals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

/** A heap array of exactly numElements elements that starts `offset` elements
    past a 64-byte boundary, so a kernel reading or writing one element too many
    is caught by AddressSanitizer and a misaligned layout is a choice of the
    test. numElements 0 gives a null pointer, as callers may pass. */
template <typename T>
class TestBuffer
{
public:
    TestBuffer (std::size_t numElements, unsigned offsetElements = 0)
        : size (numElements)
    {
        if (numElements == 0)
            return;
        const std::size_t bytes = (numElements + offsetElements) * sizeof (T);
        if (posix_memalign (&block, 64, bytes) != 0)
            throw std::bad_alloc();
        elements = static_cast<T*> (block) + offsetElements;
    }

    TestBuffer (const std::vector<T>& values, unsigned offsetElements = 0)
        : TestBuffer (values.size(), offsetElements)
    {
        if (! values.empty())
            std::memcpy (elements, values.data(), values.size() * sizeof (T));
    }

    ~TestBuffer() { std::free (block); }
    TestBuffer (const TestBuffer&) = delete;
    TestBuffer& operator= (const TestBuffer&) = delete;

    T* data() { return elements; }
    T& operator[] (std::size_t i) { return elements[i]; }
    std::vector<T> values() const { return std::vector<T> (elements, elements + size); }

private:
    void* block = nullptr;
    T* elements = nullptr;
    std::size_t size;
};

/** "float", "double" or "int", for failure messages. */
template <typename T>
const char* typeName()
{
    if constexpr (std::is_same<T, float>::value)
        return "float";
    else if constexpr (std::is_same<T, double>::value)
        return "double";
    else
        return "int";
}

/** A value in full for a failure message: every significant digit and, for
    floating point, its bits in hexadecimal. */
template <typename T>
std::string show (T value)
{
    std::ostringstream text;
    text.precision (std::numeric_limits<T>::max_digits10);
    text << value;
    if constexpr (std::is_floating_point<T>::value)
    {
        std::uint64_t bits = 0;
        std::memcpy (&bits, &value, sizeof (T));
        text << " (0x" << std::hex << bits << ")";
    }
    return text.str();
}

template <typename T>
T nan() { return std::numeric_limits<T>::quiet_NaN(); }

template <typename T>
T inf() { return std::numeric_limits<T>::infinity(); }

/** The kernel suites' sweep of counts: every length up to kSweepMaxLength
    (0, 1, and B - 1, B, B + 1 and 2B + 3 of every block up to 32 elements),
    then a long odd one. */
constexpr unsigned kSweepMaxLength = 70;
constexpr unsigned kSweepLongLength = 1021;
std::vector<unsigned> sweepLengths();

/** Element offsets from a 64-byte boundary, one per array: all aligned, each
    array alone at every misalignment below numOffsets, and (with more than
    one array) all arrays together at every one. */
std::vector<std::vector<unsigned>> layouts (unsigned numArrays, unsigned numOffsets);

/** "offsets 0 1 0" for a layout, for failure messages. */
std::string describe (const std::vector<unsigned>& offsets);

/** Runs a one-input kernel, run (in, out, n), over input in five layouts
    (aligned, input or output one element off, in place aligned and off) and
    expects exactly `expected` from each (sameValue); a failure names the
    kernel, the layout and the first element that differs. */
template <typename T, typename Run>
void expectUnaryKernelGives (const char* name, const std::vector<T>& input, const std::vector<T>& expected, Run run)
{
    struct Layout
    {
        unsigned inOffset, outOffset;
        bool inPlace;
        const char* what;
    };
    const Layout unaryLayouts[] = { { 0, 0, false, "aligned" }, { 1, 0, false, "input misaligned" }, { 0, 1, false, "output misaligned" },
                                    { 0, 0, true, "in place" }, { 1, 1, true, "in place misaligned" } };
    const auto n = static_cast<unsigned> (input.size());
    for (const auto& layout : unaryLayouts)
    {
        TestBuffer<T> in (input, layout.inOffset), out (n, layout.outOffset);
        run (in.data(), layout.inPlace ? in.data() : out.data(), n);
        const auto actual = layout.inPlace ? in.values() : out.values();
        const long bad = firstDifference (expected, actual);
        EXPECT_EQ (bad, -1) << name << " (" << typeName<T>() << ") n=" << n << ", " << layout.what << ": element " << bad
                            << " of " << (bad >= 0 ? input[bad] : T (0)) << " gave " << (bad >= 0 ? actual[bad] : T (0))
                            << ", expected " << (bad >= 0 ? expected[bad] : T (0));
    }
}

/** The sum of a vector's lanes by the pairwise tree every kernel class uses:
    (l0 + l1) for two lanes, (l0 + l1) + (l2 + l3) for four, and so on. */
template <typename T>
T pairwiseLaneSum (const T* lanes, unsigned numLanes)
{
    if (numLanes == 1)
        return lanes[0];
    const unsigned half = numLanes / 2;
    return pairwiseLaneSum (lanes, half) + pairwiseLaneSum (lanes + half, half);
}

/** A reduction in the kernel classes' blocked order: numVectors accumulator
    vectors of `lanes` lanes, vector k of every whole block into accumulator
    k lane by lane, the accumulators folded left to right, summed across by
    the pairwise tree, and the tail summed on its own from zero and added
    last. accumulate (sum, i) adds element i's term to a running sum, rounded
    as the class rounds it (separately or fused). */
template <typename T, typename Accumulate>
T blockedSumModel (unsigned n, unsigned lanes, unsigned numVectors, Accumulate accumulate)
{
    const unsigned block = lanes * numVectors;
    const unsigned numBlocked = n - n % block;
    std::vector<std::vector<T>> acc (numVectors, std::vector<T> (lanes, T (0)));
    for (unsigned i = 0; i < numBlocked; i += block)
        for (unsigned k = 0; k < numVectors; ++k)
            for (unsigned l = 0; l < lanes; ++l)
                acc[k][l] = accumulate (acc[k][l], i + k * lanes + l);
    auto combined = acc[0];
    for (unsigned k = 1; k < numVectors; ++k)
        for (unsigned l = 0; l < lanes; ++l)
            combined[l] = combined[l] + acc[k][l];
    T sum = pairwiseLaneSum (combined.data(), lanes);
    if (numBlocked < n)
    {
        T tail = 0;
        for (unsigned i = numBlocked; i < n; ++i)
            tail = accumulate (tail, i);
        sum = sum + tail;
    }
    return sum;
}
