/*
 * Drives the undo manager with actions that log their runs and their own destruction, so a test
 * sees both the order of calls and the moment an action is released. Added actions join the
 * current set unless startNewSet is true, and a set is undone or redone as one step. position is
 * the number of sets currently done: it falls on undo and rises on redo or with a new set. A
 * listener collects the announced states, which shows their values and how often they are sent.
 */
#include "framework/NXFUndoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

/** An action that writes "do <name>" or "undo <name>" into a shared log and can
    be told to fail or throw. */
struct LoggingAction : NXFUndoableAction
{
    LoggingAction (std::string actionName, Log& sharedLog) : name (std::move (actionName)), log (sharedLog) {}
    ~LoggingAction() override { log.push_back ("destroy " + name); }

    bool perform() override
    {
        // Thrown before logging, so a throwing action leaves no "do" line, whereas a failing one
        // is logged and then returns false.
        if (throwOnPerform)
            throw std::runtime_error ("perform failed");
        log.push_back ("do " + name);
        return ! failPerform;
    }

    bool undo() override
    {
        log.push_back ("undo " + name);
        return ! failUndo;
    }

    std::string name;
    Log& log;
    bool failPerform = false, failUndo = false, throwOnPerform = false;
};

/** Records every (canUndo, canRedo) the manager announces. */
struct StateListener : NXFSignals::Trackable
{
    void onState (bool canUndo, bool canRedo) { states.emplace_back (canUndo, canRedo); }
    std::vector<std::pair<bool, bool>> states;
};

class UndoManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { manager.undoStateChanged.connect (&StateListener::onState, &listener); }

    // Adds an action as a step of its own without running it, so no "do" line appears. The manager
    // owns the action, and the returned pointer is valid only while the action stays in the
    // history.
    LoggingAction* addStep (const std::string& name)
    {
        manager.startNewSet = true;
        auto* action = new LoggingAction (name, log);
        manager.addAction (action, false);
        return action;
    }

    // Members are destroyed in reverse order, so the manager goes first: its actions can still
    // write to the log and its last announcement still finds the listener.
    Log log;
    StateListener listener;
    NXFUndoManager manager;
};

using State = std::pair<bool, bool>;
} // namespace

TEST_F (UndoManagerTest, FreshManagerHasNothingToUndoOrRedoAndStaysSilent)
{
    EXPECT_FALSE (manager.undo());
    EXPECT_FALSE (manager.redo());
    EXPECT_TRUE (listener.states.empty());
    EXPECT_EQ (manager.position, 0u);
    EXPECT_TRUE (manager.startNewSet);
    EXPECT_GE (manager.actionSets.capacity(), 1000u);
}

TEST_F (UndoManagerTest, SignalFollowsAddUndoAndRedo)
{
    addStep ("a");
    EXPECT_TRUE (manager.undo());
    EXPECT_TRUE (manager.redo());
    EXPECT_EQ (listener.states, (std::vector<State> { { true, false }, { false, true }, { true, false } }));
    EXPECT_EQ (log, (Log { "undo a", "do a" }));

    // Nothing left to redo: refused without a signal.
    EXPECT_FALSE (manager.redo());
    EXPECT_EQ (listener.states.size(), 3u);
}

TEST_F (UndoManagerTest, AddingAfterUndoDropsTheRedoTail)
{
    struct Case
    {
        int numUndos;
        std::size_t expectedSets;
    };
    // Two undos of three sets leave position at 1, so adding "d" drops "b" and "c" and gives 2
    // sets. One undo leaves position at 2, drops only "c" and gives 3.
    for (const Case c : { Case { 2, 2 }, Case { 1, 3 } })
    {
        SCOPED_TRACE ("undos: " + std::to_string (c.numUndos));
        Log steps; // outlives the history, whose actions log their destruction
        NXFUndoManager history;
        for (const char* name : { "a", "b", "c" })
        {
            history.startNewSet = true;
            history.addAction (new LoggingAction (name, steps), false);
        }
        for (int i = 0; i < c.numUndos; ++i)
            ASSERT_TRUE (history.undo());

        // startNewSet need not be set here because undo has already done so.
        history.addAction (new LoggingAction ("d", steps), false);
        EXPECT_EQ (history.actionSets.size(), c.expectedSets);
        EXPECT_EQ (history.position, c.expectedSets);
        EXPECT_FALSE (history.redo());
        // The dropped steps' actions are released at once.
        EXPECT_EQ (std::count (steps.begin(), steps.end(), std::string ("destroy c")), 1);
        EXPECT_EQ (std::count (steps.begin(), steps.end(), std::string ("destroy b")), c.numUndos == 2 ? 1 : 0);
    }
}

