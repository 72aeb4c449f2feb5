#pragma once

// Test helpers for the vDSP stand-in: arrays laid out along a stride (negative
// strides start at the far end), guarded by sentinels, and the stride layouts
// every table-driven test walks through.

#include "platform/accelerate/vDSPTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace strided
{
/** n elements along a stride inside a larger buffer whose every other slot
    holds a sentinel, so a test can see writes that miss the stride. */
template <typename T>
class Array
{
public:
    Array (vDSP_Length n, vDSP_Stride stride, T sentinel)
        : numElements (n), step (stride), sentinelValue (sentinel),
          buffer (span (n, stride) + 2 * guardLength, sentinel)
    {
    }

    /** The pointer a vDSP call takes: the first element visited. */
    T* first() noexcept
    {
        const vDSP_Length far = numElements == 0 ? 0 : (numElements - 1) * static_cast<vDSP_Length> (std::labs (step));
        return buffer.data() + guardLength + (step < 0 ? far : 0);
    }

    T& operator[] (vDSP_Length i) noexcept { return first()[static_cast<vDSP_Stride> (i) * step]; }

    vDSP_Stride stride() const noexcept { return step; }
    vDSP_Length size() const noexcept { return numElements; }

    /** True when every slot off the stride still holds the sentinel. */
    bool untouchedOffStride()
    {
        std::vector<bool> onStride (buffer.size(), false);
        for (vDSP_Length i = 0; i < numElements; ++i)
            onStride[static_cast<std::size_t> (&(*this)[i] - buffer.data())] = true;

        for (std::size_t k = 0; k < buffer.size(); ++k)
            if (! onStride[k] && std::memcmp (&buffer[k], &sentinelValue, sizeof (T)) != 0)
                return false;
        return true;
    }

private:
    static constexpr std::size_t guardLength = 3;

    static std::size_t span (vDSP_Length n, vDSP_Stride stride)
    {
        return n == 0 ? 0 : static_cast<std::size_t> ((n - 1) * static_cast<vDSP_Length> (std::labs (stride)) + 1);
    }

    vDSP_Length numElements;
    vDSP_Stride step;
    T sentinelValue;
    std::vector<T> buffer;
};

/** One set of strides for up to three inputs and the output; inPlace makes the
    output the first input (with the first input's stride). */
struct Layout
{
    const char* name;
    vDSP_Stride a, b, d, c;
    bool inPlace;
};

inline const std::vector<Layout>& layouts()
{
    static const std::vector<Layout> all {
        { "unit strides", 1, 1, 1, 1, false },
        { "mixed positive strides", 2, 3, 1, 2, false },
        { "negative strides", -1, -2, 2, -3, false },
        { "in place, unit stride", 1, 1, 1, 1, true },
        { "in place, stride -2", -2, 3, -1, -2, true },
    };
    return all;
}

inline const std::vector<vDSP_Length>& counts()
{
    static const std::vector<vDSP_Length> all { 0, 1, 2, 7, 33 };
    return all;
}

/** Equal values, with any NaN equal to any NaN and +0 unequal to −0. */
template <typename T>
bool sameValue (T expected, T actual)
{
    if constexpr (std::is_floating_point_v<T>)
    {
        if (std::isnan (expected) || std::isnan (actual))
            return std::isnan (expected) && std::isnan (actual);
        return expected == actual && std::signbit (expected) == std::signbit (actual);
    }
    else
        return expected == actual;
}

/** A spread of test inputs: signs, fractions, exact halves and magnitudes of
    several sizes, different per input array. */
template <typename T>
T sampleValue (int input, vDSP_Length i)
{
    const int k = static_cast<int> ((i * 7 + static_cast<vDSP_Length> (input) * 5) % 13) - 6;
    return static_cast<T> (k) * static_cast<T> (0.75) + static_cast<T> (input) * static_cast<T> (0.125);
}

inline std::string describe (const Layout& layout, vDSP_Length n)
{
    return std::string (layout.name) + ", n " + std::to_string (n);
}

/** A value no operation under test produces from the sample inputs. */
template <typename T>
T sentinel()
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T> (-12345.5);
    else
        return static_cast<T> (0x5A5A5A5A & std::numeric_limits<T>::max());
}

/** One elementwise operation of up to three array inputs: how to call it with
    any strides, and what element i must become. */
template <typename In, typename Out = In>
struct MapCase
{
    using Run = std::function<void (const In* a, vDSP_Stride ia, const In* b, vDSP_Stride ib, const In* d, vDSP_Stride id,
                                    Out* c, vDSP_Stride ic, vDSP_Length n)>;

    const char* name;
    Run run;
    std::function<Out (In a, In b, In d)> reference;
    std::function<In (int input, vDSP_Length i)> input {}; // empty: sampleValue
};

/** Runs a case over every layout and count: element i of the output must match
    the reference bit for bit, nothing off the output's stride may change, and
    n = 0 writes nothing. In-place layouts apply only where In is Out. */
template <typename In, typename Out>
void checkMap (const MapCase<In, Out>& row)
{
    for (const auto& layout : layouts())
    {
        if (layout.inPlace && ! std::is_same_v<In, Out>)
            continue;

        for (vDSP_Length n : counts())
        {
            Array<In> a (n, layout.a, sentinel<In>()), b (n, layout.b, sentinel<In>()), d (n, layout.d, sentinel<In>());
            const auto input = row.input ? row.input : sampleValue<In>;
            std::vector<Out> expected;
            for (vDSP_Length i = 0; i < n; ++i)
            {
                a[i] = input (0, i);
                b[i] = input (1, i);
                d[i] = input (2, i);
                expected.push_back (row.reference (a[i], b[i], d[i]));
            }

            const auto where = std::string (row.name) + ", " + describe (layout, n);

            if constexpr (std::is_same_v<In, Out>)
            {
                if (layout.inPlace)
                {
                    row.run (a.first(), a.stride(), b.first(), b.stride(), d.first(), d.stride(), a.first(), a.stride(), n);
                    for (vDSP_Length i = 0; i < n; ++i)
                        EXPECT_TRUE (sameValue (expected[i], a[i])) << where << ", element " << i << ": expected " << +expected[i] << ", got " << +a[i];
                    EXPECT_TRUE (a.untouchedOffStride()) << where;
                    continue;
                }
            }

            Array<Out> c (n, layout.c, sentinel<Out>());
            row.run (a.first(), a.stride(), b.first(), b.stride(), d.first(), d.stride(), c.first(), c.stride(), n);
            for (vDSP_Length i = 0; i < n; ++i)
                EXPECT_TRUE (sameValue (expected[i], c[i])) << where << ", element " << i << ": expected " << +expected[i] << ", got " << +c[i];
            EXPECT_TRUE (c.untouchedOffStride()) << where;
        }
    }
}

/** Picks the float function or its double twin (suffix D) by T. */
#define STRIDED_TWIN(T, function) \
    [] (auto... args) { if constexpr (std::is_same_v<T, float>) function (args...); else function##D (args...); }

/** The parameter list of MapCase::Run, for the rows' lambdas. */
#define STRIDED_MAP_ARGS(In, Out) \
    [[maybe_unused]] const In *a, [[maybe_unused]] vDSP_Stride ia, [[maybe_unused]] const In *b, [[maybe_unused]] vDSP_Stride ib, \
    [[maybe_unused]] const In *d, [[maybe_unused]] vDSP_Stride id, Out *c, vDSP_Stride ic, vDSP_Length n
} // namespace strided
