#pragma once

#include "framework/NXFAudioParameter.h"
#include "framework/NXFSignals.h"
#include "framework/NXFUndoManager.h"
#include "framework/NXFUndoableAction.h"
#include "framework/TWKChecked.h"
#include "product/ParameterIndex.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class NXFPresetSelection;

namespace juce
{

/** The parameters kept consistent with index while it is edited: its range
    partner below if it has one, else its range partner above, else its
    exclusive partners in table order (often none). Throws std::out_of_range
    ("array::at") for an index outside 0..32. Allocates. */
std::vector<TWKChecked<int>> linkedParameters (int index);

/** One recorded state: normalised parameter values and the preset that counted
    as current with its modified flag. apply writes the values back without
    opening gestures, so applying never records a step or runs a link rule.

    Threading: message thread. */
struct StateSnapshot
{
    struct IndexedValue
    {
        int index = 0;
        float value = 0.0f;
    };

    /** Replaces the values with every parameter's current one, in index order. */
    void capture (String presetUuid);

    /** Sets every recorded value (indices the processor lacks are skipped) and
        tells the listeners, then restores the preset selection: the recorded
        preset made current again, or for a step without one only the modified
        flag, announced when it changed. Without a preset store: values only. */
    void apply();

    AudioProcessor* processor = nullptr;   // not owned
    Array<IndexedValue> values;
    String presetUuid;                     // empty in gesture steps
    bool presetModified = true;            // true when recorded without a preset store
    std::weak_ptr<NXFPresetSelection> presets;
};

/** One undo step: the state before and after a gesture, a preset change or a
    paste. Recorded after the change happened, so perform applies after and
    undo applies before. */
class ChangeAction : public NXFUndoableAction
{
public:
    bool perform() override;
    bool undo() override;

