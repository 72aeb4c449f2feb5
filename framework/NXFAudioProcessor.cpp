#include "framework/NXFAudioProcessor.h"

#include "dsp/TWKAbstractDSP.h"
#include "dsp/TWKPublicDSP.h"
#include "framework/ChannelLayouts.h"
#include "framework/MidiControl.h"
#include "framework/NXFPresetController.h"
#include "framework/ProcessorCallables.h"
#include "framework/SavedStateCheck.h"
#include "platform/sysinfo/SystemInfo.h"
#include "product/BusLayouts.h"
#include "product/ParameterConversions.h"
#include "product/ParameterQuantiser.h"
#include "product/ParameterTable.h"
#include "product/ProductIdentity.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace juce
{
namespace
{
const Identifier stateRootTag ("MYPLUGINSETTINGS");

/** The sample rate a DSP host is built for when a host announces none that
    makes sense: the filters need a positive, finite rate. */
constexpr double fallbackSampleRate = 44100.0;

} // namespace

AudioProcessor::BusesProperties NXFAudioProcessor::defaultBuses()
{
    const BusLayoutPair layouts = defaultBusLayouts();
    return AudioProcessor::BusesProperties()
        .withInput ("Input", ChannelLayouts::channelSetForLayout (layouts.input), true)
        .withOutput ("Output", ChannelLayouts::channelSetForLayout (layouts.output), true);
}

namespace
{
AudioChannelSet currentSetOf (const AudioProcessor::Bus* bus)
{
    return bus != nullptr ? bus->getCurrentLayout() : AudioChannelSet::disabled();
}

/** The attribute under which a parameter's value is saved: "_" and the
    index, whatever identifier the wrapper shows hosts. */
String stateAttributeName (const NXFAudioParameter& parameter)
{
    return "_" + String (parameter.index);
}
} // namespace

//==============================================================================
void NXFAudioProcessor::CPUUsage::addSample (double percent) noexcept
{
    ++count;
    if (count == 1)
    {
        mean = percent;
        sumOfSquares = 0.0;
    }
    else
    {
        const double previousMean = mean;
        mean += (percent - previousMean) / static_cast<double> (count);
        sumOfSquares += (percent - previousMean) * (percent - mean);
    }
    meanCopy = mean;
    sumOfSquaresCopy = sumOfSquares;
    value.exchange (static_cast<float> (mean));
}

//==============================================================================
NXFAudioProcessor::NXFAudioProcessor() : NXFAudioProcessor (PresetLocations::standard()) {}

NXFAudioProcessor::NXFAudioProcessor (PresetLocations presetLocations)
    : AudioProcessor (defaultBuses()),
      audioCpuUsage (std::make_shared<CPUUsage>()),
      renderCpuUsage (std::make_shared<CPUUsage>()),
      messageThreadSelf (std::make_shared<NXFAudioProcessor*> (this))
{
    languageText = SystemInfo::userLanguage();
    asyncQueue.setNoticeHandler (learnedMidiMapNotice, ProcessorCallables::StoreLearnedMidiMapping { this });
    asyncQueue.setNoticeHandler (parameterChangesNotice, ProcessorCallables::NotifyAudioThreadChanges { this });
    pluginState.stateReplaced.connect (&NXFAudioProcessor::midiMapUpdated, this);

    // The presets load before the parameters exist: loading only makes a
    // preset current, it never sets a value.
    presetController = std::make_shared<NXFPresetController> (*this, pluginState, std::move (presetLocations));
    parameterManager.presets = presetController;
    presetController->beforePresetChange.connect (&NXFParameterManager::presetChangeBegin, &parameterManager);
    presetController->afterPresetChange.connect (&NXFParameterManager::presetChangeEnd, &parameterManager);
    presetController->currentPresetUuidChanged.connect (&NXFPluginState::setLastPresetRecorded, &pluginState);
    presetController->defaultPresetChanged.connect (&NXFAudioProcessor::updateDefaultsFromPreset, this);
    presetController->init();

    createParameters();
    parameterManager.observeParameters();
    linkParameters (parameters);
    updateDefaultsFromPreset();
}

NXFAudioProcessor::~NXFAudioProcessor()
{
    *messageThreadSelf = nullptr;
}

float NXFAudioProcessor::defaultFromPreset (int k) const
{
    const auto& presets = presetController->presets;
    const int chosen = presetController->defaultPresetIndex;
    const PresetEntry* preset = chosen >= 0 && chosen < static_cast<int> (presets.size())
                                    ? &presets[static_cast<std::size_t> (chosen)] : nullptr;
    const auto index = static_cast<std::uint32_t> (k);
    float plain = kParameterDescriptors[index].defaultValue;
    if (preset != nullptr && preset->values[index].has)
    {
        const float stored = quantiseParameterValue (index, fromNormalised (index, preset->values[index].value));
        if (std::isfinite (stored))
            plain = stored;
    }
    return plain;
}

void NXFAudioProcessor::updateDefaultsFromPreset()
{
    for (int k = 0; k < numParameters; ++k)
        if (NXFAudioParameter* parameter = parameters.at (static_cast<std::size_t> (k)))
            parameter->defaultPlainValue.store (defaultFromPreset (k));
}

void NXFAudioProcessor::createParameters()
{
    // A new instance starts at the default preset's values, where it stores
    // them, and at the table's defaults elsewhere.
    for (int k = 0; k < numParameters; ++k)
    {
        const float start = defaultFromPreset (k);
        auto* parameter = wrapperType == wrapperType_LV2 ? createLv2Parameter (k, start) : new NXFAudioParameter (k, start);
        parameter->changeCount = &parameterChangeCount;
        parameter->linkReportMarked = &linkReportsMarked;
        parameters.at (static_cast<std::size_t> (k)) = parameter;
        addParameter (parameter);
    }
}

NXFAudioParameter* NXFAudioProcessor::createLv2Parameter (int index, float initialPlainValue)
{
    // JUCE's LV2 wrapper makes each parameter's address from its identifier,
    // turning a leading digit into "_": "0" to "9" would all become "_", and
    // "1x" and "2x" would share "_x". The parameters' short names are unique
    // and start with a letter.
    const ParameterDescriptor& descriptor = kParameterDescriptors[static_cast<unsigned> (index)];
    const String identifier = descriptor.shortIds.empty() ? "p" + String (index) : String (descriptor.shortIds.front());
    return new NXFAudioParameter (ParameterID (identifier, descriptor.versionHint), String::fromUTF8 (descriptor.name), {},
                                  index, initialPlainValue);
}

void NXFAudioProcessor::linkParameters (const Parameters& p)
{
    const auto at = [&p] (int index) { return p.at (static_cast<std::size_t> (index)); };
    const auto enter = [] (NXFMetaParameter* owner, NXFAudioParameter* partner) {
        owner->links[static_cast<unsigned> (partner->linkIndex)] = partner;
    };

    // Switches and value sources. A switch makes each value source list the
    // followers it feeds; a value source makes its switch list them too.
    // Followers of a switched-on link take no values of their own.
    for (int k = 0; k < numParameters; ++k)
    {
        const ParameterDescriptor& d = kParameterDescriptors[static_cast<unsigned> (k)];
        if (! d.linkMap.empty())
        {
            at (k)->linkKind = NXFMetaParameter::linkSwitch;
            for (const auto& [source, followers] : d.linkMap)
                for (const int f : followers)
                {
                    enter (at (source), at (f));
                    at (f)->enabledByLink = at (k)->getValue() == 0.0f;
                }
        }
        else if (d.isLinkLeader)
        {
            at (k)->linkKind = NXFMetaParameter::valueSource;
            for (const int f : d.linkFollowers)
                enter (at (d.linkSwitch), at (f));
        }
    }

    for (NXFAudioParameter* parameter : p)
        parameter->registerWithPartners();

    // Followers start from their partners' current state.
    for (NXFAudioParameter* parameter : p)
        for (const auto& [partnerIndex, partner] : parameter->links)
            partner->updateFromLink (static_cast<unsigned> (parameter->linkIndex));
}

NXFAudioParameter& NXFAudioProcessor::getParameter (int index) const
{
    if (index < 0)
        throw std::out_of_range ("array::at");
    return *parameters.at (static_cast<std::size_t> (index));
}

std::shared_ptr<TWKPublicDSP> NXFAudioProcessor::getDspHost() const
{
    const std::lock_guard<std::mutex> lock (dspHostMutex);
    return dspHost;
}

//==============================================================================
const String NXFAudioProcessor::getName() const
{
    return productName;
}

StringArray NXFAudioProcessor::getAlternateDisplayNames() const
{
    StringArray names;
    for (const char* name : alternateDisplayNames)
        names.add (name);
    return names;
}

void NXFAudioProcessor::releaseResources() {}

double NXFAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool NXFAudioProcessor::acceptsMidi() const { return true; }
bool NXFAudioProcessor::producesMidi() const { return false; }
bool NXFAudioProcessor::hasEditor() const { return true; }

namespace
{
std::atomic<NXFAudioProcessor::EditorFactory> installedEditorFactory { nullptr };
}

void NXFAudioProcessor::setEditorFactory (EditorFactory factory) noexcept
{
    installedEditorFactory.store (factory);
}

AudioProcessorEditor* NXFAudioProcessor::createEditor()
{
    if (const auto factory = installedEditorFactory.load())
        return factory (*this);
    return new GenericAudioProcessorEditor (*this);
}

//==============================================================================
// An LV2 host lists the programs as presets, from the bundle's manifest, which
// the wrapper writes when the plug-in is built: one nameless program would be
// a blank entry that does nothing, so there the factory presets are the
// programs, in the factory file's order, and choosing one applies it as the
// preset panel does (one undo step, the panel's current preset). The other
// wrappers keep one program without a name, which their hosts do not list.
bool NXFAudioProcessor::factoryPresetsAreThePrograms() const noexcept
{
    return wrapperType == wrapperType_LV2;
}

int NXFAudioProcessor::factoryPresetOfProgram (int program) const
{
    if (! factoryPresetsAreThePrograms() || program < 0)
        return -1;
    const auto& presets = presetController->presets;
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (presets[i].fileKind == PresetFileKind::Factory && program-- == 0)
            return static_cast<int> (i);
    return -1;
}

int NXFAudioProcessor::getNumPrograms()
{
    if (! factoryPresetsAreThePrograms())
        return 1;
    const auto& presets = presetController->presets;
    const auto factory = std::count_if (presets.begin(), presets.end(),
                                        [] (const PresetEntry& p) { return p.fileKind == PresetFileKind::Factory; });
    return std::max (1, static_cast<int> (factory));
}

int NXFAudioProcessor::getCurrentProgram() { return 0; }

void NXFAudioProcessor::applyProgram (int program)
{
    const int preset = factoryPresetOfProgram (program);
    if (preset >= 0)
        presetController->loadPreset (static_cast<unsigned int> (preset), 1, true);
}

void NXFAudioProcessor::setCurrentProgram (int index)
{
    if (! factoryPresetsAreThePrograms())
        return;
    const MessageManager* messageManager = MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        applyProgram (index);
        return;
    }

    // An LV2 host restores a preset on a thread of its own; the preset store
    // and the editor belong to the message thread.
    MessageManager::callAsync ([self = messageThreadSelf, index] {
        if (NXFAudioProcessor* processor = *self)
            processor->applyProgram (index);
    });
}

