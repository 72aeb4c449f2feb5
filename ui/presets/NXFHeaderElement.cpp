/*
 * Draws and drives one collapsible section of the preset list. A click on the title bar or its
 * button flips the section's record in the store, and applyOpenState carries the result to the
 * rows, the header's height and the listeners. Row mouse events enter through
 * handlePresetMouseEvent: a press loads a preset and may start a drag in the overlay, and a
 * release turns the drag's gap into a move in the store. Rows and button must be added before
 * createOverlay, which copies the row list and goes on top of them.
 */
#include "ui/presets/NXFHeaderElement.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkGradientShader.h"
#include "platform/skia/SkPaint.h"
#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFLookAndFeelWrapper.h"
#include "ui/render/NXFShapedText.h"

#include <algorithm>
#include <iostream>

namespace juce
{
namespace
{
constexpr std::uint32_t plainOutline = 0xFF111111u;
const char* const closedGlyph = "\uE114";
const char* const openGlyph = "\uE113";
// A smaller factor moves further from the base colour, so the bar's gradient strengthens downwards
// and the separator lines stand out most.
constexpr float titleTopShade = 0.9090909f;
constexpr float titleBottomShade = 0.86956525f;
constexpr float separatorShade = 0.8f;
} // namespace

// ---------------------------------------------------------------------------

NXFHeaderElement::Painter::Painter (NXFHeaderElement& owner) : PainterBase (owner, 0) {}

std::uint32_t NXFHeaderElement::Painter::shade (std::uint32_t base, float factor, bool dark)
{
    // Each channel is scaled in place and truncated. With factor 0.8 a channel of 200 becomes 160
    // in the light theme, and 255 - 55 * 0.8 = 211 in the dark one. The factor must stay within
    // 0..1, or a result could leave its eight bits and spill into the next channel.
    const auto channel = [base, factor, dark] (int shift) {
        const float c = static_cast<float> ((base >> shift) & 0xFFu);
        const float shaded = dark ? 255.0f - (255.0f - c) * factor : c * factor;
        return static_cast<std::uint32_t> (shaded) << shift;
    };
    return (base & 0xFF000000u) | channel (16) | channel (8) | channel (0);
}

void NXFHeaderElement::Painter::paint (SkCanvas* canvas)
{
    const float width = static_cast<float> (scaffold->bounds[2]);
    const float height = static_cast<float> (scaffold->bounds[3]);
    const auto base = scaffold->findColour (NXFColourIds::panelBackgroundColourId);
    // Without a look-and-feel the light shading is used.
    const bool dark = scaffold->lookAndFeel != nullptr && scaffold->lookAndFeel->lookAndFeel.theme.load() == 1;

    const SkPoint ends[2] = { SkPoint::Make (0.0f, 0.0f), SkPoint::Make (0.0f, static_cast<float> (titleBarHeight)) };
    const SkColor shades[2] = { shade (base, titleTopShade, dark), shade (base, titleBottomShade, dark) };
    SkPaint bar;
    bar.setShader (SkGradientShader::MakeLinear (ends, shades, nullptr, 2, SkTileMode::kClamp));
    canvas->drawRect (SkRect::MakeLTRB (0.0f, 0.0f, width, static_cast<float> (titleBarHeight)), bar);

    SkPaint line;
    line.setColor (shade (base, separatorShade, dark));
    // The bottom line takes the header's last pixel row. When closed that is row 19, inside the
    // title bar.
    if (! lastSection.load())
        canvas->drawRect (SkRect::MakeLTRB (0.0f, height - 1.0f, width, height), line);
    // This line fills pixel row 20, the gap left between the title bar and the first row at
    // firstRowY.
    if (open.load())
        canvas->drawRect (SkRect::MakeLTRB (0.0f, static_cast<float> (titleBarHeight), width,
                                            static_cast<float> (titleBarHeight + 1)), line);

    // The text starts 20 pixels in, clear of the expand button, which covers the square at the
    // left.
    drawShapedTextLine (title, canvas, SkPoint::Make (0.0f, 0.0f), SkPoint::Make (20.0f, 0.0f),
                        SkPoint::Make (width + 20.0f, static_cast<float> (titleBarHeight)));
}

// ---------------------------------------------------------------------------

NXFHeaderElement::DraggableElement::Painter::Painter (DraggableElement& owner) : PainterBase (owner, 0) {}

void NXFHeaderElement::DraggableElement::Painter::paint (SkCanvas* canvas)
{
    if (! markerVisible.load())
        return;
    SkPaint line;
    line.setStroke (true);
    line.setStrokeWidth (3.0f);
    line.setColor (scaffold->findColour (NXFColourIds::dropIndicatorColourId));
    const float y = static_cast<float> (markerY.load());
    canvas->drawLine (0.0f, y, static_cast<float> (scaffold->bounds[2]), y, line);
}

NXFHeaderElement::DraggableElement::DraggableElement (std::vector<std::shared_ptr<NXFPresetElement>> sectionRows)
    : rows (std::move (sectionRows))
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    painter = std::make_shared<Painter> (*this);
    setPainter (painter);
    setVisible (false);
}

