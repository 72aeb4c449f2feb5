/*
 * Decodes a short MIDI message into a kind, a number and a value in 0..1, then turns that event
 * into one entry of the block's change schedule. Decoding knows nothing of parameters, so an event
 * that maps to none is still complete. Applying looks the event up in the mapping, works out a
 * plain value, checks it against the parameter and schedules its normalised form; the parameter
 * itself is only read.
 */
#include "framework/MidiControl.h"

#include "framework/NXFAudioParameter.h"
#include "product/ParameterConversions.h"
#include "product/ParameterQuantiser.h"

namespace juce
{
namespace
{
float clampedToUnit (float x) noexcept
{
    return x <= 0.0f ? 0.0f : (x >= 1.0f ? 1.0f : x);
}

bool isDataByte (std::uint8_t byte) noexcept
{
    return byte < 0x80;
}
} // namespace

DecodedMidiEvent decodeMidiEvent (const std::uint8_t* data, int numBytes, int position) noexcept
{
    DecodedMidiEvent event;
    event.position = position;
    // An event rejected here keeps its default kind none and carries just the position.
    if (data == nullptr || numBytes < 3 || ! isDataByte (data[1]) || ! isDataByte (data[2]))
        return event;

    const std::uint8_t d1 = data[1];
    const std::uint8_t d2 = data[2];
    const float sevenBitValue = clampedToUnit (static_cast<float> (d2) / 127.0f);
    switch (data[0] & 0xF0)
    {
        case 0x80:
            event = { position, MidiMessageType::note, d1, sevenBitValue, false, true };
            break;
        // Velocity 0 clears noteOn but keeps isNote, so such a note-on is handled as a release.
        case 0x90:
            event = { position, MidiMessageType::note, d1, sevenBitValue, d2 > 0, true };
            break;
        case 0xA0:
            event = { position, MidiMessageType::note, d1, sevenBitValue, false, false };
            break;
        case 0xB0:
            event = { position, MidiMessageType::controlChange, d1, sevenBitValue, false, false };
            break;
        // The second data byte is the high one: bytes 0 and 64 give 64 * 128 + 0 = 8192, and 8192
        // / 16383 is just above 0.5.
        case 0xE0:
            event = { position, MidiMessageType::pitchBend, -1, clampedToUnit (static_cast<float> (d2 * 128 + d1) / 16383.0f), false,
                      false };
            break;
        default:
            break; // program change, channel pressure, system messages, data bytes
    }
    return event;
}

bool applyMidiEvent (const std::array<NXFAudioParameter*, numParameters>& parameters, const DecodedMidiEvent& event,
                     MidiChangeSchedule& changeSchedule, const AudioMidiMapping& mapping) noexcept
{
    const int index = mapping.find (event.kind, event.number);
    if (index < 0 || index >= static_cast<int> (parameters.size()) || parameters[static_cast<std::size_t> (index)] == nullptr)
        return false;
    const NXFAudioParameter& parameter = *parameters[static_cast<std::size_t> (index)];
    const auto i = static_cast<std::uint32_t> (index);

    // Snapping comes before the isValueAllowed test, so the test sees a value at the parameter's
    // resolution.
    const auto mappedValue = [&] { return quantiseParameterValue (i, fromNormalised (i, event.value)); };
    float plain = 0.0f;
    if (event.kind != MidiMessageType::note)
        plain = mappedValue();
    else if (parameter.getNumSteps() == 2)
    {
        if (! event.isNote)
            return false; // pressure does not hold a switch
        plain = event.noteOn ? 1.0f : 0.0f;
    }
    else
        plain = event.noteOn || ! event.isNote ? mappedValue() : 0.0f;

    if (! parameter.isValueAllowed (plain))
        return false;

    changeSchedule.add (event.position, toNormalised (i, plain), index);
    return true;
}
} // namespace juce
