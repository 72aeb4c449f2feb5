#include "dsp/TWKPublicDSP.h"

#include "dsp/TWK0047DSP.h"
#include "dsp/TWKNonFinite.h"
#include "product/ParameterIndex.h"
#include "vector/TWKDenormals.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace
{
constexpr float powerFadeMs = 50.0f;
constexpr float gainTimeScale = 0.25f;
constexpr float gainFullScaleDb = 12.0f;
constexpr double gainSlopeDbPerSecond = 240.0; // with the full scale: 50 ms per 12 dB, at least 12.5 ms a move

/** The one place where the product's chain is made: always at the host rate. */
std::shared_ptr<TWKAbstractDSP> makeProductDSP (const TWKAbstractDSP::HostConfig& hostConfig)
{
    return std::make_shared<TWK0047DSP> (hostConfig, 0u);
}

std::shared_ptr<TWKAbstractDSP> resetChain (std::shared_ptr<TWKAbstractDSP> chain)
{
    if (chain == nullptr)
        throw std::invalid_argument ("TWKPublicDSP: no signal chain");
    chain->reset();
    return chain;
}

int chainLatency (TWKAbstractDSP& chain)
{
    return std::max (0, chain.getLatencySamples());
}

std::uint32_t framesOf (int maxBlockSize)
{
    return maxBlockSize > 0 ? static_cast<std::uint32_t> (maxBlockSize) : 0u;
}

std::uint32_t channelsOf (int numChannels)
{
    return numChannels > 0 ? static_cast<std::uint32_t> (numChannels) : 0u;
}

TWKAudioConfig unsharedConfig (const TWKAbstractDSP::HostConfig& hostConfig)
{
    return TWKAudioConfig { std::max (0, hostConfig.maxBlockSize), hostConfig.sampleRate, nullptr, 0 };
}

void prepareGain (TWKEasingFloat<float>& gain, double sampleRate)
{
    gain.fullScale = gainFullScaleDb;
    gain.maxSlope = static_cast<float> (gainSlopeDbPerSecond / sampleRate);
    gain.addTransform (TWKEasingFloat<float>::dbToGain);
    // A host built while the gains are already away from 0 dB (a restored
    // session) starts at them instead of sweeping there from unity.
    gain.resetPending = true;
}

constexpr TWKAbstractDSP::ParameterState settledPowerOn { 1.0f, 1.0f, false, false, false };
constexpr TWKAbstractDSP::ParameterState settledUnityGain { 0.0f, 0.0f, false, false, false };

/** The chain's parameter state, or a settled default when the chain has fewer
    parameters than the host reads. */
const TWKAbstractDSP::ParameterState& parameterOf (const TWKAbstractDSP& chain, unsigned index) noexcept
{
    if (index < chain.getNumParameters())
        return chain.getParameter (index);
    return index == TWK0047Param::power ? settledPowerOn : settledUnityGain;
}
} // namespace

TWKPublicDSP::BypassSwitch::BypassSwitch (const TWKAbstractDSP::HostConfig& hostConfig, int latencySamples)
    : numChannels (std::max (0, hostConfig.numOutputChannels)),
      latency (latencySamples),
      dry (channelsOf (hostConfig.numOutputChannels)),
      crossfader (unsharedConfig (hostConfig))
{
    dry.allocate (framesOf (hostConfig.maxBlockSize));
    crossfader.setFadeTime (powerFadeMs);
    crossfader.reset (true);

    if (latency > 0)
        delay = std::make_unique<TWKDelay<float>> (channelsOf (numChannels), framesOf (hostConfig.maxBlockSize),
                                                   static_cast<std::uint32_t> (latency));
}

TWKPublicDSP::TWKPublicDSP (const TWKAbstractDSP::HostConfig& config, unsigned)
    : TWKPublicDSP (config, makeProductDSP (config))
{
}

