#pragma once

/** A value that remembers its previous value and whether, and which way, it
    changed since its consumer last looked. A new one is unset: its first
    value counts as a change without a direction.

    Threading: one thread (the editor's message thread). */
template <typename T>
struct TrackedValue
{
    void set (T newValue)
    {
        if (unset)
        {
            value = previous = newValue;
            changed = true;
            unset = false;
            return;
        }
        if (newValue == value)
            return;
        previous = value;
        value = newValue;
        if (newValue > previous)
            increased = true;
        if (newValue < previous)
            decreased = true;
        changed = true;
    }

    /** The consumer has seen the change. */
    void consume()
    {
        changed = increased = decreased = false;
        previous = value;
    }

    T value {};
    T previous {};
    bool changed = true;
    bool unset = true;
    bool increased = false;
    bool decreased = false;
};
