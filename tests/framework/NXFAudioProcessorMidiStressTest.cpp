#include "framework/NXFAudioProcessor.h"

#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "tests/framework/ProcessorMidiTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using juce::NXFAudioProcessor;
using namespace TWK0047Param;
using namespace ProcessorMidiTest;

namespace
{
/** Records a parameter's gestures and value notifications with the thread
    each arrived on. */
struct ParameterRecorder : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float value) override { add ("value " + std::to_string (value)); }
    void parameterGestureChanged (int, bool starting) override { add (starting ? "begin" : "end"); }
    void add (std::string event)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        events.push_back (std::move (event));
        threads.push_back (std::this_thread::get_id());
    }
    std::size_t size()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return events.size();
    }
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
};
} // namespace

// What the audio thread posts arrives on the message thread: the MIDI-driven
// change as one gesture of its own followed by the value, and a learned
// mapping stored with the editor told.
TEST (NXFAudioProcessorMidi, NotificationsArriveOnTheMessageThread)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    ParameterRecorder recorder;

    NXFAudioProcessor processor;
    MidiMapChangeCounter counter;
    processor.midiMapChanged.connect (&MidiMapChangeCounter::onChanged, &counter);
    processor.getPluginState().setMidiMap ({ { { MidiMessageType::controlChange, 11 }, stereoWidth } });
    processor.installStoredMidiMap();
    processor.prepareToPlay (rate, 512);
    processor.getParameter (stereoWidth).addListener (&recorder);
    processor.midiLearnArmed = true;
    processor.midiLearnTarget = midGain;
    const int changesBefore = counter.count.load();

    std::thread::id audioThread;
    runMessageLoopWhile ([&] {
        std::thread audio ([&] {
            audioThread = std::this_thread::get_id();
            juce::MidiBuffer midi;
            midi.addEvent (cc (11, 127), 100);
            midi.addEvent (cc (12, 0), 200); // learned for Mid Gain
            juce::AudioBuffer<float> buffer (2, 512);
            fillSignal (buffer, 0);
            processor.processBlock (buffer, midi);
        });
        audio.join();
        waitUntil ([&] { return recorder.size() >= 3 && counter.count.load() > changesBefore; });
    });
    processor.getParameter (stereoWidth).removeListener (&recorder);

    const std::vector<std::string> expected { "begin", "end", "value " + std::to_string (1.0f) };
    EXPECT_EQ (recorder.events, expected);
    for (const std::thread::id thread : recorder.threads)
        EXPECT_EQ (thread, std::this_thread::get_id());
    EXPECT_EQ (counter.count.load() - changesBefore, 1);
    EXPECT_EQ (counter.emittingThread, std::this_thread::get_id());
    EXPECT_NE (counter.emittingThread, audioThread);
    const MidiMapping learned { { { MidiMessageType::controlChange, 11 }, stereoWidth },
                                { { MidiMessageType::controlChange, 12 }, midGain } };
    EXPECT_EQ (processor.getPluginState().getMidiMap(), learned);
    EXPECT_EQ (plainOf (processor, midGain), fromNormalised (midGain, 0.0f));
    EXPECT_FALSE (processor.getParameter (midGain).midiNotifyPending.load());
}