TWKPublicDSP::TWKPublicDSP (const TWKAbstractDSP::HostConfig& config, std::shared_ptr<TWKAbstractDSP> chain)
    : hostConfig (config),
      dsp (resetChain (std::move (chain))),
      blockCapacity (framesOf (config.maxBlockSize)),
      inputCopy (channelsOf (config.numInputChannels) + channelsOf (config.numSidechainChannels)),
      outputView (channelsOf (config.numOutputChannels)),
      hostInputPiece (std::max (1u, channelsOf (config.numInputChannels) + channelsOf (config.numSidechainChannels))),
      spareOutput (channelsOf (config.numOutputChannels)),
      bypassSwitch (config, chainLatency (*dsp)),
      inputGain (unsharedConfig (config)),
      outputGain (unsharedConfig (config))
{
    latencySamples.store (bypassSwitch.latency);

    const std::uint32_t numMainChannels = channelsOf (config.numInputChannels);
    inputCopy.allocate (blockCapacity);
    mainInput = TWKMultiBuffer<float> (inputCopy, 0, numMainChannels);
    if (config.numSidechainChannels > 0)
        sidechainInput = std::make_unique<TWKMultiBuffer<float>> (inputCopy, numMainChannels, inputCopy.numChannels);

    spareOutput.allocate (blockCapacity);
    productChain = dynamic_cast<TWK0047DSP*> (dsp.get());

    prepareGain (inputGain, config.sampleRate);
    prepareGain (outputGain, config.sampleRate);
}

void TWKPublicDSP::setIsPlaying (bool isPlaying) noexcept
{
    playing = isPlaying;
    dsp->setIsPlaying (isPlaying);
}

void TWKPublicDSP::reset()
{
    bypassSwitch.crossfader.position.resetPending = true;
    if (bypassSwitch.delay != nullptr)
        bypassSwitch.delay->clear();
    inputGain.resetPending = true;
    outputGain.resetPending = true;
    dsp->reset();
}

void TWKPublicDSP::processBlock (const TWKMultiBuffer<float>& input, TWKMultiBuffer<float>& output,
                                 std::uint32_t numSamples, bool flag) noexcept
{
    inputHeldNonFinite = false;
    if (numSamples == 0)
        return;

    if (blockCapacity == 0)
    {
        // Built for no block at all: there is nowhere to process, so the
        // outputs stay silent rather than hold stale samples.
        const std::uint32_t numChannels = std::min (output.numChannels, outputView.numChannels);
        for (std::uint32_t channel = 0; channel < numChannels; ++channel)
            if (output[channel] != nullptr)
                vTWK_simd->vFill (output[channel], 0.0f, numSamples);
        return;
    }

    hostInputPiece.numChannels = std::min (input.numChannels, static_cast<std::uint32_t> (hostInputPiece.channels.size()));

    for (std::uint32_t offset = 0; offset < numSamples;)
    {
        const std::uint32_t pieceLength = std::min (blockCapacity, numSamples - offset);

        for (std::uint32_t channel = 0; channel < hostInputPiece.numChannels; ++channel)
            hostInputPiece.channels[channel] = input[channel] + offset;
        for (std::uint32_t channel = 0; channel < outputView.numChannels; ++channel)
            outputView.channels[channel] = channel < output.numChannels ? output[channel] + offset : spareOutput[channel];
        outputView.stride = pieceLength;

        process (pieceLength, flag);
        offset += pieceLength;
    }
}

void TWKPublicDSP::process (std::uint32_t n, bool flag) noexcept
{
    const vTWK_dazftzSentry denormalGuard;

    const auto& power = parameterOf (*dsp, TWK0047Param::power);
    const auto& inputGainDb = parameterOf (*dsp, TWK0047Param::inputGain);
    const auto& outputGainDb = parameterOf (*dsp, TWK0047Param::outputGain);

    auto& crossfader = bypassSwitch.crossfader;
    if (power.changed)
        crossfader.setState (power.value != 0.0f);

    // Power off holds both gains at 0 dB: the switch value is 0 or 1.
    if (power.changed || inputGainDb.changed)
        inputGain.setTarget (power.value * inputGainDb.value, gainTimeScale);
    if (outputGainDb.changed || power.changed)
        outputGain.setTarget (outputGainDb.value * power.value, gainTimeScale);

    crossfader.advance (n);
    dsp->updateActiveState();
    inputGain.process (n);
    outputGain.process (n);

    if (processAtRest (n, denormalGuard.roundsToNearest()))
    {
        dsp->postProcess (outputView, n);
        dsp->endBlock();
        return;
    }

    TWKMultiBuffer<float>::copyChannels (hostInputPiece, inputCopy, n);

    // A NaN or an infinity from the host (a broken plug-in upstream, a
    // damaged file) would stay in every filter's memory until a reset:
    // it becomes silence here, before the dry path or the chain sees it.
    for (std::uint32_t channel = 0; channel < inputCopy.numChannels; ++channel)
        inputHeldNonFinite = TWKNonFinite::replaceByZero (inputCopy[channel], n) || inputHeldNonFinite;

    captureDry (n);

    applyGain (inputGain, mainInput, n);
    dsp->process (mainInput, outputView, sidechainInput.get(), n, flag);
    dsp->postProcess (outputView, n);
    applyGain (outputGain, outputView, n);

    mixPower (n);

    // Finite input can still overflow on the way (a sample near the float
    // limit through the gains): the host's next plug-in gets silence instead.
    for (std::uint32_t channel = 0; channel < outputView.numChannels; ++channel)
        TWKNonFinite::replaceByZero (outputView[channel], n);

    dsp->endBlock();
}

