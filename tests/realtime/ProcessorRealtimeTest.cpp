#include "tests/realtime/AudioThreadGuard.h"
#include "tests/realtime/ExpectAudioThreadClean.h"

#include "framework/NXFAudioProcessor.h"
#include "product/ParameterIndex.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace TWK0047Param;

/** What the rings hand an editor; nothing to do here. */
struct SilentEditor : juce::NXFEditorHooks
{
};

/** A playing transport that moves on with every block. */
struct MovingTransport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (96.0);
        info.setPpqPosition (ppq);
        info.setTimeInSeconds (ppq * 60.0 / 96.0);
        info.setFrameRate (juce::AudioPlayHead::fps30drop);
        return info;
    }
    bool playing = true;
    double ppq = 0.0;
};
} // namespace

// The whole host-facing block path: the rings drained, the transport read and
// handed to an open editor's rings, every parameter pushed, the DSP host run,
// bypassed and normal blocks in turn, automation set from the audio thread as
// VST3 hosts do, and the CPU share measured.
TEST (ProcessorRealtime, BlocksNeitherAllocateNorLock)
{
    juce::NXFAudioProcessor processor;
    MovingTransport transport;
    processor.setPlayHead (&transport);
    processor.audioCpuUsage->enabled = true;
    processor.prepareToPlay (48000.0, 512);

    SilentEditor editor;
    processor.toEditorFifo.openAndDrain (&editor);
    processor.toRenderFifo.openAndDrain (&editor);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    AudioThreadCounts total;
    for (int block = 0; block < 200; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, static_cast<float> (std::sin (0.01 * (block * 512 + i) * (ch + 1))));
        transport.ppq += 0.5;
        transport.playing = (block / 20) % 2 == 0;
        {
            const AudioThreadGuard guard;
            processor.getParameter (stereoWidth).setValue (static_cast<float> (block % 11) / 10.0f);
            processor.getParameter (midTiltGain).setValue (static_cast<float> (block % 7) / 6.0f);
            processor.getParameter (monoBelowFreq).setValue (static_cast<float> (block % 5) / 4.0f);
            if (block % 30 < 10)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
            total += guard.counts();
        }
        // The editor's side drains between blocks, on its own threads here.
        processor.toEditorFifo.openAndDrain (&editor);
        processor.toRenderFifo.openAndDrain (&editor);
    }
    processor.setPlayHead (nullptr);
    EXPECT_GE (processor.audioCpuUsage->value.load(), 0.0f);

    expectAudioThreadClean (total);
}
