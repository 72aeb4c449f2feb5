/*
 * Keeps the parameter, transport and activity state that a product DSP reads during a block, and
 * passes setters and block steps down a tree of child DSPs. Setters record new values and raise
 * flags, updateActiveState adds the meter hub's state and may clear the audio state, and endBlock
 * lowers the flags again, so it has to come after the processing that reads them. The constructor
 * derives the processing size and rate once and puts them, with one shared resetter, into the
 * configurations for the building blocks. Derived classes supply the processing and override
 * clearState for audio memory of their own.
 */
#include "dsp/TWKAbstractDSP.h"

#include "dsp/MeterMessaging.h"
#include "dsp/TWKMultiBuffer.h"
#include "product/ParameterRangeSpec.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
    // The resetter is shared, not copied: blocks built from different configurations of one DSP
    // join the same one.
    TWKAudioConfig makeConfig (int blockSize, double sampleRate, const std::shared_ptr<TWKResetter>& resetter,
                               int numChannels)
    {
        TWKAudioConfig config;
        config.blockSize = blockSize;
        config.sampleRate = sampleRate;
        config.resetter = resetter;
        config.numChannels = numChannels;
        return config;
    }

    /** Hands a setter's call on to each child, which hands it on to its own. */
    template <typename... Args>
    void forwardToChildren (const std::vector<std::shared_ptr<TWKAbstractDSP>>& children,
                            void (TWKAbstractDSP::*setter) (Args...) noexcept, Args... args) noexcept
    {
        for (const auto& child : children)
            ((*child).*setter) (args...);
    }
}

// The sample rate is compared exactly, so even a tiny difference makes two configurations unequal.
// A field added to HostConfig has to be added here too, or a change in it goes unnoticed.
bool TWKAbstractDSP::HostConfig::operator== (const HostConfig& other) const
{
    return maxBlockSize == other.maxBlockSize && sampleRate == other.sampleRate
        && numInputChannels == other.numInputChannels && numOutputChannels == other.numOutputChannels
        && numSidechainChannels == other.numSidechainChannels && inputLayout == other.inputLayout
        && outputLayout == other.outputLayout && sidechainLayout == other.sidechainLayout
        && inputChannelTypes == other.inputChannelTypes && wrapperType == other.wrapperType;
}

// The table must hold at least parameterCount records. With an oversampling of 4, blocks of 512 at
// 48000 Hz become 2048 frames at 192000 Hz; the maximum with 1 keeps a factor of 0 from giving an
// empty block and a rate of 0.
TWKAbstractDSP::TWKAbstractDSP (const HostConfig& config, unsigned oversampling, const ParameterRangeSpec* parameterTable,
                                unsigned parameterCount, int numMeters)
    : hostConfig (config),
      oversamplingFactor (oversampling),
      processingBlockSize (static_cast<int> (std::max (1u, oversampling)) * config.maxBlockSize),
      processingRate (static_cast<double> (std::max (1u, oversampling)) * config.sampleRate),
      numParameters (parameterCount),
      parameters (parameterCount),
      parameterRanges (parameterCount)
{
    for (unsigned i = 0; i < numParameters; ++i)
    {
        ParameterState& state = parameters[i];
        state.value = parameterTable[i].defaultValue;
        state.previous = state.value;
        // Agrees with anyParameterChanged starting out true; otherwise the first endBlock would
        // skip these flags and leave them set.
        state.changed = true;
        parameterRanges[i] = { parameterTable[i].minValue, parameterTable[i].maxValue };
    }

    // Has to exist before the configurations below, since each takes its own reference to it.
    resetter = std::make_shared<TWKResetter>();

    const int numIoChannels = std::max (hostConfig.numInputChannels, hostConfig.numOutputChannels);
    ioConfig = makeConfig (processingBlockSize, processingRate, resetter, numIoChannels);
    inputConfig = makeConfig (processingBlockSize, processingRate, resetter, hostConfig.numInputChannels);
    monoConfig = makeConfig (processingBlockSize, processingRate, resetter, 1);
    stereoConfig = makeConfig (processingBlockSize, processingRate, resetter, 2);
    hostRateConfig = makeConfig (hostConfig.maxBlockSize, hostConfig.sampleRate, resetter, numIoChannels);

    meterHub = std::make_shared<MeterMessaging> (numMeters);
}

TWKAbstractDSP::~TWKAbstractDSP() = default;

// Changes add up until endBlock. Going from 0 to 3 and then to 1 in one block leaves previous at 3
// and sets both increased and decreased; going back to 0 would still count as changed.
void TWKAbstractDSP::takeParameter (unsigned index, float value) noexcept
{
    // A NaN or an infinity from a host or an automation lane would reach
    // every filter and smoothed value that the parameter drives, and a huge
    // gain would stretch a smoothing ramp over hours: the stages only ever
    // see finite values within the parameter's range.
    if (index < numParameters && std::isfinite (value))
    {
        ParameterState& state = parameters[index];
        const ParameterRange& range = parameterRanges[index];
        value = std::min (std::max (value, range.minValue), range.maxValue);

        if (value != state.value)
        {
            const float old = state.value;
            state.previous = old;
            state.value = value;
            state.increased = state.increased || value > old;
            state.decreased = state.decreased || old > value;
            state.changed = true;
            anyParameterChanged = true;
        }
    }

    // Runs for ignored values and for indexes beyond this DSP's count too, as a child checks both
    // against its own table. A value accepted here arrives already clamped to this DSP's range.
    forwardToChildren (childDSPs, &TWKAbstractDSP::setParameter, index, value);
}