const String NXFAudioProcessor::getProgramName (int index)
{
    const int preset = factoryPresetOfProgram (index);
    return preset >= 0 ? presetController->presets[static_cast<std::size_t> (preset)].name : String();
}

void NXFAudioProcessor::changeProgramName (int, const String&) {}

AudioProcessor::CurveData NXFAudioProcessor::getResponseCurve (CurveData::Type) const
{
    return {};
}

bool NXFAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return ChannelLayouts::layoutForChannelSet (layouts.getMainInputChannelSet()) == 1
        && ChannelLayouts::layoutForChannelSet (layouts.getMainOutputChannelSet()) == 1;
}

//==============================================================================
void NXFAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    TWKAbstractDSP::HostConfig config;
    // Hosts have announced blocks of 0 frames: the DSP needs room for one.
    config.maxBlockSize = std::max (1, maximumExpectedSamplesPerBlock);
    config.sampleRate = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : fallbackSampleRate;
    config.numInputChannels = getMainBusNumInputChannels();
    config.numOutputChannels = getMainBusNumOutputChannels();
    config.numSidechainChannels = 0;
    const AudioChannelSet inputSet = currentSetOf (getBus (true, 0));
    config.inputLayout = ChannelLayouts::layoutForChannelSet (inputSet);
    config.outputLayout = ChannelLayouts::layoutForChannelSet (currentSetOf (getBus (false, 0)));
    config.sidechainLayout = -1;
    config.inputChannelTypes = ChannelLayouts::speakerCodesOf (inputSet);
    config.wrapperType = wrapperType >= 1 && wrapperType <= 8 ? static_cast<int> (wrapperType) : 0;

    if (dspHost != nullptr && dspHost->hostConfig == config)
    {
        dspHost->reset();
        dspHost->dsp->setNonRealtime (isNonRealtime());
        return;
    }

    auto newHost = std::make_shared<TWKPublicDSP> (config, 0u);
    std::shared_ptr<TWKPublicDSP> previousHost;
    {
        const std::lock_guard<std::mutex> lock (dspHostMutex);
        previousHost = std::exchange (dspHost, newHost);
    }
    previousHost.reset(); // its chain, meter hub and buffers go with it
    pushedHost = nullptr;  // the new chain starts at the table's defaults

    for (NXFAudioParameter* parameter : parameters)
        parameter->dspHost = newHost;

    publishAudioParams (*newHost);
    setLatencySamples (newHost->latencySamples.load());
    newHost->dsp->setNonRealtime (isNonRealtime());

    inputChannelView = TWKMultiBuffer<float> (static_cast<std::uint32_t> (config.numInputChannels));
    outputChannelView = TWKMultiBuffer<float> (static_cast<std::uint32_t> (config.numOutputChannels));

    applyBusLayoutRules (config.inputLayout, config.outputLayout, config.numInputChannels, config.numOutputChannels);

    toAudioFifo.drain (this);
}

