#include "tests/realtime/AudioThreadGuard.h"
#include "tests/realtime/ExpectAudioThreadClean.h"

#include "framework/NXFAudioProcessor.h"
#include "product/ParameterIndex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
using namespace TWK0047Param;

/** A processor with controllers, a note and pitch bend mapped and MIDI learn
    armed, prepared for 512-sample blocks. */
struct MidiDrivenProcessor
{
    MidiDrivenProcessor()
    {
        processor.getPluginState().setMidiMap ({ { { MidiMessageType::controlChange, 1 }, stereoWidth },
                                                  { { MidiMessageType::controlChange, 2 }, midGain },
                                                  { { MidiMessageType::note, 60 }, midSolo },
                                                  { { MidiMessageType::note, 61 }, midTiltGain },
                                                  { { MidiMessageType::pitchBend, -1 }, midPan } });
        processor.installStoredMidiMap();
        processor.prepareToPlay (48000.0, 512);
        processor.midiLearnArmed = true;
        processor.midiLearnTarget = sideGain;
    }

    /** A block's worth of messages: mapped ones at several positions, ones
        nobody maps (the last of which is learned), and others. */
    static void fill (juce::MidiBuffer& midi, int block, int numSamples)
    {
        midi.clear();
        const int spread = std::max (1, numSamples);
        for (int k = 0; k < 24; ++k)
        {
            const int position = (k * 37 + block * 11) % spread;
            midi.addEvent (juce::MidiMessage::controllerEvent (1 + k % 16, 1 + k % 2, (block * 5 + k) % 128), position);
        }
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (1 + block % 100)), 5 % spread);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 400 % spread);
        midi.addEvent (juce::MidiMessage::noteOn (2, 61, 0.7f), 20 % spread);
        midi.addEvent (juce::MidiMessage::aftertouchChange (2, 61, block % 128), 30 % spread);
        midi.addEvent (juce::MidiMessage::pitchWheel (3, (block * 997) % 16384), 250 % spread);
        midi.addEvent (juce::MidiMessage::programChange (1, 3), 100 % spread);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 40 + block % 20, 64), 300 % spread);
    }

    juce::NXFAudioProcessor processor;
};
} // namespace

// Decoding, mapping, learning, cutting the block at the events, chunking a
// block longer than prepared, an empty block, and the posts to the message
// thread, from the first block on: no allocation, no lock, no wait.
TEST (MidiRealtime, TheMidiPathNeitherAllocatesNorLocks)
{
    MidiDrivenProcessor fixture;
    juce::NXFAudioProcessor& processor = fixture.processor;
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    juce::AudioBuffer<float> buffers[] { juce::AudioBuffer<float> (2, 512), juce::AudioBuffer<float> (2, 4096),
                                         juce::AudioBuffer<float> (2, 0), juce::AudioBuffer<float> (2, 137) };

    AudioThreadCounts total;
    for (int block = 0; block < 120; ++block)
    {
        juce::AudioBuffer<float>& buffer = buffers[block % 4];
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, static_cast<float> (std::sin (0.01 * (block * 512 + i) * (ch + 1))));
        MidiDrivenProcessor::fill (midi, block, buffer.getNumSamples());
        processor.midiLearnTarget = block % 7 == 0 ? -1 : static_cast<int> (sideGain);
        {
            const AudioThreadGuard guard;
            if (block % 9 == 0)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
            total += guard.counts();
        }
    }

    expectAudioThreadClean (total);
}

// The first post of a message-thread cycle asks the queue's work thread to
// trigger the update: it neither locks nor waits, also while the work thread
// is still busy with the trigger of the cycle before.
TEST (MidiRealtime, TheFirstPostOfEveryCycleNeitherLocksNorWaits)
{
    MidiDrivenProcessor fixture;
    juce::NXFAudioProcessor& processor = fixture.processor;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();

    AudioThreadCounts total;
    for (int block = 0; block < 40; ++block)
    {
        MidiDrivenProcessor::fill (midi, block, 512);
        processor.asyncQueue.handleAsyncUpdate(); // the message thread drains and clears the pending flag
        if (block % 2 == 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (5)); // the work thread goes idle
        const AudioThreadGuard guard;
        processor.processBlock (buffer, midi);
        total += guard.counts();
    }

    EXPECT_EQ (total.numLocks, 0);
    EXPECT_EQ (total.numWaits, 0);
    if (AudioThreadGuard::countsAllocations())
    {
        EXPECT_EQ (total.numAllocations(), 0);
        EXPECT_EQ (total.numDeallocations(), 0);
    }
}
