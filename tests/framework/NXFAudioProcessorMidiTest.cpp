#include "framework/NXFAudioProcessor.h"

#include "dsp/TWKAbstractDSP.h"
#include "dsp/TWKPublicDSP.h"
#include "framework/ProcessorCallables.h"
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "tests/framework/ProcessorMidiTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using juce::NXFAudioProcessor;
using namespace TWK0047Param;

namespace
{
using namespace ProcessorMidiTest;

/** A processor playing a mono image (Stereo Width 0 %), so that switching
    Master On/Off audibly fades to the dry input; controller 20 switches it. */
struct PoweredProcessor
{
    explicit PoweredProcessor (int blockSize)
    {
        processor.getParameter (stereoWidth).setValue (0.0f);
        processor.getPluginState().setMidiMap ({ { { MidiMessageType::controlChange, 20 }, power } });
        processor.installStoredMidiMap();
        processor.prepareToPlay (rate, blockSize);
        // Let the smoothed values settle before the block under test.
        juce::AudioBuffer<float> warmUp (2, blockSize);
        juce::MidiBuffer none;
        for (int k = 0; k < 20; ++k)
        {
            fillSignal (warmUp, k * blockSize);
            processor.processBlock (warmUp, none);
        }
        position = 20 * blockSize;
    }

    juce::AudioBuffer<float> run (int numSamples, const juce::MidiBuffer& midi)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        fillSignal (buffer, position);
        juce::MidiBuffer copy (midi);
        processor.processBlock (buffer, copy);
        return buffer;
    }

    NXFAudioProcessor processor;
    int position = 0;
};

/** The first sample at which the two buffers differ at all, or -1. */
int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int i = 0; i < a.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return i;
    return -1;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}
} // namespace

// A controller switching Master On/Off inside a block takes effect at its
// sample: the block is cut there, and a block longer than the prepared size
// keeps its change at the same place. Events past the end act at the last
// sample.
TEST (NXFAudioProcessorMidi, AChangeTakesEffectAtItsSample)
{
    struct Case
    {
        int preparedSize;
        int blockSize;
        int eventPosition;
        int expectedStart;
    };
    for (const Case c : { Case { 512, 512, 300, 300 }, Case { 512, 4096, 3000, 3000 }, Case { 512, 4096, 100, 100 },
                          Case { 512, 512, 900, 511 } })
    {
        SCOPED_TRACE (std::to_string (c.blockSize) + " samples, event at " + std::to_string (c.eventPosition));
        PoweredProcessor reference (c.preparedSize);
        PoweredProcessor switched (c.preparedSize);

        juce::MidiBuffer midi;
        midi.addEvent (cc (20, 0), c.eventPosition);
        const juce::AudioBuffer<float> expected = reference.run (c.blockSize, {});
        const juce::AudioBuffer<float> output = switched.run (c.blockSize, midi);

        EXPECT_TRUE (allFinite (output));
        const int first = firstDifference (expected, output);
        EXPECT_GE (first, c.expectedStart);
        EXPECT_LE (first, c.expectedStart + 2);
        EXPECT_EQ (plainOf (switched.processor, power), 0.0f);
        EXPECT_EQ (plainOf (reference.processor, power), 1.0f);
        EXPECT_TRUE (switched.processor.getParameter (power).midiNotifyPending.load());
    }
}

