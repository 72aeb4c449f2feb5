/*
 * Draws and drives a button with one or more states, each with its own content. The message thread
 * writes the look into the painter's staging data and pushes it, and swaps the content through an
 * atomic shared pointer; paint() reads both on the render thread. Animator 0 times the pop and the
 * fade between off and on colours, animator 1 the flash. Plain presses and the return key meet in
 * click(), and updatePainter() turns pending changes and running animations into a repaint
 * request.
 */
#include "ui/render/NXFTextButton.h"

#include "platform/skia/SkBlurMask.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkImageFilters.h"
#include "platform/skia/SkMatrix.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkPath.h"
#include "platform/skia/SkRRect.h"
#include "platform/skia/SkRect.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>

namespace juce
{
namespace
{
constexpr float pi = 3.14159265358979323846f;

// The tick of the check box, in its own units; stretched into the box.
constexpr SkPoint tickPoints[] = { { 6.33815f, 4.64740f }, { 7.74855f, 3.94220f }, { 9.71965f, 7.88439f }, { 8.30925f, 7.88439f },
                                   { 12.25145f, 0.0f },    { 13.66185f, 0.70520f }, { 9.01445f, 10.0f } };

// Both libraries pack a colour as alpha, red, green, blue from the top byte down, so the value
// passes through unchanged.
SkColor skColour (Colour colour)
{
    return colour.getARGB();
}
} // namespace

// --- Painter -----------------------------------------------------------------

NXFTextButton::Painter::Painter (NXFTextButton& owner) : PainterBase (owner, 2) {}

NXFTextButton::Painter::~Painter() = default;

// One hump over the animation: the inner sine eases from 0 to 1 and the outer one turns that into
// a rise and a fall. At progress 1/3 the inner sine is 0.5 and the result peaks at 1; at 0 and 1
// it is 0, so the content ends at its normal size.
float NXFTextButton::Painter::popBump (float progress)
{
    return std::sin (pi * std::sin (pi * 0.5f * progress));
}

// A single dip per pass: the squared cosine runs 1, 0, 1 at progress 0, 0.5 and 1, so the alpha
// goes from 1 down to 0.35 and back. At 0.25 it is 0.35 + 0.65 * 0.5 = 0.675.
float NXFTextButton::Painter::flashAlpha (float progress)
{
    const float angle = progress != 1.0f ? pi * progress : pi;
    const float c = std::cos (angle);
    return 0.35f + 0.65f * c * c;
}

void NXFTextButton::Painter::paint (SkCanvas* canvas)
{
    const auto& look = data.read();
    const float width = float (scaffold->bounds[2]);
    const float height = float (scaffold->bounds[3]);

    // Running flag and progress are read once, so the colour fade and the bump below agree even if
    // the message thread restarts the animator during this paint.
    auto& pop = animators[0];
    const bool popRunning = pop.running.load();
    const float popProgress = pop.progress.load();

    const float target = look.on ? 1.0f : 0.0f;
    // While the pop runs, each paint closes part of the gap between the last level and the target.
    // With a coefficient of 0.8 and a change from off to on, the first paint gives 1 + 0.8 * (0 -
    // 1) = 0.2 and the second 0.36. Otherwise the level sits on the target.
    const float level = (popRunning && popProgress != 1.0f) ? target + pop.coefficient.load() * (onLevel - target) : target;
    onLevel = level;

    paintBackground (*canvas, look, width, height, std::clamp (level, 0.0f, 1.0f));

    if (const auto content = std::atomic_load (&shownData))
    {
        // The pushed data stays as it is; in this copy popScale turns from the strongest growth,
        // set in resized(), into the growth for this frame.
        auto shown = look;
        shown.popScale = popRunning ? popBump (popProgress) * look.popScale : 0.0f;
        paintContent (*canvas, shown, *content, width, height);
    }

    // Advancing comes last, so what it changes shows from the next paint on. Animations therefore
    // move only while paints keep coming, which updatePainter() sees to.
    for (auto& animator : animators)
        animator.advance();
}

void NXFTextButton::Painter::paintBackground (SkCanvas& canvas, const Data& look, float width, float height, float level)
{
    auto colourOf = [this] (std::int32_t id) { return Colour (scaffold->findColour (id)); };

    auto fill = colourOf (offFillColourId).interpolatedWith (colourOf (onFillColourId), level);
    auto outline = colourOf (offOutlineColourId).interpolatedWith (colourOf (onOutlineColourId), level);
    const bool focused = scaffold->focus == 1;
    // Hover and the button's own keyboard focus share one tint, laid over the mix of off and on
    // colours. Focus inside a child (2) does not count.
    if (look.hover || focused)
    {
        fill = fill.overlaidWith (colourOf (hoverFillColourId));
        outline = outline.overlaidWith (colourOf (hoverOutlineColourId));
    }

    SkPaint paint;
    paint.setAntiAlias (true);
    SkPaint stroke;
    stroke.setAntiAlias (true);
    stroke.setStroke (true);
    stroke.setStrokeWidth (1.0f);
    stroke.setColor (skColour (outline));
    paint.setColor (skColour (fill));

    switch (look.shape)
    {
        case circle:
        {
            canvas.drawCircle (width * 0.5f, height * 0.5f, width * 0.5f, paint);
            if (look.outline)
            {
                // At width 20 the radius is 9.75 and the centre 9.75 + 0.25 = 10, so the outline
                // shares the disc's centre and its path runs 0.25 inside the disc's edge.
                const float rw = std::max (width - 0.5f, 0.0f) * 0.5f;
                const float rh = std::max (height - 0.5f, 0.0f) * 0.5f;
                canvas.drawCircle (rw + 0.25f, rh + 0.25f, rw, stroke);
            }
            break;
        }
        case roundedRect:
            canvas.drawRRect (SkRRect::MakeRectXY (SkRect::MakeWH (width, height), 2.0f, 2.0f), paint);
            // The path is inset by half the stroke width, which keeps the line inside the button;
            // the corner radius drops by the same 0.5.
            if (look.outline)
                canvas.drawRRect (SkRRect::MakeRectXY (SkRect::MakeLTRB (0.5f, 0.5f, width - 0.5f, height - 0.5f), 1.5f, 1.5f), stroke);
            break;
        case rect:
            // This shape has no outline, whatever look.outline says.
            canvas.drawRect (SkRect::MakeWH (width, height), paint);
            break;
        default:
        {
            // Any other shape is a check box at the left edge, which leaves the fill and outline
            // mixed above unused. Its side follows the height up to a limit: height 16 gives min
            // (15, 12) * 1.1 = 13.2 and top 1.4, while from height 20 on the side stays at 16.5.
            const float side = std::min (15.0f, 0.75f * height) * 1.1f;
            const float top = (height - side) * 0.5f;
            if (look.outline)
            {
                stroke.setColor (skColour (colourOf (focused ? TextEditor::focusedOutlineColourId : TextEditor::outlineColourId)));
                stroke.setStrokeWidth (focused ? 2.0f : 1.0f);
                canvas.drawRRect (SkRRect::MakeRectXY (SkRect::MakeLTRB (0.5f, top, 0.5f + side, top + side), 2.0f, 2.0f), stroke);
            }
            if (look.on)
            {
                // The tick's own box is x 6.33815..13.66185, y 0..10; it is
                // stretched, proportions not kept, over the box below.
                const auto to = SkRect::MakeXYWH (4.5f, top + 5.0f, std::max (side - 8.0f, 0.0f), std::max (side - 10.0f, 0.0f));
                // With side 13.2 the target box is 5.2 by 3.2. The clamps to 0 above keep a small
                // button from getting a mirrored tick.
                constexpr float fromLeft = 6.33815f, fromWidth = 13.66185f - 6.33815f, fromHeight = 10.0f;
                SkPoint stretched[std::size (tickPoints)];
                // Only x needs a shift, since the tick's y already starts at 0. The point
                // (13.66185, 0.7052) lands on the right edge, about 7 % down.
                for (std::size_t i = 0; i < std::size (tickPoints); ++i)
                    stretched[i] = { to.fLeft + (tickPoints[i].fX - fromLeft) * to.width() / fromWidth,
                                     to.fTop + tickPoints[i].fY * to.height() / fromHeight };
                SkPath tick;
                tick.addPoly (stretched, int (std::size (stretched)), true);
                SkPaint tickPaint;
                tickPaint.setAntiAlias (true);
                tickPaint.setColor (skColour (colourOf (ToggleButton::tickColourId)));
                canvas.drawPath (tick, tickPaint);
            }
            break;
        }
    }
}

void NXFTextButton::Painter::paintContent (SkCanvas& canvas, const Data& look, const ButtonData& content, float width, float height)
{
    const int saved = canvas.save();
    const float alpha = look.stateAlpha * look.flashAlpha;
    // The layer makes overlapping parts fade as one picture instead of showing through each other.
    // It is skipped when there is neither fading nor shadow, as it costs an extra buffer. The two
    // alphas multiply: state 0.5 at the flash's lowest point gives 0.175.
    if (alpha != 1.0f || look.shadow)
    {
        SkPaint layerPaint;
        if (look.shadow)
        {
            const float sigma = SkBlurMask::ConvertRadiusToSigma (1.0f);
            // A null input applies the filter to the layer's own content. With no offset, the blur
            // shows as a soft halo on all sides.
            layerPaint.setImageFilter (SkImageFilters::DropShadow (0.0f, 0.0f, sigma, sigma, 0x2B000000u, nullptr));
        }
        if (alpha != 1.0f)
            layerPaint.setAlpha (SkColorGetA (SkColor4f { 0.0f, 0.0f, 0.0f, alpha }.toSkColor()));
        canvas.saveLayer (nullptr, &layerPaint);
    }

    canvas.save();
    canvas.translate (look.contentOffset[0], look.contentOffset[1]);
    const float scale = 1.0f + look.popScale; // popScale here already carries the bump

    // Content is tried in the order text, drawing, paragraph, and the first one set is the one
    // drawn.
    if (content.text != nullptr)
    {
        content.text->draw (&canvas, { 0.0f, 0.0f }, width, height, scale);
    }
    else if (content.drawing != nullptr)
    {
        // Element paths are in element-local coordinates: only the size of the
        // union centres the drawing.
        Rectangle<float> area;
        bool any = false;
        for (const auto& element : content.drawing->elements)
        {
            auto box = element.bounds;
            // An element without stored bounds is measured from its outline; if that has no area
            // either, it does not count towards the size.
            if (! (box.getWidth() > 0.0f && box.getHeight() > 0.0f))
                box = element.outline.getBounds();
            if (! (box.getWidth() > 0.0f && box.getHeight() > 0.0f))
                continue;
            area = any ? area.getUnion (box) : box;
            any = true;
        }
        canvas.save();
        // Scales the drawing and centres the result. For width 100, a drawing 40 wide and scale
        // 1.1, the offset is 50 - 22 = 28, so a drawing that starts at x 0 covers 28 to 72.
        canvas.concat (SkMatrix::MakeAll (scale, 0.0f, width * 0.5f - scale * area.getWidth() * 0.5f, 0.0f, scale,
                                          height * 0.5f - scale * area.getHeight() * 0.5f, 0.0f, 0.0f, 1.0f));
        content.drawing->draw (canvas);
        canvas.restore();
    }
    else if (content.paragraph != nullptr)
    {
        // Moving the centre to the origin before scaling makes the content grow evenly on all
        // sides; scaling alone would push it right and down.
        if (scale != 1.0f)
        {
            canvas.translate (width * 0.5f, height * 0.5f);
            canvas.scale (scale, scale);
            canvas.translate (-width * 0.5f, -height * 0.5f);
        }
        content.paragraph->paint (&canvas, 1, 1, 0.0f, 0.0f, width, height);
    }

    // Closes the layer too, if there is one, along with the inner save.
    canvas.restoreToCount (saved);
}

// --- Button ------------------------------------------------------------------

NXFTextButton::NXFTextButton (std::uint32_t buttonValue, std::uint32_t stateCount)
    : value (buttonValue), numStates (stateCount < 2 ? 1u : stateCount)
{
    // JUCE's own focus grab is off because mouseDown() decides where the focus goes.
    setMouseClickGrabsKeyboardFocus (false);
    // numStates is at least 1 even when 0 was asked for, so states[0] exists and the modulo in
    // click() has a valid divisor.
    states.assign (numStates, nullptr);
    stateAlphas.assign (numStates, 1.0f);

    // With a single state the index stays 0, which counts as off, so the on colours matter from
    // two states up.
    const bool multiState = numStates >= 2;
    setColour (offFillColourId, 0x00000000u);
    setColour (offOutlineColourId, 0x00000000u);
    setColour (onFillColourId, multiState ? 0x66000000u : 0x00000000u);
    setColour (onOutlineColourId, multiState ? 0x40000000u : 0x00000000u);
    setColour (hoverFillColourId, 0x1A000000u);
    setColour (hoverOutlineColourId, 0x00000000u);

    painter = std::make_shared<Painter> (*this);
    // This push comes before setPainter(), so data has been published by the time the render
    // thread can reach the painter.
    painter->data.push();
    setPainter (painter);

    std::atomic_store (&painter->shownData, states[0]);
    painter->data.staging.stateAlpha = stateAlphas[0];
    painter->data.staging.flashAlpha = 1.0f;
    painter->data.push();

    auto& pop = painter->animators[0];
    pop.setDuration (125.0f);
    pop.start(); // snaps: a new button shows its state without a pop
    auto& flashAnimator = painter->animators[1];
    flashAnimator.setDuration (500.0f);
    // Cleared so that the first flash() animates instead of snapping as the pop does above.
    flashAnimator.snapNextStart = false;
    flashAnimator.changedSignal.connect (&NXFTextButton::announceFlashEnd, this);

    needsUpdate = true;
}

NXFTextButton::~NXFTextButton() = default;

void NXFTextButton::setColour (std::int32_t id, std::uint32_t argb)
{
    scaffold->setColour (id, argb);
    // Storing a colour requests no repaint by itself; this flag makes the next updatePainter() do
    // so.
    needsUpdate = true;
}

std::unique_ptr<NXFTextLine> NXFTextButton::makeTextLine (const std::string& text, const NXFTextStyle& style)
{
    auto line = std::make_unique<NXFTextLine>();
    line->opacity = 1.0f;
    line->width = 0.0f;
    line->alignment = 0;
    addRun (*line, text, style);
    line->ready.exchange (true);
    return line;
}

void NXFTextButton::setAllButtonData (const std::string& text, const NXFTextStyle& style, bool flash)
{
    auto data = std::make_shared<ButtonData>();
    data->text = makeTextLine (text, style);
    // The states share one object until setButtonData() replaces an entry. Storing it again under
    // the current index is what hands it to the painter.
    std::fill (states.begin(), states.end(), data);
    storeButtonData (currentIndex, std::move (data), flash);
}

void NXFTextButton::setButtonData (std::uint32_t index, const std::string& text, const NXFTextStyle& style, bool flash)
{
    if (index >= states.size())
        return;
    auto data = std::make_shared<ButtonData>();
    data->text = makeTextLine (text, style);
    storeButtonData (index, std::move (data), flash);
}

void NXFTextButton::storeButtonData (std::uint32_t index, std::shared_ptr<ButtonData> data, bool flash)
{
    jassert (index < numStates);
    if (index >= states.size())
        return;
    // This copy must come before the move below, which empties data.
    states[index] = data;
    if (index == currentIndex)
        std::atomic_store (&painter->shownData, std::move (data));
    if (flash)
        painter->animators[0].start();
    needsUpdate = true;
}

void NXFTextButton::setButtonDataIndex (std::uint32_t index, bool flash)
{
    if (index >= numStates)
        return;
    // Despite its name, the parameter starts the pop (animator 0); flash() starts animator 1. This
    // stands before the test for an unchanged index, so a button with one state still pops on a
    // click.
    if (flash)
        painter->animators[0].start();
    if (index == currentIndex)
        return;

    currentIndex = index;
    std::atomic_store (&painter->shownData, states[index]);
    // Index 0 is off and the rest are on: a button with three states goes off, on, on.
    painter->data.staging.on = index != 0;
    painter->data.staging.stateAlpha = stateAlphas[index];
    painter->data.push();
    followInactiveStates();
    needsUpdate = true;
}

void NXFTextButton::markStateZeroInactive()
{
    if (std::find (inactiveStates.begin(), inactiveStates.end(), 0) == inactiveStates.end())
        inactiveStates.push_back (0);
    followInactiveStates();
    needsUpdate = true;
}

void NXFTextButton::followInactiveStates()
{
    // An inactive state takes no mouse clicks, neither for the button nor for its children.
    // setButtonDataIndex() calls this again after a change, which turns clicks back on in an
    // active state.
    const bool inactive = std::find (inactiveStates.begin(), inactiveStates.end(), std::int32_t (currentIndex)) != inactiveStates.end();
    setInterceptsMouseClicks (! inactive, ! inactive);
}

void NXFTextButton::flash()
{
    painter->animators[1].start();
}

void NXFTextButton::setFlashRepeats (std::int32_t repeatLimit, std::int32_t repeatStep)
{
    painter->animators[1].repeatLimit = repeatLimit;
    painter->animators[1].repeatStep = repeatStep;
}

void NXFTextButton::click()
{
    // Three toggling states run 0, 1, 2, 0. Without toggling the index stays and the click just
    // pops and signals. The signal carries the index after the change.
    const auto next = toggles ? (currentIndex + 1) % numStates : currentIndex;
    setButtonDataIndex (next, true);
    clickedSignal (currentIndex, value);
}

void NXFTextButton::hideTooltip()
{
    if (tooltipShown)
    {
        // The text is set only while the tooltip may show; mouseEnter() puts it back from
        // pendingTooltip.
        setTooltip ({});
        tooltipShown = false;
    }
}

void NXFTextButton::mouseDown (const MouseEvent& event)
{
    // A press on a button that takes no focus still takes it from a text field elsewhere: the
    // editor gets it if it accepts focus, otherwise the present holder gives it up.
    if (! (getWantsKeyboardFocus() && isEnabled()))
    {
        if (auto* editor = findParentComponentOfClass<AudioProcessorEditor>())
        {
            if (editor->getWantsKeyboardFocus() && editor->isEnabled())
                editor->grabKeyboardFocus();
            else if (auto* focused = Component::getCurrentlyFocusedComponent())
                focused->giveAwayKeyboardFocus();
        }
    }

    // The hover tint stays on here; mouseExit() or popupMenuClosed() removes it.
    mouseOver = false;
    hideTooltip();

    if (event.mods.isPopupMenu())
    {
        NXFComponent::mouseDown (event);
        return;
    }

    // With the button flags gone, the rest is compared exactly: command alone is a command click,
    // but command with shift is an ordinary one.
    const auto mods = event.mods.withoutMouseButtons().getRawFlags();
    if (mods == ModifierKeys::commandModifier)
        commandClickedSignal (value);
    else if (mods == ModifierKeys::altModifier)
        altClickedSignal (value);
    else
        click();
}

bool NXFTextButton::keyPressed (const KeyPress& key)
{
    if (isEnabled() && key.getKeyCode() == KeyPress::returnKey)
    {
        click();
        return true;
    }
    // Handled even when the button is disabled. Shift alone reverses the direction, and returning
    // true keeps JUCE from moving the focus a second time.
    if (key.getKeyCode() == KeyPress::tabKey)
    {
        moveKeyboardFocusToSibling (key.getModifiers().getRawFlags() != ModifierKeys::shiftModifier);
        return true;
    }
    if (key.getTextCharacter() == '`')
    {
        moveKeyboardFocusToSibling (false);
        return true;
    }
    return false;
}

void NXFTextButton::mouseEnter (const MouseEvent&)
{
    painter->data.staging.hover = true;
    painter->data.push();
    if (handCursor)
        setMouseCursor (MouseCursor::PointingHandCursor);
    mouseOver = true;
    if (tooltipEnabled && ! tooltipShown)
    {
        setTooltip (pendingTooltip);
        tooltipShown = true;
    }
    needsUpdate = true;
}

void NXFTextButton::mouseExit (const MouseEvent&)
{
    // Leaving the button and closing a menu need the same clean-up: no tooltip, no hover tint, the
    // default cursor.
    popupMenuClosed();
}

void NXFTextButton::popupMenuClosed()
{
    hideTooltip();
    mouseOver = false;
    painter->data.staging.hover = false;
    painter->data.push();
    setMouseCursor (MouseCursor());
    needsUpdate = true;
}

void NXFTextButton::focusGained (FocusChangeType)
{
    // The painter takes the focus from the Scaffold, so a repaint request is enough.
    needsUpdate = true;
}

void NXFTextButton::focusLost (FocusChangeType)
{
    needsUpdate = true;
}

void NXFTextButton::resized()
{
    // A button without area has nothing to pop.
    const auto area = std::int64_t (getWidth()) * getHeight();
    // The larger the button, the smaller the relative growth: 40 by 40 gives 0.125 and 100 by 100
    // gives 0.05, so square content filling the button grows by 5 units at the peak in both cases.
    painter->data.staging.popScale = area > 0 ? 5.0f / std::sqrt (float (area)) : 0.0f;
    painter->data.push();
}

bool NXFTextButton::updatePainter (bool force)
{
    bool changed = needsUpdate || force;
    // A running animation asks for a repaint at each call, because paint() is what advances it;
    // without this it would stop after one frame.
    for (const auto& animator : painter->animators)
        changed = changed || animator.running.load();
    if (changed)
        needsUpdate = false;

    auto& flashAnimator = painter->animators[1];
    if (flashAnimator.running.load())
    {
        // Unlike the pop, which paint() works out itself, the flash alpha is computed here from
        // the progress reached so far and travels with the pushed data.
        painter->data.staging.flashAlpha = Painter::flashAlpha (flashAnimator.progress.load());
        painter->data.push();
        changed = true;
    }

    for (auto& animator : painter->animators)
    {
        // The exchange clears the flag while reading it, so an end is announced once, and from
        // this method rather than from the painter. For animator 1 the signal leads to
        // announceFlashEnd().
        if (animator.finished.exchange (false))
            animator.changedSignal();
        animator.snapNextStart.exchange (false);
        animator.restartRequested.exchange (false);
    }

    // Raised after the pushes above, so a render that sees the flag finds the new look.
    if (changed)
        scaffold->dirty.exchange (true);
    return changed;
}

void NXFTextButton::announceFlashEnd()
{
    flashFinishedSignal (value);
}
} // namespace juce
