#pragma once

#include "dsp/TWKFIRKernel.h"
#include "dsp/TWKMultiBuffer.h"

#include <cstdint>
#include <memory>

/** Plain time-domain FIR filtering of every channel of a multibuffer in
    place: y[k] = Σ taps[m] · x[k − m] over the L taps of its kernel, summed
    by the kernel class's vConv (its order of additions, not strictly that of
    k). Used for
    short filters and, inside the partitioned convolver, for its first 256
    taps when only part of a block arrived. Adds no latency.

    The kernel is a unit impulse until the owner writes taps; owners write
    kernel->taps and zero history directly (zeroed history = silence before).

    Threading: construction allocates (never on the audio thread); process
    runs on the audio thread and neither allocates, locks nor throws. */
class TWKDirectConvolver
{
public:
    /** A unit-impulse kernel of kernelLength taps and zeroed history for
        numChannels channels and calls of up to maxBlockSize frames
        (allocates; std::bad_alloc on failure). */
    TWKDirectConvolver (std::uint32_t numChannels, std::uint32_t maxBlockSize, std::uint32_t kernelLength);
    ~TWKDirectConvolver();

    /** Filters frames [0, n) of the first numChannels channels of io in place.
        Calls longer than blockSize are taken in blockSize pieces. */
    void process (TWKMultiBuffer<float>& io, std::uint32_t n) noexcept;

    /** The same on frames [offset, offset + n). */
    void process (TWKMultiBuffer<float>& io, std::uint32_t n, std::uint32_t offset) noexcept;

    /** Appends frames [offset, offset + n) of io to the history without
        filtering them, as if they had been processed (n ≤ blockSize): a
        caller that filtered those frames another way keeps the past right. */
    void appendHistory (const TWKMultiBuffer<float>& io, std::uint32_t n, std::uint32_t offset) noexcept;

    std::unique_ptr<TWKFIRKernel> kernel;
    std::uint32_t numChannels;
    std::uint32_t blockSize;        // largest n per internal step
    // Per channel a window that slides along the channel's storage: from
    // historyStart the last L inputs, then a call's new ones. Zeroed storage
    // is silence wherever the window stands.
    TWKMultiBuffer<float> history;

private:
    void processPiece (TWKMultiBuffer<float>& io, std::uint32_t n, std::uint32_t offset) noexcept;

    /** Where the window stands once n new inputs fit behind it: the last L
        inputs go back to the start of the storage only when the end is
        reached, not after every call. */
    std::uint32_t windowFor (std::uint32_t n) noexcept;
    void keepUnseenChannels (std::uint32_t channelCount, std::uint32_t start, std::uint32_t n) noexcept;

    std::uint32_t historyCapacity;  // elements per channel
    std::uint32_t historyStart = 0;
};