// Pieces after the first get the transport moved on by their offset; two
// changes at one sample are applied in buffer order.
TEST (NXFAudioProcessorMidi, PiecesGetTheirOwnTransportAndLaterChangesWin)
{
    struct Transport : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (120.0);
            info.setPpqPosition (8.0);
            info.setTimeInSeconds (4.0);
            return info;
        }
    } transport;

    NXFAudioProcessor processor;
    processor.setPlayHead (&transport);
    processor.getPluginState().setMidiMap ({ { { MidiMessageType::controlChange, 1 }, stereoWidth } });
    processor.installStoredMidiMap();
    processor.prepareToPlay (rate, 512);

    juce::MidiBuffer midi;
    midi.addEvent (cc (1, 10), 100);
    midi.addEvent (cc (1, 127), 300);
    midi.addEvent (cc (1, 64), 300);
    juce::AudioBuffer<float> buffer (2, 512);
    fillSignal (buffer, 0);
    processor.processBlock (buffer, midi);

    const TWKAbstractDSP& dsp = *processor.getDspHost()->dsp;
    EXPECT_DOUBLE_EQ (dsp.getTimeInSeconds(), 4.0 + 300.0 / rate);
    EXPECT_DOUBLE_EQ (dsp.getPpqPosition(), 8.0 + 300.0 / rate * 2.0);
    EXPECT_EQ (dsp.getParameter (stereoWidth).value, 101.0f);
    EXPECT_EQ (plainOf (processor, stereoWidth), 101.0f);
    processor.setPlayHead (nullptr);
}

// A block of no samples processes nothing, but its changes become the
// parameters' values (the DSP takes them with the next block) and are
// announced.
TEST (NXFAudioProcessorMidi, AnEmptyBlockStillAppliesItsChanges)
{
    NXFAudioProcessor processor;
    processor.getPluginState().setMidiMap ({ { { MidiMessageType::controlChange, 74 }, stereoWidth } });
    processor.installStoredMidiMap();
    processor.prepareToPlay (rate, 512);

    juce::MidiBuffer midi;
    midi.addEvent (cc (74, 127), 40);
    juce::AudioBuffer<float> empty (2, 0);
    processor.processBlock (empty, midi);

    EXPECT_EQ (plainOf (processor, stereoWidth), 200.0f);
    EXPECT_TRUE (processor.getParameter (stereoWidth).midiNotifyPending.load());
    processor.asyncQueue.handleAsyncUpdate();
    EXPECT_FALSE (processor.getParameter (stereoWidth).midiNotifyPending.load());

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer none;
    processor.processBlock (buffer, none);
    EXPECT_EQ (processor.getDspHost()->dsp->getParameter (stereoWidth).value, 200.0f);
}

// A damaged stored map naming a parameter that does not exist reaches the
// audio thread without that entry; the rest of the map works.
TEST (NXFAudioProcessorMidi, AMappedIndexOutsideTheParametersIsIgnored)
{
    NXFAudioProcessor processor;
    processor.getPluginState().setMidiMap ({ { { MidiMessageType::controlChange, 7 }, 99 },
                                              { { MidiMessageType::controlChange, 8 }, stereoWidth } });
    processor.installStoredMidiMap();
    processor.prepareToPlay (rate, 512);
    std::vector<float> before;
    for (unsigned i = 0; i < 33; ++i)
        before.push_back (processor.getParameter (static_cast<int> (i)).getValue());

    juce::MidiBuffer midi;
    midi.addEvent (cc (7, 127), 0);
    midi.addEvent (cc (8, 127), 10);
    juce::AudioBuffer<float> buffer (2, 512);
    fillSignal (buffer, 0);
    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.audioMidiMap.size(), 1u);
    EXPECT_EQ (plainOf (processor, stereoWidth), 200.0f);
    for (unsigned i = 0; i < 33; ++i)
        if (i != stereoWidth)
        {
            EXPECT_EQ (processor.getParameter (static_cast<int> (i)).getValue(), before[i]) << i;
        }
    EXPECT_TRUE (allFinite (buffer));
}