void NXFAudioProcessor::publishAudioParams (const TWKPublicDSP& host)
{
    AudioParamsForUI record;
    record.processingBlockSize = host.dsp->getProcessingBlockSize();
    record.maxBlockSize = host.hostConfig.maxBlockSize;
    record.processingRate = host.dsp->getProcessingRate();
    record.sampleRate = host.hostConfig.sampleRate;
    record.numInputChannels = host.hostConfig.numInputChannels;
    record.numOutputChannels = host.hostConfig.numOutputChannels;
    record.latencySamples = host.latencySamples.load();
    record.inputLayout = host.hostConfig.inputLayout;
    record.outputLayout = host.hostConfig.outputLayout;
    record.meterHub = host.dsp->getMeterHub();
    uiAudioParams.publish (record);
    renderAudioParams.publish (record);
}

void NXFAudioProcessor::applyBusLayoutRules (int inputLayout, int outputLayout, int numInputChannels, int numOutputChannels)
{
    for (NXFAudioParameter* p : parameters)
    {
        const ParameterDescriptor& d = kParameterDescriptors[static_cast<unsigned> (p->index)];
        const auto& rules = d.busLayoutRules;

        const BusLayoutRule* rule = nullptr;
        if (! rules.empty())
            for (const auto& key : { std::pair { inputLayout, outputLayout }, std::pair { inputLayout, -1 },
                                     std::pair { -1, outputLayout }, std::pair { -1, -1 } })
                if (const auto found = rules.find (key); found != rules.end())
                {
                    rule = &found->second;
                    break;
                }

        if (rule != nullptr && (rule->kind == 0 || rule->kind == 2))
        {
            // A fixed value: set it while the parameter still takes values,
            // then hold it there.
            const TWKChecked<float> value = rule->hasValue ? TWKChecked<float> (rule->value) : TWKChecked<float>();
            const float normalised = toNormalised (static_cast<std::uint32_t> (p->index), value.get());
            p->setValueAndAnnounce (normalised);
            p->enabledByLayout = false;
            p->hiddenByLayout = rule->kind == 2;
        }
        else if (! rules.empty())
        {
            if (! p->enabledByLayout || ! p->enabledByLink)
            {
                p->enabledByLayout = true;
                const float d0 = p->getDefaultValue();
                p->setValueAndAnnounce (d0);
            }
            if (rule != nullptr)
                p->hiddenByLayout = false;
        }

        // Values a channel combination does not allow. The lists hold
        // (input channels, output channels) pairs one after the other.
        p->excludedValues.clear();
        for (const auto& [value, pairs] : d.busLayoutLists)
        {
            bool allowed = false;
            for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
                allowed = allowed || (pairs[i] == numInputChannels && pairs[i + 1] == numOutputChannels);
            if (! allowed)
                p->excludedValues.insert (static_cast<float> (static_cast<unsigned> (value)));
        }
    }
}