NXFHeaderElement::DraggableElement::~DraggableElement() = default;

void NXFHeaderElement::DraggableElement::startDrag (unsigned int row)
{
    // A lone row has nowhere to go. On refusal dragging stays false, so neither a marker nor a
    // move can follow.
    if (rows.size() < 2 || row >= rows.size())
        return;
    draggedRow = row;
    dragging = true;
    setVisible (true);
}

std::optional<unsigned int> NXFHeaderElement::DraggableElement::dropTarget() const
{
    if (draggedRow >= rows.size())
        return std::nullopt;
    // Take three rows 20 high at 21, 41 and 61, with middles 31, 51 and 71. Row 0 dragged by 25
    // has its top at 46, stops at row 1 and gives gap 2. Row 2 dragged by -25 has its top at 36,
    // also stops at row 1, but gives gap 1.
    const int top = rows[draggedRow]->getY() + dragOffset;
    for (unsigned int k = 0; k < rows.size(); ++k)
        if (top <= rows[k]->getY() + rows[k]->getHeight() / 2)
            return dragOffset >= 0 ? k + 1 : k;
    return std::nullopt;
}

bool NXFHeaderElement::DraggableElement::changesOrder (std::optional<unsigned int> target) const
{
    // The gaps just before and just after the dragged row both leave it where it is.
    return target.has_value() && *target != draggedRow && *target != draggedRow + 1;
}

void NXFHeaderElement::DraggableElement::resetDrag()
{
    setVisible (false);
    dragging = false;
    draggedRow = 0;
    dragOffset = 0;
    painter->markerVisible.store (false);
    scaffold->dirty.exchange (true);
}

// ---------------------------------------------------------------------------

NXFHeaderElement::NXFHeaderElement (std::shared_ptr<NXFPresetController> presetStore, unsigned int section, bool isFixed,
                                    int first)
    : store (std::move (presetStore)), sectionIndex (section), fixed (isFixed), firstPreset (first)
{
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
    // Only made here: setTitle installs it once the title is shaped, so nothing of the header's
    // own is painted before that call.
    painter = std::make_shared<Painter> (*this);
}

NXFHeaderElement::~NXFHeaderElement() = default;

void NXFHeaderElement::addRow (std::shared_ptr<NXFPresetElement> row)
{
    row->presetMouseEvent.connect (&NXFHeaderElement::handlePresetMouseEvent, this);
    rows.push_back (row);
    row->setVisible (true);
    addChildComponent (row.get());
    // The move comes last because the lines above still use row.
    components.push_back (std::move (row));
}

void NXFHeaderElement::createOverlay()
{
    overlay = std::make_unique<DraggableElement> (rows);
    if (! fixed)
        addChildComponent (overlay.get()); // hidden until a drag; above the rows and the button
}

