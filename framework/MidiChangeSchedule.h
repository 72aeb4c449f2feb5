#pragma once

#include "product/ParameterIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/** One parameter change that a MIDI message asks for, at a sample offset
    inside the block. */
struct ScheduledParameterChange
{
    int position = 0;          // samples from the start of the block
    float normalisedValue = 0.0f;
    int parameterIndex = 0;    // 0..32
};

/** The block's parameter changes in the order the block applies them:
    ascending position, and at one position in the order they were added. It
    replaces an ordered map from offset to a list of changes with one flat
    array of fixed capacity, so building it on the audio thread allocates
    nothing; the block's pieces start at 0 and at every position it holds.

    A block with more changes than the capacity keeps the first ones it was
    given: add reports false for the rest.

    Threading: the audio thread only. The constructor allocates; nothing else
    does. */
class MidiChangeSchedule
{
public:
    static constexpr std::size_t capacity = 4096;

    MidiChangeSchedule() : changes (capacity) {}

    void clear() noexcept
    {
        count = 0;
        parameterSet = 0;
    }

    /** Places the change after every change at its position or before it;
        false when the schedule is full. */
    bool add (int position, float normalisedValue, int parameterIndex) noexcept
    {
        if (count == capacity)
            return false;
        // Messages arrive in time order, so this is nearly always an append;
        // only a learned message may belong further back.
        std::size_t slot = count;
        while (slot > 0 && changes[slot - 1].position > position)
        {
            changes[slot] = changes[slot - 1];
            --slot;
        }
        changes[slot] = { position, normalisedValue, parameterIndex };
        ++count;
        if (parameterIndex >= 0 && parameterIndex < numParameters)
            parameterSet |= std::uint64_t { 1 } << parameterIndex;
        return true;
    }

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    const ScheduledParameterChange& operator[] (std::size_t i) const noexcept { return changes[i]; }
    const ScheduledParameterChange* begin() const noexcept { return changes.data(); }
    const ScheduledParameterChange* end() const noexcept { return changes.data() + count; }

    /** Bit i is set when a change of parameter i is scheduled. */
    std::uint64_t changedParameters() const noexcept { return parameterSet; }

private:
    std::vector<ScheduledParameterChange> changes;
    std::size_t count = 0;
    std::uint64_t parameterSet = 0;
    static_assert (numParameters <= 64, "the set of changed parameters is one 64-bit word");
};
