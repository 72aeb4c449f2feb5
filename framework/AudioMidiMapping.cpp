/*
 * Stores the MIDI mapping as a flat table in which a key's position is computed, so a look-up is
 * one index calculation and one read. slotOf defines the layout and rejects impossible keys for
 * both find and set, while toMapping reverses it to rebuild the map.
 */
#include "framework/AudioMidiMapping.h"

namespace
{
constexpr int firstControllerSlot = 1;
constexpr int firstNoteSlot = 1 + 128;
} // namespace

int AudioMidiMapping::slotOf (MidiMessageType kind, int number) noexcept
{
    switch (kind)
    {
        case MidiMessageType::pitchBend:
            // Pitch bend has no number of its own and is keyed by -1 alone.
            return number == -1 ? 0 : -1;
        case MidiMessageType::controlChange:
            // Controllers fill slots 1 to 128 and notes 129 to 256: controller 7 lands in slot 8,
            // note 60 in slot 189.
            return number >= 0 && number <= 127 ? firstControllerSlot + number : -1;
        case MidiMessageType::note:
            return number >= 0 && number <= 127 ? firstNoteSlot + number : -1;
        case MidiMessageType::none:
        default:
            return -1;
    }
}

void AudioMidiMapping::assign (const MidiMapping& mapping) noexcept
{
    // Clearing first drops entries absent from the new mapping. Unusable ones are skipped by
    // ignoring the result of set.
    slots.fill (noParameter);
    for (const auto& [key, parameterIndex] : mapping)
        set (key.first, key.second, parameterIndex);
}

int AudioMidiMapping::find (MidiMessageType kind, int number) const noexcept
{
    const int slot = slotOf (kind, number);
    return slot < 0 ? -1 : slots[static_cast<std::size_t> (slot)];
}

bool AudioMidiMapping::set (MidiMessageType kind, int number, int parameterIndex) noexcept
{
    const int slot = slotOf (kind, number);
    // The range check also protects the narrowing to std::int8_t below, which holds nothing above
    // 127.
    if (slot < 0 || parameterIndex < 0 || parameterIndex >= numParameters)
        return false;
    slots[static_cast<std::size_t> (slot)] = static_cast<std::int8_t> (parameterIndex);
    return true;
}

bool AudioMidiMapping::empty() const noexcept
{
    return size() == 0;
}

std::size_t AudioMidiMapping::size() const noexcept
{
    std::size_t count = 0;
    for (const std::int8_t parameterIndex : slots)
        count += parameterIndex != noParameter ? 1u : 0u;
    return count;
}

MidiMapping AudioMidiMapping::toMapping() const
{
    MidiMapping mapping;
    for (int slot = 0; slot < numKeys; ++slot)
    {
        const std::int8_t parameterIndex = slots[static_cast<std::size_t> (slot)];
        if (parameterIndex == noParameter)
            continue;
        const MidiMappingKey key = slot == 0                ? MidiMappingKey { MidiMessageType::pitchBend, -1 }
                                   : slot < firstNoteSlot ? MidiMappingKey { MidiMessageType::controlChange, slot - firstControllerSlot }
                                                          : MidiMappingKey { MidiMessageType::note, slot - firstNoteSlot };
        // Each slot yields a different key, so no entry is refused as a duplicate.
        mapping.emplace (key, parameterIndex);
    }
    return mapping;
}
