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
    TWKMultiBuffer<float> history;  // per channel: the last L inputs, then a call's new ones

private:
    void processPiece (TWKMultiBuffer<float>& io, std::uint32_t n, std::uint32_t offset) noexcept;
};
