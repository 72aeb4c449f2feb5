// The keyboard, typed entry and the scroll wheel of the control base.

#include "framework/NXFAudioParameter.h"
#include "product/ParameterConversions.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/ControlSteps.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/controls/TypedEntry.h"
#include "ui/controls/WheelInput.h"

#include <cmath>

namespace juce
{
void NXFControl::leaveFocusToEditor()
{
    ControlInput::leaveFocusToEditor (*this);
}

// Dispatches one key press and returns true when it was consumed. Tab, Return, Escape, Backspace
// and the arrows are tested first; anything else reaches typeCharacter as text, so a key it
// refuses comes back as false.
bool NXFControl::keyDown (const KeyRecord& record)
{
    // The argument true also accepts focus held by a child component, unlike the wheel's test in
    // mouseWheelMove.
    if (! hasKeyboardFocus (true))
        return false;
    const int code = record.getKeyCode();
    const int mods = ControlInput::keyboardModifiers (record.keyPress.getModifiers());
    if (code == KeyPress::tabKey)
    {
        // Commit comes before the focus move, because losing focus cancels an entry and the typed
        // text would be gone. Tab is consumed even with nothing typed.
        commitEntry();
        // Only Shift alone goes backwards; other modifier values move to the next sibling.
        moveKeyboardFocusToSibling (mods != ModifierKeys::shiftModifier);
        return true;
    }
    if (code == KeyPress::returnKey)
    {
        // With doubleClickKeyEntry other than 1, Return on an empty entry is not consumed. With 1
        // it is consumed either way and also gives up the focus.
        const bool committed = commitEntry();
        if (doubleClickKeyEntry.load() != 1)
            return committed;
        leaveFocusToEditor();
        return true;
    }
    if (code == KeyPress::escapeKey)
    {
        cancelEntry();
        leaveFocusToEditor();
        return true;
    }
    if (code == KeyPress::backspaceKey)
        return deleteLastCharacter();
    if (ControlInput::isArrowKey (code))
    {
        // An arrow discards half-typed text rather than committing it, so the step starts from the
        // displayed value.
        cancelEntry();
        arrowKey (record);
        return true;
    }
    return typeCharacter (record.keyPress.getTextCharacter());
}

void NXFControl::arrowKey (const KeyRecord& record)
{
    if (parameter == nullptr)
        return;
    // Only the first press opens the gesture. Repeats step inside it until keyUp closes it, so a
    // press with five repeats makes six steps in one gesture.
    if (! record.isRepeat)
        parameter->beginGesture (NXFAudioParameter::keyboardGesture);
    const int code = record.getKeyCode();
    if (code == KeyPress::upKey || code == KeyPress::rightKey)
        increment (record.keyPress.getModifiers());
    else
        decrement (record.keyPress.getModifiers());
}

// Consumes every arrow release, but ends a gesture only if the keyboard count is above zero, so a
// release whose press opened none here is harmless to the count.
bool NXFControl::keyUp (const KeyRecord& record)
{
    if (! ControlInput::isArrowKey (record.getKeyCode()))
        return false;
    // One gesture per held arrow: its repeats stepped inside it.
    if (parameter != nullptr && parameter->gestureCounts.at (NXFAudioParameter::keyboardGesture) > 0)
        parameter->endGesture (NXFAudioParameter::keyboardGesture);
    return true;
}

// ---- typed entry

void NXFControl::setEntryText (String text)
{
    // The callback runs only on a real change, and after the new text is stored. Clearing a
    // non-empty entry also reports, with an empty string.
    if (text == entryText)
        return;
    entryText = std::move (text);
    if (entryTextCallback)
        entryTextCallback (entryText);
}

void NXFControl::markEntryDirty()
{
    caretPhase.store (0.0f);
    textDirty.store (true);
    needsPush.store (true);
}

// The order of the tests matters: the single-key shortcuts apply only while the entry is empty,
// then digits of a numbered choice, then the pattern of the entry mode.
bool NXFControl::typeCharacter (juce_wchar c)
{
    const int mode = static_cast<int> (options.entryMode);
    if (entryText.isEmpty() && c == '`')
    {
        commitEntry();
        moveKeyboardFocusToSibling (false);
        return true;
    }
    // Without a tap state, or once text has been typed, the letter falls through to the entry
    // pattern.
    if (entryText.isEmpty() && (c == 't' || c == 'T') && tapState != nullptr)
    {
        tapTempo (1, static_cast<double> (ControlInput::nowMs()));
        return true;
    }
    if (mode == TypedEntry::choiceNumber && c >= '0' && c <= '9')
    {
        const bool hasChoices = descriptor.valueClass == ValueClass::choice;
        // Both ends of the range count: a minimum of 0 and a maximum of 4 give 5 choices. Other
        // value classes give 0.
        const auto numChoices = hasChoices ? static_cast<std::size_t> (descriptor.maxValue - descriptor.minValue) + 1 : 0u;
        const auto namable = TypedEntry::namableChoiceCount (descriptor.excludedValues, numChoices);
        setEntryText (entryText + String::charToString (c));
        // When further digits may follow, the entry waits, and each digit restarts the type-ahead
        // time. Otherwise the digit is committed at once, which empties the entry again.
        if (TypedEntry::buffersChoiceDigits (namable, hasChoices, descriptor.automationKind == 0))
        {
            typeAheadTime = ControlInput::nowMs();
            typeAheadPending = true;
        }
        else
            commitEntry();
        markEntryDirty();
        return true;
    }
    // The rules work on a UTF-8 copy. Text is written back only if it changed, while the return
    // value reports separately whether the key was consumed.
    std::string entry = entryText.toStdString();
    const auto result = TypedEntry::typeCharacter (entry, static_cast<char32_t> (c), mode, tempoSynced);
    if (result.textChanged)
    {
        setEntryText (String::fromUTF8 (entry.c_str()));
        markEntryDirty();
    }
    return result.consumed;
}

bool NXFControl::deleteLastCharacter()
{
    std::string entry = entryText.toStdString();
    if (! TypedEntry::deleteLastCharacter (entry, static_cast<int> (options.entryMode)))
        return false;
    setEntryText (String::fromUTF8 (entry.c_str()));
    markEntryDirty();
    return true;
}

void NXFControl::cancelEntry()
{
    if (options.entryMode == TypedEntry::noEntry)
        return;
    typeAheadPending = false;
    // Read before the clearing, since afterwards the text is always empty.
    const bool hadText = entryText.isNotEmpty();
    setEntryText ({});
    if (hadText && options.entryMode != TypedEntry::choiceNumber)
        markEntryDirty();
}

// Returns true whenever there was text, even if it names no usable value; the parameter then keeps
// its value. The entry is copied and cleared first, so it is gone whatever the outcome.
bool NXFControl::commitEntry()
{
    if (entryText.isEmpty())
        return false;
    const std::string entry = entryText.toStdString();
    typeAheadPending = false;
    setEntryText ({});
    markEntryDirty();

    if (options.entryMode == TypedEntry::choiceNumber)
    {
        TypedEntry::ChoiceContext context;
        context.minimum = descriptor.minValue;
        context.maximum = descriptor.maxValue;
        context.snap = [this] (float x) { return ControlSteps::quantiseToStep (index, 0, x); };
        context.isAllowed = [this] (float x) { return parameter == nullptr || parameter->isValueAllowed (x); };
        if (const auto choice = TypedEntry::choiceForEntry (entry, context))
        {
            // The choice is snapped as a plain value with mode 0 and normalised afterwards,
            // because the step grid works in plain values.
            setWithGesture (toNormalised (index, ControlSteps::quantiseToStep (index, 0, *choice)), NXFAudioParameter::keyboardGesture);
            painter->startChannel (2); // the face's press pulse answers a chosen number
        }
        return true;
    }

    TypedEntry::ValueContext context;
    context.minimum = descriptor.minValue;
    context.maximum = descriptor.maxValue;
    context.tempoSynced = tempoSynced;
    // Without a valid host tempo the context keeps its own default.
    if (hostTempo.isValid())
        context.hostTempoBpm = hostTempo.get();
    if (descriptor.valueClass == ValueClass::milliseconds)
        context.lengthUnit = TypedEntry::LengthUnit::milliseconds;
    else if (descriptor.valueClass == ValueClass::hertz)
        context.lengthUnit = TypedEntry::LengthUnit::hertz;
    context.valueRegexes = descriptor.valueRegexes;
    context.choiceValues = descriptor.choiceValues;
    // Text that yields no value skips the gesture altogether.
    if (const auto value = TypedEntry::valueForEntry (entry, context))
        setWithGesture (toNormalised (index, ControlSteps::quantiseToStep (index, 0, *value)), NXFAudioParameter::keyboardGesture);
    return true;
}

// ---- the scroll wheel

void NXFControl::mouseWheelMove (const MouseEvent& e, const MouseWheelDetails& wheel)
{
    if (! wheelEnabled.load() || midiLearnActive)
        return;
    // A focused child does not count here, so the control takes the focus itself. With
    // doubleClickKeyEntry at 1 the wheel leaves the focus alone.
    if (! hasKeyboardFocus (false) && doubleClickKeyEntry.load() != 1)
        grabKeyboardFocus();

    // The state carries the accumulated movement and both times from one wheel event to the next;
    // it is copied back after handling.
    WheelInput::State state { wheelAccumulator, lastWheelTime, lastWheelStepTime };
    WheelInput::Event event;
    event.timeMs = e.eventTime.toMilliseconds();
    event.deltaX = wheel.deltaX;
    event.deltaY = wheel.deltaY;
    event.isReversed = wheel.isReversed;
    event.isSmooth = wheel.isSmooth;
    event.isInertial = wheel.isInertial;
    event.speedMode = ControlInput::speedMode (e.mods, coarse.load());

    WheelInput::Target target;
    target.stepsOnly = descriptor.controlKind == ParameterKind::insetArrowChoice;
    target.invertWheel = options.invertWheel;
    target.mouseIsDown = mouseIsDown;
    // Without a parameter, the displayed value is the starting point.
    target.value = [this] { return parameter != nullptr ? parameter->getValue() : displayedValue.load(); };
    // This and the two step callbacks go through virtual methods, so a kind's own drag and step
    // rules also govern the wheel.
    target.valueForDrag = [this] (int mode, float start, float dx, float dy) { return valueForDrag (mode, start, { dx, dy }); };
    const ModifierKeys mods = e.mods;
    target.increment = [this, mods] { increment (mods); };
    target.decrement = [this, mods] { decrement (mods); };
    // The wheel shares the mouse's gesture source, keeping it apart from gestures opened by held
    // arrows.
    target.beginGesture = [this] { if (parameter != nullptr) parameter->beginGesture (NXFAudioParameter::pointerGesture); };
    target.endGesture = [this] { if (parameter != nullptr) parameter->endGesture (NXFAudioParameter::pointerGesture); };

    WheelInput::handle (state, event, target);
    wheelAccumulator = state.accumulator;
    lastWheelTime = state.lastWheelTime;
    lastWheelStepTime = state.lastWheelStepTime;
}
} // namespace juce
