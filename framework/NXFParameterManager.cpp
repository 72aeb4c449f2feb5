/*
 * Turns parameter edits into undo steps and keeps linked parameters consistent during a gesture.
 * The begin of a gesture opens or extends pendingAction and, for a linked parameter, sets its bit
 * in linkedGestures. While that bit is set, a value notification only sets the same bit in
 * linkChecksDue, and applyDueLinkChecks later turns the marks into partner changes. The end of the
 * last open gesture compares the values and hands the step to the undo manager. Preset changes
 * replace the pending step with a full capture, and the A/B sides use the same snapshots without
 * the undo manager.
 */
#include "framework/NXFParameterManager.h"

#include "framework/MessageThreadCheck.h"
#include "framework/NXFAudioParameter.h"
#include "framework/NXFPresetSelection.h"
#include "product/ParameterConversions.h"
#include "product/ParameterQuantiser.h"
#include "product/ParameterTable.h"

#include <algorithm>

namespace juce
{
namespace
{
bool isParameterIndex (int index) noexcept
{
    return index >= 0 && index < numParameters;
}

// Needs an index from 0 to 63, because a shift by a negative count or by 64 and more is undefined.
// The listener and gesture callbacks therefore test isParameterIndex before they get here.
constexpr std::uint64_t bitOf (int index) noexcept
{
    return std::uint64_t { 1 } << index;
}

const ParameterDescriptor& descriptorOf (int index)
{
    // The cast to unsigned turns a negative index into a very large one, so the range check of
    // at() rejects both ends.
    return kParameterDescriptors.at (static_cast<std::size_t> (static_cast<unsigned> (index)));
}

/** The value the partner of a range end or a solo must take for the edited
    parameter's value to stand: whose rule decides is the descriptor given. */
float valueKeepingLink (const ParameterDescriptor& rule, float ruleOwnerValue, float otherValue) noexcept
{
    // Only a solo that is exactly on forces the other one to 0; switching a solo off leaves the
    // other as it is.
    if (! rule.exclusiveWith.empty())
        return ruleOwnerValue == 1.0f ? 0.0f : otherValue;
    // The owner is the upper end, so its partner may be at most rangeFactor times its value. With
    // a factor of 0.5 and an owner at 1000, a partner at 800 becomes 500 and one at 300 stays.
    if (rule.rangeLow >= 0)
        return std::min (otherValue, rule.rangeFactor * ruleOwnerValue);
    // The mirror case, with the owner as the lower end: with a factor of 2 and an owner at 1000, a
    // partner at 1500 becomes 2000 and one at 3000 stays.
    if (rule.rangeHigh >= 0)
        return std::max (otherValue, rule.rangeFactor * ruleOwnerValue);
    return 0.0f;
}

float quantised (int index, float plain)
{
    return quantiseParameterValue (static_cast<std::uint32_t> (index), plain);
}
} // namespace

std::vector<TWKChecked<int>> linkedParameters (int index)
{
    const ParameterDescriptor& d = descriptorOf (index);
    if (d.rangeLow >= 0)
        return { TWKChecked<int> (d.rangeLow) };
    if (d.rangeHigh >= 0)
        return { TWKChecked<int> (d.rangeHigh) };
    return std::vector<TWKChecked<int>> (d.exclusiveWith.begin(), d.exclusiveWith.end());
}

//==============================================================================
void StateSnapshot::capture (String uuid)
{
    values.clearQuick();
    const auto& parameters = processor->getParameters();
    // Bounded by both counts, so a processor with fewer parameters gives a shorter snapshot and
    // one with more has the rest left out.
    for (int i = 0; i < numParameters && i < parameters.size(); ++i)
        values.add ({ i, parameters.getUnchecked (i)->getValue() });
    presetUuid = std::move (uuid);
    const std::shared_ptr<NXFPresetSelection> store = presets.lock();
    presetModified = store == nullptr || store->isPresetModified();
}

void StateSnapshot::apply()
{
    const auto& parameters = processor->getParameters();
    for (const IndexedValue& entry : values)
    {
        if (! isPositiveAndBelow (entry.index, parameters.size()))
            continue;
        AudioProcessorParameter* parameter = parameters.getUnchecked (entry.index);
        parameter->setValue (entry.value);
        // JUCE's setValue tells no listeners by itself, so the message is sent separately.
        parameter->sendValueChangedMessageToListeners (entry.value);
    }

    // The preset store comes last, so that the recorded modified flag stands whatever the value
    // notifications above did to it.
    const std::shared_ptr<NXFPresetSelection> store = presets.lock();
    if (store == nullptr)
        return;
    if (presetUuid.isNotEmpty())
        store->selectPresetByUuid (presetUuid, presetModified);
    else
        store->restorePresetModified (presetModified);
}

// The snapshot holds absolute values, not differences, so applying it to a state that already
// matches changes no parameter value.
bool ChangeAction::perform()
{
    after.apply();
    return true;
}

bool ChangeAction::undo()
{
    before.apply();
    return true;
}

//==============================================================================
NXFParameterManager::NXFParameterManager (AudioProcessor* processorToUse, NXFUndoManager* undoManagerToUse)
    : processor (processorToUse), undoManager (undoManagerToUse), partners ([] {
          // Built once because linkedParameters allocates, while this table is read at every
          // gesture and rule. The count test keeps a third partner from being written past the two
          // slots.
          std::array<PartnerList, numParameters> lists {};
          for (int i = 0; i < numParameters; ++i)
              for (const TWKChecked<int>& partner : linkedParameters (i))
                  if (lists[(std::size_t) i].count < (int) lists[(std::size_t) i].indices.size())
                      lists[(std::size_t) i].indices[(std::size_t) lists[(std::size_t) i].count++] = partner.get();
          return lists;
      }())
{
    processor->addListener (this);
    observeParameters();
}

NXFParameterManager::~NXFParameterManager()
{
    // Clears only pointers that still name this manager, since another manager may have become the
    // observer in the meantime.
    for (auto* parameter : processor->getParameters())
        if (auto* framework = dynamic_cast<NXFAudioParameter*> (parameter); framework != nullptr && framework->observer == this)
            framework->observer = nullptr;
    processor->removeListener (this);
}

void NXFParameterManager::observeParameters()
{
    for (auto* parameter : processor->getParameters())
        if (auto* framework = dynamic_cast<NXFAudioParameter*> (parameter))
            framework->observer = this;
}

// Returns null both for an index the processor lacks and for a parameter that is not an
// NXFAudioParameter, so callers have to test the result.
NXFAudioParameter* NXFParameterManager::parameterAt (int index) const noexcept
{
    const auto& parameters = processor->getParameters();
    if (! isPositiveAndBelow (index, parameters.size()))
        return nullptr;
    return dynamic_cast<NXFAudioParameter*> (parameters.getUnchecked (index));
}

float NXFParameterManager::normalisedValueOf (int index) const
{
    const auto& parameters = processor->getParameters();
    return isPositiveAndBelow (index, parameters.size()) ? parameters.getUnchecked (index)->getValue() : 0.0f;
}

bool NXFParameterManager::presetModifiedNow() const
{
    const std::shared_ptr<NXFPresetSelection> store = presets.lock();
    return store == nullptr || store->isPresetModified();
}

StateSnapshot NXFParameterManager::emptySnapshot() const
{
    StateSnapshot snapshot;
    snapshot.processor = processor;
    snapshot.presets = presets;
    return snapshot;
}

// Discards a step that is still pending, together with its bit sets. linkedGestures is left alone,
// so the link rules of gestures still open go on working.
void NXFParameterManager::newPendingAction()
{
    pendingAction = std::make_unique<ChangeAction>();
    pendingAction->before = emptySnapshot();
    pendingAction->after = emptySnapshot();
    recordedBefore = 0;
    openGestures = 0;
}

void NXFParameterManager::setAndNotify (int index, float normalisedValue)
{
    const auto& parameters = processor->getParameters();
    if (! isPositiveAndBelow (index, parameters.size()))
        return;
    // A framework parameter tells this manager right after JUCE let go of its
    // lock, and the rule the new value calls for runs at once.
    if (NXFAudioParameter* framework = parameterAt (index))
    {
        framework->setValueAndAnnounce (normalisedValue);
        return;
    }
    AudioProcessorParameter* parameter = parameters.getUnchecked (index);
    parameter->setValue (normalisedValue);
    parameter->sendValueChangedMessageToListeners (normalisedValue);
}

//==============================================================================
void NXFParameterManager::audioProcessorParameterChanged (AudioProcessor*, int index, float newValue)
{
    if (! isParameterIndex (index))
        return;
    parameterChanged (index, newValue);
    // JUCE calls this inside the edited parameter's listener lock, which the
    // host's automation takes on the audio thread: here the rule is only
    // marked. It runs on the message thread once JUCE has let go: right after
    // the announcement when the parameter announced the value itself, else at
    // the editor's next tick, the next announcement or gesture event, and at
    // the latest when the gesture ends.
    if ((linkedGestures.load() & bitOf (index)) != 0)
        linkChecksDue.fetch_or (bitOf (index));
}

// The index is not needed, because all marked parameters are settled and not just the announced
// one. On another thread the marks simply stay for a later call.
void NXFParameterManager::parameterValueAnnounced (int)
{
    if (linkChecksDue.load() != 0 && onMessageThread())
        applyDueLinkChecks();
}

bool NXFParameterManager::onMessageThread() const noexcept
{
    return isMessageThreadWithoutLocking (builtOnThread);
}

void NXFParameterManager::applyDueLinkChecks()
{
    // Reading and clearing in one atomic step means that a mark set by another thread just
    // afterwards waits for the next call and is not lost. Marks whose gesture has closed are
    // masked out. With due at binary 1010 the loop handles parameters 1 and 3, then stops as no
    // bits remain. Each rule takes the parameter's current value, so several notifications in
    // between lead to one check.
    std::uint64_t due = linkChecksDue.exchange (0) & linkedGestures.load();
    for (int i = 0; due != 0; ++i, due >>= 1)
        if ((due & 1) != 0)
            keepPartnersConsistent (i, normalisedValueOf (i));
}

// JUCE's listener interface requires this function; changes other than parameter values have no
// effect here.
void NXFParameterManager::audioProcessorChanged (AudioProcessor*, const ChangeDetails&) {}

// Tries to move the partner first and the edited parameter second. Take a lower end edited to 1500
// with a factor of 2 and its upper partner at 2000: the partner is pushed to 3000. If quantising
// held the partner at 2000, its own rule with a factor of 0.5 would pull the edited end back to
// 1000.
void NXFParameterManager::keepPartnersConsistent (int index, float newNormalisedValue)
{
    const auto i = static_cast<std::uint32_t> (index);
    const float edited = quantised (index, fromNormalised (i, newNormalisedValue));
    const ParameterDescriptor& rule = kParameterDescriptors[i];
    const PartnerList& list = partners[i];

    for (int n = 0; n < list.count; ++n)
    {
        const int p = list.indices[(std::size_t) n];
        NXFAudioParameter* partner = parameterAt (p);
        if (partner == nullptr)
            continue;
        const float partnerValue = partner->quantisedValue();

        // Both sides of the comparison below are quantised, so an exact float test is enough and
        // rounding alone does not trigger a change.
        const float pushed = quantised (p, valueKeepingLink (rule, edited, partnerValue));
        if (pushed != partnerValue)
        {
            setAndNotify (p, toNormalised (static_cast<std::uint32_t> (p), pushed));
            continue;
        }

        // The partner need not or cannot move: the edited value must give way.
        const float pulledBack = quantised (index, valueKeepingLink (kParameterDescriptors[(std::size_t) p], partnerValue, edited));
        // With the gesture still open, this change marks index again and its announcement can run
        // the rule nested in this call. That ends once neither value has to move.
        if (pulledBack != edited)
            setAndNotify (index, toNormalised (i, pulledBack));
    }
}

//==============================================================================
void NXFParameterManager::parameterGestureBegan (int index)
{
    if (! isParameterIndex (index))
        return;
    // Marks left by gestures already open are settled first, so the values recorded below already
    // include their effects.
    applyDueLinkChecks();
    if (pendingAction == nullptr)
    {
        newPendingAction();
        // Only the flag is taken here and the uuid stays empty, which is how finishStep recognises
        // a gesture step.
        pendingAction->before.presetModified = presetModifiedNow();
    }

    auto recordBefore = [this] (int i) {
        if ((recordedBefore & bitOf (i)) != 0)
            return; // the first value recorded is the one to go back to
        recordedBefore |= bitOf (i);
        pendingAction->before.values.add ({ i, normalisedValueOf (i) });
    };

    recordBefore (index);
    openGestures |= bitOf (index);
    // Partners are recorded too, because a rule may push them during the gesture and undo must
    // then bring them back as well.
    const PartnerList& list = partners[(std::size_t) index];
    for (int n = 0; n < list.count; ++n)
        recordBefore (list.indices[(std::size_t) n]);
    if (list.count > 0)
        linkedGestures.fetch_or (bitOf (index));
}

void NXFParameterManager::parameterGestureEnded (int index)
{
    if (! isParameterIndex (index))
        return;
    // The link rule belongs to the open gesture, whether or not a step still
    // records it (a preset change may have replaced the step); what automation
    // did meanwhile is settled first, so the step ends on a consistent state.
    applyDueLinkChecks();
    // Cleared only after the call above, which drops the mark of any parameter whose bit is no
    // longer set here.
    linkedGestures.fetch_and (~bitOf (index));

    // A preset change resets openGestures, so the end of a gesture begun before it must not finish
    // the step that took over.
    if (pendingAction == nullptr || (openGestures & bitOf (index)) == 0)
        return;
    openGestures &= ~bitOf (index);
    if (openGestures != 0)
        return; // other gestures of this step are still open

    finishStep();
}

void NXFParameterManager::finishStep()
{
    ChangeAction& action = *pendingAction;

    // Partners and parameters whose gestures ended earlier may have moved
    // since: the step ends on the state as it is now.
    action.after.values.clearQuick();
    bool unchanged = action.before.presetUuid == action.after.presetUuid;
    // The after side gets exactly the indices of the before side, so undo and redo touch the same
    // parameters. A drag that returns to its starting value counts as unchanged.
    for (const StateSnapshot::IndexedValue& entry : action.before.values)
    {
        const float now = normalisedValueOf (entry.index);
        action.after.values.add ({ entry.index, now });
        unchanged = unchanged && now == entry.value;
    }
    if (unchanged)
    {
        pendingAction.reset();
        return;
    }

    action.after.presetModified = presetModifiedNow();

    // Only gesture steps are joined by time. If the previous set is stamped 10000 ms, a step
    // ending at 10400 joins it and one ending at 10500 starts a new set. Without a previous set,
    // last is 0.
    if (action.before.presetUuid.isEmpty())
    {
        const std::int64_t now = undoManager->nowMilliseconds();
        const auto& sets = undoManager->actionSets;
        const unsigned position = undoManager->position;
        const std::int64_t last = sets.empty() || position == 0 ? 0 : sets[position - 1]->timeStampMs;
        if ((double) (now - last) * 0.001 >= 0.5)
            undoManager->startNewSet = true;
    }

    // release empties pendingAction before addAction runs, so a gesture begun by a listener during
    // that call opens a fresh step.
    undoManager->addAction (pendingAction.release(), false);
}

//==============================================================================
void NXFParameterManager::presetChangeBegin (String presetUuid)
{
    undoManager->startNewSet = true;
    // Any unfinished gesture step is given up here; the capture starts from the values as they
    // stand now, including what that gesture already moved.
    newPendingAction();
    pendingAction->before.capture (std::move (presetUuid));
}

void NXFParameterManager::presetChangeEnd (String presetUuid)
{
    if (pendingAction == nullptr)
        return;
    pendingAction->after.capture (std::move (presetUuid));
    openGestures = 0;
    undoManager->addAction (pendingAction.release(), false);
}

//==============================================================================
void NXFParameterManager::makeStateSnapshot (const String& key, String presetUuid)
{
    auto snapshot = std::make_shared<StateSnapshot> (emptySnapshot());
    snapshot->capture (std::move (presetUuid));
    abSnapshots[key.toStdString()] = std::move (snapshot);
}

int NXFParameterManager::performABAction (const String& presetUuid, bool copy)
{
    const int old = abState;
    // The side flips for a copy as well: copying while on A returns 1, with both sides holding the
    // same settings.
    abState = old == 0 ? 1 : 0;

    if (copy)
    {
        makeStateSnapshot ("A", presetUuid);
        makeStateSnapshot ("B", presetUuid);
        return abState;
    }

    // The side being left is recorded before the other is applied, or its latest edits would be
    // lost. On the first switch the other side has no snapshot, so the parameters stay as they
    // are.
    const std::string leaving = old == 0 ? "A" : "B";
    const std::string other = old == 0 ? "B" : "A";
    makeStateSnapshot (leaving, presetUuid);
    // Held for the call: applying tells listeners, who may replace the snapshot.
    if (const auto found = abSnapshots.find (other); found != abSnapshots.end())
        if (const std::shared_ptr<StateSnapshot> snapshot = found->second)
            snapshot->apply();
    return abState;
}
} // namespace juce
