#pragma once

#include "dsp/TWKAbstractDSP.h"
#include "dsp/TWKCrossfaded.h"
#include "dsp/TWKDelay.h"
#include "dsp/TWKEasingFloat.h"
#include "dsp/TWKMultiBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>

class TWK0047DSP;

/** The host-facing wrapper around the product's signal chain. Around the chain
    it adds the master power switch (parameter 0, a 50 ms crossfade against the
    dry input, delayed by the chain's latency so both paths line up), the
    smoothed input gain before the chain (parameter 31) and output gain after it
    (parameter 32), both held at 0 dB while power is off, denormals flushed to
    zero for the duration of every block, and a private copy of the host's
    input (the chain may work in place, and a mono input feeds every channel).
    NaN and infinite samples become 0 in that copy, before the dry path or the
    chain sees them, and in the output before the host does (a finite sample
    near the float limit can still overflow in the gains).

    Units: gains in dB, fade time in ms, block lengths and latency in frames at
    the host rate. The chain keeps processing while power is off, so switching
    power back on fades into a chain whose state is current.

    Threading: construction (allocates everything the audio path touches),
    destruction and reset run outside block processing (preparation and the
    processor's reset). processBlock and setIsPlaying run on the audio thread
    and neither allocate, lock nor throw. latencySamples is atomic because
    preparation reads it while the audio thread may run. */
class TWKPublicDSP
{
public:
    /** The power crossfade and the dry path. */
    struct BypassSwitch
    {
        /** dry and the delay sized to maxBlockSize frames of numOutputChannels
            channels; a delay only when latencySamples > 0 (allocates). */
        BypassSwitch (const TWKAbstractDSP::HostConfig& hostConfig, int latencySamples);

        int numChannels = 0;                // the host's output channels
        int latency = 0;                    // the chain's latency when the host was built
        TWKMultiBuffer<float> dry;          // the dry signal of the current block
        TWKCrossfaded<float, bool> crossfader; // true: processed output, false: dry
        std::unique_ptr<TWKDelay<float>> delay; // only when latency > 0
    };

    /** Builds the product chain for hostConfig, resets it and sizes every
        buffer to hostConfig.maxBlockSize. oversamplingFactor is not used: the
        chain always runs at the host rate. Allocates; std::bad_alloc on
        failure. */
    TWKPublicDSP (const TWKAbstractDSP::HostConfig& hostConfig, unsigned oversamplingFactor);

    /** The same around a given chain, which must have been built for
        hostConfig (other chains, tests). Allocates. */
    TWKPublicDSP (const TWKAbstractDSP::HostConfig& hostConfig, std::shared_ptr<TWKAbstractDSP> chain);

    TWKPublicDSP (const TWKPublicDSP&) = delete;
    TWKPublicDSP& operator= (const TWKPublicDSP&) = delete;

    /** Records the transport's playing state and hands it to the chain. Audio
        thread, at most once per block, before the block. */
    void setIsPlaying (bool isPlaying) noexcept;

    /** The next power change switches without a fade, the next gain targets
        are taken at once, the dry delay forgets its history, and the chain is
        reset. Outside block processing. */
    void reset();

    /** Processes numSamples frames of the host's channels: input is copied
        (a one-channel input into every input channel), output receives
        numOutputChannels channels. Blocks longer than maxBlockSize are cut
        into pieces; an empty block does nothing; output channels the host did
        not supply are computed into a spare buffer and dropped. Audio
        thread. */
    void processBlock (const TWKMultiBuffer<float>& input, TWKMultiBuffer<float>& output, std::uint32_t numSamples,
                       bool flag) noexcept;

    /** Whether the input of the last processBlock held a NaN or an infinity,
        which it rendered as silence: a reader of files can report them
        without scanning every block again. */
    bool lastInputHeldNonFiniteSamples() const noexcept { return inputHeldNonFinite; }

    const BypassSwitch& getBypassSwitch() const noexcept { return bypassSwitch; }
    const TWKEasingFloat<float>& getInputGain() const noexcept { return inputGain; }
    const TWKEasingFloat<float>& getOutputGain() const noexcept { return outputGain; }

    // Read by the processor: the configuration preparation compares against,
    // the last playing state it gave, the latency it reports, and the chain
    // (for its meter hub and setters).
    const TWKAbstractDSP::HostConfig hostConfig;
    bool playing = false;
    std::atomic<int> latencySamples { 0 };
    const std::shared_ptr<TWKAbstractDSP> dsp;

private:
    /** One piece of at most maxBlockSize frames, with hostInputPiece and
        outputView pointed at the host's channels. */
    void process (std::uint32_t numSamples, bool flag) noexcept;

    /** The piece in one pass when nothing but a resting chain stands between
        input and output (see TWK0047DSP::processHostPieceAtRest); false when
        it must take the whole path. After the gains have advanced. */
    bool processAtRest (std::uint32_t numSamples, bool roundsToNearest) noexcept;

    /** The piece's dry input, after the crossfader has advanced for it: into
        the delay, or into the dry block when the mix will read it. */
    void captureDry (std::uint32_t numSamples) noexcept;
    /** Scales the channels by a gain that has advanced for the piece. */
    void applyGain (const TWKEasingFloat<float>& gain, TWKMultiBuffer<float>& channels, std::uint32_t numSamples) noexcept;
    void mixPower (std::uint32_t numSamples) noexcept;

    std::uint32_t blockCapacity = 0;       // frames every buffer holds: maxBlockSize, or 0 when it is not positive
    bool inputHeldNonFinite = false;       // in the last processBlock
    TWK0047DSP* productChain = nullptr;    // the chain, when it is the product's

    TWKMultiBuffer<float> inputCopy;
    TWKMultiBuffer<float> mainInput;
    std::unique_ptr<TWKMultiBuffer<float>> sidechainInput; // only with side-chain channels
    TWKMultiBuffer<float> outputView;

    TWKMultiBuffer<float> hostInputPiece;  // the host's input channels, offset to the current piece
    TWKMultiBuffer<float> spareOutput;     // stands in for output channels the host did not supply

    BypassSwitch bypassSwitch;
    TWKEasingFloat<float> inputGain;       // dB, rendered as linear gain
    TWKEasingFloat<float> outputGain;      // dB, rendered as linear gain
};
