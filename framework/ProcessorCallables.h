#pragma once

#include "framework/MidiMapping.h"
#include "framework/NXFEditorHooks.h"

#include <utility>

namespace juce
{
class NXFAudioProcessor;

/** The small callables the processor hands between threads through its rings.
    Each is a named function object, so a test can tell what travelled.

    The ones the audio thread creates (playing state, tempo, transport) hold at
    most 16 bytes, which std::function keeps inline: making and queueing them
    allocates nothing. Their tempo and position are reported by the host
    together or not at all, so they carry no presence flags of their own. */
namespace ProcessorCallables
{
/** Message thread -> audio thread (toAudioFifo): the mapping that block
    processing uses from its next block on. The copy was made on the message
    thread; arriving, it swaps places with the audio side's mapping, so the
    audio thread neither allocates nor frees: the old mapping stays in the
    ring's slot until the message thread overwrites it. Runs once. */
struct InstallMidiMapping
{
    MidiMapping mapping;
    void operator() (NXFAudioProcessor* processor);
};

/** Audio thread -> render thread (toRenderFifo): the host's playing flag
    changed; when it started, the visualisers wake up. */
struct PlayingStateChanged
{
    bool isPlaying = false;
    void operator() (NXFEditorHooks* editor) const
    {
        if (isPlaying && editor != nullptr)
            editor->hostStartedPlaying();
    }
};

/** Audio thread -> message thread (toEditorFifo): the host's tempo. */
struct TempoReported
{
    double ppqPosition = 0.0;
    double bpm = 0.0;
    void operator() (NXFEditorHooks* editor) const
    {
        if (editor != nullptr)
            editor->hostTempoReported (ppqPosition, true, bpm, true);
    }
};

/** Audio thread -> render thread (toRenderFifo): musical position and tempo
    for the visualisers. */
struct TransportReported
{
    double ppqPosition = 0.0;
    double bpm = 0.0;
    void operator() (NXFEditorHooks* editor) const
    {
        if (editor != nullptr)
            editor->hostTransportReported (ppqPosition, true, bpm, true);
    }
};

/** The processor's reset -> render thread (toRenderFifo, only while open). */
struct ProcessorReset
{
    void operator() (NXFEditorHooks* editor) const
    {
        if (editor != nullptr)
            editor->processorWasReset();
    }
};
} // namespace ProcessorCallables
} // namespace juce
