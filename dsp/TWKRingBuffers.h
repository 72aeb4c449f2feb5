#pragma once

#include "vector/TWKArray.h"

#include <cstdint>
#include <vector>

/** Per-channel ring buffers of floats in which every sample is stored twice,
    at p and p + L of a 2L array, so that any window of up to L samples
    starting at a position below L is one contiguous run of memory. Readers
    take windows straight from `rings` and release them with consume.

    Two modes: FIFO (a write that does not fit is refused), and overwrite
    (keepFull: the ring starts full of zeros and every write first drops the
    oldest samples to make room, so the ring stays full).

    Threading: built while the DSP is prepared (allocates); afterwards used by
    one thread at a time, which neither allocates nor locks. */
class TWKRingBuffers
{
public:
    /** Allocates numChannels zeroed arrays of 2L floats (std::bad_alloc on
        failure). */
    TWKRingBuffers (std::uint32_t numChannels, std::uint32_t length, bool keepFull);

    /** Writes n samples of every channel c from source[c] + sourceOffset.
        Returns false, writing nothing, when the block does not fit (in
        overwrite mode the samples dropped to make room stay dropped). */
    bool readWrite (const float* const* source, std::uint32_t sourceOffset, std::uint32_t n) noexcept;

    /** As readWrite, with n copies of value in every channel. */
    bool writeValue (std::uint32_t n, float value) noexcept;

    /** Releases up to n of the oldest samples. */
    void consume (std::uint32_t n) noexcept;

    /** Empties the rings; in overwrite mode they are full of zeros again. */
    void reset() noexcept;

    std::uint32_t numChannels;
    std::uint32_t length;          // L
    bool keepFull;
    std::uint32_t readPosition = 0;   // oldest held sample
    std::uint32_t lastWriteStart = 0; // where the most recent write began
    std::uint32_t writePosition = 0;  // where the next write begins
    std::uint32_t fillLevel = 0;      // samples held, 0 to L
    std::vector<TWKArray<float>> rings;

private:
    bool makeRoomFor (std::uint32_t n) noexcept;
    void advanceWritePosition (std::uint32_t n) noexcept;
};