TEST_F (UndoManagerTest, ActionsJoinTheOpenSetAndUndoLastToFirst)
{
    addStep ("a");
    // startNewSet is left alone, so "b" joins the set that addStep opened for "a".
    manager.addAction (new LoggingAction ("b", log), false);
    ASSERT_EQ (manager.actionSets.size(), 1u);
    EXPECT_EQ (manager.actionSets[0]->actions.size(), 2u);
    EXPECT_GT (manager.actionSets[0]->timeStampMs, 0);

    EXPECT_TRUE (manager.undo());
    EXPECT_TRUE (manager.redo());
    EXPECT_EQ (log, (Log { "undo b", "undo a", "do a", "do b" }));
}

TEST_F (UndoManagerTest, UndoAlwaysClosesTheSet)
{
    addStep ("a");
    manager.addAction (new LoggingAction ("b", log), false);
    addStep ("c");
    ASSERT_TRUE (manager.undo());
    EXPECT_TRUE (manager.startNewSet);

    // Takes the place of the undone "c" in a set of its own, instead of joining "a" and "b".
    manager.addAction (new LoggingAction ("d", log), false);
    ASSERT_EQ (manager.actionSets.size(), 2u);
    EXPECT_EQ (manager.actionSets[1]->actions.size(), 1u);
}

TEST_F (UndoManagerTest, FailingActionStopsTheWalkAndReportsFailure)
{
    addStep ("a");
    auto* second = new LoggingAction ("b", log);
    manager.addAction (second, false);

    second->failUndo = true;
    // "b" is undone first and fails, so "a" is not touched and the whole set still counts as done.
    EXPECT_FALSE (manager.undo());
    EXPECT_EQ (manager.position, 1u);
    EXPECT_EQ (log, (Log { "undo b" }));
    EXPECT_EQ (listener.states.back(), State (true, false));

    second->failUndo = false;
    ASSERT_TRUE (manager.undo());
    log.clear();

    second->failPerform = true;
    // "a" runs before "b" fails and is not rolled back, as the log shows, yet the set still counts
    // as undone.
    EXPECT_FALSE (manager.redo());
    EXPECT_EQ (manager.position, 0u);
    EXPECT_EQ (log, (Log { "do a", "do b" }));
    EXPECT_EQ (listener.states.back(), State (false, true));
}

TEST_F (UndoManagerTest, PerformNowRunsTheActionAndAThrowLeavesTheHistoryAlone)
{
    auto* first = new LoggingAction ("a", log);
    manager.addAction (first, true);
    EXPECT_EQ (log, (Log { "do a" }));

    auto* throwing = new LoggingAction ("b", log);
    throwing->throwOnPerform = true;
    // Asks for a new set, so an empty one left behind by the throw would show up as a second
    // entry.
    manager.startNewSet = true;
    EXPECT_THROW (manager.addAction (throwing, true), std::runtime_error);
    // The manager releases the action even when adding it throws, so the caller must not delete
    // it.
    EXPECT_EQ (log.back(), "destroy b");
    EXPECT_EQ (manager.actionSets.size(), 1u);
    EXPECT_EQ (manager.position, 1u);
    EXPECT_EQ (listener.states.size(), 1u);
}

TEST (UndoManagerLifetime, DestructionReleasesEveryActionAndAnnouncesAnEmptyHistory)
{
    Log log;
    StateListener listener;
    {
        NXFUndoManager manager;
        manager.undoStateChanged.connect (&StateListener::onState, &listener);
        manager.addAction (new LoggingAction ("a", log), false);
    }
    // The actions are released without being undone.
    EXPECT_EQ (log, (Log { "destroy a" }));
    EXPECT_EQ (listener.states.back(), State (false, false));
}
