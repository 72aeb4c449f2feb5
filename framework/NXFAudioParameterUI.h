#pragma once

#include <atomic>

namespace juce
{
/** What the editor sees of a parameter: a changed flag that its timer polls
    and consumes, with the value before the change. Every store of a value
    sets uiChanged; consumeChangedValue takes it back.

    Threading: uiChanged is set on any thread that stores a value; the two
    operations run on the message thread. */
class NXFAudioParameterUI
{
public:
    virtual ~NXFAudioParameterUI() = default;

    /** When the parameter changed since the last call: writes the current and
        the previous normalised value and returns true; otherwise writes
        nothing and returns false. */
    virtual bool consumeChangedValue (float& current, float& previous) = 0;

    /** The current normalised value. */
    virtual float getNormalisedValue() const = 0;

    std::atomic<bool> uiChanged { false };
};
} // namespace juce
