/*
 * Checks how a signal calls its connected slots, above all when a slot changes the connections
 * while an emission is still running. Slots append to logs that the tests compare as a whole, so
 * wrong order, missing calls and extra calls all show up. A receiver's action runs inside its
 * slot, which lets a test cut, connect, delete, throw or emit again in the middle of the walk.
 * Connections are watched from both ends: the signal's count and the receiver's weak entries. The
 * last tests cover how emitted and fixed arguments reach slot parameters, and what a signal with a
 * return type gives back.
 */
#include "framework/NXFSignals.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using NXFSignals::Signal;
using NXFSignals::Trackable;

namespace
{
using Log = std::vector<std::string>;

/** A receiver that writes its name and what it received into a shared log, and can
    run an action of the test from inside its slot. */
struct Receiver : Trackable
{
    Receiver (std::string receiverName, Log& sharedLog) : name (std::move (receiverName)), log (sharedLog) {}

    void onNothing()
    {
        // The name goes in before the action runs, so a slot that throws or deletes its receiver
        // still leaves a trace. Nothing after the action touches a member, since the receiver may
        // be gone by then.
        log.push_back (name);
        // A copy, so an action may destroy this receiver (and the action with it).
        if (auto run = action)
            run();
    }

    void onInt (int value) { log.push_back (name + " " + std::to_string (value)); }
    void onIntFloat (int index, float value) { log.push_back (name + " " + std::to_string (index) + " " + std::to_string (value)); }
    void onBool (bool value) { log.push_back (name + (value ? " true" : " false")); }

    std::string name;
    Log& log;
    // Empty means the slot only logs. An action that should fire once clears this from inside
    // itself, which works because onNothing calls a copy.
    std::function<void()> action;
};

// The values are written out because the slots log an id as its integer: undo appears as "id 3"
// and redo as "id 4".
enum class TaskButtonId
{
    undo = 3,
    redo = 4
};

struct Editor : Trackable
{
    void onFixedId (TaskButtonId id) { log.push_back ("id " + std::to_string (int (id))); }
    void onIdAndInt (TaskButtonId id, int value) { log.push_back ("id " + std::to_string (int (id)) + " " + std::to_string (value)); }
    void onPair (unsigned first, unsigned second) { log.push_back (std::to_string (first) + " " + std::to_string (second)); }
    void onNothing() { log.push_back ("nothing"); }
    void onFirstOnly (unsigned first) { log.push_back ("first " + std::to_string (first)); }
    void onConst (unsigned first) const { constLog.push_back ("const " + std::to_string (first)); }
    void onText (const std::string& text) { receivedAddress = &text; }

    Log log;
    // Mutable so that the const slot can record its call. Its entries are kept apart from log and
    // do not show their order relative to the other slots.
    mutable Log constLog;
    // Only the address of the last text received, to be compared with the caller's object and not
    // dereferenced. It is null until onText runs.
    const std::string* receivedAddress = nullptr;
};

/** An object that owns a signal and also listens, as most framework components do. */
struct Owner : Trackable
{
    Signal<void()> changed;
};

// An index past the end throws through at(), and an expired entry gives null. The returned pointer
// keeps the connection object alive while the caller holds it, even once it is disconnected.
std::shared_ptr<NXFSignals::Lib::ConnectionBase> trackedConnection (const Trackable& receiver, std::size_t index)
{
    return receiver.getTrackedConnections().at (index).lock();
}
} // namespace

TEST (NXFSignals, SlotsRunInConnectionOrderWithTheSameArguments)
{
    Log log;
    Receiver a ("A", log), b ("B", log), c ("C", log);
    Signal<void (int)> signal;
    signal.connect (&Receiver::onInt, &a);
    signal.connect (&Receiver::onInt, &b);
    signal.connect (&Receiver::onInt, &c);
    // Connecting the same slot and receiver again is not merged with the first connection, so each
    // emission calls A twice, at the start and at the end.
    signal.connect (&Receiver::onInt, &a);

    signal.emit (7);
    signal (8);

    EXPECT_EQ (log, (Log { "A 7", "B 7", "C 7", "A 7", "A 8", "B 8", "C 8", "A 8" }));
}

