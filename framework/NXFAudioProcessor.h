#pragma once

#include "dsp/TWKMultiBuffer.h"
#include "framework/LockFreeAsyncUpdateQueue.h"
#include "framework/AudioMidiMapping.h"
#include "framework/LockFreeFunctionFifo.h"
#include "framework/MidiChangeSchedule.h"
#include "framework/MidiMapping.h"
#include "framework/NXFAudioParameter.h"
#include "framework/NXFEditorHooks.h"
#include "framework/NXFParameterManager.h"
#include "framework/NXFPluginState.h"
#include "framework/NXFSignals.h"
#include "framework/NXFUndoManager.h"
#include "framework/PresetLocations.h"
#include "framework/TWKChecked.h"
#include "framework/TripleBufferMailbox.h"
#include "product/ParameterIndex.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class MeterMessaging;
class TWKPublicDSP;

namespace juce
{
class NXFPresetController;

/** The plug-in's AudioProcessor, used as it is by every wrapper: what makes
    the product is data (the parameter table, the product constants) and the
    signal chain the DSP host builds.

    It owns the parameters (through the AudioProcessor base; "0".."32",
    index i at position i of getParameters()), the plug-in state record, the
    undo history and the parameter manager that records it, the DSP host once
    prepared, and the rings that carry work between the audio thread, the
    message thread and the editor's render thread.

    Threading: construction, destruction, createEditor and the slots run on the
    message thread. prepareToPlay, reset and the state calls run on the host's
    configuration thread while no block is processed (a state restore may come
    from another thread than the message thread: what it must tell the rings
    and the editor is handed to the message thread). processBlock and
    processBlockBypassed run on the audio thread and neither allocate, lock
    nor wait. */
class NXFAudioProcessor : public AudioProcessor, public NXFSignals::Trackable
{
public:
    using Parameters = std::array<NXFAudioParameter*, numParameters>;
    using NXFPluginState = juce::NXFPluginState;
    using LockFreeAsyncUpdateQueue = juce::LockFreeAsyncUpdateQueue;
    using EditorFifo = LockFreeFunctionFifo<NXFEditorHooks>;
    using AudioFifo = LockFreeFunctionFifo<NXFAudioProcessor>;
    using MidiMessageType = ::MidiMessageType;

    /** The notices the audio thread raises on asyncQueue: each says only
        that something changed, and the message thread looks for what. */
    enum AudioThreadNotice : int
    {
        learnedMidiMapNotice = 0,     // MIDI learn published a mapping: store it
        parameterChangesNotice = 1    // MIDI moved parameters, or link reports are due: tell the host
    };

    /** How the host runs a block: bypassed blocks fade the DSP to its dry
        path, Master On/Off keeping its value. */
    enum BypassState : int
    {
        bypassed = 0,  // processBlockBypassed
        processing = 1 // processBlock
    };

    /** A running mean of a thread's CPU share, in percent of real time. The
        diagnostics display enables it and reads value; writing -1 to value
        restarts the mean. */
    struct CPUUsage
    {
        std::atomic<bool> enabled { false }; // the message thread switches it, the measuring thread reads it
        std::atomic<float> value { -1.0f };
        bool running = false;
        std::chrono::steady_clock::time_point start {};
        std::int64_t count = 0;
        double mean = 0.0;
        double meanCopy = 0.0;
        double sumOfSquares = 0.0;
        double sumOfSquaresCopy = 0.0;

        /** Adds one measured percentage and publishes the new mean. */
        void addSample (double percent) noexcept;
    };

    /** What the audio side runs at, for the editor and its visualisers. */
    struct AudioParamsForUI
    {
        int processingBlockSize = 0;
        int maxBlockSize = 0;
        double processingRate = 0.0;
        double sampleRate = 0.0;
        int numInputChannels = 0;
        int numOutputChannels = 0;
        int latencySamples = 0;
        int inputLayout = -1;
        int outputLayout = -1;
        std::weak_ptr<MeterMessaging> meterHub;
    };

    /** Builds the buses from the product's layout table, the rings, the state
        record, the undo history, the queue and its work thread, then every
        parameter at its default, linked as the parameter table says.
        Asks the host nothing. The presets are read from the standard places. */
    NXFAudioProcessor();
    /** The same, with the preset store reading and writing its files in
        `presetLocations` (tools and tests with sample presets of their own). */
    explicit NXFAudioProcessor (PresetLocations presetLocations);
    ~NXFAudioProcessor() override;