//==============================================================================
void NXFAudioProcessor::processBlock (AudioBuffer<float>& buffer, MidiBuffer& midi)
{
    processBlockInternal (buffer, midi, processing);
}

void NXFAudioProcessor::processBlockBypassed (AudioBuffer<float>& buffer, MidiBuffer& midi)
{
    processBlockInternal (buffer, midi, bypassed);
}

void NXFAudioProcessor::processBlockInternal (AudioBuffer<float>& buffer, MidiBuffer& midi, BypassState state) noexcept
{
    toAudioFifo.drain (this);

    TWKPublicDSP* host = dspHost.get();
    if (host == nullptr)
        return;

    const int numSamples = std::max (0, buffer.getNumSamples());
    scheduleMidiChanges (midi, numSamples);

    bypassState = state;
    updateHostData (*host);

    if (numSamples == 0)
    {
        // Nothing to process, but the changes are the parameters' new values
        // all the same: the DSP takes them with the next block.
        applyScheduledChanges (0, changeSchedule.size());
        postChangeNotifications();
        return;
    }

    // The views keep the channel counts of the prepared buses; a host buffer
    // with fewer channels gets only those.
    const auto numBufferChannels = static_cast<std::uint32_t> (std::max (0, buffer.getNumChannels()));
    inputChannelView.numChannels = std::min (static_cast<std::uint32_t> (inputChannelView.channels.size()), numBufferChannels);
    outputChannelView.numChannels = std::min (static_cast<std::uint32_t> (outputChannelView.channels.size()), numBufferChannels);

    CPUUsage& cpu = *audioCpuUsage;
    if (cpu.enabled)
    {
        if (cpu.value.load() == -1.0f)
            cpu.count = 0;
        cpu.start = std::chrono::steady_clock::now();
        cpu.running = true;
    }

    // One piece from 0 and one from each position at which a change is
    // scheduled. The DSP host cuts a piece longer than the block size it was
    // prepared for into blocks it can hold, so a host block of any length
    // keeps its changes at their samples.
    TWKAbstractDSP& dsp = *host->dsp;
    const double sampleRate = host->hostConfig.sampleRate;
    std::size_t nextChange = 0;
    for (int start = 0; start < numSamples;)
    {
        const std::size_t firstChange = nextChange;
        while (nextChange < changeSchedule.size() && changeSchedule[nextChange].position <= start)
            ++nextChange;
        const int end = nextChange < changeSchedule.size() ? std::min (numSamples, changeSchedule[nextChange].position) : numSamples;

        // The DSP host copies its input before it writes the output, so both
        // views may point at the same channels.
        for (std::uint32_t ch = 0; ch < inputChannelView.numChannels; ++ch)
            inputChannelView.channels[ch] = buffer.getWritePointer (static_cast<int> (ch), start);
        for (std::uint32_t ch = 0; ch < outputChannelView.numChannels; ++ch)
            outputChannelView.channels[ch] = buffer.getWritePointer (static_cast<int> (ch), start);

        applyScheduledChanges (firstChange, nextChange);
        pushValuesToDsp (*host, true);

        // The transport moves on with each piece; frame rate and playing
        // state reach the DSP with the first piece only.
        const double pieceSeconds = start / sampleRate;
        if (hostTimeInSeconds.isValid())
            dsp.setTimeInSeconds (hostTimeInSeconds.get() + pieceSeconds);
        if (hostPpqPosition.isValid() && hostBpm.isValid())
            dsp.setTempoAndPpqPosition (hostPpqPosition.get() + pieceSeconds * hostBpm.get() / 60.0, hostBpm.get());
        if (start == 0)
        {
            if (hostFrameRateCode.isValid())
                dsp.setFrameRate (hostFrameRateCode.get());
            if (hostIsPlaying.isValid())
                host->setIsPlaying (hostIsPlaying.get());
        }

        host->processBlock (inputChannelView, outputChannelView, static_cast<std::uint32_t> (end - start), false);
        start = end;
    }

    if (cpu.running)
    {
        cpu.running = false;
        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now() - cpu.start);
        const double percent = static_cast<double> (elapsed.count()) * 1.0e-6 / numSamples * sampleRate * 0.1;
        cpu.addSample (percent);
    }

    postChangeNotifications();
}

