#pragma once

// Reads a fuzz input front to back as the values a target needs; past the
// end every read gives zero, so any input drives a whole run.

#include <cstddef>
#include <cstdint>
#include <cstring>

class FuzzByteReader
{
public:
    FuzzByteReader (const std::uint8_t* data, std::size_t size) : data (data), size (size) {}

    bool empty() const { return position >= size; }

    std::uint8_t byte() { return position < size ? data[position++] : 0; }

    /** Four bytes, little-endian, as a float: any bit pattern, NaN and infinities included. */
    float floatValue()
    {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t> (byte()) << (8 * i);
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};
