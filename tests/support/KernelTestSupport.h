#pragma once

#include "vector/kernels/TWKSIMD.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

/** One kernel class that the kernel suites run over: its printable name, a
    factory, and whether this build and machine can run it (a suite skips the
    class otherwise). KernelClassTest.h offers the same as a fixture. */
struct KernelClassParam
{
    const char* name;
    std::unique_ptr<TWKSIMD> (*make)();
    bool (*isAvailable)();
};

inline std::ostream& operator<< (std::ostream& os, const KernelClassParam& param) { return os << param.name; }

/** Every kernel class, in selection order, whether built yet or not. */
std::vector<KernelClassParam> kernelClassesUnderTest();

/** Names the value-parameterised instances after the kernel class. */
struct KernelClassName
{
    std::string operator() (const testing::TestParamInfo<KernelClassParam>& info) const { return info.param.name; }
};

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

/** True when the two values have the same bits, or are both NaN (the kernels
    make no promise about NaN payloads). */
template <typename T>
bool sameValue (T a, T b)
{
    if (a != a && b != b)
        return true;
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

/** The index of the first element that differs (sameValue), or -1. */
template <typename T>
long firstDifference (const std::vector<T>& expected, const std::vector<T>& actual)
{
    if (expected.size() != actual.size())
        return 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (! sameValue (expected[i], actual[i]))
            return static_cast<long> (i);
    return -1;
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
