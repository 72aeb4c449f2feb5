/*
 * Joins two sliders, one above the other, into a range and draws the band between their thumbs. A
 * resize, a press or release, a loss of focus or a move of the low thumb only raises the changed
 * flag. updatePainter takes that flag, updates both ends, then derives the band, the stems and the
 * focus ring from the two thumb centres and pushes them to the painter. Arrow keys and key-ups
 * that reach the pair are passed on to both ends.
 */
#include "ui/controls/NXFRangeControl.h"

#include "framework/NXFAudioParameter.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "product/ParameterTable.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/render/UnitToByte.h"

#include <algorithm>
#include <cmath>

namespace juce
{
namespace
{
constexpr float ringOutset = 2.5f;
constexpr float labelBand = 11.0f;
} // namespace

NXFRangeControl::NXFRangeControl (NXFAudioParameter* lowParameter, std::uint32_t lowIndex, NXFAudioParameter* highParameter,
                                  std::uint32_t highIndex)
    : NXFFocusRing (static_cast<std::int32_t> (lowIndex))
{
    editFocusRing ([] (Data& d) { d.outset = ringOutset; });

    addKeyListener (this);
    ignoreKeyRepeats = NXFSlider::optionsFor (lowIndex).ignoreKeyRepeats;

    lowEnd = std::make_shared<NXFSlider> (lowParameter, lowIndex, NXFSlider::lowEnd,
                                          static_cast<std::uint32_t> (kParameterDescriptors.at (lowIndex).handleExtent));
    highEnd = std::make_shared<NXFSlider> (highParameter, highIndex, NXFSlider::highEnd,
                                           static_cast<std::uint32_t> (kParameterDescriptors.at (highIndex).handleExtent));
    addAndMakeVisible (lowEnd.get());
    addAndMakeVisible (highEnd.get());

    lowEnd->thumbMoved.connect (&NXFRangeControl::markChanged, this);
    lowEnd->enablementChangedSignal.connect (&NXFRangeControl::applyClickInterception, this);
    // Run once by hand, since the signal reports only later changes.
    applyClickInterception();

    // A press on the range control's own area (the band) reaches both ends.
    addMouseListener (lowEnd.get(), false);
    // With false, events from nested components are left out, so a press on one end is not also
    // delivered to the other through the pair.
    addMouseListener (highEnd.get(), false);

    setWantsKeyboardFocus (true);

    // The painter shares ownership of the low end's painter, because it draws that painter's
    // artwork as the pair's own.
    painter = std::make_shared<Painter> (*this, lowEnd->getPainter());
    painter->mover.staging = {};
    painter->mover.push();
    setPainter (painter);
    updatePainter (true);
}

NXFRangeControl::~NXFRangeControl()
{
    removeKeyListener (this);
    // Removed here, while the two ends still exist; members are destroyed only after this body.
    removeMouseListener (lowEnd.get());
    removeMouseListener (highEnd.get());
}

// Only raises a flag, so several moves between two ticks cost one redraw.
void NXFRangeControl::markChanged()
{
    changed.store (true);
}

// The second argument covers the child components, so one disabled end takes the mouse away from
// both.
void NXFRangeControl::applyClickInterception()
{
    const bool usable = lowEnd->isEnabled() && highEnd->isEnabled();
    setInterceptsMouseClicks (usable, usable);
}

// ---- layout

void NXFRangeControl::resized()
{
    // The ends meet at the middle of the low end's track. A track at y 20 of height 4 splits at
    // 22, so in a control 60 high the low end gets 0 to 22 and the high end 22 to 60. The max
    // calls keep heights from going negative while the control is shorter than the split.
    const Rect track = lowEnd->getGeometry().track;
    const float divide = track.y + track.height / 2.0f;
    const int split = static_cast<int> (divide);
    lowEnd->setBounds (0, 0, getWidth(), std::max (0, split));
    highEnd->setBounds (0, split, getWidth(), std::max (0, static_cast<int> (static_cast<float> (getHeight()) - divide)));
    changed.store (true);
}

// ---- the mouse

void NXFRangeControl::mouseDown (const MouseEvent& e)
{
    if (ControlInput::isPopupClick (e.mods))
    {
        // The event is converted to the parent's coordinates. pressed stays untouched, so the
        // matching mouseUp changes nothing unless a press was already open.
        if (auto* parent = getParentComponent())
            parent->mouseDown (e.getEventRelativeTo (parent));
        return;
    }
    if (! pressed.exchange (true))
        changed.store (true);
}

void NXFRangeControl::mouseUp (const MouseEvent&)
{
    if (pressed.exchange (false))
        changed.store (true);
}

// ---- keys and focus

bool NXFRangeControl::keyDown (const KeyRecord& record)
{
    const int code = record.getKeyCode();
    if (code == KeyPress::escapeKey)
    {
        ControlInput::leaveFocusToEditor (*this);
        return true;
    }
    if (ControlInput::isArrowKey (code))
    {
        lowEnd->arrowKey (record);
        highEnd->arrowKey (record);
        return true;
    }
    if (code == KeyPress::tabKey)
    {
        // Only Shift by itself goes backwards; Shift combined with another modifier goes forwards,
        // like a plain Tab.
        const int mods = ControlInput::keyboardModifiers (record.keyPress.getModifiers());
        moveKeyboardFocusToSibling (mods != ModifierKeys::shiftModifier);
        return true;
    }
    if (record.keyPress.getTextCharacter() == '`')
    {
        moveKeyboardFocusToSibling (false);
        return true;
    }
    return false;
}

bool NXFRangeControl::keyUp (const KeyRecord& record)
{
    // Both calls are made before the results are combined; written directly as one || expression,
    // a key-up handled by the low end would never reach the high end.
    const bool low = lowEnd->keyUp (record);
    const bool high = highEnd->keyUp (record);
    return low || high;
}

// While the pair itself holds the focus, the traverser is given its two ends; otherwise the
// parent's order applies, or JUCE's default when there is no parent.
std::unique_ptr<ComponentTraverser> NXFRangeControl::createKeyboardFocusTraverser()
{
    if (hasKeyboardFocus (false))
        return std::make_unique<NXFKeyboardFocusTraverser> (lowEnd.get(), highEnd.get());
    if (auto* parent = getParentComponent())
        return parent->createKeyboardFocusTraverser();
    return std::make_unique<KeyboardFocusTraverser>();
}

void NXFRangeControl::focusGained (FocusChangeType cause)
{
    // Given the focus by a program rather than by a click or Tab: pass it on.
    if (cause == focusChangedDirectly)
        ControlInput::leaveFocusToEditor (*this);
}

void NXFRangeControl::focusLost (FocusChangeType)
{
    // Key changes after this go to whichever component has the focus next, so held keys get their
    // key-ups now, and keyUp hands them to both ends.
    releaseAllKeys();
    changed.store (true);
}

// ---- the tick

bool NXFRangeControl::updatePainter (bool force)
{
    // A focused pair is refreshed on every tick, changed or not.
    const bool f = force || hasKeyboardFocus (false);
    // Taken before the thumbs are read, so a move that arrives during the update raises the flag
    // again for the next tick.
    const bool wasChanged = changed.exchange (false);
    // The pair's art is the low end's: whatever an end published (a new
    // theme or language among it) is redrawn here too.
    const bool lowPublished = lowEnd->updatePainter (f);
    // Kept apart from the low end's call, since short-circuiting would skip this end whenever the
    // low one had published.
    const bool highPublished = highEnd->updatePainter (f);

    auto lowPainter = lowEnd->getPainter();
    const bool ran = f || wasChanged || lowPublished || highPublished;
    if (ran)
    {
        auto& d = painter->mover.staging;
        const Point<float> lowPoint = lowEnd->thumbCentre();
        const Point<float> highPoint = highEnd->thumbCentre();
        const Rect track = lowEnd->getGeometry().track;
        // Centres the 11 pixel band on the track: for y 20 and height 4 the middle is 22, so the
        // band runs from 16.5 to 27.5.
        const float m = track.y + track.height / 2.0f - labelBand / 2.0f;
        d.lowX = lowPoint.x;
        d.lowY = lowPoint.y;
        d.highX = highPoint.x;
        d.highY = highPoint.y;
        d.left = lowPoint.x;
        d.top = m;
        d.right = highPoint.x;
        d.bottom = m + labelBand;
        const auto theme = lowPainter->mover.staging.theme;
        d.colour = accentArgb (lowEnd->getDescriptor(), theme);
        const auto colour = accentRingColour (lowEnd->getDescriptor(), theme);
        // With equal or crossed thumbs the ring is hidden and its old geometry is left as it was,
        // so no zero or negative width is stored.
        const bool apart = highPoint.x > lowPoint.x;
        editFocusRing ([&] (Data& ring) {
            if (apart)
            {
                ring.x = lowPoint.x;
                ring.y = m;
                ring.width = highPoint.x - lowPoint.x;
                ring.height = labelBand;
                ring.cornerRadius = 0.0f;
                ring.colour = colour;
            }
            ring.visible = apart;
        });
        // Pushed once every field is filled in, and before the scaffold is marked dirty, so a
        // redraw that follows finds the new data.
        painter->mover.push();
        scaffold->dirty.store (true);
    }

    // The whole pair fades with the low end's dim: 0 gives full opacity and 1 gives 0.4, about 102
    // of 255. Comparing bytes avoids a setAlpha call for differences too small to show. This runs
    // even when nothing was redrawn.
    const std::uint8_t alpha = unitToByte (1.0f - 0.6f * lowPainter->mover.staging.dim);
    if (unitToByte (getAlpha()) != alpha)
        setAlpha (static_cast<float> (alpha) / 255.0f);
    return ran;
}

// ---- the painter

NXFRangeControl::Painter::Painter (NXFRangeControl& owner, std::shared_ptr<NXFControl::Painter> lowPainter)
    : PainterBase (owner, 0), lowEndPainter (std::move (lowPainter))
{
}

void NXFRangeControl::Painter::paint (SkCanvas* canvas)
{
    if (canvas == nullptr)
        return;
    const Data& d = mover.read();

    // The ends draw no artwork of their own: the pair's is drawn once, here.
    NXFControl::Painter::loadArt (*lowEndPainter);
    // Background first, then labels, so that the band, edges and stems drawn later lie over both.
    lowEndPainter->backgroundArt.draw (*canvas);
    lowEndPainter->labelArt.draw (*canvas);

    const Colour colour (d.colour);
    // Sorting the edges keeps the rectangle valid when the thumbs have crossed: left 80 and right
    // 50 still fill 50 to 80.
    const SkRect band = SkRect::MakeLTRB (std::min (d.left, d.right), std::min (d.top, d.bottom), std::max (d.left, d.right),
                                          std::max (d.top, d.bottom));
    SkPaint fill;
    fill.setAntiAlias (true);
    // SkColorSetA replaces the alpha left by the overlay, so the lightened accent is laid on at
    // 0x40, about a quarter.
    fill.setColor (SkColorSetA (colour.overlaidWith (Colours::white.withAlpha (0.5f)).getARGB(), 0x40));
    canvas->drawRect (band, fill);

    SkPaint edges;
    edges.setAntiAlias (true);
    edges.setStyle (SkPaint::kStroke_Style);
    // Width 0 is Skia's hairline, which stays one pixel wide at any scale.
    edges.setStrokeWidth (0.0f);
    edges.setColor (SkColorSetA (colour.overlaidWith (Colours::white.withAlpha (0.25f)).getARGB(), 0x59));
    canvas->drawLine (d.left, d.top, d.right, d.top, edges);
    canvas->drawLine (d.left, d.bottom, d.right, d.bottom, edges);

    SkPaint stems;
    stems.setAntiAlias (true);
    stems.setStyle (SkPaint::kStroke_Style);
    stems.setStrokeWidth (2.0f);
    const Colour stemColour = colour.overlaidWith (Colour (0xFF808080u).withAlpha (0.35f));
    stems.setColor (stemColour.getARGB());
    // left equals lowX and right equals highX, so both stems are vertical. The low stem starts
    // just past the bottom edge and the high one just past the top, so a low thumb above the band
    // and a high thumb below it each get a stem across its full height.
    canvas->drawLine (d.left, d.bottom + 0.5f, d.lowX, d.lowY, stems);
    canvas->drawLine (d.right, d.top - 0.5f, d.highX, d.highY, stems);
}
} // namespace juce