void NXFAudioProcessor::scheduleMidiChanges (const MidiBuffer& midi, int numSamples) noexcept
{
    changeSchedule.clear();

    const bool learning = midiLearnArmed.load();
    const int learnTarget = midiLearnTarget.load();
    const bool learnsThisBlock = learning && learnTarget >= 0 && learnTarget < numParameters;

    const int lastPosition = std::max (numSamples - 1, 0);
    DecodedMidiEvent candidate;
    bool hasCandidate = false;
    for (const MidiMessageMetadata event : midi)
    {
        const int position = std::clamp (event.samplePosition, 0, lastPosition);
        const DecodedMidiEvent decoded = decodeMidiEvent (event.data, event.numBytes, position);
        if (! applyMidiEvent (parameters, decoded, changeSchedule, audioMidiMap) && learnsThisBlock)
        {
            candidate = decoded;
            hasCandidate = true;
        }
    }

    // The last message no mapping took is mapped to the focused control's
    // parameter; learning stays armed for the blocks that follow.
    if (! hasCandidate || candidate.kind == MidiMessageType::none)
        return;
    if (! audioMidiMap.set (candidate.kind, candidate.number, learnTarget))
        return;
    learnedMidiMap.publish (audioMidiMap);
    asyncQueue.raise (learnedMidiMapNotice);
    applyMidiEvent (parameters, candidate, changeSchedule, audioMidiMap);
}

