#pragma once

#include "framework/MidiMapping.h"
#include "product/ParameterIndex.h"

#include <array>
#include <cstddef>
#include <cstdint>

/** The MIDI mapping as block processing uses it: one slot per key that a
    message can have (pitch bend, controllers 0..127, notes 0..127), holding a
    parameter index or nothing. Look-ups, installs and learned entries cost no
    allocation, so the audio thread owns it outright; a copy is a plain copy of
    the table, and the message thread turns it back into a MidiMapping.

    Only what the audio thread can act on is kept: entries whose number does
    not fit their kind, of kind none, or whose parameter lies outside 0..32
    (a damaged map) are left out when a mapping is installed or set.

    Threading: one thread at a time; assign, find, set and the copies neither
    allocate nor lock. toMapping allocates. */
class AudioMidiMapping
{
public:
    static constexpr int numKeys = 1 + 128 + 128;

    AudioMidiMapping() noexcept { slots.fill (noParameter); }

    /** Replaces every entry with the usable entries of mapping. Reads the map
        without changing or copying it. */
    void assign (const MidiMapping& mapping) noexcept;

    /** The parameter index mapped to (kind, number), -1 when there is none. */
    int find (MidiMessageType kind, int number) const noexcept;

    /** Maps (kind, number) to parameterIndex, replacing an earlier index;
        false (and nothing changed) when the key or the index is not one this
        table can hold. */
    bool set (MidiMessageType kind, int number, int parameterIndex) noexcept;

    bool empty() const noexcept;
    std::size_t size() const noexcept;

    /** The entries as the plug-in state stores them. Allocates. */
    MidiMapping toMapping() const;

    bool operator== (const AudioMidiMapping& other) const noexcept { return slots == other.slots; }
    bool operator!= (const AudioMidiMapping& other) const noexcept { return slots != other.slots; }

private:
    static constexpr std::int8_t noParameter = -1;

    /** The slot of a key, or -1 for a key no message can have. */
    static int slotOf (MidiMessageType kind, int number) noexcept;

    std::array<std::int8_t, numKeys> slots {};
};
