#pragma once

#include "framework/AtomicFloatPair.h"
#include "framework/NXFAudioParameterUI.h"
#include "framework/NXFMetaParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <thread>
#include <unordered_set>
#include <vector>

namespace juce
{
/** Told by a parameter, on the message thread and outside JUCE's listener
    lock, of its change gestures and of the values it announced: JUCE holds a
    parameter's lock while it tells its listeners of a gesture or a value, and
    the host's automation takes the same lock on the audio thread. */
class NXFParameterObserver
{
public:
    virtual ~NXFParameterObserver() = default;

    /** The first open gesture of all sources began on parameter index, just
        after the host and the listeners were told. */
    virtual void parameterGestureBegan (int index) = 0;

    /** The last open gesture ended on parameter index, just after the host
        and the listeners were told. */
    virtual void parameterGestureEnded (int index) = 0;

    /** Parameter index announced a value (announceValue), just after the
        host and the listeners were told; on whatever thread announced it. */
    virtual void parameterValueAnnounced (int index) = 0;
};

/** The framework's one parameter type: one per parameter index 0..32, handed
    to JUCE with addParameter so hosts see ordinary plug-in parameters.

    It stores the plain value (dB, Hz, %, a mode number, a switch state) in an
    atomic float; hosts see the normalised form through the product's value
    laws. Its range (getNormalisableRange) tells hosts that show plain values,
    such as an LV2 host, the true minimum, maximum and default, converting
    through the same laws and snapping as the parameter does; the modes of
    more than two choices keep the normalised scale there, where JUCE's LV2
    wrapper labels the choices. The on/off switches report themselves boolean. Every value that enters through setValue is limited to the range and
    snapped to the parameter's resolution by quantiseParameterValue. A value
    that is not a finite number, or whose plain form is not (a NaN or an
    infinity from a host, a damaged state or a text), is refused and the
    parameter keeps its value.

    setValue notifies nobody: a caller that must tell the host and the
    listeners calls announceValue afterwards (or JUCE's
    sendValueChangedMessageToListeners, which leaves out the observer), and
    user changes are framed by beginGesture and endGesture with their source.
    The functions of this class have names of their own, never those of
    JUCE's non-virtual ones: which one runs never depends on whether the
    caller holds this class or JUCE's base (JUCE's wrappers, attachments and
    the parameter manager's snapshots hold the base).

    Threading: the value path (setValue, getValue, consumeChangedValue, the
    value-source and switch-on link rules) takes no lock and allocates nothing,
    so the audio thread, the host's threads and the message thread call it
    directly; concurrent stores are ordered by the plain value's exchange. The
    gestures and the texts belong to other threads than the audio thread.
    When a link switch goes off, a follower tells its listeners at once only
    on the message thread: JUCE's listener list takes a lock, so on any other
    thread the follower marks its report due and the processor delivers it on
    the message thread (takeDueLinkReport, takeLinkReport). */
class NXFAudioParameter : public RangedAudioParameter, public NXFAudioParameterUI, public NXFMetaParameter
{
public:
    /** Gesture sources, one open-gesture count each. */
    enum GestureSource : int
    {
        pointerGesture = 0,  // mouse, wheel and reset
        keyboardGesture = 1, // keys and tap
        programGesture = 2   // MIDI and programmatic changes
    };

    /** The identifier's text is the decimal index ("0".."32"), with the table's
        version hint. attributes may set JUCE's label and category;
        automatability and the meta flag come from the table and the links.
        A non-finite initial value is replaced by the table's default. Throws
        std::out_of_range ("array::at") for an index outside 0..32. */
    NXFAudioParameter (const ParameterID& parameterID, const String& parameterName,
                       const AudioProcessorParameterWithIDAttributes& attributes, int index, float initialPlainValue);

    /** The same with the identifier, version hint and name of the table. */
    NXFAudioParameter (int index, float initialPlainValue);

    ~NXFAudioParameter() override;

    /** Where a follower's report of a link switched off stands. */
    enum LinkReport : int
    {
        noLinkReport = 0,
        linkReportDue = 1,   // the message thread has yet to be asked to tell
        linkReportPosted = 2 // asked; the message thread tells and clears it
    };

