#pragma once

#include "dsp/TWKMultiBuffer.h"

#include <cstdint>
#include <memory>

/** FIR filtering of every channel of a multibuffer in place by uniformly
    partitioned FFT convolution that adds no latency at all: each output
    sample leaves in the call that brought its input sample, whatever the
    split of the stream into calls.

    The filter is cut into partitions of 128 taps, each transformed once
    (256-point FFT). Input is gathered into blocks of 128 samples, each
    transformed once and kept in a spectrum history. The near part (taps
    0..255) is computed when a whole block arrives in one call, by FFT, or
    sample by sample in the time domain while a block is still partial. The
    far part (taps 256 on) of output block t + 2 is accumulated right after
    input block t is transformed and waits in an output ring; its work is
    spread over two calls (the multiply-accumulates first, the inverse
    transforms once more than half of the next block has arrived). Partitions
    whose summed magnitude stays below a floor are skipped. See Gardner,
    "Efficient Convolution without Input-Output Delay" (JAES 1995), and
    Wefers, "Partitioned convolution algorithms for real-time auralization"
    (2015), for the uniformly partitioned scheme.

    Samples are floats; the filter length is in taps. Any filter length is
    accepted (taps missing from a short filter count as zero); at least two
    partitions are always kept.

    Threading: construction allocates everything (never on the audio thread).
    loadFilter, reset and process run on the one thread that owns the
    convolver (the audio thread) and neither allocate, lock nor throw. */
class TWKPartitionedConvolver
{
public:
    static constexpr std::uint32_t fftSize = 256;
    static constexpr std::uint32_t hop = 128;  // partition length and block length

    /** The FFT set-up the blocks are transformed with. A transform uses it
        only while it runs, so convolvers that run on one thread, one after
        another (the slots of an equaliser, the equalisers of one chain), can
        share one instead of each holding its own. */
    struct Transforms;

    /** A set-up to share (allocates and plans; std::bad_alloc on failure). */
    static std::shared_ptr<Transforms> makeTransforms();

    /** Allocates for numChannels channels and a filter of filterLength taps,
        transforming with `transforms` (a set-up of its own when null);
        std::bad_alloc on failure. Starts bypassed. */
    TWKPartitionedConvolver (std::uint32_t numChannels, std::uint32_t filterLength,
                             std::shared_ptr<Transforms> transforms = nullptr);
    ~TWKPartitionedConvolver();

    TWKPartitionedConvolver (const TWKPartitionedConvolver&) = delete;
    TWKPartitionedConvolver& operator= (const TWKPartitionedConvolver&) = delete;

    /** Takes a new filter of length taps (normally the length given at
        construction; taps beyond the partitions are ignored, missing ones are
        zero) and clears the bypass. A partition is skipped when the sum of
        its tap magnitudes does not exceed the largest tap times
        10^(floorDb / 20). Keeps the signal state: owners reset first when the
        old signal must not ring through the new filter. */
    void loadFilter (const float* taps, std::uint32_t length, float floorDb) noexcept;

    /** A bypassed convolver is not run by its owner; it is bypassed from
        construction until the first loadFilter. */
    void setBypassed (bool shouldBeBypassed) noexcept { bypassed = shouldBeBypassed; }
    bool isBypassed() const noexcept { return bypassed; }

    std::uint32_t getNumChannels() const noexcept;
    std::uint32_t getNumPartitions() const noexcept;
    /** Whether partition p (taps p × 128 .. p × 128 + 127) takes part. */
    bool isPartitionActive (std::uint32_t partition) const noexcept;

    /** Clears the signal state (the output then depends only on later input);
        keeps the filter and the bypass state. */
    void reset() noexcept;

    /** Filters frames [0, n) of the first numChannels channels of io in place,
        for any n. */
    void process (TWKMultiBuffer<float>& io, std::uint32_t n) noexcept;

private:
    struct State;
    std::unique_ptr<State> state;
    bool bypassed = true;
};