// The audio thread streams MIDI-driven blocks, learning as it goes, while the
// message thread drains the notifications, stores learned mappings, installs
// the stored mapping and moves the learn target, as an open editor would.
TEST (NXFAudioProcessorMidi, AudioAndMessageThreadsShareTheMidiPath)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    NXFAudioProcessor processor;
    MidiMapChangeCounter counter;
    processor.midiMapChanged.connect (&MidiMapChangeCounter::onChanged, &counter);
    processor.getPluginState().setMidiMap ({ { { MidiMessageType::controlChange, 1 }, stereoWidth },
                                              { { MidiMessageType::note, 60 }, midSolo } });
    processor.installStoredMidiMap();
    processor.prepareToPlay (rate, 256);
    ParameterRecorder recorder;
    processor.getParameter (stereoWidth).addListener (&recorder);
    processor.midiLearnArmed = true;

    runMessageLoopWhile ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int block = 0; block < 400; ++block)
        {
            midi.clear();
            midi.addEvent (cc (1, block % 128), block % 256);
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 10);
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 200);
            midi.addEvent (cc (40 + block % 30, 64), 100); // learned while the target names a parameter
            fillSignal (buffer, block * 256);
            processor.processBlock (buffer, midi);
            if (block % 25 == 0)
                juce::MessageManager::callAsync ([&processor, block] {
                    processor.midiLearnTarget = block % 50 == 0 ? -1 : static_cast<int> (sideGain);
                    processor.installStoredMidiMap();
                });
        }
        // What the message thread still has to do arrives without more blocks.
        waitUntil ([&] {
            for (const juce::NXFAudioParameter* p : processor.getParameterArray())
                if (p->midiNotifyPending.load())
                    return false;
            return true;
        });
    });
    processor.getParameter (stereoWidth).removeListener (&recorder);

    EXPECT_GT (recorder.size(), 0u);
    for (const std::thread::id thread : recorder.threads)
        EXPECT_EQ (thread, std::this_thread::get_id());
    EXPECT_GT (counter.count.load(), 0);
    EXPECT_EQ (counter.emittingThread.load(), std::this_thread::get_id());
    for (const auto& [key, parameter] : processor.getPluginState().getMidiMap())
        EXPECT_TRUE (parameter >= 0 && parameter < 33);
}

// A host busy elsewhere (opening a session, a modal dialog) holds up the
// message thread for 2 s while MIDI keeps moving a mapped parameter, block
// after block, far more often than the asynchronous queue's ring has room
// for; MIDI learn completes in the middle of it. Once the message thread
// runs again, the learned mapping is saved in the plug-in state and the
// parameter's change reaches the host.
TEST (NXFAudioProcessorMidi, ALearnedMappingIsSavedAfterTheMessageThreadStalled)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    NXFAudioProcessor processor;
    MidiMapChangeCounter counter;
    processor.midiMapChanged.connect (&MidiMapChangeCounter::onChanged, &counter);
    processor.getPluginState().setMidiMap ({ { { MidiMessageType::controlChange, 11 }, stereoWidth } });
    processor.installStoredMidiMap();
    processor.prepareToPlay (rate, 256);
    processor.midiLearnArmed = true;
    processor.midiLearnTarget = midGain;
    const int changesBefore = counter.count.load();

    constexpr int numBlocks = 400;
    constexpr int learningBlock = 250; // long after the ring would have filled
    std::atomic<bool> stalled { false };
    std::atomic<bool> stallOver { false };
    runMessageLoopWhile ([&] {
        juce::MessageManager::callAsync ([&] {
            stalled = true;
            std::this_thread::sleep_for (std::chrono::seconds (2));
            stallOver = true;
        });
        ASSERT_TRUE (waitUntil ([&] { return stalled.load(); }));

        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            for (int block = 0; block < numBlocks; ++block)
            {
                midi.clear();
                midi.addEvent (cc (11, block % 128), 10);
                if (block == learningBlock)
                    midi.addEvent (cc (12, 0), 20); // nothing maps it: learned for Mid Gain
                fillSignal (buffer, block * 256);
                processor.processBlock (buffer, midi);
            }
        });
        audio.join();
        EXPECT_FALSE (stallOver.load()) << "the blocks ran while the message thread stood still";

        EXPECT_TRUE (waitUntil ([&] { return counter.count.load() > changesBefore; }));
        EXPECT_TRUE (waitUntil ([&] { return ! processor.getParameter (stereoWidth).midiNotifyPending.load(); }));
    });

    const MidiMapping learned { { { MidiMessageType::controlChange, 11 }, stereoWidth },
                                { { MidiMessageType::controlChange, 12 }, midGain } };
    EXPECT_EQ (processor.getPluginState().getMidiMap(), learned);
    EXPECT_EQ (counter.emittingThread.load(), std::this_thread::get_id());
}
