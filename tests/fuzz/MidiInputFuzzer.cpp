// Feeds arbitrary MIDI bytes to the block path: each message's raw bytes go
// to the decoder directly and, as the host would hand them over, through a
// MidiBuffer into blocks of varying length (empty ones and ones longer than
// prepared included), with a mapping and MIDI learn driven by the input.
// Traps when a decoded message leaves its table, a parameter leaves its
// range, or the output stops being finite.

#include "framework/MidiControl.h"
#include "framework/NXFAudioProcessor.h"
#include "product/ParameterConversions.h"
#include "tests/fuzz/FuzzByteReader.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cmath>
#include <vector>

namespace
{
void checkDecoded (const juce::DecodedMidiEvent& e)
{
    check (e.value >= 0.0f && e.value <= 1.0f);
    switch (e.kind)
    {
        case MidiMessageType::pitchBend: check (e.number == -1 && ! e.isNote && ! e.noteOn); break;
        case MidiMessageType::controlChange: check (e.number >= 0 && e.number <= 127 && ! e.isNote); break;
        case MidiMessageType::note: check (e.number >= 0 && e.number <= 127 && (e.isNote || ! e.noteOn)); break;
        case MidiMessageType::none: check (e.number == 0 && e.value == 0.0f); break;
        default: check (false);
    }
}

juce::NXFAudioProcessor& processor()
{
    static juce::NXFAudioProcessor* instance = [] {
        auto* p = new juce::NXFAudioProcessor();
        p->prepareToPlay (48000.0, 64);
        return p;
    }();
    return *instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzByteReader input (data, size);
    juce::NXFAudioProcessor& p = processor();

    MidiMapping mapping;
    for (int k = input.byte() % 8; k > 0; --k)
    {
        const auto kind = static_cast<MidiMessageType> (input.byte() % 4);
        const int number = static_cast<int> (input.byte()) - 1;
        mapping[{ kind, number }] = static_cast<int> (input.byte() % 40) - 2;
    }
    p.toAudioFifo.push ([mapping] (juce::NXFAudioProcessor* q) { q->audioMidiMap.assign (mapping); });
    p.midiLearnArmed = (input.byte() & 1) != 0;
    p.midiLearnTarget = static_cast<int> (input.byte() % 40) - 2;

    const int numSamples = (input.byte() % 4) * 50; // 0, 50, 100 or 150 against 64 prepared
    juce::MidiBuffer midi;
    while (! input.empty())
    {
        const int length = input.byte() % 6;
        const int position = static_cast<int> (input.byte()) - 20;
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < length; ++i)
            bytes.push_back (input.byte());
        checkDecoded (juce::decodeMidiEvent (bytes.data(), length, 0));
        if (length > 0)
            midi.addEvent (bytes.data(), length, position);
    }

    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, std::sin (0.05f * static_cast<float> (i + 7 * ch)));
    p.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            check (std::isfinite (buffer.getSample (ch, i)));
    for (juce::NXFAudioParameter* parameter : p.getParameterArray())
    {
        const float value = parameter->getValue();
        check (value >= 0.0f && value <= 1.0f);
    }
    for (const auto& [key, parameter] : p.audioMidiMap.toMapping())
        check (parameter >= 0 && parameter <= 32 && key.first != MidiMessageType::none);
    return 0;
}