void NXFHeaderElement::setTitle (const String& name)
{
    const auto text = scaffold->findColour (NXFColourIds::textColourId);
    shapeTextBlob (painter->title, name.toStdString(), NXFTextStyle (0, text, 0, plainOutline, 0, 14.0f), SkPoint::Make (0.0f, 0.0f));
    setPainter (painter);
}

void NXFHeaderElement::addExpandButton()
{
    const NXFTextStyle glyphStyle (3, scaffold->findColour (NXFColourIds::textColourId), 1, plainOutline, 0, 13.0f);
    // The glyph is chosen by applyOpenState alone, so the button shows the store's state even when
    // that changes without a click.
    expandButton.toggles = false;
    expandButton.setWantsKeyboardFocus (false);
    expandButton.setButtonData (0, closedGlyph, glyphStyle, false);
    expandButton.setButtonData (1, openGlyph, glyphStyle, false);
    expandButton.setBounds (0, 0, titleBarHeight, titleBarHeight);
    // Clear fills let the title bar's gradient show through behind the glyph.
    expandButton.setColour (NXFTextButton::onFillColourId, 0x00000000u);
    expandButton.setColour (NXFTextButton::hoverFillColourId, 0x00000000u);
    expandButton.needsUpdate = true;
    expandButton.clickedSignal.connect (&NXFHeaderElement::toggleOpen, this);
    addAndMakeVisible (expandButton);
}

void NXFHeaderElement::applyOpenState (bool open)
{
    for (const auto& row : rows)
        row->setVisible (open);
    // The last row's bottom comes from the layout resized() left earlier, so the rows must have
    // been placed before the first opening. Three rows of 20 give 21 + 60 = 81; an open section
    // without rows stays at 20.
    const int height = open && ! rows.empty() ? rows.back()->getBottom() : titleBarHeight;
    setSize (getWidth(), height);
    expandButton.setButtonDataIndex (open ? 1u : 0u, false);
    painter->open.store (open);
    // Sent last, so that listeners read the new height.
    heightChanged();
}

void NXFHeaderElement::toggleOpen()
{
    // A section with no record in the store is shown closed.
    bool open = false;
    if (sectionIndex < store->sections.size())
    {
        auto& record = store->sections[sectionIndex];
        record.expanded = ! record.expanded;
        open = record.expanded;
    }
    applyOpenState (open);
}

void NXFHeaderElement::updateOpenState (unsigned int section)
{
    if (section != sectionIndex)
        return;
    // Takes over the stored state without flipping it, unlike toggleOpen.
    applyOpenState (sectionIndex < store->sections.size() && store->sections[sectionIndex].expanded);
}

void NXFHeaderElement::mouseDown (const MouseEvent&)
{
    toggleOpen();
    markForRepaint();
}

void NXFHeaderElement::resized()
{
    // Hidden rows are placed too, since applyOpenState needs their positions to work out the open
    // height.
    int y = firstRowY;
    for (const auto& row : rows)
    {
        row->setTopLeftPosition (0, y);
        y += row->getHeight();
    }
    if (overlay != nullptr)
        overlay->setBounds (0, titleBarHeight, getWidth(), std::max (getHeight() - titleBarHeight, 0));
}

bool NXFHeaderElement::updatePainter (bool force)
{
    bool published = false;
    if (isShowing() || force)
        for (const auto& row : rows)
            published = row->updatePainter (false) || published;
    return expandButton.updatePainter (force) || published;
}

void NXFHeaderElement::handlePresetMouseEvent (std::string uuid, const MouseEvent& event, bool isUp)
{
    try
    {
        if (isUp)
            drop();
        else
            handlePress (uuid, event);
    }
    catch (const std::exception& failure)
    {
        // A mouse handler is no place to fail: the press or drop is dropped.
        std::cerr << "Preset list: a mouse event failed: " << failure.what() << '\n';
        if (overlay != nullptr)
            overlay->resetDrag();
    }
}

