#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

/** True when the two values have exactly the same bits (so -0 differs from
    +0, and NaNs must carry the same payload). */
template <typename T>
bool sameBits (T a, T b)
{
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

/** True when the two values have the same bits, or are both NaN (the kernels
    make no promise about NaN payloads). */
template <typename T>
bool sameValue (T a, T b)
{
    if (a != a && b != b)
        return true;
    return sameBits (a, b);
}

/** The index of the first element that differs (sameValue), or -1; 0 when the
    sizes differ. */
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
