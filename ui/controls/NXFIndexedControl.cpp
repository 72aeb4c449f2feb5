/*
 * Lets a user step a parameter through numbered values by click, arrow key or popup list, and
 * paints the current value as art or as a text label. Input handlers end in increment, decrement
 * or setParameterValue, bracketed by a parameter gesture where one is opened; a list reports back
 * later through valueListClosed. The painter turns the displayed value into the same index and
 * keeps the loaded art until value, language or theme changes. Control and painter share the hover
 * zone and the animation channels: 0 for the value, 2 for the press pulse, 4 for the arrow
 * highlight.
 */
#include "ui/controls/NXFIndexedControl.h"

#include "framework/NXFAudioParameter.h"
#include "framework/NXFParameterValueText.h"
#include "platform/skia/SkBlurMask.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkMaskFilter.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRRect.h"
#include "product/NXFLanguage.h"
#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/Latin1Text.h"
#include "ui/controls/ControlSteps.h"
#include "ui/render/NXDrawingData.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXDrawingTranslations.h"
#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFDrawableCustomComponent.h"
#include "ui/render/NXFParagraph.h"
#include "ui/render/NXFShapedText.h"
#include "ui/render/NXFTextRun.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace juce
{
namespace
{
constexpr float valueEaseMs = 250.0f;
constexpr float pressPulseMs = 125.0f;
constexpr float arrowEaseMs = 250.0f;
// Compared with a strict "greater than" in mouseUp and keyUp: a press of 251 ms pulses again on
// release, one of 250 ms does not.
constexpr std::int64_t longPressMs = 250;
// A list dismissed this soon after the press that opened it was dismissed by
// the second click of a double-click.
constexpr std::int64_t doubleClickResetMs = 500;
constexpr int listItemHeight = 22;
constexpr std::uint32_t foregroundColourId = 0x3000005;
constexpr float pi = 3.14159265358979f;

ParameterKind kindOf (const ParameterDescriptor& d)
{
    return d.controlKind;
}

// These kinds open the list from the middle of the control and step from the arrow zones at its
// sides; mouse, Return key and hover handling branch on this.
bool isListKind (const ParameterDescriptor& d)
{
    return kindOf (d) == ParameterKind::arrowChoice || kindOf (d) == ParameterKind::insetArrowChoice;
}

int keyboardMods (const ModifierKeys& mods)
{
    return ControlInput::keyboardModifiers (mods);
}

// One presenter is shared by every control through the function's static. A member left empty
// falls back to PopupMenu in showList and dismissAllLists.
NXFIndexedControl::ListPresenter& presenterSeam()
{
    static NXFIndexedControl::ListPresenter presenter;
    return presenter;
}

// Whatever shows the list must call done with 0 for a dismissal and the item ID for a choice,
// because valueListClosed tells the two apart by that number.
void showList (PopupMenu&& menu, const PopupMenu::Options& options, std::function<void (int)> done)
{
    auto& seam = presenterSeam();
    if (seam.show)
        seam.show (std::move (menu), options, std::move (done));
    else
        menu.showMenuAsync (options, std::move (done));
}

void dismissAllLists()
{
    auto& seam = presenterSeam();
    if (seam.dismissAll)
        seam.dismissAll();
    else
        PopupMenu::dismissAllActiveMenus();
}

// An element whose stored bounds lack a width or a height is measured by its path instead, so it
// still counts when the art is centred.
Rectangle<float> elementBox (const NXDrawingElement& e)
{
    if (e.bounds.getWidth() > 0.0f && e.bounds.getHeight() > 0.0f)
        return e.bounds;
    const SkRect b = e.path.getBounds();
    return { b.fLeft, b.fTop, b.width(), b.height() };
}

} // namespace

// ---- value art

void loadValueArt (NXDrawingLayer& layer, const std::shared_ptr<NXDrawingJSON>& drawing, std::uint32_t index,
                   int valueIndex, int language, int theme)
{
    // Cleared first, so each early return leaves an empty layer, which paintFace and
    // buildValueList take as the signal to show text.
    layer = {};
    if (drawing == nullptr)
        return;
    std::string code = "en";
    if (language != 0)
    {
        // The merge has to come before the snapshot below, which is what the lookup reads.
        mergeTranslations (*drawing);
        // The range check keeps a number outside 0 to 12 from being cast to a Language, and the
        // null check matters because a std::string must not be built from a null pointer.
        const char* c = language >= 0 && language <= 12 ? NXFLanguage::languageCode (static_cast<NXFLanguage::Language> (language)) : "";
        code = c != nullptr ? c : "";
    }
    const std::string style = theme == 1 ? "dark" : "default";
    // The snapshot stays in a local because entry and elements are references that must remain
    // valid until parseLayer has read them.
    const auto document = drawing->snapshot();
    const nlohmann::json& entry =
        NXDrawingJSON::find (*document, { "param-string-translations", std::to_string (index), std::to_string (valueIndex) });
    if (! entry.is_object())
        return;
    const auto found = entry.find (code);
    // An entry without art in the requested language falls back to its English art.
    const nlohmann::json& elements = found != entry.end() ? *found : NXDrawingJSON::find (entry, { "en" });
    layer = NXDrawingData::parseLayer (elements, style, std::set<int> {});
}

// ---- construction

NXFControl::Options NXFIndexedControl::defaultOptions (std::uint32_t index)
{
    // This runs while the base class's arguments are being built, so the descriptor comes from the
    // table by index; the descriptor member does not exist yet.
    const ParameterDescriptor& d = kParameterDescriptors.at (index);
    Options o;
    o.entryMode = d.momentary == 1 ? 0 : 2;
    o.wrapAtEnds = true;
    o.gestureOnMouseDown = false;
    o.invertWheel = true;
    o.ignoreKeyRepeats = true;
    acceptTapsIfTempoSynced (o, d);
    return o;
}

NXFIndexedControl::NXFIndexedControl (NXFAudioParameter* parameterToUse, std::uint32_t indexToUse)
    : NXFControl (parameterToUse, indexToUse, defaultOptions (indexToUse))
{
    const Rect& f = descriptor.faceBounds;
    faceRect = { f.x, f.y, f.width, f.height };
    // The anchor is the area the list is placed against: the face plus 6 units above and below. A
    // face at y 10 with height 20 gives y 4 and height 32. The limits keep width and height from
    // going negative.
    anchor.setBounds (static_cast<int> (f.x), static_cast<int> (f.y) - 6, std::max (static_cast<int> (f.width), 0),
                      std::max (static_cast<int> (f.height), -12) + 12);
    addChildComponent (anchor);

    // Inset arrows lie inside the face, so their zones reach 22 units into it instead of 12. With
    // a face at x 20, 100 wide, and a reach of 12, the left zone covers 0 to 32 and the right one
    // 108 to 140.
    const float a = kindOf (descriptor) == ParameterKind::insetArrowChoice ? 22.0f : 12.0f;
    const float h = descriptor.bounds.height;
    leftZone = { 0.0f, 0.0f, f.x + a, h };
    rightZone = { f.x + f.width - a, 0.0f, f.x + a, h };

    // The painter receives faceRect as an argument, so faceRect has to be set before this point.
    indexedPainter = std::make_shared<ControlPainter> (*this, Painter::numChannels, kParameterDescriptors.at (index),
                                                       displayedValue.load(), faceRect);
    installPainter (indexedPainter);

    // A negative outset means the ring keeps the one it has. The first matching case wins: a
    // control 30 high with a face 24 high leaves 6, which is under 10, and gets 2 unless an
    // earlier case applies.
    float outset = -1.0f;
    if (descriptor.controlStyle == 5)
        outset = 0.0f;
    else if (descriptor.controlStyle == 0 && descriptor.valueClass == ValueClass::onOff)
        outset = 1.0f;
    else if (h - f.height < 10.0f)
        outset = 2.0f;
    const auto colour = accentRingColour (descriptor, indexedPainter->mover.staging.theme);
    const float radius = descriptor.cornerRadius;
    editFocusRing ([&] (Data& d) {
        if (outset >= 0.0f)
            d.outset = outset;
        d.colour = colour;
        d.x = f.x;
        d.y = f.y - (liftsRing (d.flags) ? 1.0f : 0.0f);
        d.width = f.width;
        d.height = f.height;
        d.cornerRadius = radius;
        d.visible = true;
    });

    if (descriptor.noValueAnimation != 0)
        indexedPainter->animators.at (0).startFromZero = false;

    updateCursor();
    refreshEnabledState();
    valueChanged();
    updatePainter (true);
}

NXFIndexedControl::~NXFIndexedControl()
{
    indexedPainter.reset();
    // The anchor is a member, so it is taken out of the child list before the members are
    // destroyed.
    removeChildComponent (&anchor);
}

void NXFIndexedControl::setListPresenterForTesting (ListPresenter presenter)
{
    presenterSeam() = std::move (presenter);
}

// Works from displayedValue, the value on show, so the tick in the list and the tooltip agree with
// the face.
int NXFIndexedControl::currentValueIndex() const
{
    return static_cast<int> (ControlSteps::quantiseToStep (index, 0, fromNormalised (index, displayedValue.load())));
}

// ---- mouse

void NXFIndexedControl::beginMouseGesture()
{
    // The flag limits a press to one open pointer gesture however often it steps, and tells
    // mouseUp that there is one to end.
    if (parameter != nullptr && ! mouseGestureOpen)
    {
        parameter->beginGesture (NXFAudioParameter::pointerGesture);
        mouseGestureOpen = true;
    }
}

// Zone 0 is neither arrow, 1 the left and 2 the right, the same numbers paintFace compares with
// its arrow index. Only a real change restarts the highlight, so moving within a zone does not.
void NXFIndexedControl::setHoverZone (int zone)
{
    if (indexedPainter->hoverZone.exchange (zone) != zone)
    {
        indexedPainter->startChannel (4);
        needsPush.store (true);
    }
}

void NXFIndexedControl::mouseDown (const MouseEvent& e)
{
    const int mods = keyboardMods (e.mods);
    // The shared handlers go first, and a press that either of them takes causes no step and opens
    // no list here.
    if (! handleMouseDown (e) && ! handleModifierClick (mods))
    {
        const auto kind = kindOf (descriptor);
        // The gesture is opened before the value changes, so that the change falls inside it.
        const auto step = [this, &e] (bool up) {
            beginMouseGesture();
            const ModifierKeys keys (keyboardMods (e.mods));
            if (up)
                increment (keys);
            else
                decrement (keys);
        };
        bool handled = false;
        if (kind == ParameterKind::cyclingChoice)
        {
            // With style 0 a press anywhere steps up. Other styles step up only on the rounded
            // face; a press beside it stays unhandled and is decided by the left or right half
            // below.
            if (descriptor.controlStyle == 0)
            {
                step (true);
                handled = true;
            }
            else
            {
                Path face;
                face.addRoundedRectangle (faceRect, descriptor.cornerRadius);
                // The 1.0 is the tolerance for flattening the curved corners, not a margin around
                // the face.
                if (face.contains (e.position, 1.0f))
                {
                    step (true);
                    handled = true;
                }
            }
        }
        else if (isListKind (descriptor))
        {
            // The right zone is tested first and wins where the two overlap on a narrow face;
            // mouseMove uses the same order, so the highlighted arrow is the one that acts.
            if (rightZone.contains (e.position))
                step (true);
            else if (leftZone.contains (e.position))
                step (false);
            else
            {
                setHoverZone (0);
                showValueList();
            }
            handled = true;
        }
        // The midpoint is cut to a whole number and must be exceeded to step up. A face at x 10,
        // 25 wide, has its middle at 22.5, cut to 22: x 22 steps down, x 22.5 steps up.
        if (! handled)
            step (e.position.x > static_cast<float> (static_cast<int> (faceRect.getX() + faceRect.getWidth() / 2.0f)));
    }

    // This runs whether or not the press was handled above, so a Shift or Command press can act
    // here and also reach the parent, with its position converted to the parent's coordinates.
    const auto& f = descriptor.forwarding;
    const auto current = ModifierKeys::currentModifiers;
    if ((f[0] != 0 || f[1] != 0 || f[2] != 0) && descriptor.momentary != 1 && (current.isShiftDown() || current.isCommandDown()))
        if (auto* parentComponent = getParentComponent())
            parentComponent->mouseDown (e.getEventRelativeTo (parentComponent));
}

void NXFIndexedControl::mouseUp (const MouseEvent& e)
{
    if (! mouseIsDown)
        return;
    // A momentary control returns to its default on release, while holding Shift leaves the value
    // as it is. The reset comes before endGesture so that it belongs to the same gesture as the
    // press.
    if (descriptor.momentary == 1 && ! e.mods.isShiftDown())
    {
        // The pulse begun by the press lasts 125 ms, so after a long hold it is over and the
        // release gets one of its own.
        if (e.eventTime.toMilliseconds() - mouseDownTime > longPressMs)
            indexedPainter->startChannel (2);
        setParameterValue (toNormalised (index, ControlSteps::quantiseToStep (index, 0, descriptor.defaultValue)));
    }
    if (mouseGestureOpen)
    {
        mouseGestureOpen = false;
        if (parameter != nullptr)
            parameter->endGesture (NXFAudioParameter::pointerGesture);
    }
    handleMouseUp (e);
}

void NXFIndexedControl::mouseMove (const MouseEvent& e)
{
    if (isListKind (descriptor))
        setHoverZone (rightZone.contains (e.position) ? 2 : leftZone.contains (e.position) ? 1 : 0);
    // The tooltip text depends on whether the pointer is over the face, so it is rebuilt only when
    // the pointer crosses the edge.
    const bool overFace = faceRect.contains (e.position);
    if (overFace != faceHover)
    {
        faceHover = overFace;
        updateTooltipText (static_cast<float> (currentValueIndex()));
    }
    NXFControl::mouseMove (e);
}

void NXFIndexedControl::mouseExit (const MouseEvent& e)
{
    if (faceHover)
    {
        faceHover = false;
        updateTooltipText (static_cast<float> (currentValueIndex()));
    }
    setHoverZone (0);
    NXFControl::mouseExit (e);
}

// ---- keys and steps

bool NXFIndexedControl::keyDown (const KeyRecord& record)
{
    if (record.getKeyCode() == KeyPress::returnKey && ! isEntryInProgress()
        && (options.entryMode == 0 || options.entryMode == 2))
    {
        // Two values need no list, so Return switches straight to the other one; the gesture
        // opened here is ended by keyUp. Otherwise Return opens a list unless one is open, and the
        // key counts as used in both cases.
        if (! isListKind (descriptor) && descriptor.valueCount == 2.0f)
        {
            if (parameter != nullptr)
                parameter->beginGesture (NXFAudioParameter::keyboardGesture);
            increment (record.keyPress.getModifiers());
        }
        else if (openListCount == 0)
        {
            showValueList();
        }
        return true;
    }
    return NXFControl::keyDown (record);
}

void NXFIndexedControl::arrowKey (const KeyRecord& record)
{
    // Auto-repeats step inside the gesture of the first press. Beginning one per repeat would
    // leave gestures open, because keyUp ends just one.
    if (parameter != nullptr && ! record.isRepeat)
        parameter->beginGesture (NXFAudioParameter::keyboardGesture);
    const int code = record.getKeyCode();
    // Up goes to the value above in the list, which is the previous one.
    if (code == KeyPress::upKey || code == KeyPress::leftKey)
        decrement (record.keyPress.getModifiers());
    else
        increment (record.keyPress.getModifiers());
}

bool NXFIndexedControl::keyUp (const KeyRecord& record)
{
    // A positive count means a key press opened a gesture that is still to be ended. Without one,
    // only arrow keys are reported as used.
    if (parameter != nullptr && parameter->gestureCounts.at (NXFAudioParameter::keyboardGesture) > 0)
    {
        if (descriptor.momentary == 1 && ! record.keyPress.getModifiers().isShiftDown())
            setParameterValue (toNormalised (index, ControlSteps::quantiseToStep (index, 0, descriptor.defaultValue)));
        parameter->endGesture (NXFAudioParameter::keyboardGesture);
        if (record.eventTime - record.pressTime > longPressMs)
            indexedPainter->startChannel (2);
        return true;
    }
    return ControlInput::isArrowKey (record.getKeyCode());
}

void NXFIndexedControl::increment (const ModifierKeys& mods)
{
    NXFControl::increment (mods);
    indexedPainter->startChannel (2);
}

void NXFIndexedControl::decrement (const ModifierKeys& mods)
{
    NXFControl::decrement (mods);
    indexedPainter->startChannel (2);
}

// An open list is shown again so that its tick follows the new value. The list it replaces still
// reports its closing, which the generation number in showValueList sorts out.
void NXFIndexedControl::valueChanged()
{
    updateTooltipText (static_cast<float> (currentValueIndex()));
    if (openListCount > 0)
        showValueList();
}

void NXFIndexedControl::updateTooltipText (float valueIndex)
{
    const auto v = static_cast<long> (valueIndex);
    // An index of -1 stands for a pointer that is off the face.
    const String text = tooltipText (faceHover ? v : -1);
    if (text == pendingTooltip)
        return;
    pendingTooltip = text;
    // While no tooltip is shown the text is only kept in pendingTooltip.
    if (tooltipShown)
        setTooltip (pendingTooltip);
}

// ---- the value list

PopupMenu NXFIndexedControl::buildValueList() const
{
    PopupMenu menu;
    const int current = currentValueIndex();
    const auto& staging = indexedPainter->mover.staging;
    const auto colour = scaffold->findColour (static_cast<std::int32_t> (foregroundColourId));
    // The upper limit is included: a maxValue of 3 gives the values 0 to 3.
    for (int i = 0; static_cast<float> (i) <= descriptor.maxValue; ++i)
    {
        // Excluded values are left out entirely, while values that are merely not allowed at
        // present appear disabled. IDs follow the value and not the row, so leaving out value 1 of
        // 0 to 3 gives IDs 1, 3 and 4.
        if (parameter != nullptr && parameter->hasExcludedValueFlags && static_cast<std::size_t> (i) < parameter->excludedValueFlags.size()
            && parameter->excludedValueFlags[static_cast<std::size_t> (i)])
            continue;
        const bool enabled = parameter == nullptr || parameter->isValueAllowed (static_cast<float> (i));
        NXDrawingLayer art;
        loadValueArt (art, drawing, index, i, staging.language, staging.theme);
        if (! art.empty() && descriptor.listShowsArt != 0)
        {
            for (auto& element : art.elements)
            {
                // Art in the list takes the menu's text colour. The shader is tested before it is
                // removed, so a gradient becomes a flat fill while an element with no fill at all
                // stays hollow.
                if (element.fillColour != 0 || element.shader != nullptr)
                    element.fillColour = colour;
                element.shader = nullptr;
                if (element.stroke.isValid())
                {
                    auto stroke = element.stroke.get();
                    stroke.colour = colour;
                    element.stroke = stroke;
                }
                if (element.shadow.isValid())
                {
                    auto shadow = element.shadow.get();
                    shadow.colour = Colour (colour);
                    element.shadow = shadow;
                }
            }
            PopupMenu::Item item;
            // PopupMenu reports 0 when nothing is chosen, so IDs start at 1; valueListClosed
            // subtracts the 1 again.
            item.itemID = i + 1;
            item.isEnabled = enabled;
            item.isTicked = i == current;
            // The item's reference-counted pointer takes ownership of the new component.
            item.customComponent = new NXFDrawableCustomComponent (item, art, art);
            menu.addItem (std::move (item));
        }
        else
        {
            const String text = formatParameterValue (index, static_cast<float> (i), false, staging.language, false).text;
            menu.addItem (i + 1, text, enabled, i == current);
        }
    }
    return menu;
}

void NXFIndexedControl::showValueList()
{
    PopupMenu menu = buildValueList();
    const int current = currentValueIndex();

    // A list already open is replaced: its dismissal is not the user's.
    dismissAllLists();
    listOpen = true;
    popupStateChanged (true);

    const auto options = PopupMenu::Options()
                             .withTargetComponent (this)
                             .withTargetScreenArea (anchor.getScreenBounds())
                             .withItemThatMustBeVisible (0)
                             .withMinimumWidth (static_cast<int> (faceRect.getWidth()))
                             .withMaximumNumColumns (1)
                             .withStandardItemHeight (listItemHeight)
                             .withInitiallySelectedItem (current + 1)
                             .withPreferredPopupDirection (PopupMenu::Options::PopupDirection::downwards);
    // Each list keeps its own number, so its callback can tell whether a newer list has been
    // opened since.
    const std::uint64_t generation = ++listGeneration;
    // The menu closes asynchronously and may outlive the control; the safe pointer is then null
    // and valueListClosed returns at once.
    Component::SafePointer<NXFIndexedControl> safe (this);
    ++openListCount;
    needsPush.store (true);
    showList (std::move (menu), options, [safe, generation] (int result) {
        auto* control = safe.getComponent();
        // A list that a value change re-opened over closes with nothing
        // chosen soon after the click that opened it; that dismissal is not
        // the user's second click and must not reset the parameter.
        if (control != nullptr && result == 0 && generation != control->listGeneration)
            result = listClosedByReopening;
        valueListClosed (result, control);
    });
}

void NXFIndexedControl::valueListClosed (int result, NXFIndexedControl* control)
{
    if (control == nullptr)
        return;
    auto* parameter = control->parameter;
    const auto index = control->index;
    if (result == 0)
    {
        // A list dismissed 400 ms after the press resets the parameter to its default; at 500 ms
        // or more it just closes. The reset is skipped when doubleClickKeyEntry is set.
        if (ControlInput::nowMs() - control->mouseDownTime < doubleClickResetMs && control->doubleClickKeyEntry.load() == 0
            && parameter != nullptr)
        {
            ScopedParameterGesture gesture (parameter, NXFAudioParameter::pointerGesture);
            control->setParameterValue (toNormalised (index, control->descriptor.defaultValue));
        }
    }
    else if (result > 0 && parameter != nullptr)
    {
        ScopedParameterGesture gesture (parameter, NXFAudioParameter::pointerGesture);
        control->setParameterValue (toNormalised (index, ControlSteps::quantiseToStep (index, 0, static_cast<float> (result - 1))));
    }

    // Counts the lists whose callback is outstanding. If a second list opens over the first, the
    // count is 2; the first one's closing lowers it to 1 and leaves listOpen set, and only the
    // second one's closing clears it.
    const int before = control->openListCount;
    if (control->openListCount > 0)
        --control->openListCount;
    if (before <= 1)
    {
        control->listOpen = false;
        control->popupStateChanged (false);
    }
    control->needsPush.store (true);
}

// ---- the face

NXFIndexedControl::ControlPainter::ControlPainter (NXFControl& control, std::size_t channelCount, const ParameterDescriptor& d,
                                                   float value, Rectangle<float> face)
    : Painter (control, channelCount, d, value), faceRect (face)
{
    // The positions match the numbers passed to startChannel.
    animators.at (0).setDuration (valueEaseMs);
    animators.at (2).setDuration (pressPulseMs);
    animators.at (4).setDuration (arrowEaseMs);
}

namespace
{
/** An arrow glyph of the symbol font as outlines. */
SkPath arrowOutline (bool right)
{
    // The glyph is turned into a path so that paintFace can measure it and scale it about its own
    // centre. If shaping yields no blob, the path is empty and nothing is drawn.
    NXFTextRun run;
    const NXFTextStyle style (3, 0xFF000000u, 1, 0xFF000000u, 0, 18.0f);
    shapeTextBlob (run, right ? "\xEE\xA0\x8D" : "\xEE\xA0\x8C", style, { 0.0f, 0.0f }); // U+E80D, U+E80C
    if (run.blob == nullptr)
        return {};
    return glyphOutlines (*run.blob);
}
} // namespace

void NXFIndexedControl::ControlPainter::paintFace (SkCanvas* canvas, const Data& data)
{
    const int v = static_cast<int> (ControlSteps::quantiseToStep (index, 0, fromNormalised (index, data.value)));
    const int language = data.language, theme = data.theme;
    // The label paragraph is dropped with the art because it holds the value's text in the theme's
    // accent colour.
    if (v != artValue || artLanguage != language || artTheme != theme)
    {
        artValue = v;
        artLanguage = language;
        artTheme = theme;
        loadValueArt (valueArt, drawing, index, v, language, theme);
        labelParagraph.reset();
        artLoads.fetch_add (1);
    }

    const SkColor accent = accentArgb (*descriptor, theme);
    const auto kind = descriptor->controlKind;
    const auto& arrowChannel = animators.at (4);

    if (kind == ParameterKind::arrowChoice || kind == ParameterKind::insetArrowChoice)
    {
        // The outlines depend on neither value nor theme, since colour and size are applied while
        // drawing, so building them once is enough.
        if (! arrowsBuilt)
        {
            arrows[0] = arrowOutline (false);
            arrows[1] = arrowOutline (true);
            arrowsBuilt = true;
        }
        const bool inset = kind == ParameterKind::insetArrowChoice;
        // With the 2 added when drawing, the arrow centres are symmetrical. For a face from 20 to
        // 120 they lie at 26 and 114 when inset, and at 12 and 128 otherwise.
        const float boxX[2] = { inset ? faceRect.getX() + 4.0f : faceRect.getX() - 10.0f,
                                inset ? faceRect.getRight() - 8.0f : faceRect.getRight() + 6.0f };
        const int zone = hoverZone.load();
        for (int arrow = 1; arrow <= 2; ++arrow)
        {
            const float target = zone == arrow ? 1.0f : 0.0f;
            float& h = arrowHighlight[arrow];
            // The coefficient is the share of the remaining distance that is kept: with 0.5, a
            // highlight at 0 heading for 1 moves to 0.5. Once the channel stops, the target is
            // taken exactly. A full highlight draws at full alpha and 1.5 times the size, none at
            // a quarter alpha and normal size.
            if (arrowChannel.running.load() && arrowChannel.progress.load() != 1.0f)
                h = target + arrowChannel.coefficient.load() * (h - target);
            else
                h = target;
            const SkPath& path = arrows[static_cast<std::size_t> (arrow - 1)];
            const SkRect b = path.getBounds();
            SkPaint paint;
            paint.setAntiAlias (true);
            paint.setColor (withAlpha (accent, 0.25f + 0.75f * h));
            canvas->save();
            // The transforms act on the path in reverse order: its centre moves to the origin, it
            // is scaled there, then it is placed at the arrow's centre.
            canvas->translate (boxX[arrow - 1] + 2.0f, faceRect.getCentreY());
            canvas->scale (1.0f + 0.5f * h, 1.0f + 0.5f * h);
            canvas->translate (-(b.fLeft + b.width() / 2.0f), -(b.fTop + b.height() / 2.0f));
            canvas->drawPath (path, paint);
            canvas->restore();
        }
    }

    const auto& pulseChannel = animators.at (2);
    // These are the values at rest. While running, the sine rises from 0 to 1 at half time and
    // falls back, so the face grows by up to 3 units on each side and returns to its size.
    float p = 1.0f, pulse = 0.0f;
    if (pulseChannel.running.load())
    {
        p = pulseChannel.progress.load();
        pulse = std::sin (pi * p);
    }
    const bool momentary = descriptor->momentary == 1;
    float e = v != 0 ? 1.0f : 0.0f;
    // A momentary fill fades with the pulse: at a quarter of the time it is 0.5 when switching on
    // and about 0.87 when switching off. At rest p is 1, which gives exactly 1 or 0.
    if (momentary)
        e = v != 0 ? std::sqrt (p) : std::sqrt (1.0f - p);

    const Rectangle<float> grown = faceRect.expanded (3.0f * pulse);
    const SkRRect face = SkRRect::MakeRectXY (SkRect::MakeXYWH (grown.getX(), grown.getY(), std::max (grown.getWidth(), 0.0f),
                                                                std::max (grown.getHeight(), 0.0f)),
                                              descriptor->cornerRadius, descriptor->cornerRadius);
    SkPaint fill;
    fill.setAntiAlias (true);
    SkPaint stroke;
    stroke.setAntiAlias (true);
    stroke.setStyle (SkPaint::kStroke_Style);
    stroke.setStrokeWidth (1.0f);
    const auto drawFill = [&] (float alpha) {
        fill.setColor (withAlpha (accent, alpha));
        canvas->drawRRect (face, fill);
    };
    const auto drawStroke = [&] (float alpha) {
        stroke.setColor (withAlpha (accent, alpha));
        canvas->drawRRect (face, stroke);
    };
    const bool button = kind == ParameterKind::onOffButton;
    // A style not listed here draws no face, only the art or label below.
    switch (descriptor->controlStyle)
    {
        case 1:
            if (momentary)
            {
                drawStroke (128.0f / 255.0f);
                drawFill (0.3f * e);
            }
            else if (button)
            {
                drawFill (e);
                if (e == 0.0f)
                    drawStroke (38.0f / 255.0f);
            }
            else
                drawStroke (128.0f / 255.0f);
            break;
        case 2:
            if (button)
            {
                // Outline and fill trade places: off shows a half-transparent outline, on a solid
                // face. Kinds other than the button are always solid.
                drawStroke ((1.0f - e) * 0.5f);
                drawFill (e);
            }
            else
                drawFill (1.0f);
            break;
        case 3:
        {
            drawFill (1.0f);
            // The blur is set on a copy, which keeps the one-unit stroke settings and leaves the
            // shared stroke paint sharp.
            SkPaint shade = stroke;
            shade.setColor (SkColorSetARGB (0x2B, 0, 0, 0));
            shade.setMaskFilter (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, SkBlurMask::ConvertRadiusToSigma (0.5f)));
            canvas->drawRRect (face, shade);
            break;
        }
        case 4:
            if (button && e != 0.0f)
                drawFill (e);
            break;
        case 8:
            if (button)
            {
                SkColor c = accent;
                // The on state is a darker, opaque accent: a channel of 255 becomes 182.
                if (e != 0.0f)
                    c = SkColorSetARGB (0xFF, static_cast<U8CPU> (SkColorGetR (accent) * 0.71428573f),
                                        static_cast<U8CPU> (SkColorGetG (accent) * 0.71428573f),
                                        static_cast<U8CPU> (SkColorGetB (accent) * 0.71428573f));
                fill.setColor (c);
                canvas->drawRRect (face, fill);
            }
            break;
        case 11:
            if (momentary)
            {
                drawStroke (64.0f / 255.0f);
                drawFill (0.3f * e);
            }
            break;
        default:
            break;
    }

    if (valueArt.empty())
    {
        // A value with neither art nor a label shows just the face drawn so far.
        if (v < 0 || static_cast<std::size_t> (v) >= descriptor->valueLabels.size())
            return;
        // The paragraph is built once and reused until the value, language or theme changes.
        if (labelParagraph == nullptr)
        {
            labelParagraph = std::make_unique<NXFParagraph>();
            buildParagraph (*labelParagraph, true);
            labelParagraph->addText (descriptor->valueLabels[static_cast<std::size_t> (v)],
                                     NXFTextStyle (0, accent, 1, 0xFF111111u, 0, 14.0f));
            labelParagraph->layout (faceRect.getWidth());
        }
        labelParagraph->paint (canvas, 1, 1, faceRect.getX(), faceRect.getY(), faceRect.getRight(), faceRect.getBottom());
        return;
    }

    Rectangle<float> box;
    bool first = true;
    // The boxes are joined and centred on the face as one, so the elements keep their places
    // relative to each other.
    for (const auto& element : valueArt.elements)
    {
        const Rectangle<float> b = elementBox (element);
        box = first ? b : box.getUnion (b);
        first = false;
    }
    // The art swells by up to 15 percent with the same pulse that enlarges the face.
    const float s = 1.0f + 0.15f * pulse;
    const Point<float> centre = faceRect.getCentre();
    canvas->save();
    canvas->translate (centre.x, centre.y);
    canvas->scale (s, s);
    canvas->translate (-box.getCentreX(), -box.getCentreY());
    // Set on each paint because the layer is kept between paints while dim can change; a dim of 1
    // gives an opacity of 0.75.
    valueArt.opacity = 1.0f - 0.25f * data.dim;
    valueArt.draw (*canvas);
    canvas->restore();
}
} // namespace juce
