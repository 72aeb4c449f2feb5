#pragma once

#include "dsp/TWKMultiBuffer.h"
#include "vector/TWKArray.h"

#include <cstddef>
#include <cstdint>

/** Names one stream of meter data: which meter (0 .. meter count - 1) and
    where in the chain (0 .. 19; 0 before processing, 1 after). */
struct MeterKey
{
    int meterId = 0;
    int position = 0;

    bool operator== (const MeterKey& other) const noexcept { return meterId == other.meterId && position == other.position; }
    bool operator!= (const MeterKey& other) const noexcept { return ! (*this == other); }
};

struct MeterKeyHash
{
    std::size_t operator() (const MeterKey& key) const noexcept
    {
        // Signed, so a negative XOR widens with its sign.
        return static_cast<std::size_t> (static_cast<std::int64_t> (key.meterId ^ key.position));
    }
};

/** Base of every meter payload. Receivers get a MeterData and treat it as
    the payload type they registered for. */
class MeterData
{
public:
    virtual ~MeterData() = default;
};

namespace SharedMeterTypes
{
/** A block of values (one channel of samples, levels, ...). capacity values
    are allocated when the payload is made; each write sets count. */
template <typename T>
class DataArray : public MeterData
{
public:
    explicit DataArray (std::uint32_t numValues = 0)
        : capacity (numValues),
          values (numValues, true)
    {
    }

    std::uint32_t capacity;
    TWKArray<T> values;
    std::uint32_t count = 0;
};

/** A multichannel block of audio; the buffer's channel count and length are
    fixed when the payload is made; each write sets numFrames. */
template <typename T>
class TWKAudioBufferMeter : public MeterData
{
public:
    TWKAudioBufferMeter (std::uint32_t numChannels = 0, std::uint32_t numFramesAllocated = 0)
        : buffer (numChannels)
    {
        buffer.allocate (numFramesAllocated);
    }

    TWKMultiBuffer<T> buffer;
    std::uint32_t numFrames = 0;
};
} // namespace SharedMeterTypes