    //==========================================================================
    // What the host asks.
    const String getName() const override;
    StringArray getAlternateDisplayNames() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (AudioBuffer<float>& buffer, MidiBuffer& midi) override;
    void processBlockBypassed (AudioBuffer<float>& buffer, MidiBuffer& midi) override;
    using AudioProcessor::processBlock;
    using AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    void reset() override;
    AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const String getProgramName (int index) override;
    void changeProgramName (int index, const String& newName) override;
    void getStateInformation (MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    CurveData getResponseCurve (CurveData::Type curveType) const override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==========================================================================
    // The framework's side.

    /** Parameter index 0..32; std::out_of_range ("array::at") otherwise. */
    NXFAudioParameter& getParameter (int index) const;
    const Parameters& getParameterArray() const noexcept { return parameters; }

    NXFPluginState& getPluginState() noexcept { return pluginState; }
    const NXFPluginState& getPluginState() const noexcept { return pluginState; }
    NXFUndoManager& getUndoManager() noexcept { return undoManager; }
    NXFParameterManager& getParameterManager() noexcept { return parameterManager; }
    /** The preset store, loaded by the constructor; lives as long as this processor. */
    NXFPresetController& getPresetController() const noexcept { return *presetController; }
    std::shared_ptr<NXFPresetController> getSharedPresetController() const noexcept { return presetController; }

    /** The language text an automatic Language preference is resolved
        against: the system's language when the processor is made
        (SystemInfo::userLanguage, such as "fr_FR.UTF-8"); hosts here never
        name one. Message thread. */
    const std::string& getLanguageText() const noexcept { return languageText; }
    void setLanguageText (std::string text) { languageText = std::move (text); }

    /** Slot of the preset store's defaultPresetChanged, and run once after
        the parameters exist: each parameter's default becomes the default
        preset's value for it (limited and snapped), or the table's default
        where that preset stores none. Message thread. */
    void updateDefaultsFromPreset();

    /** The current DSP host; empty before the first prepareToPlay. */
    std::shared_ptr<TWKPublicDSP> getDspHost() const;

    /** The link roles and partners of the product's parameter table, and each
        follower's starting state: switches list the followers of their value
        sources, value sources their followers; partners register with each
        other, followers of a switched-on link copy their source and stop
        taking values of their own. Once, after all of them exist. */
    static void linkParameters (const Parameters& parameters);

    /** Slot of the plug-in state's stateReplaced: hands the stored MIDI
        mapping to the audio thread and tells the editor (midiMapChanged).
        Called on another thread than the message thread, it does both on the
        message thread later, so that toAudioFifo keeps one producer. */
    void midiMapUpdated();

    /** The same, on the message thread. */
    void installStoredMidiMap();

    /** Message thread, after a MIDI learn: stores the newest mapping the audio
        thread learned in the plug-in state and emits midiMapChanged. Does
        nothing when that mapping was stored already. */
    void storeLearnedMidiMap();

    /** Message thread, after the audio thread changed parameters: each
        parameter whose MIDI notify flag is set, in index order, loses the
        flag, opens and closes a MIDI gesture and sends its current value to
        the host and listeners; a link follower whose switch went off away
        from the message thread sends its value without a gesture. */
    void notifyAudioThreadChanges();

private:
    /** The "Input" and "Output" buses of the product's default layouts. */
    static BusesProperties defaultBuses();

    void processBlockInternal (AudioBuffer<float>& buffer, MidiBuffer& midi, BypassState state) noexcept;
    void scheduleMidiChanges (const MidiBuffer& midi, int numSamples) noexcept;
    void applyScheduledChanges (std::size_t first, std::size_t end) noexcept;
    void postChangeNotifications() noexcept;
    void updateHostData (const TWKPublicDSP& host) noexcept;
    void pushValuesToDsp (TWKPublicDSP& host, bool includePower) noexcept;
    void applyBusLayoutRules (int inputLayout, int outputLayout, int numInputChannels, int numOutputChannels);
    void publishAudioParams (const TWKPublicDSP& host);
    void createParameters();
    /** Parameter k's value in the default preset, limited to its range and
        snapped; the table's default where that preset stores none. */
    float defaultFromPreset (int k) const;
    static NXFAudioParameter* createLv2Parameter (int index, float initialPlainValue);
    /** Whether the host's programs are the factory presets (the LV2 wrapper
        lists the programs as the host's presets); elsewhere there is one
        program, without a name. */
    bool factoryPresetsAreThePrograms() const noexcept;
    /** The place in the preset store's list of the program's factory preset;
        -1 when there is none. Message thread. */
    int factoryPresetOfProgram (int program) const;
    /** Applies the program's factory preset as choosing it in the preset
        panel does. Message thread. */
    void applyProgram (int program);

    // Data members in construction order: the destructor takes them down in
    // reverse, so the queue's work thread is joined before the rings, the
    // parameters' partners and the DSP host go.
    std::shared_ptr<TWKPublicDSP> dspHost;
    mutable std::mutex dspHostMutex;

public:
    /** The stored MIDI mapping changed (a restore, a learned mapping); the
        editor refreshes its copy. Emitted on the message thread. */
    NXFSignals::Signal<void()> midiMapChanged;

    // Audio thread -> editor's timer (message thread); audio and host threads
    // -> editor's render thread; message thread -> audio thread.
    EditorFifo toEditorFifo { FifoGating::gated };
    EditorFifo toRenderFifo { FifoGating::gated };
    AudioFifo toAudioFifo { FifoGating::ungated };

    /** Written by preparation, read by the editor's timer and by its render
        callback. */
    TripleBufferMailbox<AudioParamsForUI> uiAudioParams;
    TripleBufferMailbox<AudioParamsForUI> renderAudioParams;

private:
    // Channel pointers into the host's buffer, per piece; no storage.
    TWKMultiBuffer<float> inputChannelView;
    TWKMultiBuffer<float> outputChannelView;

    Parameters parameters {};

    NXFPluginState pluginState;
    NXFUndoManager undoManager;
    NXFParameterManager parameterManager { this, &undoManager };
    // The parameter manager holds the preset controller weakly and records
    // its preset changes.
    std::shared_ptr<NXFPresetController> presetController;
    std::string languageText;

public:
    /** What createEditor builds. The editor lives in a library above this
        one, so whoever links both (the plug-in, the editor's tests) installs
        it before the first editor is asked for; while none is installed,
        hosts get JUCE's generic editor. Message thread. */
    using EditorFactory = AudioProcessorEditor* (*) (NXFAudioProcessor&);
    static void setEditorFactory (EditorFactory factory) noexcept;

    /** The editor's hold on the shared drawing description, taken by the
        first editor of this processor, so that the parsed artwork lives as
        long as the processor and a later editor finds it parsed. */
    std::once_flag drawingDescriptionOnce;
    std::shared_ptr<const void> drawingDescription;

    /** The audio path's and the render thread's CPU share. */
    std::shared_ptr<CPUUsage> audioCpuUsage;
    std::shared_ptr<CPUUsage> renderCpuUsage;

private:
    TWKChecked<bool> hostIsPlaying;
    TWKChecked<double> hostBpm;
    TWKChecked<int> hostFrameRateCode;
    TWKChecked<double> hostTimeInSeconds;
    TWKChecked<double> hostPpqPosition;
    TWKChecked<BypassState> bypassState;

    // Every parameter's changes counted (NXFAudioParameter::changeCount), and
    // what the last whole push to the DSP host took: the host (none after a
    // new one is built), the count and whether the host bypassed.
    std::atomic<std::uint32_t> parameterChangeCount { 0 };
    // Raised by a parameter that marked a link report due (NXFAudioParameter::linkReportMarked).
    std::atomic<bool> linkReportsMarked { false };
    const TWKPublicDSP* pushedHost = nullptr;
    std::uint32_t pushedChangeCount = 0;
    bool pushedBypassing = false;

public:
    /** Audio thread -> message thread. */
    LockFreeAsyncUpdateQueue asyncQueue;

    /** Written by the editor: MIDI learn armed, and the parameter whose control
        has keyboard focus (-1: none). Read by the audio path. */
    std::atomic<bool> midiLearnArmed { false };
    std::atomic<int> midiLearnTarget { -1 };

    /** The mapping block processing uses. Audio thread only (and preparation,
        which drains toAudioFifo while no block runs). */
    AudioMidiMapping audioMidiMap;

private:
    /** The block's MIDI-driven changes; audio thread only. */
    MidiChangeSchedule changeSchedule;

    /** Learned mappings, audio thread -> message thread. */
    TripleBufferMailbox<AudioMidiMapping> learnedMidiMap;

private:
    /** Lets work handed to the message thread find out whether this processor
        still exists when it runs there; cleared first by the destructor. */
    std::shared_ptr<NXFAudioProcessor*> messageThreadSelf;

    JUCE_DECLARE_NON_COPYABLE (NXFAudioProcessor)
};

/** The product's code for the host's frame rate (0 for none or an unknown
    one): 1 23.976, 2 24, 3 25, 4 29.97, 5 29.97 drop, 6 30, 7 30 drop,
    8 47.952, 9 48, 10 50, 11 59.94, 12 59.94 drop, 13 60, 14 60 drop, 15 100,
    16 119.88, 17 119.88 drop, 18 120, 19 120 drop. */
int frameRateCodeFor (const AudioPlayHead::FrameRate& frameRate) noexcept;
} // namespace juce
