/*
 * Turns clicks, drags, steps and taps into parameter values and passes the control's state to its
 * painter. Input is snapped to the step grid in plain units, normalised and sent through
 * setParameterValue; the displayed value changes separately, through setDisplayedValue. State for
 * the painter is written to its staging data and then pushed, with needsPush or an animation
 * channel telling the next publishToPainter that there is work. Gestures opened by a press stay
 * open until handleMouseUp, so both must agree on when a press counts.
 */
#include "ui/controls/NXFControl.h"

#include "framework/NXFAudioParameter.h"
#include "product/ControlFields.h"
#include "product/NXFLanguage.h"
#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/ControlSteps.h"
#include "ui/controls/Latin1Text.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXFInterfaceText.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace juce
{
namespace
{
// A walk under the step filter visits each value of the range at most once.
constexpr int maxFilteredSteps = 1 << 20;

constexpr float tapFlashMs = 90.0f;
// Compared with a strict greater-than, so text exactly 250 ms old waits for a later tick.
constexpr int typeAheadDelayMs = 250;

// ln(10/3): the weight of the running tempo estimate after one beat.
constexpr double tapSmoothing = 1.2039728043259357;

// Both flags have to be set: a parameter switched off by either the layout or a link disables its
// control.
bool isUsable (const NXFAudioParameter& p) noexcept
{
    return p.enabledByLayout.load() && p.enabledByLink.load();
}
} // namespace

NXFControl::NXFControl (NXFAudioParameter* parameterToUse, std::uint32_t indexToUse, Options optionsToUse)
    : NXFFocusRing (static_cast<std::int32_t> (indexToUse)),
      drawing (NXDrawingJSON::getShared()),
      parameter (parameterToUse),
      index (indexToUse),
      options (optionsToUse),
      descriptor (kParameterDescriptors.at (indexToUse))
{
    isSketchKind = descriptor.controlKind == ParameterKind::sketch;
    // Decides whether Shift+Alt mirrors the value in handleModifierClick. A negative minimum isn't
    // enough: parameter 0 and parameters with a step filter are excluded.
    bipolar = descriptor.stepFilter == 0 && index != 0 && descriptor.minValue < 0.0f;
    const auto valueClass = static_cast<std::int32_t> (descriptor.valueClass);
    tempoSynced = (valueClass == 5 && descriptor.tempoSyncOff != 1) || valueClass == 8 || valueClass == 13;

    for (auto& flag : inactive)
        flag.store (false);
    displayedValue.store (parameter != nullptr ? parameter->getValue() : 0.0f);

    entryTextCallback = [this] (String text) { entryTextChanged (std::move (text)); };

    if (descriptor.dimMode == 1)
    {
        // Collects the parameters that list this one among those they control, leaving out the
        // ones already in dimSources. The map gets its entries here, each starting as active;
        // setRelatedParameterActive throws for an index that was not added.
        for (std::uint32_t i = 0; i < numParameters; ++i)
        {
            const auto& deps = descriptor.dimSources;
            if (std::find (deps.begin(), deps.end(), static_cast<std::int32_t> (i)) != deps.end())
                continue;
            const auto& controlled = kParameterDescriptors.at (i).controlledParameters;
            if (std::find (controlled.begin(), controlled.end(), static_cast<std::int32_t> (index)) != controlled.end())
                relatedParameters[i].store (true);
        }
    }

    if (options.tapTempo)
        makeTapState();

    addKeyListener (this);
    ignoreKeyRepeats = options.ignoreKeyRepeats;

    // The painter starts from the value loaded above. It has to exist before tooltipText, which
    // takes the language from its staging data.
    painter = std::make_shared<Painter> (*this, Painter::numChannels, kParameterDescriptors.at (index), displayedValue.load());
    setPainter (painter);
    painter->animators.at (6).setDuration (tapFlashMs);
    pendingTooltip = tooltipText();

    setWantsKeyboardFocus (true);
    scaffold->dirty.store (true);
    textDirty.store (true);
}

NXFControl::~NXFControl()
{
    // Undoes the registration the constructor made for this same object.
    removeKeyListener (this);
}

void NXFControl::installPainter (std::shared_ptr<Painter> newPainter)
{
    painter = std::move (newPainter);
    setPainter (painter);
    // The animators belong to the painter, so a replacement needs the flash duration set again.
    painter->animators.at (6).setDuration (tapFlashMs);
}

void NXFControl::pushPainterData()
{
    painter->pushData();
}

void NXFControl::setParameterValue (float normalised)
{
    if (parameter == nullptr)
        return;
    // The displayed value is left alone here, so a later step still starts from the old one until
    // setDisplayedValue is called.
    parameter->setValueAndAnnounce (normalised);
}

void NXFControl::setWithGesture (float normalised, int source)
{
    if (parameter == nullptr)
        return;
    // The gesture lasts until this function returns and so encloses the change. Callers that
    // already hold a gesture use setParameterValue directly.
    ScopedParameterGesture gesture (parameter, source);
    setParameterValue (normalised);
}

void NXFControl::hideTooltip()
{
    if (tooltipShown)
    {
        setTooltip ({});
        tooltipShown = false;
    }
}

// ---- enable, dim, visibility, hit test

void NXFControl::refreshEnabledState()
{
    const bool usable = parameter != nullptr && isUsable (*parameter);
    parameterActive.store (parameter != nullptr && parameter->enabledByLayout.load() ? parameter->enabledByLink.load() : false);
    setEnabled (usable);
    // The exchange both stores the new flag and tells whether it flipped, so dimming is recomputed
    // only on a real change.
    if (inactive[index].exchange (! usable) != ! usable)
        updateDimmedState();

    auto& staging = painter->mover.staging;
    const bool lockable = canBeLocked (descriptor);
    if (staging.lockable != lockable)
    {
        staging.lockable = lockable;
        pushPainterData();
        needsPush.store (true);
    }
}

void NXFControl::updateDimmedState()
{
    bool nowDimmed = false;
    // In this mode three things must hold for the control to look undimmed: its own parameter is
    // active, no valid dim source is inactive, and at least one related parameter is both flagged
    // and active. With no related parameters at all it is therefore dimmed. In the other mode a
    // single inactive flag is enough to dim it.
    if (descriptor.dimMode == 1)
    {
        bool undimmed = ! inactive[index].load();
        for (auto dep : descriptor.dimSources)
            if (dep >= 0 && dep < numParameters && inactive[static_cast<std::size_t> (dep)].load())
                undimmed = false;
        bool anyRelated = false;
        for (auto& [i, flag] : relatedParameters)
            if (flag.load() && ! inactive[i].load())
                anyRelated = true;
        nowDimmed = ! (undimmed && anyRelated);
    }
    else
    {
        for (auto& flag : inactive)
            nowDimmed = nowDimmed || flag.load();
    }
    // Starting the channel only on a flip keeps a repeated call from restarting a fade that is
    // under way.
    if (dimmed.exchange (nowDimmed) != nowDimmed)
        painter->startChannel (1);
}

void NXFControl::setVisible (bool shouldBeVisible)
{
    // The request is stored before the layout's hidden flag is applied, so hiding by the layout
    // doesn't overwrite what the caller asked for.
    wantsVisible = shouldBeVisible;
    const bool hidden = parameter != nullptr && parameter->hiddenByLayout.load();
    NXFComponent::setVisible (shouldBeVisible && ! hidden);
}

bool NXFControl::hitTest (int x, int y)
{
    const auto fx = static_cast<float> (x), fy = static_cast<float> (y);
    // Excluded rectangles count all four edges as inside, unlike the active area, which leaves out
    // its right and bottom edges. Rectangles without extent are skipped; otherwise they would
    // still block a point.
    for (const Rect& r : descriptor.excludedRects)
        if (r.width > 0.0f && r.height > 0.0f && fx >= r.x && fy >= r.y && fx <= r.x + r.width && fy <= r.y + r.height)
            return false;
    return Component::hitTest (x, y);
}

bool NXFControl::isInActiveArea (Point<float> p)
{
    const Rect a = ControlFields::activeArea (descriptor);
    return p.x >= a.x && p.y >= a.y && p.x < a.x + a.width && p.y < a.y + a.height;
}

// ---- hover and tooltips

void NXFControl::mouseEnter (const MouseEvent&)
{
    auto& staging = painter->mover.staging;
    if (staging.hoverMarkers)
    {
        staging.hover = true;
        pushPainterData();
        painter->startChannel (5);
        needsPush.store (true);
    }
    mouseOver = true;
}

void NXFControl::mouseExit (const MouseEvent&)
{
    auto& staging = painter->mover.staging;
    if (staging.hoverMarkers)
    {
        staging.hover = false;
        pushPainterData();
        painter->startChannel (5);
        needsPush.store (true);
    }
    hideTooltip();
    mouseOver = false;
}

void NXFControl::mouseMove (const MouseEvent& e)
{
    if (isInActiveArea (e.position) && tooltipsEnabled.load())
    {
        // A press clears mouseOver, so the tooltip stays away after a click until the next
        // mouseEnter.
        if (mouseOver && ! tooltipShown)
        {
            setTooltip (pendingTooltip);
            tooltipShown = true;
        }
    }
    else
    {
        hideTooltip();
    }
}

// ---- focus

void NXFControl::focusGained (FocusChangeType cause)
{
    // Only focus that came by mouse gets a time; keyboard focus leaves the last one in place.
    if (cause == focusChangedByMouseClick)
        focusClickTime = ControlInput::nowMs();
    resetKeys();
    needsPush.store (true);
}

void NXFControl::focusLost (FocusChangeType)
{
    resetTapSequence();
    cancelEntry();
    releaseAllKeys();
    // The count is tested after the keys are released, so the gesture is ended here only if it is
    // still open, and no end is sent without a begin.
    if (parameter != nullptr && parameter->gestureCounts.at (NXFAudioParameter::keyboardGesture) > 0)
        parameter->endGesture (NXFAudioParameter::keyboardGesture);
    needsPush.store (true);
}

bool NXFControl::isKeyTarget (Component* originator)
{
    return ! listOpen && originator == this;
}

// ---- language, lock, highlight, displayed value

void NXFControl::setLanguage (LanguageAndTheme languageAndTheme, bool hoverMarkers)
{
    // Two numbers are packed into one: the low 32 bits hold the language, the high 32 the theme.
    // 0x100000002 is language 2 with theme 1.
    const auto language = static_cast<std::uint32_t> (languageAndTheme & 0xffffffffu);
    const auto theme = static_cast<std::uint32_t> (languageAndTheme >> 32);

    const char* code = language <= 12 ? NXFLanguage::languageCode (static_cast<NXFLanguage::Language> (language)) : "";
    const auto offset = descriptor.languageOffsets.find (code != nullptr ? code : "");
    if (offset != descriptor.languageOffsets.end())
        setTransform (AffineTransform::translation (offset->second[0], offset->second[1]));

    auto& staging = painter->mover.staging;
    staging.language = static_cast<std::int32_t> (language);
    staging.theme = static_cast<std::int32_t> (theme);
    staging.hoverMarkers = hoverMarkers;
    // mouseExit clears the hover state only while markers are on, so switching them off has to
    // clear it here.
    if (! hoverMarkers)
        staging.hover = false;
    pushPainterData();
    scaffold->dirty.store (true);
    textDirty.store (true);
    needsPush.store (true);

    // This comes after the staging language is set, because tooltipText reads it from there. A
    // tooltip already on screen is replaced at once.
    pendingTooltip = tooltipText();
    if (tooltipShown)
        setTooltip (pendingTooltip);
}

String NXFControl::tooltipText (long valueIndex) const
{
    // Both text lists must cover the index, since English takes one and the translations the
    // other. A negative or too large index gives the parameter name alone.
    const bool withValue = valueIndex >= 0 && static_cast<std::size_t> (valueIndex) < descriptor.hostValueTexts.size()
                           && static_cast<std::size_t> (valueIndex) < descriptor.valueLabels.size();
    const std::int32_t language = painter != nullptr ? painter->mover.staging.language : NXFLanguage::English;
    // English returns the host text by itself, while the other languages build "name: label" from
    // two separate translations.
    if (language == NXFLanguage::English || language == NXFLanguage::None)
        return latin1ToString (withValue ? descriptor.hostValueTexts[static_cast<std::size_t> (valueIndex)] : descriptor.name);

    const auto translated = [this, language] (const char* english)
    {
        const std::string text = latin1ToString (english).toStdString();
        return String (drawing != nullptr ? NXFInterfaceText::translate (*drawing, language, text) : text);
    };
    const String name = translated (descriptor.name);
    return withValue ? name + ": " + translated (descriptor.valueLabels[static_cast<std::size_t> (valueIndex)]) : name;
}

void NXFControl::setLocked (bool locked)
{
    if (! canBeLocked (descriptor))
        return;
    auto& staging = painter->mover.staging;
    if (staging.locked != locked)
    {
        staging.locked = locked;
        pushPainterData();
        needsPush.store (true);
    }
}

void NXFControl::setModalHighlight (bool on)
{
    auto& staging = painter->mover.staging;
    if (staging.modalHighlight != on)
    {
        staging.modalHighlight = on;
        pushPainterData();
        painter->startChannel (3);
    }
}

bool NXFControl::setRelatedParameterActive (std::uint32_t i, bool active)
{
    const auto found = relatedParameters.find (i);
    if (found == relatedParameters.end())
        throw std::out_of_range ("map::at:  key not found");
    // The result tells whether the flag changed. Dimming keeps its old state until
    // updateDimmedState runs.
    return found->second.exchange (active) != active;
}

bool NXFControl::setDisplayedValue (float v)
{
    const float current = displayedValue.load();
    // An unchanged value returns before the channel starts, so repeated updates cause no animation
    // or redraw.
    if (v == current)
        return false;
    displayedValue.store (v);
    painter->mover.staging.value = v;
    pushPainterData();
    painter->startChannel (0);
    valueChanged();
    scaffold->dirty.store (true);
    textDirty.store (true);
    return true;
}

// ---- the tick

bool NXFControl::updatePainter (bool force)
{
    return publishToPainter (force).published;
}

NXFControl::PainterUpdate NXFControl::publishToPainter (bool force)
{
    PainterUpdate update;
    // A hidden control leaves before needsPush is taken, so the request survives and is served by
    // the first tick after it is showing.
    if (! isShowing() && ! force)
        return update;

    // Taken and cleared in one operation before staging is read, so a request that arrives during
    // this pass stays set for the next tick.
    const bool pushed = needsPush.exchange (false);
    auto& dimChannel = painter->animators.at (1);
    if (pushed || force || dimChannel.running.load())
    {
        auto& staging = painter->mover.staging;
        const float target = dimmed.load() ? 1.0f : 0.0f;
        // The coefficient is the share of the remaining distance that is kept: with dim 0, target
        // 1 and coefficient 0.25 the new dim is 0.75. Once the channel has stopped or reached its
        // end, dim is set exactly to the target.
        if (dimChannel.running.load() && dimChannel.progress.load() < 1.0f)
            staging.dim = target + dimChannel.coefficient.load() * (staging.dim - target);
        else
            staging.dim = target;

        const auto colour = accentRingColour (descriptor, staging.theme);
        if (getFocusRingData()->colour != colour)
            editFocusRing ([&colour] (Data& d) { d.colour = colour; });
        pushPainterData();
        update.published = true;
    }

    // Channel 3 is the one setModalHighlight starts. Marking the text dirty makes the face be
    // prepared again on each tick while it runs.
    if (painter->animators.at (3).running.load())
    {
        scaffold->dirty.store (true);
        textDirty.store (true);
        update.published = true;
    }

    bool entryActivity = false;
    if (options.entryMode == 2 && typeAheadPending && ControlInput::nowMs() - typeAheadTime > typeAheadDelayMs)
    {
        // Committing before the face is prepared lets the same tick already work with the outcome
        // of the entry.
        commitEntry();
        typeAheadPending = false;
    }
    else if ((options.entryMode == 1 || options.entryMode == 3 || options.entryMode == 4) && isEntryInProgress())
    {
        entryActivity = true;
    }

    bool animating = false;
    for (auto& channel : painter->animators)
        animating = animating || channel.running.load();
    // A face text asked for without an animation (a new language or theme,
    // a new tempo) is built now, not when something next moves.
    const bool textPending = textDirty.load();
    // Leaving here can still report published, from the push above, while facePrepared stays
    // false.
    if (! animating && ! force && ! entryActivity && ! textPending)
        return update;

    prepareFaceData();
    textDirty.store (false); // the kinds without a value text have taken it too
    scaffold->dirty.store (true);
    // Taking the finished flag with an exchange sends the signal once per completed animation. The
    // snap and restart requests are dropped only on ticks that prepared a face, so an early return
    // keeps them pending.
    for (auto& channel : painter->animators)
    {
        if (channel.finished.exchange (false))
            channel.changedSignal();
        channel.snapNextStart.store (false);
        channel.restartRequested.store (false);
    }
    update.facePrepared = true;
    update.published = true;
    return update;
}

// ---- steps

float NXFControl::nextStepUp (int mode, float x) const
{
    return ControlSteps::nextStep (index, true, mode, x, options.wrapAtEnds);
}

float NXFControl::nextStepDown (int mode, float x) const
{
    return ControlSteps::nextStep (index, false, mode, x, options.wrapAtEnds);
}

void NXFControl::increment (const ModifierKeys& mods)
{
    stepOnce (mods, true);
}

void NXFControl::decrement (const ModifierKeys& mods)
{
    stepOnce (mods, false);
}

void NXFControl::stepOnce (const ModifierKeys& mods, bool up)
{
    cancelEntry();
    const int mode = ControlInput::speedMode (mods, coarse.load());
    // The step starts from the displayed value put on the fine grid, which removes rounding left
    // by the normalised form.
    const float e = ControlSteps::quantiseToStep (index, 0, fromNormalised (index, displayedValue.load()));
    const auto next = [this, up, mode] (float x) { return up ? nextStepUp (mode, x) : nextStepDown (mode, x); };
    float h = next (e);
    if (descriptor.stepFilter == 1 && parameter != nullptr)
    {
        const float end = up ? descriptor.maxValue : descriptor.minValue;
        int guard = 0;
        // Walks on in the same direction past refused values: if 4 is not allowed, a step up from
        // 3 in units of 1 tries 5. Without wrapping, a refused value at the range end leaves the
        // parameter unchanged; with wrapping there is no end to meet, and the guard stops the
        // loop.
        while (! parameter->isValueAllowed (h) || ! acceptValue (mode, e, h))
        {
            if ((! options.wrapAtEnds && (up ? h >= end : h <= end)) || ++guard > maxFilteredSteps)
                return;
            h = next (h);
        }
    }
    // No gesture is opened here, so a caller that needs one has to hold it around the step.
    setParameterValue (toNormalised (index, ControlSteps::quantiseToStep (index, 0, h)));
}

float NXFControl::valueForDrag (int mode, float start, Point<float> delta)
{
    // The delta is the whole distance from the point where start was valid, as a share of the
    // active area. On a vertical area 200 high, start 0.5 and delta.y -50 give 0.75, since y grows
    // downwards. A reversed control is flipped before and after: 0.25 becomes 0.75, moving up by
    // 20 gives 0.85, and the result is 0.15.
    const Rect area = ControlFields::activeArea (descriptor);
    if (descriptor.reversed)
        start = 1.0f - start;
    float v = descriptor.horizontal ? start + delta.x / area.width : start - delta.y / area.height;
    if (v <= 0.0f)
        v = 0.0f;
    else if (v >= 1.0f)
        v = 1.0f;
    else if (std::isnan (v))
        v = start; // an active area of no extent moves nothing
    if (descriptor.reversed)
        v = 1.0f - v;
    // Snapping comes after the second flip, because the grid belongs to the parameter's own
    // direction.
    v = ControlSteps::quantiseNormalised (index, mode, v);
    setParameterValue (v);
    return v;
}

// ---- mouse

void NXFControl::mouseDown (const MouseEvent& e)
{
    // True means the press was used up or blocked, so no modifier action may follow.
    if (handleMouseDown (e))
        return;
    handleModifierClick (ControlInput::keyboardModifiers (e.mods));
}

void NXFControl::mouseUp (const MouseEvent& e)
{
    handleMouseUp (e);
}

bool NXFControl::handleMouseDown (const MouseEvent& e)
{
    mouseDownTime = e.eventTime.toMilliseconds();
    mouseOver = false;
    hideTooltip();

    if (ControlInput::isPopupClick (e.mods))
    {
        // A click that began on another component is not passed up again from here.
        if (e.originalComponent == this)
            if (auto* parent = getParentComponent())
                parent->mouseDown (e);
        return true;
    }

    if (e.getNumberOfClicks() == 2)
    {
        // Key entry has priority over the reset to default; with it on, a double click only takes
        // the focus.
        if (doubleClickKeyEntry.load() == 1)
        {
            grabKeyboardFocus();
            return true;
        }
        if (descriptor.stepFilter == 0 && ! options.tapOnClick && ! midiLearnActive)
        {
            // The press gesture has not been opened yet at this point, so the reset brings its
            // own.
            setWithGesture (toNormalised (index, descriptor.defaultValue), NXFAudioParameter::pointerGesture);
            return true;
        }
    }

    if (midiLearnActive)
        return true;

    if (doubleClickKeyEntry.load() == 1 && ! hasKeyboardFocus (false))
        leaveFocusToEditor();

    // Begun after every early return. mouseIsDown is set right behind it, and handleMouseUp ends
    // the gesture only when that flag is set, which keeps the two paired.
    if (options.gestureOnMouseDown && parameter != nullptr)
        parameter->beginGesture (NXFAudioParameter::pointerGesture);

    mouseIsDown = true;
    modifiersChangedInDrag = false;
    dragModifiers = ControlInput::keyboardModifiers (e.mods);
    wheelAccumulator = {};
    return false;
}

void NXFControl::handleMouseUp (const MouseEvent& e)
{
    if (! mouseIsDown)
        return;
    // The press time is used, so how long the button is held doesn't alter the beat. Dragged
    // clicks don't count, nor do Alt clicks, which reset the value.
    if (options.tapOnClick && options.tapTempo && ! e.mouseWasDraggedSinceMouseDown() && ! e.mods.isAltDown())
        tapTempo (2, static_cast<double> (mouseDownTime));

    mouseIsDown = false;
    modifiersChangedInDrag = false;
    wheelAccumulator = {};
    anchorPointValid = false;
    reanchored = false;
    dragModifiers.reset();
    if (options.gestureOnMouseDown && parameter != nullptr)
        parameter->endGesture (NXFAudioParameter::pointerGesture);
}

bool NXFControl::handleModifierClick (int mods)
{
    const bool alt = (mods & ModifierKeys::altModifier) != 0;
    float target = 0.0f;
    if (bipolar)
    {
        // Bipolar controls need an exact match, so Ctrl+Alt does nothing on them, while other
        // controls reset on any combination that contains Alt. Mirroring turns 3 into -3 and is
        // limited to the range: with -6 to 12, a value of 9 goes to -6.
        if (mods == (ModifierKeys::shiftModifier | ModifierKeys::altModifier))
        {
            const float v = ControlSteps::quantiseToStep (index, 0, fromNormalised (index, displayedValue.load()));
            target = toNormalised (index, ControlSteps::quantiseToStep (index, 0, -v));
        }
        else if (mods == ModifierKeys::altModifier)
            target = toNormalised (index, descriptor.defaultValue);
        else
            return false;
    }
    else if (alt)
        target = toNormalised (index, descriptor.defaultValue);
    else
        return false;

    // With this option the press already holds the pointer gesture, and a second one would nest
    // inside it.
    if (options.gestureOnMouseDown)
        setParameterValue (target);
    else
        setWithGesture (target, NXFAudioParameter::pointerGesture);
    return true;
}

bool NXFControl::reanchorDrag (int mods, bool dragActive, Point<float> position)
{
    if (! mouseIsDown || mods == ModifierKeys::altModifier || ! dragActive)
        return true;
    // A change of modifiers changes the speed, so the current position and displayed value become
    // the new start; otherwise the distance already covered would be rescaled. Only the axis the
    // control moves along is kept, the other is 0. This event returns true, and false follows once
    // the modifiers hold still.
    if (mods != dragModifiers.get())
    {
        modifiersChangedInDrag = true;
        dragModifiers = mods;
        anchorPoint = descriptor.horizontal ? std::array<int, 2> { static_cast<int> (position.x), 0 }
                                            : std::array<int, 2> { 0, static_cast<int> (position.y) };
        anchorPointValid = true;
        anchorValue = displayedValue.load();
        reanchored = true;
        return true;
    }
    // The flag is also set by the first event with unchanged modifiers, so it doesn't prove that a
    // key changed; reanchored does.
    if (! modifiersChangedInDrag)
    {
        modifiersChangedInDrag = true;
        dragModifiers = mods;
    }
    return false;
}

// ---- tap tempo

void NXFControl::makeTapState()
{
    tapState = std::make_unique<TapTempoState>();
    const auto valueClass = static_cast<std::int32_t> (descriptor.valueClass);
    // The longest pause between taps, in seconds, follows from the slowest tempo the parameter can
    // hold, plus 20 percent. With factor 60 and minimum 20 that is 3 s, extended to 3.6. Class 8
    // holds a duration instead, so its maximum sets the limit.
    double maxInterval = 5.0;
    if (valueClass == 5 || valueClass == 6)
        maxInterval = static_cast<double> (descriptor.tempoFactor) / descriptor.minValue;
    else if (valueClass == 8)
        maxInterval = static_cast<double> (descriptor.maxValue) / descriptor.tempoFactor;
    maxInterval *= 1.2;
    // A minimum of 0 would give no limit at all: the cap holds then too.
    tapState->maxInterval = std::isfinite (maxInterval) && maxInterval > 0.0 ? std::min (maxInterval, 5.0) : 5.0;
}

void NXFControl::resetTapSequence()
{
    if (tapState == nullptr)
        return;
    // The limit and the last estimate carry over; everything else returns to its default.
    TapTempoState fresh;
    fresh.maxInterval = tapState->maxInterval;
    fresh.estimate = tapState->estimate;
    *tapState = fresh;
}

void NXFControl::tapTempo (int source, double timeMs)
{
    if (tapState == nullptr)
        return;
    auto& s = *tapState;
    const double t = timeMs * 0.001;
    const auto restart = [&s, t] {
        s.hasLastTap = true;
        s.lastTap = t;
        s.sequenceStart = t;
        s.hasEstimate = false;
    };

    // Taps from different sources never form one interval: the first from a new source only starts
    // a sequence.
    if (source != s.lastSource)
    {
        s.lastSource = source;
        restart();
        return;
    }
    if (! s.hasLastTap)
    {
        restart();
        return;
    }

    double interval = t - s.lastTap;
    s.lastTap = t;
    // A zero, negative or overlong interval can't be a beat, so this tap becomes the first of a
    // new sequence and the parameter stays as it is.
    if (! (interval > 0.0 && interval <= s.maxInterval))
    {
        restart();
        return;
    }
    if (s.hasEstimate && s.estimate > 0.0)
    {
        // The weight of the old estimate grows with the beats tapped, so later taps disturb it
        // less; the 4 s cap keeps it able to follow. Taps at 0, 0.5 and 1.1 s give 2.2 beats and f
        // about 0.58, so the interval 0.6 is smoothed to about 0.542.
        const double beats = std::min (t - s.sequenceStart, 4.0) / s.estimate;
        const double f = std::exp (-tapSmoothing / beats);
        interval = interval + (s.estimate - interval) * f;
    }
    s.estimate = interval;
    s.hasEstimate = true;

    const auto valueClass = static_cast<std::int32_t> (descriptor.valueClass);
    double value = 0.0;
    if (valueClass == 5 || valueClass == 6)
        value = descriptor.tempoFactor / interval;
    else if (valueClass == 8)
        value = interval * descriptor.tempoFactor;
    else
        return;

    painter->startChannel (6);
    // The keyboard gesture is used even for taps by click, where the pointer gesture of the press
    // may still be open.
    setWithGesture (toNormalised (index, ControlSteps::quantiseToStep (index, 0, static_cast<float> (value))),
                    NXFAudioParameter::keyboardGesture);
}

// ---- the blank control

NXFBlankControl::NXFBlankControl (NXFAudioParameter* parameterToUse, std::uint32_t indexToUse, Options optionsToUse)
    : NXFControl (parameterToUse, indexToUse, optionsToUse)
{
    // These calls stand here because virtual calls made in the base constructor would not reach
    // this class. The update is forced, as a control that isn't showing yet would otherwise
    // publish nothing.
    updateCursor();
    refreshEnabledState();
    valueChanged();
    updatePainter (true);
}

NXFBlankControl::~NXFBlankControl() = default;

NXFControl::Options NXFBlankControl::defaultOptions (std::uint32_t index)
{
    Options o;
    o.gestureOnMouseDown = true;
    // A tempo factor of 0 would make the tap formulas meaningless, so tapping is left off. Key
    // repeats are ignored with it, since a held key would count as a series of taps.
    if (kParameterDescriptors.at (index).tempoFactor != 0.0f)
    {
        o.ignoreKeyRepeats = true;
        o.tapTempo = true;
        o.tapOnClick = true;
    }
    return o;
}
} // namespace juce