    // Host-facing values.
    float getValue() const override;
    void setValue (float normalisedValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    const NormalisableRange<float>& getNormalisableRange() const override;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;

    /** The host's text of a normalised value: quantised, with its unit after a
        blank, in parentheses when excluded. A value that is not finite shows
        the current value's text. */
    String getText (float normalisedValue, int maximumStringLength) const override;

    /** The normalised value of a text as getText writes it or a person types
        it: labels and special words, numbers with "k" for thousands of Hz,
        limited to 0..1. A text without a usable number gives the current
        value, so a bad text changes nothing. */
    float getValueForText (const String& text) const override;

    /** The controls' text of a plain value (not quantised), in the editor's
        language: the value's text, a blank and its unit. */
    String getValueTextWithUnit (float value, int language) const;

    // The editor's side.
    bool consumeChangedValue (float& current, float& previous) override;
    float getNormalisedValue() const override;

    // The link side.
    void setValueWithGesture (float normalisedValue, bool notifyListeners) override;
    void updateFromLink (unsigned sourceIndex) override;

    /** Tells the host and the listeners of normalisedValue through JUCE's
        sendValueChangedMessageToListeners (inside JUCE's listener lock), then
        the observer, outside it. */
    void announceValue (float normalisedValue);

    /** setValue, then announceValue. */
    void setValueAndAnnounce (float normalisedValue);

    /** Opens a change gesture of source; the first open gesture of all sources
        tells the host, then the observer. Message thread; allocates for a
        source never seen. */
    void beginGesture (int source);

    /** Closes a gesture of source; closing the last open one tells the host,
        then the observer. Closing a source without an open gesture changes
        nothing. Message thread. */
    void endGesture (int source);

    /** Audio thread: true once for a link report marked due since the last
        call, which the caller then posts to the message thread. */
    bool takeDueLinkReport() noexcept;

    /** Marks a link report due, then raises linkReportMarked. Any thread but
        the message thread (which tells the listeners at once). */
    void markLinkReportDue() noexcept;

    /** Message thread: whether a link report is waiting (due or posted); it is
        taken either way, so the follower reports once. */
    bool takeLinkReport() noexcept;

    /** Whether the parameter may take plain: not an excluded choice, not one of
        the values the current channel layout excludes, and inside the range. */
    bool isValueAllowed (float plainValue) const;

    /** The current plain value at the parameter's resolution, remembered in
        quantisedMemo until the value changes. Any thread; never allocates.
        The audio path asks every parameter before every piece, nearly always
        for a remembered value, so that case is answered here. */
    float quantisedValue() noexcept
    {
        const float plain = plainValue.load();
        const AtomicFloatPair::Pair remembered = quantisedMemo.load();
        return remembered.first == plain ? remembered.second : quantiseAndRemember (plain);
    }

    // Written or read directly by the processor, the audio path and the editor.
    std::map<int, int> gestureCounts { { pointerGesture, 0 }, { keyboardGesture, 0 }, { programGesture, 0 } };
    NXFParameterObserver* observer = nullptr;       // the parameter manager; set on the message thread
    std::atomic<bool> midiNotifyPending { false };  // MIDI changed it; the message thread still has to tell
    std::atomic<int> linkReport { noLinkReport };   // a LinkReport: its switch went off away from the message thread
    const int index;
    const int numSteps;
    const std::vector<bool> excludedValueFlags;      // one per whole plain value; set: excluded
    const bool hasExcludedValueFlags;
    std::atomic<float> defaultPlainValue;            // rewritten when the default preset changes
    std::unordered_set<float> excludedValues;        // rebuilt by preparation for the channel layout
    const bool automatable;
    std::atomic<bool> enabledByLayout { true };      // false: a layout rule fixes the value
    std::atomic<bool> hiddenByLayout { false };
    std::atomic<float> plainValue;
    // Counts every change of plainValue after it is stored: the processor's
    // count, for all its parameters, which the audio path compares with the
    // count at its last push instead of asking each parameter. Set while the
    // processor is built; the processor outlives every store.
    std::atomic<std::uint32_t>* changeCount = nullptr;
    // Raised after linkReport is marked due: the processor's one flag for all
    // its parameters, so that the audio path asks them only when one was
    // marked. Set while the processor is built, like changeCount.
    std::atomic<bool>* linkReportMarked = nullptr;
    std::atomic<float> previousPlainValue;           // the value before the last change, for the audio path
    std::atomic<float> uiPreviousValue { 0.0f };     // the value before the last change, for the editor
    AtomicFloatPair quantisedMemo;                   // (plain, quantised) of the audio path
    mutable AtomicFloatPair normalisedMemo;          // (plain, normalised) of getValue
    const NormalisableRange<float> hostRange;        // what getNormalisableRange reports

private:
    /** quantisedValue for a plain value the memo does not hold. */
    float quantiseAndRemember (float plain) noexcept;

    /** Stores the quantised plain value of normalisedValue without telling
        anyone and returns the value it replaced; refuses (and returns false)
        a value that is not finite. */
    bool storeValue (float normalisedValue, float& replacedPlainValue) noexcept;

    float normalisedFromMemo (float plain) const noexcept;
    int numOpenGestures() const noexcept;

    const std::thread::id builtOnThread = std::this_thread::get_id(); // the message thread when there is no message manager
};
} // namespace juce

/** Holds a change gesture open on a parameter for its lifetime. */
class ScopedParameterGesture
{
public:
    ScopedParameterGesture (juce::NXFAudioParameter* parameterToUse, int gestureSource)
        : parameter (parameterToUse), source (gestureSource)
    {
        parameter->beginGesture (source);
    }

    ~ScopedParameterGesture() noexcept { parameter->endGesture (source); }

    ScopedParameterGesture (const ScopedParameterGesture&) = delete;
    ScopedParameterGesture& operator= (const ScopedParameterGesture&) = delete;

private:
    juce::NXFAudioParameter* parameter;
    int source;
};
