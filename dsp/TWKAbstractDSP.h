#pragma once

#include "dsp/TWKAudioBase.h"

#include <memory>
#include <vector>

class MeterMessaging;
struct ParameterRangeSpec;
template <typename T>
class TWKMultiBuffer;

/** The base of every product DSP. It turns the host's configuration into the
    processing rate, block size and channel counts its building blocks are
    built with; keeps one state record per parameter, the transport state and
    the meter hub's activity state, each with change and edge flags that
    describe everything since the last endBlock; owns the resetter through
    which all building blocks are reset together, and the meter hub through
    which the DSP publishes meter data to the visualisers.

    Per block the DSP host calls: setters (any number) -> updateActiveState ->
    process -> postProcess -> endBlock. Every setter and the virtual
    operations reset, getLatencySamples, getTailSamples, updateActiveState and
    endBlock act on this DSP first and then on each child DSP in list order.

    Units: parameter values are plain (dB, %, Hz, mode number, switch 0/1);
    rates in Hz; sizes, latency and tail in frames at the processing rate.

    Threading: construction (allocates) and addChild while the DSP host is
    built; reset while it is built or reset; the setters, updateActiveState,
    process, postProcess and endBlock on the audio thread, where the base
    neither allocates, locks nor throws. */
class TWKAbstractDSP
{
public:
    /** What the host gives the DSP; prepareToPlay compares two of them field by
        field to decide whether the DSP must be rebuilt. */
    struct HostConfig
    {
        int maxBlockSize = 0;          // largest block the host delivers, frames
        double sampleRate = 0.0;       // Hz
        int numInputChannels = 0;      // main input bus
        int numOutputChannels = 0;     // main output bus
        int numSidechainChannels = 0;  // always 0 here
        int inputLayout = -1;          // layout number of the main input bus
        int outputLayout = -1;         // layout number of the main output bus
        int sidechainLayout = -1;      // always -1 here
        std::vector<int> inputChannelTypes; // one speaker code per main input channel
        int wrapperType = 0;           // the plug-in wrapper type when in 1..8, else 0

        bool operator== (const HostConfig& other) const;
        bool operator!= (const HostConfig& other) const { return ! (*this == other); }
    };

    /** One parameter's value and what happened to it since the last endBlock. */
    struct ParameterState
    {
        float value = 0.0f;     // current plain value
        float previous = 0.0f;  // the value before the latest change; equals value after endBlock
        bool changed = false;   // any change since the last endBlock
        bool increased = false; // some change went upwards
        bool decreased = false; // some change went downwards
    };

    /** Copies the configuration, seeds the parameter states with the defaults
        of the first numParameters records of parameterTable (every one flagged
        as changed, so the first block sees all of them), creates the resetter,
        the five building-block configurations and a meter hub of numMeters
        meters. oversamplingFactor 0 and 1 both mean none. Allocates. */
    TWKAbstractDSP (const HostConfig& hostConfig, unsigned oversamplingFactor, const ParameterRangeSpec* parameterTable,
                    unsigned numParameters, int numMeters);
    virtual ~TWKAbstractDSP();

    TWKAbstractDSP (const TWKAbstractDSP&) = delete;
    TWKAbstractDSP& operator= (const TWKAbstractDSP&) = delete;

    // ---- Setters (audio thread; they recurse into the children) -----------

    /** Keeps only real changes of sane values. A NaN or an infinity is
        ignored (the parameter keeps its value and flags); any other value is
        clamped to the parameter's range in the table the DSP was built with,
        so no stage ever sees a value outside it. A value that then equals the
        stored one leaves every flag alone. An index at or beyond the
        parameter count is ignored. */
    void setParameter (unsigned index, float value) noexcept
    {
        // The processor pushes every parameter before every piece, and most
        // of them have not moved: such a push changes nothing here, and
        // without children nothing anywhere.
        if (index < numParameters && value == parameters[index].value && childDSPs.empty())
            return;
        takeParameter (index, value);
    }

    /** tempoChanged says whether this call's tempo differs from the previous
        call's (it is not accumulated over the block). */
    void setTempoAndPpqPosition (double newPpqPosition, double newBpm) noexcept;
    void setIsPlaying (bool isPlaying) noexcept;
    void setTimeInSeconds (double seconds) noexcept;
    void setNonRealtime (bool isNonRealtime) noexcept;
    void setFrameRate (int frameRateCode) noexcept;

    /** Adds a child DSP that follows every setter and the recursing virtual
        operations (allocates; never while processing). */
    void addChild (std::shared_ptr<TWKAbstractDSP> child);

    // ---- Getters ------------------------------------------------------------

    const HostConfig& getHostConfig() const noexcept { return hostConfig; }
    unsigned getNumParameters() const noexcept { return numParameters; }
    /** index must be below getNumParameters(). */
    const ParameterState& getParameter (unsigned index) const noexcept { return parameters[index]; }
    const std::vector<ParameterState>& getParameters() const noexcept { return parameters; }
    /** Whether any parameter changed since the last endBlock: a block without
        changes can skip looking at each one. */
    bool hasParameterChanges() const noexcept { return anyParameterChanged; }