TEST (NXFSignals, SignalWithoutSlotsCanBeEmittedAndDestroyed)
{
    auto signal = std::make_unique<Signal<void (int, float)>>();
    signal->emit (1, 2.0f);
    EXPECT_EQ (signal->numConnections(), 0u);
    signal.reset();
}

TEST (NXFSignals, SlotConnectedDuringEmissionRunsInThatEmission)
{
    Log log;
    Receiver a ("A", log), b ("B", log), c ("C", log), d ("D", log);
    Signal<void()> signal;
    signal.connect (&Receiver::onNothing, &a);
    signal.connect (&Receiver::onNothing, &b);
    signal.connect (&Receiver::onNothing, &c);
    a.action = [&] {
        signal.connect (&Receiver::onNothing, &d);
        // Without this, the second emission would connect D once more and log "D" twice.
        a.action = nullptr;
    };

    signal.emit();
    EXPECT_EQ (log, (Log { "A", "B", "C", "D" }));

    log.clear();
    signal.emit();
    EXPECT_EQ (log, (Log { "A", "B", "C", "D" }));
}

TEST (NXFSignals, SlotThatCutsItselfLetsTheEmissionContinue)
{
    Log log;
    Receiver a ("A", log), b ("B", log);
    Signal<void()> signal;
    signal.connect (&Receiver::onNothing, &a);
    signal.connect (&Receiver::onNothing, &b);
    a.action = [&] {
        auto own = trackedConnection (a, 0);
        own->disconnect();
        // Cutting a connection a second time must do nothing, and own keeps the object alive for
        // this call.
        own->disconnect();
    };

    signal.emit();
    signal.emit();

    EXPECT_EQ (log, (Log { "A", "B", "B" }));
    // A cut connection no longer runs but still counts, so the total stays at 2 although only B is
    // called.
    EXPECT_EQ (signal.numConnections(), 2u);
}

TEST (NXFSignals, SlotThatDestroysItsOwnReceiverLetsTheEmissionContinue)
{
    Log log;
    auto* a = new Receiver ("A", log);
    Receiver b ("B", log);
    Signal<void()> signal;
    signal.connect (&Receiver::onNothing, a);
    signal.connect (&Receiver::onNothing, &b);
    // In the first emission A logs, deletes itself and returns into the walk, which goes on to B.
    // In the second only B is left.
    a->action = [a] { delete a; };

    signal.emit();
    signal.emit();

    EXPECT_EQ (log, (Log { "A", "B", "B" }));
}

// A receiver with two neighbouring slots that destroys itself from the first cuts
// both nodes the emission would step through next.
TEST (NXFSignals, SlotThatCutsItsNeighbourAndItselfStillReachesLaterAndNewSlots)
{
    Log log;
    auto* a = new Receiver ("A", log);
    Receiver c ("C", log), d ("D", log);
    Signal<void()> signal;
    signal.connect (&Receiver::onNothing, a);
    // The fixed value 2 lets onInt fit a signal without arguments. A run of this slot would add "A
    // 2" to the log, so its absence shows that the cut worked.
    signal.connect (&Receiver::onInt, a, 2);
    signal.connect (&Receiver::onNothing, &c);
    a->action = [&, a] {
        delete a;
        signal.connect (&Receiver::onNothing, &d);
    };

    signal.emit();

    EXPECT_EQ (log, (Log { "A", "C", "D" }));
}

TEST (NXFSignals, LastSlotThatCutsEveryOtherSlotAndConnectsANewOneRunsTheNewOne)
{
    Log log;
    auto* a = new Receiver ("A", log);
    auto* b = new Receiver ("B", log);
    Receiver d ("D", log);
    Signal<void()> signal;
    signal.connect (&Receiver::onNothing, a);
    signal.connect (&Receiver::onNothing, b);
    // B is the last slot when it runs, and deleting both receivers cuts every slot connected so
    // far. The walk must still find the slot added after that, although the node it stands on is
    // cut.
    b->action = [&, a, b] {
        delete a;
        delete b;
        signal.connect (&Receiver::onNothing, &d);
    };

    signal.emit();

    EXPECT_EQ (log, (Log { "A", "B", "D" }));
}

