#pragma once

#include <cstdint>
#include <map>
#include <utility>

/** The kind of a mapped MIDI message. The values are stored in saved states. */
enum class MidiMessageType : int
{
    pitchBend = 0,
    controlChange = 1,
    note = 2,         // note on, note off and polyphonic pressure
    none = 3          // any other message; never mapped or stored
};

/** (kind, number) to parameter index 0..32. The number is the controller number
    for control changes, the note number for notes, and -1 for pitch bend. */
using MidiMappingKey = std::pair<MidiMessageType, std::int32_t>;
using MidiMapping = std::map<MidiMappingKey, std::int32_t>;