    double getPpqPosition() const noexcept { return ppqPosition; }
    double getBpm() const noexcept { return bpm; }
    bool hasTempoChanged() const noexcept { return tempoChanged; }
    bool isPlaying() const noexcept { return playing; }
    bool hasPlayingChanged() const noexcept { return playingChanged; }
    bool hasStarted() const noexcept { return started; }
    bool hasStopped() const noexcept { return stopped; }
    double getTimeInSeconds() const noexcept { return timeInSeconds; }
    int getFrameRate() const noexcept { return frameRate; }
    bool isNonRealtime() const noexcept { return nonRealtime; }
    bool isActive() const noexcept { return active; }
    bool hasActiveChanged() const noexcept { return activeChanged; }
    bool wasActivated() const noexcept { return activated; }
    bool wasDeactivated() const noexcept { return deactivated; }

    int getProcessingBlockSize() const noexcept { return processingBlockSize; }
    double getProcessingRate() const noexcept { return processingRate; }

    /** The hub in shared ownership: the visualiser side may keep it beyond the
        life of this DSP. */
    const std::shared_ptr<MeterMessaging>& getMeterHub() const noexcept { return meterHub; }

    // ---- Virtual operations -------------------------------------------------

    /** Double precision is not supported: throws std::runtime_error
        "Unimplemented 64-bit process function!". Nothing calls it. */
    virtual void process (const TWKMultiBuffer<double>& input, TWKMultiBuffer<double>& output,
                          const TWKMultiBuffer<double>* sidechain, unsigned numSamples, bool flag);

    /** The product's block processing, numSamples <= processingBlockSize. */
    virtual void process (const TWKMultiBuffer<float>& input, TWKMultiBuffer<float>& output,
                          const TWKMultiBuffer<float>* sidechain, unsigned numSamples, bool flag) = 0;

    virtual void postProcess (TWKMultiBuffer<float>& output, unsigned numSamples);

    /** Spare extension point: nothing calls it. */
    virtual void spareHook1();

    /** Resets every registered building block in registration order, clears the
        audio state, then resets the children. Parameter, transport and activity
        state are kept. */
    virtual void reset();

    /** Spare extension point: nothing calls it. */
    virtual void spareHook2();

    /** Called by a parameter link rule that no parameter of this product uses. */
    virtual void onParameterLink (int targetParameter, int sourceParameter);

    /** Own latency plus the children's. */
    virtual int getLatencySamples();

    /** Own latency plus the children's tails. */
    virtual int getTailSamples();

    /** Spare extension point: nothing calls it. */
    virtual void spareHook3();

    /** Spare extension point: nothing calls it; returns 0. */
    virtual int spareIntHook();

    /** Follows the meter hub's active flag with edge flags, and clears the
        audio state when the transport starts in realtime. Once per block,
        before process. */
    virtual void updateActiveState();

    /** Clears every change and edge flag; previous values become current. */
    virtual void endBlock();

    /** A derived DSP clears its audio state (delay lines, filter memories) here. */
    virtual void clearState();

protected:
    HostConfig hostConfig;
    unsigned oversamplingFactor = 0;
    int processingBlockSize = 0;
    double processingRate = 0.0;
    unsigned numParameters = 0;
    std::vector<ParameterState> parameters;
    bool anyParameterChanged = true; // some parameters[i].changed is set

    /** One parameter's range in plain units, from the table. */
    struct ParameterRange
    {
        float minValue = 0.0f;
        float maxValue = 0.0f;
    };
    std::vector<ParameterRange> parameterRanges; // one per parameter

    std::shared_ptr<TWKResetter> resetter;
    TWKAudioConfig ioConfig;       // processing size and rate, max (input, output) channels
    TWKAudioConfig inputConfig;    // processing size and rate, input channels
    TWKAudioConfig monoConfig;     // processing size and rate, 1 channel
    TWKAudioConfig stereoConfig;   // processing size and rate, 2 channels
    TWKAudioConfig hostRateConfig; // host block size and rate, max (input, output) channels

    std::shared_ptr<MeterMessaging> meterHub;
    int latencySamples = 0;

    double ppqPosition = 0.0;      // quarter notes
    double bpm = 0.0;
    bool tempoChanged = true;
    bool playing = false;
    bool playingPrevious = false;
    bool playingChanged = true;
    bool started = false;
    bool stopped = false;
    double timeInSeconds = 0.0;
    int frameRate = 0;             // a frame-rate code of the host's play head
    bool active = false;
    bool activePrevious = false;
    bool activeChanged = true;
    bool activated = false;
    bool deactivated = false;
    bool nonRealtime = false;

    std::vector<std::shared_ptr<TWKAbstractDSP>> childDSPs;

private:
    /** setParameter's whole rule, children included. */
    void takeParameter (unsigned index, float value) noexcept;
};