TEST (NXFSignals, ReceiverDestroyedByAnEarlierSlotDoesNotRun)
{
    Log log;
    Receiver a ("A", log), c ("C", log);
    auto* b = new Receiver ("B", log);
    Signal<void()> signal;
    signal.connect (&Receiver::onNothing, &a);
    signal.connect (&Receiver::onNothing, b);
    signal.connect (&Receiver::onNothing, &c);
    a.action = [&] {
        delete b;
        // Keeps the second emission from deleting b again.
        a.action = nullptr;
    };

    signal.emit();
    EXPECT_EQ (log, (Log { "A", "C" }));

    log.clear();
    signal.emit();
    EXPECT_EQ (log, (Log { "A", "C" }));
    EXPECT_EQ (signal.numConnections(), 3u);
}

TEST (NXFSignals, SlotThatDestroysTheSignalsOwnerEndsTheEmissionSafely)
{
    Log log;
    Receiver a ("A", log), b ("B", log);
    auto* owner = new Owner;
    owner->changed.connect (&Receiver::onNothing, &a);
    owner->changed.connect (&Receiver::onNothing, &b);
    // The signal is destroyed while its own emit is still on the stack. The walk has to stop after
    // A without touching the signal again, so B is not called.
    a.action = [&] { delete owner; };

    owner->changed.emit();

    EXPECT_EQ (log, (Log { "A" }));
    // The entries stay in the receivers' lists but are expired, so the finished emission has left
    // no owner of the connections behind.
    EXPECT_TRUE (a.getTrackedConnections().at (0).expired());
    EXPECT_TRUE (b.getTrackedConnections().at (0).expired());
}

TEST (NXFSignals, SlotThatEmitsAgainRunsANestedEmissionFirst)
{
    Log log;
    Receiver a ("A", log), b ("B", log);
    auto* c = new Receiver ("C", log);
    Signal<void()> signal;
    signal.connect (&Receiver::onNothing, &a);
    signal.connect (&Receiver::onNothing, &b);
    signal.connect (&Receiver::onNothing, c);
    a.action = [&] {
        // Cleared before emitting, because otherwise the nested emission would run this action
        // again without end.
        a.action = nullptr;
        signal.emit();
    };
    // The nested emission destroys the receiver the outer one reaches later.
    b.action = [&] {
        b.action = nullptr;
        delete c;
    };

    signal.emit();

    // The outer A starts the nested walk, which logs "A" and "B" and deletes c. The outer walk
    // then resumes with B and finds C cut, so "C" is missing from both.
    EXPECT_EQ (log, (Log { "A", "A", "B", "B" }));
}

TEST (NXFSignals, ExceptionFromASlotSkipsTheRestAndLeavesTheSignalUsable)
{
    Log log;
    Receiver a ("A", log), b ("B", log);
    Signal<void()> signal;
    signal.connect (&Receiver::onNothing, &a);
    signal.connect (&Receiver::onNothing, &b);
    a.action = [&] {
        // Cleared before the throw so that the second emission gets past A. The first adds only
        // "A", the second "A" and "B".
        a.action = nullptr;
        throw std::runtime_error ("slot failed");
    };

    EXPECT_THROW (signal.emit(), std::runtime_error);
    signal.emit();

    EXPECT_EQ (log, (Log { "A", "A", "B" }));
}

TEST (NXFSignals, DestroyingTheReceiverFirstStopsItsSlotAndKeepsTheConnectionEntry)
{
    Log log;
    Receiver a ("A", log);
    auto b = std::make_unique<Receiver> ("B", log);
    auto signal = std::make_unique<Signal<void (bool)>>();
    signal->connect (&Receiver::onBool, &a);
    signal->connect (&Receiver::onBool, b.get());

    b.reset();
    signal->emit (true);

    EXPECT_EQ (log, (Log { "A true" }));
    EXPECT_EQ (signal->numConnections(), 2u);
    // The signal now dies after one of its receivers, so its destruction must cope with a
    // connection whose receiver is gone.
    signal.reset();
    EXPECT_TRUE (a.getTrackedConnections().at (0).expired());
}

