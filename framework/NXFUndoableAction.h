#pragma once

/** One change that can be undone and done again. The undo manager owns an
    action once it has been handed over, through std::shared_ptr.

    Threading: called on the message thread, by the undo manager only. */
class NXFUndoableAction
{
public:
    virtual ~NXFUndoableAction() = default;

    /** Does (or redoes) the change; false when it could not. */
    virtual bool perform() = 0;

    /** Reverses the change; false when it could not. */
    virtual bool undo() = 0;
};
