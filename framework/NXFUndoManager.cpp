/*
 * Keeps the history as a vector of action sets plus position, the count of sets that are done.
 * addAction cuts off the undone sets and appends. undo and redo step position by one, and only
 * when the whole set succeeded. They also set startNewSet, so the next recorded action opens a set
 * of its own; addAction clears it, so further actions join that set until the flag is raised
 * again. Listeners hear of the result through announce.
 */
#include "framework/NXFUndoManager.h"

#include <sys/time.h>

#include <cstddef>

namespace
{
constexpr std::size_t reservedSets = 1000;
} // namespace

std::int64_t NXFUndoManager::wallClockMilliseconds() noexcept
{
    timeval now {};
    gettimeofday (&now, nullptr);
    return (std::int64_t) now.tv_sec * 1000 + (std::int64_t) now.tv_usec / 1000;
}

std::int64_t NXFUndoManager::nowMilliseconds() const
{
    return clock();
}

NXFUndoManager::NXFUndoManager()
{
    actionSets.reserve (reservedSets);
}

NXFUndoManager::~NXFUndoManager()
{
    actionSets.clear();
    position = 0;
    startNewSet = true;
    undoStateChanged (false, false);
}

bool NXFUndoManager::addAction (NXFUndoableAction* action, bool performNow)
{
    std::shared_ptr<NXFUndoableAction> owned (action);

    // The result of perform is not looked at: the caller records a change it
    // asked for, and the step must exist for the user to undo it.
    if (performNow)
        owned->perform();

    // Position 2 of 5 sets drops the sets at 2, 3 and 4, so that what is recorded next follows
    // directly on the last done set.
    if (position < actionSets.size())
        actionSets.erase (actionSets.begin() + (std::ptrdiff_t) position, actionSets.end());

    // The empty test matters even with startNewSet false, because back() below needs a set to
    // append to.
    if (actionSets.empty() || startNewSet)
    {
        auto set = std::make_shared<NXFActionSet>();
        set->timeStampMs = nowMilliseconds();
        actionSets.push_back (std::move (set));
    }
    actionSets.back()->actions.push_back (std::move (owned));

    startNewSet = false;
    position = (unsigned int) actionSets.size();
    announce();
    return true;
}

bool NXFUndoManager::undo()
{
    if (! canUndo())
        return false;

    // The copied pointer keeps the set alive during the walk even if actionSets changes.
    const auto set = actionSets[position - 1];
    bool succeeded = true;
    for (auto it = set->actions.rbegin(); it != set->actions.rend(); ++it)
    {
        if (! (*it)->undo())
        {
            succeeded = false;
            break;
        }
    }

    if (succeeded)
        --position;
    startNewSet = true;
    announce();
    return succeeded;
}

bool NXFUndoManager::redo()
{
    if (! canRedo())
        return false;

    const auto set = actionSets[position];
    bool succeeded = true;
    for (auto& action : set->actions)
    {
        if (! action->perform())
        {
            succeeded = false;
            break;
        }
    }

    if (succeeded)
        ++position;
    startNewSet = true;
    announce();
    return succeeded;
}

bool NXFUndoManager::canUndo() const noexcept
{
    return ! actionSets.empty() && position != 0;
}

bool NXFUndoManager::canRedo() const noexcept
{
    return ! actionSets.empty() && position < actionSets.size();
}

void NXFUndoManager::announce()
{
    undoStateChanged (canUndo(), canRedo());
}