TEST (NXFSignals, DestroyingTheSignalFirstExpiresTheReceiversEntries)
{
    Log log;
    auto receiver = std::make_unique<Receiver> ("A", log);
    auto signal = std::make_unique<Signal<void()>>();
    signal->connect (&Receiver::onNothing, receiver.get());
    signal->connect (&Receiver::onNothing, receiver.get());

    signal.reset();

    ASSERT_EQ (receiver->getTrackedConnections().size(), 2u);
    EXPECT_TRUE (receiver->getTrackedConnections()[0].expired());
    EXPECT_TRUE (receiver->getTrackedConnections()[1].expired());
    // The receiver goes last here, with two expired entries, and must not reach for the destroyed
    // signal.
    receiver.reset();
    EXPECT_TRUE (log.empty());
}

TEST (NXFSignals, CopiedReceiverIsConnectedToNothing)
{
    Editor original;
    Signal<void()> signal;
    signal.connect (&Editor::onNothing, &original);

    {
        Editor copy (original);
        EXPECT_TRUE (copy.getTrackedConnections().empty());
    }
    Editor unconnected;
    // Assignment replaces the logged data but leaves the target's own connections alone: original
    // stays connected although the source has none, so the emission below still reaches it.
    original = unconnected;
    signal.emit();

    EXPECT_EQ (original.log, (Log { "nothing" }));
}

TEST (NXFSignals, SlotsTakingFewerParametersReceiveTheLeadingArguments)
{
    Editor editor;
    Signal<void (unsigned, unsigned)> clicked;
    clicked.connect (&Editor::onNothing, &editor);
    clicked.connect (&Editor::onFirstOnly, &editor);
    clicked.connect (&Editor::onPair, &editor);
    clicked.connect (&Editor::onConst, &editor);

    // Each slot takes as many leading arguments as it has parameters: none, then 5, then 5 and 9,
    // then 5 for the const slot.
    clicked.emit (5, 9);

    EXPECT_EQ (editor.log, (Log { "nothing", "first 5", "5 9" }));
    EXPECT_EQ (editor.constLog, (Log { "const 5" }));
}

TEST (NXFSignals, FixedValuesAreBoundBeforeTheEmittedArguments)
{
    Log log;
    Receiver receiver ("R", log);
    Editor editor;
    Signal<void()> opened;
    Signal<void (unsigned)> pressed;
    Signal<void (unsigned, unsigned)> clicked;

    opened.connect (&Receiver::onBool, &receiver, true);
    pressed.connect (&Editor::onFixedId, &editor, TaskButtonId::undo);
    clicked.connect (&Editor::onIdAndInt, &editor, TaskButtonId::redo, std::placeholders::_1);
    // No placeholder is given for the second parameter, so the first emitted argument fills it: 1
    // arrives after the fixed id, as "id 3 1".
    clicked.connect (&Editor::onIdAndInt, &editor, TaskButtonId::undo);
    // The placeholders swap the arguments, so emitting 1 and 2 logs "2 1".
    clicked.connect (&Editor::onPair, &editor, ArgPlaceholder<2> {}, NXFSignals::ArgPlaceholder<1> {});

    opened.emit();
    // The fixed id already fills the slot's only parameter, so 77 is dropped.
    pressed.emit (77);
    clicked.emit (1, 2);

    EXPECT_EQ (log, (Log { "R true" }));
    EXPECT_EQ (editor.log, (Log { "id 3", "id 4 1", "id 3 1", "2 1" }));
}

TEST (NXFSignals, ReferenceArgumentsReachEverySlotWithoutCopies)
{
    Editor first, second;
    Signal<void (const std::string&)> selected;
    selected.connect (&Editor::onText, &first);
    selected.connect (&Editor::onText, &second);
    // A named string gives one address to compare with; a copy made anywhere on the way to a slot
    // would have a different one.
    const std::string name = "Wide Air";

    selected.emit (name);

    EXPECT_EQ (first.receivedAddress, &name);
    EXPECT_EQ (second.receivedAddress, &name);
}

TEST (NXFSignals, DefaultCollectorOfAValueSignalReturnsTheLastResult)
{
    struct Counter : Trackable
    {
        int twice (int value) { return 2 * value; }
        int thrice (int value) { return 3 * value; }
    } counter;
    Signal<int (int)> query;

    // No slot has run, so there is no result to return and the signal gives 0.
    EXPECT_EQ (query.emit (4), 0);
    query.connect (&Counter::twice, &counter);
    query.connect (&Counter::thrice, &counter);
    // The slots return 8 and then 12, and the later result replaces the earlier one.
    EXPECT_EQ (query.emit (4), 12);
}