void NXFAudioProcessor::applyScheduledChanges (std::size_t first, std::size_t end) noexcept
{
    for (std::size_t k = first; k < end; ++k)
    {
        const ScheduledParameterChange& change = changeSchedule[k];
        // The schedule holds indices 0..32 only; the test keeps a damaged one
        // from ever reaching past the array.
        if (change.parameterIndex >= 0 && change.parameterIndex < numParameters)
            parameters[static_cast<std::size_t> (change.parameterIndex)]->setValue (change.normalisedValue);
    }
}

void NXFAudioProcessor::postChangeNotifications() noexcept
{
    // A link switch set on this thread (by MIDI or by the host before the
    // block) leaves its followers' reports to the message thread. Nearly
    // every block finds none marked, which the one flag tells; a report
    // marked after the flag is taken here raises it again for the next block.
    bool linkReportsDue = false;
    if (linkReportsMarked.load (std::memory_order_acquire) && linkReportsMarked.exchange (false))
        for (NXFAudioParameter* parameter : parameters)
            linkReportsDue = parameter->takeDueLinkReport() || linkReportsDue;

    const std::uint64_t changed = changeSchedule.changedParameters();
    if (changed == 0 && ! linkReportsDue)
        return;
    for (int i = 0; i < numParameters; ++i)
        if ((changed >> i) & 1u)
            parameters[static_cast<std::size_t> (i)]->midiNotifyPending.store (true);
    asyncQueue.raise (parameterChangesNotice);
}

void NXFAudioProcessor::pushValuesToDsp (TWKPublicDSP& host, bool includePower) noexcept
{
    // Nearly every piece finds every value as the last push left it, which
    // the count tells at once. It is read before the values: a change stored
    // meanwhile counts after its value, and the next piece pushes it.
    const std::uint32_t changeCount = parameterChangeCount.load (std::memory_order_acquire);
    const bool bypassing = bypassState.isValid() && bypassState.get() == bypassed;
    if (includePower && &host == pushedHost && changeCount == pushedChangeCount && bypassing == pushedBypassing)
        return;

    TWKAbstractDSP& dsp = *host.dsp;
    for (NXFAudioParameter* p : parameters)
    {
        const auto i = static_cast<unsigned> (p->index);
        if (i == 0)
        {
            if (! includePower)
                continue;
            // A bypassing host sees the dry path; Master On/Off keeps its value.
            if (bypassing)
            {
                dsp.setParameter (0, 0.0f);
                continue;
            }
        }
        dsp.setParameter (i, p->quantisedValue());
    }

    if (includePower)
    {
        pushedHost = &host;
        pushedChangeCount = changeCount;
        pushedBypassing = bypassing;
    }
}

