#pragma once

#include "framework/NXFSignals.h"
#include "framework/NXFUndoableAction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/** One undo step: the actions recorded for it, in the order they were added,
    and when the step was opened (wall-clock milliseconds, for grouping). */
struct NXFActionSet
{
    std::vector<std::shared_ptr<NXFUndoableAction>> actions;
    std::int64_t timeStampMs = 0;
};

/** The linear undo history of one processor: a list of steps, oldest first,
    and a position that splits the steps that are done (before it) from the
    ones that can be redone (at it and after). Adding an action drops the redo
    tail. The parameter manager decides through startNewSet whether an action
    opens a new step or joins the last one, and reads the steps' time stamps.

    undoStateChanged reports (canUndo, canRedo) after every change of the
    history, on the calling thread.

    Steps are stamped by clock, the wall clock unless a test puts its own in
    place; the parameter manager reads the same clock to group quick edits.

    Threading: message thread only; no locks. addAction allocates. */
class NXFUndoManager
{
public:
    /** Milliseconds since some fixed point in time. */
    using Clock = std::function<std::int64_t()>;

    /** gettimeofday's seconds * 1000 + microseconds / 1000. */
    static std::int64_t wallClockMilliseconds() noexcept;

    NXFUndoManager();
    virtual ~NXFUndoManager();

    NXFUndoManager (const NXFUndoManager&) = delete;
    NXFUndoManager& operator= (const NXFUndoManager&) = delete;

    /** Takes ownership of action and records it, first performing it when
        performNow is set. If perform throws, the action is destroyed, the
        history stays as it was and the exception passes on. Returns true. */
    bool addAction (NXFUndoableAction* action, bool performNow);

    /** Reverses the last done step, its actions last to first. False when
        there is nothing to undo, or when an action failed: the walk stops at
        it and the position stays (the actions that already ran are not
        redone). */
    bool undo();

    /** Performs the first undone step again, its actions first to last. False
        when there is nothing to redo, or when an action failed (as undo). */
    bool redo();

    bool canUndo() const noexcept;
    bool canRedo() const noexcept;

    /** The time by clock, for stamping and grouping steps. */
    std::int64_t nowMilliseconds() const;

    NXFSignals::Signal<void (bool, bool)> undoStateChanged;

    std::vector<std::shared_ptr<NXFActionSet>> actionSets;
    unsigned int position = 0;
    bool startNewSet = true;
    Clock clock = wallClockMilliseconds;

private:
    void announce();
};