bool TWKPublicDSP::processAtRest (std::uint32_t n, bool roundsToNearest) noexcept
{
    // Power on and settled, both gains at exactly 1 and a two-channel chain
    // that rests: the piece goes from the host's input to its output in one
    // pass, without the input copy, the dry block or the output check.
    const auto& crossfader = bypassSwitch.crossfader;
    const auto restsAtUnity = [] (const TWKEasingFloat<float>& gain) {
        return ! gain.isMoving() && gain.getOutput() == 1.0f;
    };
    if (productChain == nullptr || bypassSwitch.latency > 0 || crossfader.fading || ! crossfader.state
        || ! restsAtUnity (inputGain) || ! restsAtUnity (outputGain))
        return false;
    if (hostInputPiece.numChannels != 2 || mainInput.numChannels != 2 || sidechainInput != nullptr
        || outputView.numChannels != 2)
        return false;
    return productChain->processHostPieceAtRest (hostInputPiece[0], hostInputPiece[1], outputView[0], outputView[1], n,
                                                 roundsToNearest);
}

void TWKPublicDSP::captureDry (std::uint32_t n) noexcept
{
    // The dry path is taken before any gain, so power off returns the input
    // untouched whatever the gains are. The delay keeps a history and takes
    // every block.
    if (bypassSwitch.latency > 0)
    {
        if (static_cast<int> (mainInput.numChannels) == bypassSwitch.numChannels)
        {
            bypassSwitch.delay->write (mainInput, n);
        }
        else
        {
            TWKMultiBuffer<float>::copyChannels (mainInput, bypassSwitch.dry, n);
            bypassSwitch.delay->write (bypassSwitch.dry, n);
        }
        return;
    }

    // Without one, the dry block serves only the block itself: the crossfader
    // has advanced, so whether the mix will read it is known, and with power
    // on and settled (nearly every block) it is not copied at all.
    const auto& crossfader = bypassSwitch.crossfader;
    if (crossfader.fading || ! crossfader.state)
        TWKMultiBuffer<float>::copyChannels (mainInput, bypassSwitch.dry, n);
}

void TWKPublicDSP::applyGain (const TWKEasingFloat<float>& gain, TWKMultiBuffer<float>& channels, std::uint32_t n) noexcept
{
    for (std::uint32_t channel = 0; channel < channels.numChannels; ++channel)
        gain.scale (channels[channel], n);
}

void TWKPublicDSP::mixPower (std::uint32_t n) noexcept
{
    auto& crossfader = bypassSwitch.crossfader;
    auto& dry = bypassSwitch.dry;

    if (crossfader.fading)
    {
        if (bypassSwitch.latency > 0)
            bypassSwitch.delay->read (static_cast<std::uint32_t> (bypassSwitch.latency), dry, n);

        // State false is the dry output, true the processed one.
        crossfader.mix (dry, outputView, outputView, n);
        return;
    }

    if (! crossfader.state)
    {
        if (bypassSwitch.latency > 0)
            bypassSwitch.delay->read (static_cast<std::uint32_t> (bypassSwitch.latency), outputView, n);
        else
            TWKMultiBuffer<float>::copyChannels (dry, outputView, n);
    }
}