    StateSnapshot before, after;
};

/** The processor's listener that turns every finished gesture, preset change
    and pasted state into one undo step, keeps linked parameters consistent
    while one of them is edited, and holds the two sides of the A/B comparison.

    A step collects every parameter whose gesture begins while it is open,
    together with the parameters linked to it, with the value each had first;
    it is complete when each of those gestures has ended (a parameter counts
    once however often its gesture begins), and is dropped when nothing
    changed. A step that ends within half a second of the creation of the
    step before joins it, so wheel ticks and key repeats undo together.

    Linked parameters: while a gesture on Mid or Side Tilt Range Low or High is
    open, the other end of the range is pushed to keep a factor of two between
    them, and the edited end is pulled back where its partner cannot move;
    while a gesture on Mid or Side Solo is open, switching it on switches the
    other solo off.

    Gestures reach the manager from the parameters themselves (it is their
    observer), outside JUCE's listener lock: recording a step takes
    allocations and tells the undo manager's listeners, and JUCE's lock is the
    one the host's automation takes on the audio thread.

    Threading: gestures, preset changes, pasting and A/B run on the message
    thread. Value notifications arrive on whatever thread set the value, the
    host's automation (audio) thread included, inside JUCE's listener lock of
    the parameter: there the manager only marks the parameter in an atomic
    word (no lock, no allocation, no message posted), and the message thread
    applies its link rule once JUCE has let go: right after the notification
    when the parameter announced the value itself (announceValue: a control,
    the editor, a rule), else at the editor's next tick (applyDueLinkChecks),
    the next announcement or gesture event, and at the latest when the
    gesture ends. Applying a rule sets and announces a partner, which takes
    the partner's lock and no other. The message thread is JUCE's where a
    message manager exists, else the thread that built the manager. */
class NXFParameterManager : public AudioProcessorListener,
                            public NXFParameterObserver,
                            public NXFSignals::Trackable
{
public:
    /** Registers with processor as its listener and observes the gestures of
        its parameters. */
    NXFParameterManager (AudioProcessor* processor, NXFUndoManager* undoManager);
    ~NXFParameterManager() override;

    /** Becomes the observer of every framework parameter the processor has;
        a processor that makes its parameters after the manager calls it once
        they exist. */
    void observeParameters();

    /** A gesture began or ended (NXFParameterObserver): the step records the
        values before and, once the last of its gestures ended, the values
        after. Message thread. */
    void parameterGestureBegan (int index) override;
    void parameterGestureEnded (int index) override;

    /** A parameter announced a value: on the message thread, the link rules
        marked meanwhile apply now that JUCE has let go of its lock. */
    void parameterValueAnnounced (int index) override;

    /** Applies the link rules of every parameter marked since they were last
        applied: values that reached the parameters through JUCE alone (a
        host on the message thread, JUCE's attachments) or on another thread.
        The editor's tick calls it. Message thread. */
    void applyDueLinkChecks();

    NXFParameterManager (const NXFParameterManager&) = delete;
    NXFParameterManager& operator= (const NXFParameterManager&) = delete;

    /** Opens a step that records every parameter's value before a change of many
        parameters, with the preset current so far; always a step of its own. */
    void presetChangeBegin (String presetUuid);

    /** Records every parameter's value after the change with the new preset and hands
        the step to the undo manager, changed or not. Without an open step it
        does nothing. */
    void presetChangeEnd (String presetUuid);

    /** Switches to the other A/B side (copy false: the side left is recorded,
        the other one applied when it exists) or makes both sides the current
        settings (copy true). Returns the new side: 0 A, 1 B. Records no step. */
    int performABAction (const String& presetUuid, bool copy);

    /** Records the current state under key, replacing an older one. */
    void makeStateSnapshot (const String& key, String presetUuid);

    /** Emitted with (index, normalised value) for every value notification of
        parameters 0..32, on the notifying thread, the audio thread included.
        Nothing in the product connects to it: a slot would have to be safe on
        the audio thread, and emissions on two threads at once would share the
        slot's connection. */
    NXFSignals::Signal<void (int, float)> parameterChanged;

    AudioProcessor* const processor;     // not owned
    NXFUndoManager* const undoManager;   // not owned
    std::unique_ptr<ChangeAction> pendingAction;
    std::map<std::string, std::shared_ptr<StateSnapshot>> abSnapshots;

    /** Bit i: a gesture with linked partners is open on parameter i. One word,
        so the automation thread reads a whole set while the message thread
        changes it. */
    std::atomic<std::uint64_t> linkedGestures { 0 };

    /** Bit i: i's value arrived while its link rule held, and the message
        thread has yet to apply the rule. */
    std::atomic<std::uint64_t> linkChecksDue { 0 };
    static_assert (numParameters <= 64, "the link bit sets are 64-bit words, one bit per parameter");

    std::weak_ptr<NXFPresetSelection> presets;
    int abState = 0;

private:
    /** At most two partners per parameter: one range partner, or the other solo. */
    struct PartnerList
    {
        std::array<int, 2> indices {};
        int count = 0;
    };

    void audioProcessorParameterChanged (AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (AudioProcessor*, const ChangeDetails&) override;

    /** The link rules after index took newNormalisedValue; message thread,
        never inside JUCE's listener lock of a parameter. */
    void keepPartnersConsistent (int index, float newNormalisedValue);

    bool onMessageThread() const noexcept;

    /** setValue and the announcement: a framework parameter's own, which
        tells this manager once JUCE has let go, else JUCE's. */
    void setAndNotify (int index, float normalisedValue);

    NXFAudioParameter* parameterAt (int index) const noexcept;
    float normalisedValueOf (int index) const;
    bool presetModifiedNow() const;
    StateSnapshot emptySnapshot() const;
    void newPendingAction();
    void finishStep();

    const std::array<PartnerList, numParameters> partners;
    const std::thread::id builtOnThread = std::this_thread::get_id();
    std::uint64_t recordedBefore = 0;    // bit i: the pending step holds i's value before
    std::uint64_t openGestures = 0;      // bit i: i's gesture in the pending step is still open
};
} // namespace juce
