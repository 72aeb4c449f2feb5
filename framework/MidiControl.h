#pragma once

#include "framework/AudioMidiMapping.h"
#include "framework/MidiChangeSchedule.h"
#include "framework/MidiMapping.h"
#include "product/ParameterIndex.h"

#include <array>
#include <cstdint>

namespace juce
{
class NXFAudioParameter;

/** One MIDI message as the parameter mapping sees it. */
struct DecodedMidiEvent
{
    int position = 0;                              // samples into the block, already clamped to it
    MidiMessageType kind = MidiMessageType::none;
    int number = 0;                                // note or controller number; -1 for pitch bend; 0 for none
    float value = 0.0f;                            // 0..1
    bool noteOn = false;                           // a note-on with a velocity above 0
    bool isNote = false;                           // a note-on or a note-off (not polyphonic pressure)
};

/** Decodes the raw bytes of one message (channel bits ignored): note off, note
    on and polyphonic pressure are notes, controllers are controllers, and
    pitch bend has the one number -1; their data bytes become a value in 0..1
    (7 bits over 127, pitch bend's 14 bits over 16383). Every other message, and
    one too short or with a data byte above 127, is of kind none.
    Any thread; never allocates. */
DecodedMidiEvent decodeMidiEvent (const std::uint8_t* data, int numBytes, int position) noexcept;

/** Schedules the parameter change a mapped message asks for, at its position:
    controllers and pitch bend set the parameter's value through its value
    law; a note held on a two-state parameter switches it on and its release
    switches it off; on any other parameter a note-on or polyphonic pressure
    sets the value of its velocity or pressure, and a note-off sets the plain
    value 0. Returns false, scheduling nothing, when the message's key is not
    mapped or the parameter does not take the value (polyphonic pressure on a
    two-state parameter, a value outside the range or excluded); such a
    message may still be learned. A change that finds the schedule full counts
    as consumed but is dropped.

    Audio thread; never allocates, locks or throws. */
bool applyMidiEvent (const std::array<NXFAudioParameter*, numParameters>& parameters, const DecodedMidiEvent& event,
                     MidiChangeSchedule& changeSchedule, const AudioMidiMapping& mapping) noexcept;
} // namespace juce