void NXFAudioProcessor::updateHostData (const TWKPublicDSP& host) noexcept
{
    hostIsPlaying.reset();
    hostBpm.reset();
    hostFrameRateCode.reset();
    hostTimeInSeconds.reset();
    hostPpqPosition.reset();

    AudioPlayHead* playHead = getPlayHead();
    if (playHead == nullptr)
        return;
    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return;

    const bool playing = position->getIsPlaying();
    hostIsPlaying = playing;
    if (playing != host.playing && toRenderFifo.acceptsPushes())
        toRenderFifo.push (ProcessorCallables::PlayingStateChanged { playing });

    if (const auto frameRate = position->getFrameRate())
        hostFrameRateCode = frameRateCodeFor (*frameRate);
    if (const auto seconds = position->getTimeInSeconds())
        hostTimeInSeconds = *seconds;

    const auto bpm = position->getBpm();
    const auto ppq = position->getPpqPosition();
    if (bpm.hasValue() && ppq.hasValue())
    {
        hostPpqPosition = *ppq;
        hostBpm = *bpm;
        if (toEditorFifo.acceptsPushes())
            toEditorFifo.push (ProcessorCallables::TempoReported { *ppq, *bpm });
        if (toRenderFifo.acceptsPushes())
            toRenderFifo.push (ProcessorCallables::TransportReported { *ppq, *bpm });
    }
}

void NXFAudioProcessor::reset()
{
    if (const std::shared_ptr<TWKPublicDSP> host = dspHost)
    {
        pushValuesToDsp (*host, false); // a reset leaves Master On/Off as it was
        host->reset();
    }

    // The host thread resets only while no block runs, so the audio thread,
    // the ring's other producer, is quiet meanwhile.
    if (toRenderFifo.isOpen())
        toRenderFifo.push (ProcessorCallables::ProcessorReset {});
}

//==============================================================================
namespace
{
/** An element somewhere in the tree comes straight after a text. */
bool holdsElementAfterText (const XmlElement& element)
{
    bool afterText = false;
    for (const XmlElement* child : element.getChildIterator())
    {
        if (child->isTextElement())
        {
            afterText = true;
            continue;
        }
        if (afterText || holdsElementAfterText (*child))
            return true;
    }
    return false;
}

/** JUCE's binary wrapping of a state document. JUCE's one-line writer
    indents an element that follows a text and then writes its missing line
    ending into the element, which crashes on the null text: no instance
    writes such mixed content, but a restored state from elsewhere keeps it
    in the plug-in state. Such a document is written with empty line endings
    (only blanks between tags added, so it reads back as the same tree);
    every other keeps JUCE's bytes. */
void wrapStateDocument (const XmlElement& root, MemoryBlock& destData)
{
    if (! holdsElementAfterText (root))
    {
        AudioProcessor::copyXmlToBinary (root, destData);
        return;
    }
    XmlElement::TextFormat format;
    format.newLineChars = "";
    {
        MemoryOutputStream out (destData, false);
        out.writeInt (0x21324356);
        out.writeInt (0);
        root.writeTo (out, format);
        out.writeByte (0);
    }
    static_cast<uint32*> (destData.getData())[1] = ByteOrder::swapIfBigEndian ((uint32) destData.getSize() - 9);
}
} // namespace

void NXFAudioProcessor::getStateInformation (MemoryBlock& destData)
{
    XmlElement root (stateRootTag);
    root.addChildElement (new XmlElement (pluginState.copyElement()));
    for (const NXFAudioParameter* parameter : parameters)
        root.setAttribute (stateAttributeName (*parameter), static_cast<double> (parameter->getValue()));
    wrapStateDocument (root, destData);
}

namespace
{
// JUCE's binary wrapping holds the document as UTF-8 text, and JUCE's parser
// walks its strings without bounds checks: a damaged state whose text is not
// valid UTF-8 is refused before it reaches the parser, like any other state
// that does not read.
bool holdsValidUtf8Document (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return true;
    const auto* bytes = static_cast<const char*> (data);
    if (ByteOrder::littleEndianInt (bytes) != 0x21324356)
        return true;
    const int length = jmin (sizeInBytes - 8, (int) ByteOrder::littleEndianInt (bytes + 4));
    return length <= 0 || CharPointer_UTF8::isValidString (bytes + 8, length);
}
} // namespace

void NXFAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;
    // JUCE's XML reader takes seconds for megabytes of text, holding up the
    // host that restores: a state no instance could have written is refused
    // before it is read.
    if (static_cast<std::size_t> (sizeInBytes) > SavedStateCheck::largestReadableState)
    {
        std::cerr << "Lumenfold: a saved state of " << sizeInBytes << " bytes was refused: it is larger than any state the plug-in "
                     "writes (it reads at most " << SavedStateCheck::largestReadableState << " bytes)" << std::endl;
        return;
    }
    if (! holdsValidUtf8Document (data, sizeInBytes))
        return;
    // JUCE's XML reader recurses once per level of nesting: a state nested
    // thousands deep would overflow the restoring thread's stack inside it.
    if (const std::string why = SavedStateCheck::refusedDocument (data, static_cast<std::size_t> (sizeInBytes)); ! why.empty())
    {
        std::cerr << "Lumenfold: a saved state of " << sizeInBytes << " bytes was refused: " << why << std::endl;
        return;
    }
    const std::unique_ptr<XmlElement> root = getXmlFromBinary (data, sizeInBytes);
    if (root == nullptr || ! root->hasTagName (stateRootTag))
        return;

    if (const XmlElement* saved = root->getChildByName (NXFPluginState::tagName))
        pluginState.restore (*saved);

    for (NXFAudioParameter* p : parameters)
    {
        float value = p->getValue();
        const String name = stateAttributeName (*p);
        if (root->hasAttribute (name))
        {
            // Damaged numbers keep the current value; others are limited to
            // the host's range, so the host hears only values it can take.
            const double stored = root->getDoubleAttribute (name, value);
            if (std::isfinite (stored))
                value = static_cast<float> (jlimit (0.0, 1.0, stored));
        }
        p->setValueAndAnnounce (value);
    }
}

//==============================================================================
void NXFAudioProcessor::midiMapUpdated()
{
    const MessageManager* messageManager = MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        installStoredMidiMap();
        return;
    }

    // A restore on the host's thread: the message thread produces into
    // toAudioFifo and tells the editor, after this call has returned.
    MessageManager::callAsync ([self = messageThreadSelf] {
        if (NXFAudioProcessor* processor = *self)
            processor->installStoredMidiMap();
    });
}

void NXFAudioProcessor::installStoredMidiMap()
{
    toAudioFifo.push (ProcessorCallables::InstallMidiMapping { pluginState.getMidiMap() });
    midiMapChanged();
}

void NXFAudioProcessor::storeLearnedMidiMap()
{
    const std::shared_ptr<const AudioMidiMapping> learned = learnedMidiMap.take();
    if (learned == nullptr)
        return; // an earlier call stored it
    pluginState.setMidiMap (learned->toMapping());
    midiMapChanged();
}

void NXFAudioProcessor::notifyAudioThreadChanges()
{
    for (NXFAudioParameter* parameter : parameters)
    {
        const bool linkReported = parameter->takeLinkReport();
        const bool midiChanged = parameter->midiNotifyPending.exchange (false);
        if (midiChanged)
        {
            parameter->beginGesture (NXFAudioParameter::programGesture);
            parameter->endGesture (NXFAudioParameter::programGesture);
        }
        if (midiChanged || linkReported)
            parameter->announceValue (parameter->getValue());
    }
}

namespace ProcessorCallables
{
void InstallMidiMapping::operator() (NXFAudioProcessor* processor) const
{
    if (processor != nullptr)
        processor->audioMidiMap.assign (mapping);
}

void StoreLearnedMidiMapping::operator() (LockFreeAsyncUpdateQueue*) const
{
    if (processor != nullptr)
        processor->storeLearnedMidiMap();
}

void NotifyAudioThreadChanges::operator() (LockFreeAsyncUpdateQueue*) const
{
    if (processor != nullptr)
        processor->notifyAudioThreadChanges();
}
} // namespace ProcessorCallables

//==============================================================================
int frameRateCodeFor (const AudioPlayHead::FrameRate& frameRate) noexcept
{
    const bool pullDown = frameRate.isPullDown();
    const bool drop = frameRate.isDrop();
    const auto pick = [&] (int pullDownNoDrop, int pullDownDrop, int plainNoDrop, int plainDrop) {
        return pullDown ? (drop ? pullDownDrop : pullDownNoDrop) : (drop ? plainDrop : plainNoDrop);
    };
    switch (frameRate.getBaseRate())
    {
        case 24:  return pullDown ? 1 : 2;
        case 25:  return 3;
        case 30:  return pick (4, 5, 6, 7);
        case 48:  return pullDown ? 8 : 9;
        case 50:  return 10;
        case 60:  return pick (11, 12, 13, 14);
        case 100: return 15;
        case 120: return pick (16, 17, 18, 19);
        default:  return 0;
    }
}
} // namespace juce
