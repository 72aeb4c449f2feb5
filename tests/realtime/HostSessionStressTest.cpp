// A session as a host runs it, counted on the audio thread from its first
// block: a restored state brings a MIDI mapping, mapped controllers and notes
// arrive with the blocks, the host automates parameters from the audio thread
// (as the VST3 and LV2 wrappers do before a block) and from its message
// thread, saves and restores the state, and an editor is open with everything
// it hangs on the processor.

#include "tests/realtime/AudioThreadGuard.h"
#include "tests/realtime/ExpectAudioThreadClean.h"

#include "framework/NXFAudioProcessor.h"
#include "product/ParameterIndex.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace
{
using namespace TWK0047Param;

constexpr int blockSize = 256;
constexpr int widthController = 1, gainController = 2, panLinkController = 3, soloNote = 60;

/** What an open editor hangs on the processor, doing what the editor does
    with it: its timer drains the editor ring and picks up every parameter's
    changed value, a render thread drains the render ring, and it follows the
    MIDI mapping and the undo history. Like a host's own parameter display it
    also listens to every parameter, with callbacks of a few atomic stores. */
class EditorStandIn : public juce::NXFEditorHooks,
                      public juce::AudioProcessorParameter::Listener,
                      public NXFSignals::Trackable,
                      private juce::Timer
{
public:
    explicit EditorStandIn (juce::NXFAudioProcessor& processorToShow) : processor (processorToShow)
    {
        for (auto* parameter : processor.getParameterArray())
            parameter->addListener (this);
        processor.midiMapChanged.connect (&EditorStandIn::midiMapChanged, this);
        processor.getUndoManager().undoStateChanged.connect (&EditorStandIn::undoStateChanged, this);
        renderThread = std::thread ([this] {
            while (! stopRendering.load())
            {
                processor.toRenderFifo.openAndDrain (this);
                std::this_thread::sleep_for (std::chrono::milliseconds (16));
            }
        });
        startTimer (16);
    }

    ~EditorStandIn() override
    {
        stopTimer();
        stopRendering = true;
        renderThread.join();
        processor.toEditorFifo.close();
        processor.toRenderFifo.close();
        for (auto* parameter : processor.getParameterArray())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int index, float) override
    {
        if (index == static_cast<int> (stereoWidth) && juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++widthReports;
    }
    void parameterGestureChanged (int, bool) override {}

    std::atomic<int> widthReports { 0 };
    std::atomic<int> ticks { 0 };

private:
    void timerCallback() override
    {
        processor.toEditorFifo.openAndDrain (this);
        for (auto* parameter : processor.getParameterArray())
        {
            float current = 0.0f, previous = 0.0f;
            parameter->consumeChangedValue (current, previous);
        }
        ++ticks;
    }

    void midiMapChanged() {}
    void undoStateChanged (bool, bool) {}

    juce::NXFAudioProcessor& processor;
    std::thread renderThread;
    std::atomic<bool> stopRendering { false };
};

/** The host's message thread: automation every few milliseconds, and a save
    and a restore (now and then of an edited copy) every tenth of a second. */
class HostMessageThread : private juce::Timer
{
public:
    explicit HostMessageThread (juce::NXFAudioProcessor& processorToDrive) : processor (processorToDrive) { startTimer (4); }
    ~HostMessageThread() override { stopTimer(); }

    std::atomic<int> stateLoads { 0 };

private:
    void timerCallback() override
    {
        processor.getParameter (static_cast<int> (random() % 33)).setValueNotifyingHost (static_cast<float> (random() % 1001) / 1000.0f);
        if (++ticks % 25 != 0)
            return;
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        if (ticks % 50 == 0)
            if (auto document = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize())))
            {
                document->setAttribute ("_" + juce::String (random() % 33), static_cast<double> (random() % 1001) / 1000.0);
                juce::AudioProcessor::copyXmlToBinary (*document, state);
            }
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        ++stateLoads;
    }

    juce::NXFAudioProcessor& processor;
    std::mt19937 random { 73 };
    int ticks = 0;
};

