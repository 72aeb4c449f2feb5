#pragma once

#include "dsp/TWKMultiBuffer.h"
#include "dsp/TWKRingBuffers.h"
#include "vector/TWKArray.h"

#include <cstdint>
#include <memory>
#include <vector>

template <typename T> class TWKDelay;

/** A multichannel delay line on a mirrored ring in overwrite mode, so the ring
    always holds its full length of history and every read of up to a ring's
    length is one contiguous copy. Delays are in samples, counted back from the
    first sample of the most recent write: delay 0 reads that write itself.

    The owner keeps delay + n <= ring length (size the ring as largest block +
    largest delay), gives reads no more channels than the ring, and writes
    from sources with at least as many channels. A delay made empty (default
    construction) does nothing.

    Threading: built while the DSP is prepared (allocates); write, read and
    clear run on the audio thread and neither allocate, lock nor throw. */
template <>
class TWKDelay<float>
{
public:
    /** Empty: no ring, no scratch. */
    TWKDelay() = default;

    /** A ring of numChannels x (maxBlockSize + maxDelay) samples, full of
        zeros, and a scratch of maxBlockSize floats (allocates). */
    TWKDelay (std::uint32_t numChannels, std::uint32_t maxBlockSize, std::uint32_t maxDelay);

    virtual void clear() noexcept;
    virtual void fillWith (float value) noexcept;
    virtual ~TWKDelay() = default;

    virtual void write (const TWKMultiBuffer<float>& source, std::uint32_t n) noexcept;
    virtual void write (const TWKArray<float>& source, std::uint32_t n) noexcept;   // a one-channel ring

    virtual void read (std::uint32_t delay, TWKMultiBuffer<float>& destination, std::uint32_t n) const noexcept;
    virtual void read (const std::vector<std::uint32_t>& delays, TWKMultiBuffer<float>& destination, std::uint32_t n) const noexcept;
    virtual void read (std::uint32_t delay, TWKArray<float>& destination, std::uint32_t n) const noexcept; // channel 0
    virtual void read (std::uint32_t delay, float* destination, std::uint32_t n) const noexcept;           // channel 0

    /** destination[i] = source[truncate (i - modulation[i] + delay)], indices
        built in scratch (n at most the scratch length). */
    virtual void readModulated (float delay, const float* source, const float* modulation, float* destination, std::uint32_t n) noexcept;

    /** Copies n samples from start + distance - delay: the common step of
        every read. */
    virtual void copyOut (const float* start, std::uint32_t distance, std::uint32_t delay, float* destination, std::uint32_t n) const noexcept;

    std::unique_ptr<TWKRingBuffers> ring;
    TWKArray<float> scratch;

private:
    /** Samples from the oldest held sample to the start of the last write. */
    std::uint32_t distanceToLastWrite() const noexcept;
    void readChannel (std::uint32_t channel, std::uint32_t delay, float* destination, std::uint32_t n) const noexcept;
};
