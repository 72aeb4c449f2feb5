/*
 * Holds a parameter's plain value in an atomic and converts it to and from the normalised form
 * that hosts use. Writes pass through setValue, which checks that the parameter is enabled, and
 * storeValue, which snaps, exchanges and leaves change marks for the editor and the audio path.
 * setValue then publishes the new state in linkState and calls updateFromLink on its link
 * partners, which pull what they need from it. Storing and telling are separate steps:
 * announceValue and the gesture functions inform the host, while a report that arises off the
 * message thread waits in linkReport.
 */
#include "framework/NXFAudioParameter.h"

#include "dsp/TWKPublicDSP.h"
#include "framework/MessageThreadCheck.h"
#include "framework/NXFParameterValueText.h"
#include "product/ParameterConversions.h"
#include "product/ParameterQuantiser.h"
#include "product/ParameterRangeSpec.h"
#include "product/ParameterTable.h"
#include "product/ParameterValueText.h"

#include <climits>
#include <cmath>
#include <optional>

namespace juce
{
namespace
{
const ParameterDescriptor& descriptorOf (int index)
{
    // A negative index turns into one far past the table, which throws too.
    return kParameterDescriptors.at (static_cast<std::size_t> (static_cast<unsigned> (index)));
}

/** The value a parameter starts with: the one given, or the table's default
    when that is not a number a parameter can hold. */
float startingValue (int index, float initialPlainValue)
{
    return std::isfinite (initialPlainValue) ? initialPlainValue : descriptorOf (index).defaultValue;
}

int stepCountOf (const ParameterDescriptor& d) noexcept
{
    // The negated comparison also catches a NaN count, which gives 1 like any count below 2.
    if (! (d.valueCount >= 2.0f))
        return 1;
    // Tested before the cast, because converting a float beyond the range of int is undefined
    // behaviour.
    if (d.valueCount >= static_cast<float> (INT_MAX))
        return INT_MAX;
    return static_cast<int> (d.valueCount);
}

float limitedToUnitRange (float normalised) noexcept
{
    // Written as a negation so that a NaN ends as 0 instead of passing through both tests.
    if (! (normalised > 0.0f))
        return 0.0f;
    if (normalised >= 1.0f)
        return 1.0f;
    return normalised;
}

/** What compute gives for plain, from the memo when it holds plain (a NaN
    never matches), else computed and remembered in one atomic exchange.
    Concurrent callers may overwrite each other's pair; each pair stays whole,
    so a lost update only costs another computation. */
template <typename Compute>
float fromMemo (AtomicFloatPair& memo, float plain, Compute compute) noexcept
{
    // Key and result are read in one load; two separate loads could pair one caller's key with
    // another's result.
    const AtomicFloatPair::Pair remembered = memo.load();
    if (remembered.first == plain)
        return remembered.second;
    const float result = compute (plain);
    memo.exchange ({ plain, result });
    return result;
}

/** The normalised value a parameter would hold after taking normalised. */
float snappedNormalised (std::uint32_t index, float normalised)
{
    return toNormalised (index, quantiseParameterValue (index, fromNormalised (index, normalised)));
}

/** The scale of hosts that show plain values (an LV2 host's controls and
    automation lanes): the table's range, converted by the product's value
    laws and snapped as setValue snaps, so that a value through the range
    gives the very normalised value the parameter holds. JUCE's LV2 wrapper
    puts the labels of a choice at the choice's normalised positions whatever
    the range, so the modes of more than two choices keep the normalised
    scale, snapped to whole modes. */
NormalisableRange<float> hostRangeOf (int index)
{
    const ParameterDescriptor& d = descriptorOf (index);
    const auto i = static_cast<std::uint32_t> (index);
    if (d.automationKind == 1 && d.valueCount > 2.0f)
        return { 0.0f, 1.0f, [] (float, float, float normalised) { return normalised; },
                 [] (float, float, float normalised) { return normalised; },
                 [i] (float, float, float normalised) { return snappedNormalised (i, normalised); } };
    // JUCE takes the three functions in this order: from 0..1, to 0..1, snap. They ignore the
    // limits JUCE passes in, since the value laws find theirs by the index.
    return { d.minValue, d.maxValue, [i] (float, float, float normalised) { return fromNormalised (i, normalised); },
             [i] (float, float, float plain) { return toNormalised (i, plain); },
             [i] (float, float, float plain) { return quantiseParameterValue (i, plain); } };
}

String fromUtf8 (const std::string& text)
{
    return String::fromUTF8 (text.c_str(), static_cast<int> (text.size()));
}
} // namespace

// The starting value also becomes the default, and it is stored as given, not snapped;
// quantisedValue snaps it on reading. Members are initialised in the order the class declares
// them, so defaultPlainValue must stay declared before plainValue, previousPlainValue and the two
// memos, which read it here. An index outside the table throws while the bases are being
// initialised, before any member of this class exists.
NXFAudioParameter::NXFAudioParameter (const ParameterID& parameterID, const String& parameterName,
                                      const AudioProcessorParameterWithIDAttributes& attributes, int parameterIndex,
                                      float initialPlainValue)
    : RangedAudioParameter (parameterID, parameterName, attributes),
      NXFMetaParameter (parameterIndex, descriptorOf (parameterIndex).linkInverted == 1,
                        toNormalised (static_cast<std::uint32_t> (parameterIndex), startingValue (parameterIndex, initialPlainValue))),
      index (parameterIndex),
      numSteps (stepCountOf (descriptorOf (parameterIndex))),
      excludedValueFlags (descriptorOf (parameterIndex).excludedValues),
      hasExcludedValueFlags (! excludedValueFlags.empty()),
      defaultPlainValue (startingValue (parameterIndex, initialPlainValue)),
      automatable (descriptorOf (parameterIndex).automationKind != 2),
      plainValue (defaultPlainValue.load()),
      previousPlainValue (defaultPlainValue.load()),
      quantisedMemo ({ defaultPlainValue.load(),
                       quantiseParameterValue (static_cast<std::uint32_t> (parameterIndex), defaultPlainValue.load()) }),
      normalisedMemo ({ defaultPlainValue.load(), toNormalised (static_cast<std::uint32_t> (parameterIndex), defaultPlainValue.load()) }),
      hostRange (hostRangeOf (parameterIndex))
{
    excludedValues.max_load_factor (1.0f);
}

NXFAudioParameter::NXFAudioParameter (int parameterIndex, float initialPlainValue)
    : NXFAudioParameter (ParameterID (String (parameterIndex), descriptorOf (parameterIndex).versionHint),
                         String::fromUTF8 (descriptorOf (parameterIndex).name), {}, parameterIndex, initialPlainValue)
{
}

NXFAudioParameter::~NXFAudioParameter() = default;

//==============================================================================
bool NXFAudioParameter::storeValue (float normalisedValue, float& replacedPlainValue) noexcept
{
    const auto i = static_cast<std::uint32_t> (index);
    const float plain = fromNormalised (i, normalisedValue);
    // Both forms are tested, so a refusal does not depend on what the value law makes of a NaN or
    // an infinity.
    if (! std::isfinite (normalisedValue) || ! std::isfinite (plain))
        return false;

    const float quantised = quantiseParameterValue (i, plain);
    // The exchange stores the new value and fetches the replaced one in a single step, so of two
    // concurrent stores the later gets the earlier one's value as its old value. A separate load
    // and store could report the same old value twice.
    const float old = plainValue.exchange (quantised);
    if (old != quantised)
    {
        // The marks follow the store of plainValue, and the count comes last: a reader that sees
        // the new count with acquire ordering also sees the value behind it.
        previousPlainValue = old;
        uiPreviousValue = old;
        if (changeCount != nullptr)
            changeCount->fetch_add (1, std::memory_order_release);
    }
    // Raised even when the value stayed the same, and after uiPreviousValue, so the editor that
    // sees the flag finds the matching previous value.
    uiChanged = true;
    replacedPlainValue = old;
    return true;
}

void NXFAudioParameter::setValue (float normalisedValue)
{
    // A disabled parameter ignores the write and its partners hear nothing. The link rules in
    // updateFromLink call storeValue directly, which has no such guard, so a follower locked by
    // its switch can still take its leader's value.
    if (! enabledByLayout || ! enabledByLink)
        return;

    float replaced = 0.0f;
    if (! storeValue (normalisedValue, replaced))
        return;
    if (links.empty())
        return;

    // A switch's partners read its state as on or off, so they must see the
    // state it holds: a host writing 0.1 stores off and must not link them.
    const float linkValue = linkKind == linkSwitch
                                ? toNormalised (static_cast<std::uint32_t> (index), plainValue.load())
                                : normalisedValue;
    // Must be stored before the loop, because the partners read it from this object while they
    // update. The pair is the new normalised value and the replaced plain value.
    linkState.store ({ linkValue, replaced });
    for (const auto& [partnerIndex, partner] : links)
        partner->updateFromLink (static_cast<unsigned> (linkIndex));
}

float NXFAudioParameter::normalisedFromMemo (float plain) const noexcept
{
    return fromMemo (normalisedMemo, plain, [this] (float p) { return toNormalised (static_cast<std::uint32_t> (index), p); });
}

float NXFAudioParameter::getValue() const
{
    return normalisedFromMemo (plainValue.load());
}

float NXFAudioParameter::getDefaultValue() const
{
    // The limit applies to the default alone; getValue returns what the value law gives for the
    // held value.
    return limitedToUnitRange (toNormalised (static_cast<std::uint32_t> (index), defaultPlainValue.load()));
}

int NXFAudioParameter::getNumSteps() const
{
    return numSteps;
}

bool NXFAudioParameter::isDiscrete() const
{
    return descriptorOf (index).automationKind == 1;
}

bool NXFAudioParameter::isBoolean() const
{
    return descriptorOf (index).valueClass == ValueClass::onOff;
}

const NormalisableRange<float>& NXFAudioParameter::getNormalisableRange() const
{
    return hostRange;
}

bool NXFAudioParameter::isAutomatable() const
{
    return automatable;
}

bool NXFAudioParameter::isMetaParameter() const
{
    return ! links.empty();
}

//==============================================================================
String NXFAudioParameter::getText (float normalisedValue, int) const
{
    const auto i = static_cast<std::uint32_t> (index);
    float plain = fromNormalised (i, normalisedValue);
    if (! std::isfinite (normalisedValue) || ! std::isfinite (plain))
        plain = plainValue.load();
    return fromUtf8 (ParameterValueText::hostText (i, quantiseParameterValue (i, plain)));
}

float NXFAudioParameter::getValueForText (const String& text) const
{
    const auto i = static_cast<std::uint32_t> (index);
    const std::optional<float> plain = ParameterValueText::parse (i, text.toStdString());
    // A parsed value is converted but not snapped here; the snapping happens when the result is
    // passed to setValue.
    return limitedToUnitRange (plain ? toNormalised (i, *plain) : getValue());
}

String NXFAudioParameter::getValueTextWithUnit (float value, int language) const
{
    if (value == 0.0f)
        value = 0.0f; // negative zero shows as 0
    const auto i = static_cast<unsigned> (index);
    return formatParameterValue (i, value, false, language, true).text + " " + parameterUnitText (i, value, true);
}

//==============================================================================
bool NXFAudioParameter::consumeChangedValue (float& current, float& previous)
{
    // The flag is cleared before the values are read, so a store that lands in between raises it
    // again and the next call reports it.
    if (! uiChanged.exchange (false))
        return false;
    // Leaving the current value behind as the next previous value keeps repeats honest. After a
    // change from 3 to 5 this call reports 3 as previous and leaves 5; if 5 is then stored again,
    // the flag rises without a new previous value and the next call reports 5 for both.
    const float replaced = uiPreviousValue.exchange (plainValue.load());
    previous = normalisedFromMemo (replaced);
    current = getValue();
    return true;
}

float NXFAudioParameter::getNormalisedValue() const
{
    return getValue();
}

//==============================================================================
void NXFAudioParameter::setValueWithGesture (float normalisedValue, bool notifyListeners)
{
    if (enabledByLayout && enabledByLink)
    {
        // The gesture has to enclose both the store and the announcement, so that the host
        // receives the value between its begin and end. The destructor closes it on return.
        const ScopedParameterGesture gesture (this, programGesture);
        setValue (normalisedValue);
        if (notifyListeners)
            announceValue (normalisedValue);
        return;
    }
    // While disabled the parameter opens no gesture and setValue ignores the value, but listeners
    // are still told when the caller asked for it.
    setValue (normalisedValue);
    if (notifyListeners)
        announceValue (normalisedValue);
}

// Called by a partner after it has published its linkState. The source's linkKind selects the
// rule: a leader's new value is copied while the switch is on, a switch starts or ends the
// following, and a dspResolved link is handed to the DSP. A source that is not among reverseLinks
// is ignored.
void NXFAudioParameter::updateFromLink (unsigned sourceIndex)
{
    const auto found = reverseLinks.find (sourceIndex);
    if (found == reverseLinks.end())
        return;
    NXFMetaParameter& source = *found->second;

    float replaced = 0.0f;
    switch (source.linkKind)
    {
        case valueSource:
        {
            const NXFMetaParameter* linkSwitchPartner = firstReverseLinkOfKind (linkSwitch);
            if (linkSwitchPartner == nullptr || linkSwitchPartner->linkState.load().first == 0.0f)
                return; // no switch, or the link is off
            const float v = source.linkState.load().first;
            // storeValue is used because setValue would refuse: enabledByLink is false while
            // following. With linkInverted a leader at 0.3 puts the follower at 0.7.
            storeValue (linkInverted ? 1.0f - v : v, replaced);
            return;
        }
        case linkSwitch:
        {
            const NXFMetaParameter* leader = firstReverseLinkOfKind (valueSource);
            if (leader == nullptr)
                return;
            // Holds the switch's new normalised state and the plain state it replaced, which can
            // be compared because off is 0 and on is 1 in both forms. Turning on gives (1, 0);
            // writing on again gives (1, 1) and is dropped.
            const AtomicFloatPair::Pair switchState = source.linkState.load();
            if (switchState.first == switchState.second)
                return; // the switch did not change
            float v = leader->linkState.load().first;
            if (linkInverted)
                v = 1.0f - v;
            if (switchState.first != 0.0f)
            {
                // The follower jumps to the leader's last published value at once, without waiting
                // for the leader to move, and is then closed to setValue.
                storeValue (v, replaced);
                enabledByLink = false;
            }
            else
            {
                setValue (v); // still following, so this changes nothing
                if (isMessageThreadWithoutLocking (builtOnThread))
                    announceValue (v);
                else
                    markLinkReportDue(); // the listeners' lock is not the audio thread's to take
                // Raised last on purpose: any earlier and the setValue call above would pass its
                // guard, store v and run this parameter's own links.
                enabledByLink = true;
            }
            return;
        }
        case dspResolved:
        {
            const std::shared_ptr<TWKPublicDSP> host = dspHost.lock();
            if (host == nullptr || host->dsp == nullptr)
                return;
            // A shared_ptr of its own keeps the DSP alive through the call, even if the host
            // object lets go of it meanwhile.
            const std::shared_ptr<TWKAbstractDSP> dsp = host->dsp;
            dsp->onParameterLink (linkIndex, source.linkIndex);
            return;
        }
        default:
            return;
    }
}

//==============================================================================
void NXFAudioParameter::markLinkReportDue() noexcept
{
    linkReport.store (linkReportDue);
    if (linkReportMarked != nullptr)
        linkReportMarked->store (true); // after the report: whoever sees the flag sees the report
}

bool NXFAudioParameter::takeDueLinkReport() noexcept
{
    // This load settles the usual case of no due report without writing to the atomic.
    if (linkReport.load() != linkReportDue)
        return false;
    int expected = linkReportDue;
    // A plain store of linkReportPosted could revive a report that takeLinkReport cleared after
    // the load above. The compare-exchange fails in that case and the caller has nothing to post.
    return linkReport.compare_exchange_strong (expected, linkReportPosted);
}

bool NXFAudioParameter::takeLinkReport() noexcept
{
    return linkReport.exchange (noLinkReport) != noLinkReport;
}

//==============================================================================
int NXFAudioParameter::numOpenGestures() const noexcept
{
    int total = 0;
    for (const auto& [gestureSource, count] : gestureCounts)
        total += count;
    return total;
}

void NXFAudioParameter::announceValue (float normalisedValue)
{
    sendValueChangedMessageToListeners (normalisedValue);
    if (observer != nullptr)
        observer->parameterValueAnnounced (index);
}

void NXFAudioParameter::setValueAndAnnounce (float normalisedValue)
{
    setValue (normalisedValue);
    announceValue (normalisedValue);
}

void NXFAudioParameter::beginGesture (int source)
{
    // Counted before the increment, so it tells whether any source had a gesture open. With a
    // pointer gesture open, a program gesture raises the total from 1 to 2 and the host is not
    // told again.
    const bool firstGesture = ! (numOpenGestures() > 0);
    ++gestureCounts[source];
    // Gestures of a parameter that is not automatable are counted all the same, but neither the
    // host nor the observer hears of them.
    if (firstGesture && isAutomatable())
    {
        beginChangeGesture();
        if (observer != nullptr)
            observer->parameterGestureBegan (index);
    }
}

void NXFAudioParameter::endGesture (int source)
{
    if (! (numOpenGestures() > 0))
        return;
    int& count = gestureCounts[source];
    // Stops at 0, so an unmatched close cannot use up another source's gesture: with pointer at 1
    // and keyboard at 0, closing keyboard leaves the total at 1 and nobody is told.
    count = count >= 2 ? count - 1 : 0;
    if (! (numOpenGestures() > 0) && isAutomatable())
    {
        endChangeGesture();
        if (observer != nullptr)
            observer->parameterGestureEnded (index);
    }
}

bool NXFAudioParameter::isValueAllowed (float plain) const
{
    // The size test comes before the lookup because operator[] of a vector has no bounds check; a
    // value with no flag of its own goes on to the later tests.
    if (hasExcludedValueFlags)
        if (const auto flag = parameterFlagIndex (plain); flag && *flag < excludedValueFlags.size() && excludedValueFlags[*flag])
            return false;
    if (excludedValues.count (plain) != 0)
        return false;
    const ParameterRangeSpec& spec = kParameterRangeSpecs[static_cast<std::size_t> (index)];
    // Both limits are allowed values. A NaN fails the comparisons and is refused.
    return spec.minValue <= plain && plain <= spec.maxValue;
}

float NXFAudioParameter::quantiseAndRemember (float plain) noexcept
{
    // Remembers the result for the next quantisedValue call. It works on the value its caller
    // loaded instead of loading plainValue again, so key and result belong together even if a
    // store happens meanwhile.
    return fromMemo (quantisedMemo, plain, [this] (float p) { return quantiseParameterValue (static_cast<std::uint32_t> (index), p); });
}
} // namespace juce