void NXFHeaderElement::handlePress (const std::string& uuid, const MouseEvent& event)
{
    // Returns before the load, so asking for a menu leaves the current preset alone.
    if (event.mods.isRightButtonDown())
    {
        menuRequested (uuid);
        return;
    }

    // Until the list is rebuilt after a reload, a row may name a preset the
    // store no longer has: such a row does nothing.
    if (! store->findPresetIndex (String::fromUTF8 (uuid.c_str())).isValid())
        return;
    store->loadPresetByUuid (uuid);

    // A fixed section's presets can be loaded but not reordered, and a plain click, without real
    // movement, starts no drag.
    if (fixed || overlay == nullptr || ! event.mouseWasDraggedSinceMouseDown())
        return;
    // The row's index is looked up when the drag starts, and later events only update the offset.
    if (! overlay->dragging)
    {
        const auto row = std::find_if (rows.begin(), rows.end(),
                                       [&uuid] (const auto& r) { return r->entry.uuid.toStdString() == uuid; });
        if (row == rows.end())
            return;
        overlay->startDrag (static_cast<unsigned int> (row - rows.begin()));
    }
    // The rows stay put during a drag and only the marker moves, so the distance from the press is
    // the dragged row's would-be displacement.
    overlay->dragOffset = roundToInt (event.position.y - event.mouseDownPosition.y);
    showMarker();
}

void NXFHeaderElement::showMarker()
{
    const auto target = overlay->dropTarget();
    if (overlay->dragging && overlay->changesOrder (target))
    {
        // Row positions are relative to the header and the marker's to the overlay, which begins
        // at 20: a row at 61 puts the marker at 41. The gap after the last row has no row to
        // measure from and uses the overlay's bottom.
        const int y = *target < rows.size() ? rows[*target]->getY() - overlay->getY() : overlay->getHeight();
        overlay->painter->markerY.store (y);
        overlay->painter->markerVisible.store (true);
    }
    else
    {
        overlay->painter->markerVisible.store (false);
    }
    overlay->scaffold->dirty.exchange (true);
}

void NXFHeaderElement::drop()
{
    if (overlay == nullptr)
        return;

    // Worked out before resetDrag, which clears the row and offset it depends on.
    std::optional<std::pair<unsigned int, int>> move;
    if (! fixed && overlay->dragging && ! overlay->rows.empty())
    {
        const auto target = overlay->dropTarget();
        const unsigned int dragged = overlay->draggedRow;
        const auto storeIndex = static_cast<std::size_t> (firstPreset) + dragged;
        // The row must still name the preset at its place in the store: a
        // list awaiting its rebuild must not move some other preset.
        const bool sameStorePreset = storeIndex < store->presets.size()
                                     && store->presets[storeIndex].uuid == overlay->rows[dragged]->entry.uuid;
        // The target is a gap, while the store is given a place within the section. Taking the row
        // out shifts later ones up by one, so row 0 dropped in gap 3 goes to place 2, while row 2
        // dropped in gap 1 goes to place 1.
        if (overlay->changesOrder (target) && sameStorePreset)
            move = std::make_pair (static_cast<unsigned int> (storeIndex),
                                   static_cast<int> (dragged < *target ? *target - 1 : *target));
    }
    // Also runs when nothing moves, so every release leaves the overlay hidden and idle.
    overlay->resetDrag();

    // Last: the store rewrites the file and reloads, after which this list
    // is rebuilt. A failed rewrite leaves the file and the list as they were.
    if (move.has_value())
    {
        const auto result = store->moveUserPreset (move->first, move->second);
        if (! result.succeeded())
            changeFailed (result.describe());
    }
}

void NXFHeaderElement::markForRepaint()
{
    scaffold->dirty.exchange (true);
}
} // namespace juce
