#pragma once

#include "framework/MidiMapping.h"
#include "framework/NXFEditorHooks.h"

#include <utility>

namespace juce
{
class NXFAudioProcessor;
class LockFreeAsyncUpdateQueue;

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
    thread; arriving, it is read into the audio side's fixed table, so the
    audio thread neither allocates nor frees: the map stays in the ring's slot
    until the message thread overwrites it. */
struct InstallMidiMapping
{
    MidiMapping mapping;
    void operator() (NXFAudioProcessor* processor) const;
};

/** Audio thread -> message thread (asyncQueue's handler of the learned
    mapping notice): MIDI learn changed the audio side's mapping; the message
    thread stores the newest learned mapping in the plug-in state and tells
    the editor. The mapping itself waits in the processor's mailbox until it
    is taken, so the audio thread only raises the notice. */
struct StoreLearnedMidiMapping
{
    NXFAudioProcessor* processor = nullptr;
    void operator() (LockFreeAsyncUpdateQueue*) const;
};

/** Audio thread -> message thread (asyncQueue's handler of the parameter
    changes notice): MIDI changed the parameters whose notify flags are set,
    or a link switch went off and its followers' reports are due; the message
    thread tells the host and the listeners. */
struct NotifyAudioThreadChanges
{
    NXFAudioProcessor* processor = nullptr;
    void operator() (LockFreeAsyncUpdateQueue*) const;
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