// MIDI learn maps the block's last message that no mapping took to the
// focused control's parameter, applies it at once and hands a copy of the
// mapping to the plug-in state.
TEST (NXFAudioProcessorMidi, LearnTakesTheLastUnconsumedMessage)
{
    struct Event
    {
        juce::MidiMessage message;
        int position;
    };
    struct Case
    {
        std::string name;
        bool armed;
        int target;
        std::vector<Event> events;
        MidiMapping expected;  // the audio side's mapping and the stored one afterwards
        float stereoWidthPlain;
    };
    const MidiMappingKey note62 { MidiMessageType::note, 62 };
    const MidiMappingKey cc21 { MidiMessageType::controlChange, 21 };
    const MidiMapping initial { { note62, monoBelowFreq }, { { MidiMessageType::controlChange, 1 }, midGain } };
    const auto with = [&] (MidiMappingKey key, int parameter) {
        MidiMapping m = initial;
        m[key] = parameter;
        return m;
    };
    const std::vector<Case> cases {
        { "a controller", true, stereoWidth, { { cc (21, 127), 50 } }, with (cc21, stereoWidth), 200.0f },
        { "the later of two", true, stereoWidth, { { cc (21, 127), 10 }, { juce::MidiMessage::noteOn (3, 40, 0.5f), 20 } },
          with ({ MidiMessageType::note, 40 }, stereoWidth), 101.0f },
        { "a consumed one is passed over", true, stereoWidth, { { cc (21, 127), 10 }, { cc (1, 0), 20 } },
          with (cc21, stereoWidth), 200.0f },
        { "a program change last learns nothing", true, stereoWidth,
          { { cc (21, 127), 10 }, { juce::MidiMessage::programChange (1, 5), 20 } }, initial, 100.0f },
        { "a key whose mapping refused the value moves", true, stereoWidth, { { juce::MidiMessage::noteOff (1, 62), 5 } },
          with (note62, stereoWidth), 0.0f },
        { "not armed", false, stereoWidth, { { cc (21, 127), 10 } }, initial, 100.0f },
        { "no focused control", true, -1, { { cc (21, 127), 10 } }, initial, 100.0f },
        { "a target that is no parameter", true, 40, { { cc (21, 127), 10 } }, initial, 100.0f },
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        NXFAudioProcessor processor;
        MidiMapChangeCounter counter;
        processor.midiMapChanged.connect (&MidiMapChangeCounter::onChanged, &counter);
        processor.getPluginState().setMidiMap (initial);
        processor.installStoredMidiMap();
        processor.prepareToPlay (rate, 512);
        processor.midiLearnArmed = c.armed;
        processor.midiLearnTarget = c.target;
        const int changesBefore = counter.count.load();

        juce::MidiBuffer midi;
        for (const Event& e : c.events)
            midi.addEvent (e.message, e.position);
        juce::AudioBuffer<float> buffer (2, 512);
        fillSignal (buffer, 0);
        processor.processBlock (buffer, midi);

        EXPECT_EQ (processor.audioMidiMap.toMapping(), c.expected);
        EXPECT_EQ (plainOf (processor, stereoWidth), c.stereoWidthPlain);

        processor.asyncQueue.handleAsyncUpdate(); // the message thread's turn
        EXPECT_EQ (processor.getPluginState().getMidiMap(), c.expected);
        EXPECT_EQ (counter.count.load() - changesBefore, c.expected != initial ? 1 : 0);
        EXPECT_TRUE (processor.midiLearnArmed.load() == c.armed); // learning stays as the editor left it
    }
}

// Learning stays on: each block learns for the control focused then.
TEST (NXFAudioProcessorMidi, LearningGoesOnUntilTheEditorStopsIt)
{
    NXFAudioProcessor processor;
    processor.prepareToPlay (rate, 256);
    processor.midiLearnArmed = true;
    juce::AudioBuffer<float> buffer (2, 256);

    processor.midiLearnTarget = midGain;
    juce::MidiBuffer first;
    first.addEvent (cc (30, 64), 0);
    processor.processBlock (buffer, first);

    processor.midiLearnTarget = sideGain;
    juce::MidiBuffer second;
    second.addEvent (cc (31, 64), 0);
    second.addEvent (cc (30, 127), 8); // now mapped: consumed, not learned again
    processor.processBlock (buffer, second);

    const MidiMapping expected { { { MidiMessageType::controlChange, 30 }, midGain }, { { MidiMessageType::controlChange, 31 }, sideGain } };
    EXPECT_EQ (processor.audioMidiMap.toMapping(), expected);
    processor.asyncQueue.handleAsyncUpdate();
    EXPECT_EQ (processor.getPluginState().getMidiMap(), expected); // the newer copy
}
