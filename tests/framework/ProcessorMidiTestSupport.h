#pragma once

// Helpers shared by the tests that drive the processor, with MIDI and without.

#include "framework/NXFAudioProcessor.h"
#include "framework/NXFSignals.h"
#include "product/ParameterConversions.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace ProcessorMidiTest
{
constexpr double rate = 48000.0;

inline juce::MidiMessage cc (int controller, int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent (channel, controller, value);
}

inline float plainOf (juce::NXFAudioProcessor& processor, unsigned index)
{
    return fromNormalised (index, processor.getParameter (static_cast<int> (index)).getValue());
}

/** Left and right of different frequencies, so that a narrowed image differs
    from the dry input. start is the first sample's index in the stream. */
inline void fillSignal (juce::AudioBuffer<float>& buffer, int start)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const double t = (start + i) / rate;
        buffer.setSample (0, i, static_cast<float> (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t)));
        buffer.setSample (1, i, static_cast<float> (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * 660.0 * t)));
    }
}

/** Counts midiMapChanged and remembers the thread that emitted it last. */
struct MidiMapChangeCounter : NXFSignals::Trackable
{
    void onChanged()
    {
        emittingThread = std::this_thread::get_id();
        ++count;
    }
    std::atomic<int> count { 0 };
    std::atomic<std::thread::id> emittingThread {};
};
} // namespace ProcessorMidiTest