void TWKAbstractDSP::setTempoAndPpqPosition (double newPpqPosition, double newBpm) noexcept
{
    // Has to be compared before bpm is overwritten below.
    tempoChanged = newBpm != bpm;
    ppqPosition = newPpqPosition;
    bpm = newBpm;

    forwardToChildren (childDSPs, &TWKAbstractDSP::setTempoAndPpqPosition, newPpqPosition, newBpm);
}

void TWKAbstractDSP::setIsPlaying (bool isPlaying) noexcept
{
    // A start and a stop within one block leave both started and stopped set, while playing holds
    // the latest state.
    if (isPlaying != playing)
    {
        playingPrevious = playing;
        playing = isPlaying;
        started = started || isPlaying;
        stopped = stopped || ! isPlaying;
        playingChanged = true;
    }

    forwardToChildren (childDSPs, &TWKAbstractDSP::setIsPlaying, isPlaying);
}

void TWKAbstractDSP::setTimeInSeconds (double seconds) noexcept
{
    timeInSeconds = seconds;

    forwardToChildren (childDSPs, &TWKAbstractDSP::setTimeInSeconds, seconds);
}

void TWKAbstractDSP::setNonRealtime (bool isNonRealtime) noexcept
{
    nonRealtime = isNonRealtime;

    forwardToChildren (childDSPs, &TWKAbstractDSP::setNonRealtime, isNonRealtime);
}

void TWKAbstractDSP::setFrameRate (int frameRateCode) noexcept
{
    frameRate = frameRateCode;

    forwardToChildren (childDSPs, &TWKAbstractDSP::setFrameRate, frameRateCode);
}

void TWKAbstractDSP::addChild (std::shared_ptr<TWKAbstractDSP> child)
{
    // A null child is dropped here because the loops over the children call through each pointer
    // unchecked.
    if (child != nullptr)
        childDSPs.push_back (std::move (child));
}

void TWKAbstractDSP::process (const TWKMultiBuffer<double>&, TWKMultiBuffer<double>&, const TWKMultiBuffer<double>*,
                              unsigned, bool)
{
    throw std::runtime_error ("Unimplemented 64-bit process function!");
}

void TWKAbstractDSP::postProcess (TWKMultiBuffer<float>&, unsigned)
{
}

void TWKAbstractDSP::spareHook1()
{
}

void TWKAbstractDSP::reset()
{
    // Reaches only the blocks joined to this DSP's own resetter. Each child has created its own,
    // hence the recursion below.
    resetter->resetAll();
    clearState();

    for (auto& child : childDSPs)
        child->reset();
}

void TWKAbstractDSP::spareHook2()
{
}

void TWKAbstractDSP::onParameterLink (int, int)
{
}

int TWKAbstractDSP::getLatencySamples()
{
    int total = latencySamples;
    for (auto& child : childDSPs)
        total += child->getLatencySamples();
    return total;
}

int TWKAbstractDSP::getTailSamples()
{
    // Starts from the own latency alone: getLatencySamples would add the children's latencies on
    // top of their tails.
    int total = latencySamples;
    for (auto& child : childDSPs)
        total += child->getTailSamples();
    return total;
}

void TWKAbstractDSP::spareHook3()
{
}

int TWKAbstractDSP::spareIntHook()
{
    return 0;
}

// Needs the block's setIsPlaying call before it and endBlock after the processing, as it relies on
// playingChanged still being set.
void TWKAbstractDSP::updateActiveState()
{
    // A DSP without a hub counts as inactive.
    const bool hubActive = meterHub != nullptr && meterHub->isActive();

    if (hubActive != active)
    {
        activePrevious = active;
        active = hubActive;
        activated = activated || hubActive;
        deactivated = deactivated || ! hubActive;
        activeChanged = true;
    }

    // playingChanged is true from construction, but playing is not, so a stopped transport clears
    // nothing in the first block. Children are left out here because each makes the same test in
    // its own call below.
    if (playingChanged && playing && ! nonRealtime)
        clearState();

    for (auto& child : childDSPs)
        child->updateActiveState();
}

// Lowers flags only; values, the transport position and the activity state carry over into the
// next block.
void TWKAbstractDSP::endBlock()
{
    // Every flag is clear already after a block without changes.
    if (anyParameterChanged)
    {
        for (auto& state : parameters)
        {
            state.changed = false;
            state.increased = false;
            state.decreased = false;
            state.previous = state.value;
        }
        anyParameterChanged = false;
    }

    // Not covered by the test above: transport and activity can change in a block where no
    // parameter moved.
    playingChanged = false;
    started = false;
    stopped = false;
    playingPrevious = playing;

    activeChanged = false;
    activated = false;
    deactivated = false;
    activePrevious = active;

    tempoChanged = false;

    for (auto& child : childDSPs)
        child->endBlock();
}

void TWKAbstractDSP::clearState()
{
}