/** The controllers and notes of one block. */
void fillMidi (juce::MidiBuffer& midi, long block)
{
    midi.clear();
    midi.addEvent (juce::MidiMessage::controllerEvent (1, widthController, static_cast<int> (block % 128)), 0);
    if (block % 3 == 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, gainController, static_cast<int> ((block / 3) % 128)), blockSize / 2);
    if (block % 40 == 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, panLinkController, (block / 40) % 2 == 0 ? 127 : 0), 10);
    if (block % 20 == 0)
        midi.addEvent (juce::MidiMessage::noteOn (1, soloNote, 0.8f), 30);
    if (block % 20 == 10)
        midi.addEvent (juce::MidiMessage::noteOff (1, soloNote), 30);
}
} // namespace

TEST (HostSessionStress, AMappedAutomatedSessionNeverAllocatesLocksOrWaitsOnTheAudioThread)
{
    const juce::ScopedJuceInitialiser_GUI juceGui;
    juce::NXFAudioProcessor processor;

    // The session's saved state brings the mapping, as a restore does.
    {
        juce::NXFAudioProcessor saved;
        saved.getPluginState().setMidiMap ({ { { MidiMessageType::controlChange, widthController }, stereoWidth },
                                             { { MidiMessageType::controlChange, gainController }, midGain },
                                             { { MidiMessageType::controlChange, panLinkController }, advancedPanLink },
                                             { { MidiMessageType::note, soloNote }, midSolo } });
        juce::MemoryBlock state;
        saved.getStateInformation (state);
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }
    processor.prepareToPlay (48000.0, blockSize);

    EditorStandIn editor (processor);
    HostMessageThread host (processor);
    juce::AudioProcessorListener& automationListener = processor.getParameterManager();

    AudioThreadCounts total;
    std::atomic<long> numBlocks { 0 };
    std::atomic<long> numNonFinite { 0 };
    runMessageLoopWhile ([&] {
        std::atomic<bool> stop { false };
        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (1024);
            std::mt19937 random (20260104);
            for (long block = 0; ! stop.load(); ++block)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto frame = static_cast<float> ((block * blockSize + i) % 100000);
                    buffer.setSample (0, i, 0.5f * std::sin (0.013f * frame));
                    buffer.setSample (1, i, 0.25f * std::sin (0.021f * frame));
                }
                fillMidi (midi, block);
                {
                    const AudioThreadGuard guard;
                    // The host's automation before the block: the value
                    // stored, then the plug-in's listener told (JUCE's own
                    // listener lock around that call is the wrapper's).
                    for (int n = static_cast<int> (random() % 3); n > 0; --n)
                    {
                        const int index = static_cast<int> (random() % 33);
                        const float value = static_cast<float> (random() % 1001) / 1000.0f;
                        processor.getParameter (index).setValue (value);
                        automationListener.audioProcessorParameterChanged (&processor, index, value);
                    }
                    if (block % 23 == 0)
                        processor.processBlockBypassed (buffer, midi);
                    else
                        processor.processBlock (buffer, midi);
                    total += guard.counts();
                }
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (0, i)) || ! std::isfinite (buffer.getSample (1, i)))
                        ++numNonFinite;
                ++numBlocks;
                std::this_thread::sleep_for (std::chrono::microseconds (700));
            }
        });

        EXPECT_TRUE (waitUntil ([&] {
            return numBlocks.load() > 600 && editor.widthReports.load() > 10 && host.stateLoads.load() > 5 && editor.ticks.load() > 20;
        }, 60000)) << numBlocks.load() << " blocks, " << editor.widthReports.load() << " reports, " << host.stateLoads.load()
                   << " state loads";
        stop = true;
        audio.join();
    });

    EXPECT_EQ (numNonFinite.load(), 0);
    expectAudioThreadClean (total);
}
