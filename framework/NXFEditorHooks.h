#pragma once

namespace juce
{
/** What the processor's rings deliver to its editor: the editor side of
    toEditorFifo (drained on the editor's timer, message thread) and of
    toRenderFifo (drained by the editor's OpenGL render callback). The editor
    derives from it and overrides what it shows; the processor never calls
    these itself, only the callables it queues do, on the draining thread.

    Every function does nothing by default. */
class NXFEditorHooks
{
public:
    virtual ~NXFEditorHooks() = default;

    /** Message thread: the host's tempo in beats per minute with its musical
        position in quarter notes, for the editor's tempo display. */
    virtual void hostTempoReported (double /*ppqPosition*/, bool /*hasPpqPosition*/, double /*bpm*/, bool /*hasBpm*/) {}

    /** Render thread: the same values for the visualisers' host data. */
    virtual void hostTransportReported (double /*ppqPosition*/, bool /*hasPpqPosition*/, double /*bpm*/, bool /*hasBpm*/) {}

    /** Render thread: the host started playing; the visualisers wake up. */
    virtual void hostStartedPlaying() {}

    /** Render thread: the processor was reset; the visualisers forget their
        history, wake up and initialise again. */
    virtual void processorWasReset() {}
};
} // namespace juce
