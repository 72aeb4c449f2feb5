/*
 * Lays out and draws one row and passes its mouse events on. The message thread does the layout
 * and publishes the result to the painter, as a paragraph swapped in atomically and two atomic
 * indices, and the render thread draws from those. layoutForWidth caches by width, so a repeated
 * layout is cheap until a resize from outside or a changed modified marker drops the cache.
 */
#include "ui/presets/NXFPresetElement.h"

#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFLookAndFeel.h"
#include "ui/render/NXFLookAndFeelWrapper.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkColor.h"
#include "platform/skia/SkPaint.h"

#include <cmath>

namespace juce
{
namespace
{
constexpr std::uint32_t plainOutline = 0xFF111111u;
constexpr float textSize = 14.0f;
const char* const noteSeparator = "\u2009\u2013\u2009"; // thin space, en dash, thin space
const char* const defaultGlyph = "\uE907";

/** The band's colour darkened for its accent bar, opaque. */
std::uint32_t accentBarColour (std::uint32_t band)
{
    // Each channel is scaled by about five sixths and truncated: 200, 100 and 50 become 166, 83
    // and 41. The result stays below 256, so no channel runs into its neighbour. The band's own
    // alpha is dropped.
    const auto channel = [band] (int shift) {
        const float darker = static_cast<float> ((band >> shift) & 0xFFu) * 0.8333333f;
        return static_cast<std::uint32_t> (darker) << shift;
    };
    return 0xFF000000u | channel (16) | channel (8) | channel (0);
}

/** The row's current index as the painter keeps it: -1 while the store has none. */
int currentIndexOf (const NXFPresetController& store)
{
    return store.hasCurrentPreset ? store.currentPresetIndex : -1;
}
} // namespace

NXFPresetElement::Painter::Painter (NXFPresetElement& owner, int row) : PainterBase (owner, 0), rowIndex (row) {}

void NXFPresetElement::Painter::paint (SkCanvas* canvas)
{
    const float width = static_cast<float> (scaffold->bounds[2]);
    const float height = static_cast<float> (scaffold->bounds[3]);

    if (rowIndex == currentIndex.load())
    {
        const auto band = scaffold->findColour (NXFColourIds::selectionColourId);
        SkPaint fill;
        fill.setColor (band);
        canvas->drawRect (SkRect::MakeLTRB (0.0f, 0.0f, width, height), fill);
        fill.setColor (accentBarColour (band));
        canvas->drawRect (SkRect::MakeLTRB (0.0f, 0.0f, 4.0f, height), fill);
    }

    if (rowIndex == defaultIndex.load())
        NXFLookAndFeel::drawGlyphText (canvas, defaultGlyph, scaffold->findColour (NXFColourIds::textColourId), 4.0f, 0.0f,
                                       static_cast<float> (textLeft), 20.0f, 18.0f);

    // Holds its own reference while drawing, so a layout that swaps in a new paragraph meanwhile
    // cannot free this one. The row may not have been laid out yet, or its layout may have failed,
    // hence the null checks.
    const auto text = std::atomic_load (&paragraph);
    if (text != nullptr && text->paragraph != nullptr && ! text->empty)
        text->paragraph->paint (canvas, static_cast<float> (textLeft), 1.25f);
}

NXFPresetElement::NXFPresetElement (std::shared_ptr<NXFPresetController> presetStore, const PresetEntry& presetEntry,
                                    int index)
    : store (std::move (presetStore)), entry (presetEntry), globalIndex (index)
{
    setOpaque (true);
    setWantsKeyboardFocus (true);

    modifiedMarker = currentIndexOf (*store) == globalIndex && store->presetModified;
    painter = std::make_shared<Painter> (*this, globalIndex);
    setPainter (painter);

    // The handlers write to the painter, so it has to exist before they are connected. The signals
    // report later changes only, which is why the present indices are stored by hand below.
    store->modifiedChanged.connect (&NXFPresetElement::onModifiedChanged, this);
    store->currentIndexChanged.connect (&NXFPresetElement::onCurrentPresetChanged, this);
    store->defaultPresetChanged.connect (&NXFPresetElement::onDefaultPresetChanged, this);
    painter->defaultIndex.store (store->defaultPresetIndex);
    painter->currentIndex.store (currentIndexOf (*store));
}

NXFPresetElement::~NXFPresetElement() = default;

std::shared_ptr<NXFParagraph> NXFPresetElement::makeParagraph (float width) const
{
    const auto text = scaffold->findColour (NXFColourIds::textColourId);
    auto made = std::make_shared<NXFParagraph>();
    buildParagraph (*made, false);
    made->addText (entry.name.toStdString(), NXFTextStyle (0, text, 0, plainOutline, 0, textSize));
    if (entry.note.isNotEmpty())
    {
        made->addText (noteSeparator, NXFTextStyle (1, SkColorSetA (text, 0x40), 1, plainOutline, 0, textSize));
        made->addText (entry.note.toStdString(), NXFTextStyle (1, SkColorSetA (text, 0x80), 0, plainOutline, 0, textSize));
    }
    made->alignment = 0;
    made->layout (width);
    return made;
}

int NXFPresetElement::layoutForWidth (int width)
{
    if (width != layoutWidth)
    {
        const int scrollBarWidth = scaffold->lookAndFeel != nullptr
                                       ? scaffold->lookAndFeel->lookAndFeel.getDefaultScrollbarWidth()
                                       : LookAndFeel::getDefaultLookAndFeel().getDefaultScrollbarWidth();
        std::shared_ptr<NXFParagraph> made;
        try
        {
            // Room is kept for the scroll bar whether or not one shows, so its coming and going
            // does not rewrap the text. In a list 300 wide with a bar of 8, the text gets 300 - 8
            // - 28 = 264.
            made = makeParagraph (static_cast<float> (width - scrollBarWidth - textLeft));
        }
        catch (const std::exception&)
        {
            made = nullptr; // a row without text: 3 pixels high, painting no text
        }
        // The height is read before the paragraph is moved to the painter. The width is recorded
        // after a failure too, so the row does not try again until its width changes or the cache
        // is dropped.
        layoutHeight = made != nullptr && made->paragraph != nullptr ? static_cast<int> (made->getHeight()) : 0;
        layoutWidth = width;
        std::atomic_store (&painter->paragraph, std::move (made));
    }

    const int height = layoutHeight + 3;
    // setSize calls resized before it returns, and the flag marks that call as the row's own.
    // Without it, a row that changed size would throw away the layout it had just made.
    settingOwnSize = true;
    setSize (width, height);
    settingOwnSize = false;
    return height;
}

void NXFPresetElement::resized()
{
    // The size this row just gave itself keeps its paragraph: only an outside
    // resize makes the next layout build it anew.
    if (! settingOwnSize)
        dropLayout();
}

void NXFPresetElement::dropLayout()
{
    layoutWidth = 0;
    layoutHeight = 0;
}

void NXFPresetElement::mouseDown (const MouseEvent& event)
{
    presetMouseEvent (entry.uuid.toStdString(), event, false);
}

void NXFPresetElement::mouseDrag (const MouseEvent& event)
{
    presetMouseEvent (entry.uuid.toStdString(), event, false);
}

void NXFPresetElement::mouseUp (const MouseEvent& event)
{
    presetMouseEvent (entry.uuid.toStdString(), event, true);
}

// Only a row whose marker really changes has its layout dropped; for a row that is not current the
// marker comes out false whatever the signal says.
void NXFPresetElement::onModifiedChanged (bool modified)
{
    const bool marker = currentIndexOf (*store) == globalIndex && modified;
    if (marker == modifiedMarker)
        return;
    modifiedMarker = marker;
    dropLayout();
    scaffold->dirty.exchange (true);
}

// Stores the index only; the repaint comes from the list, which is connected to the same signal
// and invalidates everything.
void NXFPresetElement::onCurrentPresetChanged (unsigned int index)
{
    painter->currentIndex.store (static_cast<int> (index));
}

void NXFPresetElement::onDefaultPresetChanged()
{
    painter->defaultIndex.store (store->defaultPresetIndex);
}
} // namespace juce
