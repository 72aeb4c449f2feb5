/*
 * Measures and draws popup menu items and tooltips with Skia, and supplies the colours for them
 * and for the controls. Measuring and drawing put the text in the same reading order and take
 * paragraphs from the same caches with the same font, size and wrap width, so a reported size fits
 * what is painted later. Colours come from a palette of fixed entries followed by themed ones; a
 * theme change overwrites the themed slots and then copies the palette into JUCE's colour table,
 * which keeps the two in step.
 */
#include "ui/render/NXFLookAndFeel.h"

#include "ui/render/NXFColourIds.h"
#include "ui/render/DrawSkiaIntoGraphics.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkFontMetrics.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRect.h"
#include "product/ParameterTable.h"
#include "product/ProductIdentity.h"
#include "ui/render/NXFInterfaceText.h"
// Only for the control's parameter index, an inline read: the rendering
// layer links nothing of the controls (see getControlColour).
#include "ui/controls/NXFControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace juce
{
namespace
{
// JUCE's own colour ids, written out so that the table reads as one list.
constexpr std::int32_t toggleTickId = 0x1006502;
constexpr std::int32_t editorOutlineId = 0x1000205;
constexpr std::int32_t editorFocusedOutlineId = 0x1000206;
constexpr std::int32_t editorTextId = 0x1000201;
constexpr std::int32_t editorHighlightId = 0x1000202;
constexpr std::int32_t menuTextId = 0x1000600;
constexpr std::int32_t menuHighlightedTextId = 0x1000800;
constexpr std::int32_t menuHighlightedBackgroundId = 0x1000900;
constexpr std::int32_t menuBackgroundId = 0x1000700;
constexpr std::int32_t tooltipBackgroundId = 0x1001B00;
constexpr std::int32_t tooltipTextId = 0x1001C00;
constexpr std::int32_t scrollBarTrackId = 0x1000401;
constexpr std::int32_t scrollBarThumbId = 0x1000400;

struct ThemeColour
{
    std::int32_t id;
    std::uint32_t light, dark;
};

// Values are 0xAARRGGBB: 0xD9000000 is black at alpha 217 of 255, about 85 %. buildPalette walks
// this table for either theme, so each id here has its slot from construction on and setTheme can
// find it.
constexpr ThemeColour themeColours[] = {
    { NXFColourIds::textColourId, 0xD9000000u, 0xD9FFFFFFu },
    { NXFColourIds::backgroundColourId, 0xFFF2F2F2u, 0xFF0D0D0Du },
    { NXFColourIds::controlFillColourId, 0xFFF7F7F7u, 0xFF1A1A1Au },
    { NXFColourIds::selectionColourId, 0x8C99B9FFu, 0x8C6595FFu },
    { NXFColourIds::panelBackgroundColourId, 0xFFF2F2F2u, 0xFF393939u },
    { NXFColourIds::toolbarBackgroundColourId, 0xFFF2F2F2u, 0xFF2A2A2Au },
    { menuTextId, 0xD9000000u, 0xD9FFFFFFu },
    { menuHighlightedTextId, 0xD9000000u, 0xD9FFFFFFu },
    { menuHighlightedBackgroundId, 0x4C3388FFu, 0xA6408FFFu },
    { menuBackgroundId, 0xFFF2F2F2u, 0xFF2A2A2Au },
    { tooltipBackgroundId, 0xFFF2F2F2u, 0xFF383838u },
    { tooltipTextId, 0xD9000000u, 0xD9FFFFFFu },
    { scrollBarTrackId, 0x26000000u, 0x26FFFFFFu },
    { scrollBarThumbId, 0xFF737373u, 0xFFA6A6A6u },
};

// The palette's first content: the entries without a theme, then the themed ones with their light
// values. setTheme overwrites slots but adds none, so an id missing from this list would not get a
// colour from a later theme change.
std::vector<NXFColorPalette::Entry> installedList()
{
    auto list = NXFLookAndFeel::buildPalette (std::nullopt);
    const auto light = NXFLookAndFeel::buildPalette (2);
    list.insert (list.end(), light.begin(), light.end());
    return list;
}

// The wrap width of the cached paragraphs. It is not part of ParagraphKey, so it has to be the
// same for measuring and for drawing.
constexpr float paragraphWidth = 300.0f;
constexpr std::uint32_t plainOutline = 0xFF111111u;
constexpr float textSize = 14.0f;
// Between a right-aligned item text and the submenu arrow beside it.
constexpr int subMenuArrowGap = 6;
constexpr std::int32_t regularFontId = 0;
constexpr std::int32_t boldFontId = 2;
constexpr std::int32_t symbolFontId = 3;

const char* const tickGlyph = "\u2714";
// A private-use code point: it has a shape only in a font that defines one, which is why
// drawGlyphText draws with symbolFontId.
const char* const subMenuArrowGlyph = "\uE238";

/** The laid-out Skia paragraph of a cache entry, or null when it could not be
    built or holds no text. */
skia::textlayout::Paragraph* builtParagraph (NXFParagraph& paragraph)
{
    return paragraph.empty ? nullptr : paragraph.paragraph.get();
}

// An id without an entry gives 0, fully transparent black, so a shape filled with it leaves no
// mark.
std::uint32_t paletteColour (const NXFColorPalette& palette, std::int32_t id)
{
    return palette.find (id).value_or (0u);
}

/** The colour with its alpha scaled by factor: to nearest, halves to even, at most 255. */
std::uint32_t withAlphaScaled (std::uint32_t colour, float factor)
{
    // The alpha is the top byte. 0xD9 (217) scaled by 0.5 is 108.5 and becomes the even 108
    // (0x6C); scaled by 0.75 it is 162.75 and becomes 163 (0xA3).
    const auto alpha = std::min (std::nearbyint (static_cast<float> (colour >> 24) * factor), 255.0f);
    return (colour & 0x00FFFFFFu) | static_cast<std::uint32_t> (alpha) << 24;
}

/** A float edge as an int, clamped to the int range (NaN does not occur: the scale is positive). */
int clampedEdge (double edge)
{
    // Both int limits are exact in double, so the tests are exact too. They must come before the
    // cast, because converting a value outside the int range is undefined behaviour.
    if (edge <= static_cast<double> (std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (edge >= static_cast<double> (std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int> (edge);
}

int clampedToInt (std::int64_t value)
{
    return static_cast<int> (std::clamp<std::int64_t> (value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Decides whether an item gets the submenu arrow. With item id 0 the mere presence of a submenu is
// enough; with another id the submenu needs at least one entry that is not a separator.
bool hasVisibleSubMenu (const PopupMenu::Item& item)
{
    if (item.subMenu == nullptr)
        return false;
    if (item.itemID == 0)
        return true;
    for (PopupMenu::MenuItemIterator items (*item.subMenu); items.next();)
        if (! items.getItem().isSeparator)
            return true;
    return false;
}
} // namespace

// Orders cache entries by the text and the style fields that differ between callers. A style field
// that starts to vary must be added here, or get would return a paragraph built for another style.
// std::cref lets the tuples refer to the texts instead of copying them at each comparison.
bool ParagraphKey::operator< (const ParagraphKey& other) const
{
    // std::string compares bytes as unsigned char, the shorter text first on a common prefix.
    return std::make_tuple (std::cref (text), style.fontId, style.size, style.colour, style.alignment)
           < std::make_tuple (std::cref (other.text), other.style.fontId, other.style.size, other.style.colour,
                              other.style.alignment);
}

// Returns the laid-out paragraph, building it on a miss. A hit does not move the entry in `order`,
// so the entry inserted first is dropped first, however often it is used. Use the returned
// reference before the next call, which may erase the entry behind it.
NXFParagraph& ParagraphCache::get (const std::string& text, const NXFTextStyle& style)
{
    ParagraphKey key { text, style };
    if (const auto found = entries.find (key); found != entries.end())
        return found->second;

    // Making room before the insertion keeps `entries` and `order` in step and within the
    // capacity. With a capacity of 0 the second test prevents front() on an empty queue, and one
    // paragraph is still held.
    if (static_cast<std::int64_t> (order.size()) >= capacity && ! order.empty())
    {
        entries.erase (order.front());
        order.pop_front();
    }

    // This copies the key into the map, so it has to come before the key is moved into `order`.
    auto& paragraph = entries[key];
    order.push_back (std::move (key));
    buildParagraph (paragraph, false);
    paragraph.addText (text, style);
    paragraph.layout (paragraphWidth);
    return paragraph;
}

NXFParagraph& ParagraphCache::get (const std::string& text, std::uint32_t colour)
{
    return get (text, NXFTextStyle (regularFontId, colour, 0, plainOutline, 0, textSize));
}

NXFLookAndFeel::NXFLookAndFeel() : palette (installedList())
{
    // Any theme value but 1 means light, so 2 matches the light values that installedList put into
    // the palette.
    theme.exchange (2);
    uiScalePercent.exchange (100);
    copyPaletteIntoColourTable();
}

NXFLookAndFeel::~NXFLookAndFeel() = default;

// Without a theme value, gives the colours that are the same in both themes; with one, gives only
// the themed colours. setTheme uses the second form, so the fixed colours keep their slots
// untouched.
std::vector<NXFColorPalette::Entry> NXFLookAndFeel::buildPalette (std::optional<std::int32_t> themeValue)
{
    if (! themeValue.has_value())
        return {
            { NXFColourIds::dropIndicatorColourId, 0xFF4160A4u },
            { NXFColourIds::modalBackdropColourId, 0xFF31487Bu },
            { NXFColourIds::modalGlyphColourId, 0xF2FFFFFFu },
            { NXFColourIds::modalEditorTextColourId, 0xBFFFFFFFu },
            { toggleTickId, 0xFFFFFFFFu },
            { editorOutlineId, 0xFF677FB6u },
            { editorFocusedOutlineId, 0xFFFFFFFFu },
            { editorTextId, 0xFFFFFFFFu },
            { editorHighlightId, 0x6642A1C7u },
        };

    const bool dark = *themeValue == 1;
    std::vector<NXFColorPalette::Entry> list;
    for (const auto& colour : themeColours)
        list.emplace_back (colour.id, dark ? colour.dark : colour.light);
    return list;
}

// Replaces the colour in each themed slot and leaves the palette's entries and their order alone.
// The paragraph caches need no clearing: the colour is part of their key, so a text in a new
// colour gets a new entry.
void NXFLookAndFeel::setTheme (std::int32_t themeValue)
{
    theme.exchange (themeValue);
    for (const auto& [id, colour] : buildPalette (themeValue))
        if (const auto slot = palette.indexOf (id))
            palette.colours[*slot].exchange (colour);
    copyPaletteIntoColourTable();
}

// The controls' library sits above this one, so their type information is not
// linked here; UndefinedBehaviorSanitizer's dynamic-type check on the control
// would need it and break every program that links the renderer alone.
__attribute__ ((no_sanitize ("vptr"))) std::uint32_t NXFLookAndFeel::getControlColour (NXFControl& control)
{
    // ParameterArray::at throws std::out_of_range ("array::at") past index 32.
    return controlColourOf (kParameterDescriptors.at (control.getIndex()), theme.load());
}

// Packs three float components into an opaque ARGB value; indices 0 to 2 are the light colour and
// 3 to 5 the dark one. Components 1.0, 0.5 and 0.0 give 0xFFFF8000, since 127.5 rounds to the even
// 128 (0x80).
std::uint32_t NXFLookAndFeel::controlColourOf (const ParameterDescriptor& descriptor, std::int32_t themeValue) noexcept
{
    const std::size_t first = themeValue == 1 ? 3 : 0; // the light triple, then the dark one
    const auto& colours = descriptor.colours;
    return 0xFF000000u | static_cast<std::uint32_t> (componentToByte (colours[first])) << 16
         | static_cast<std::uint32_t> (componentToByte (colours[first + 1])) << 8
         | static_cast<std::uint32_t> (componentToByte (colours[first + 2]));
}

std::uint8_t NXFLookAndFeel::componentToByte (float component) noexcept
{
    // The negated test also catches NaN, for which every comparison is false, and turns it into 0
    // like the negative values. Together with the test for 1 and above it keeps the cast below
    // within a byte.
    if (! (component > 0.0f))
        return 0;
    if (component >= 1.0f)
        return 255;
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return static_cast<std::uint8_t> (std::nearbyint (component * 255.0f));
}

Font NXFLookAndFeel::getTextButtonFont (TextButton&, int buttonHeight)
{
    // The text takes 70 % of the button's height, 14 for a height of 20. The lower limit keeps the
    // font height positive for a button without height.
    return Font (jlimit (0.1f, 10000.0f, static_cast<float> (buttonHeight) * 0.7f));
}

void NXFLookAndFeel::drawPopupMenuItemWithOptions (Graphics& g, const Rectangle<int>& area, bool isHighlighted,
                                                   const PopupMenu::Item& item, const PopupMenu::Options& options)
{
    const auto clip = g.getClipBounds();
    drawSkiaIntoGraphics (
        g, [&] (SkCanvas* canvas) { drawPopupItem (canvas, area, isHighlighted, item, options, false); },
        { 0.0f, 0.0f, static_cast<float> (clip.getWidth()), static_cast<float> (clip.getHeight()) });
}

// JUCE's standard item height is left unused: the height follows from the laid-out text, or is
// fixed for a separator.
void NXFLookAndFeel::getIdealPopupMenuItemSizeWithOptions (const String& text, bool isSeparator, int, int& idealWidth,
                                                           int& idealHeight, const PopupMenu::Options& options)
{
    getIdealPopupItemSize (text, isSeparator, options, false, idealWidth, idealHeight);
}

// Measures with colour 0, since the colour does not affect the layout; drawTooltip gets its own
// cache entry in the real colour. The extra 10 by 2 is the margin around the text, which
// drawTooltip starts at (5, 1). A tip without text is just that margin.
Rectangle<int> NXFLookAndFeel::getTooltipBounds (const String& tipText, Point<int> screenPos, Rectangle<int> parentArea)
{
    auto& paragraph = tooltipParagraphs.get (NXFInterfaceText::inReadingOrder (NXFInterfaceText::interfaceLanguage(), tipText.toStdString()), 0u);
    int width = 10, height = 2;
    if (auto* built = builtParagraph (paragraph))
    {
        width = static_cast<int> (built->getLongestLine() + 10.0f);
        height = static_cast<int> (built->getHeight() + 2.0f);
    }

    const auto percent = uiScalePercent.load();
    // Dividing by the scale brings the parent area into the units the tip is measured in, and
    // floor and ceil widen it to whole units: at 150 % a width of 1000 from 0 ends at 667. A
    // percentage of 0 or less counts as 100 %, which avoids a division by zero.
    const float scale = percent > 0 ? static_cast<float> (percent) * 0.01f : 1.0f;
    const auto px = static_cast<float> (parentArea.getX()) / scale;
    const auto py = static_cast<float> (parentArea.getY()) / scale;
    const int left = clampedEdge (std::floor (px));
    const int top = clampedEdge (std::floor (py));
    const int right = clampedEdge (std::ceil (px + static_cast<float> (parentArea.getWidth()) / scale));
    const int bottom = clampedEdge (std::ceil (py + static_cast<float> (parentArea.getHeight()) / scale));

    // The position is first brought inside the area. The 64-bit type keeps the sums below from
    // overflowing near the int limits; clampedToInt narrows the result again.
    const std::int64_t cx = screenPos.x < left ? left : std::min (screenPos.x, right);
    const std::int64_t cy = screenPos.y < top ? top : std::min (screenPos.y, bottom);
    // The tip goes 8 to the right and 18 below, and flips to 8 left or 8 above where it would
    // cross the far edge. With right at 667, cx at 600 and a width of 100, 708 is too far, so x
    // becomes 600 - 100 - 8 = 492.
    std::int64_t x = cx + 8, y = cy + 18;
    if (x + width > right)
        x = cx - width - 8;
    if (y + height > bottom)
        y = cy - height - 8;
    return { clampedToInt (x), clampedToInt (y), width, height };
}

void NXFLookAndFeel::drawTooltip (Graphics& g, const String& text, int width, int height)
{
    drawSkiaIntoGraphics (
        g,
        [&] (SkCanvas* canvas) {
            SkPaint paint;
            paint.setAntiAlias (true);
            // TooltipWindow's ids have the values of tooltipBackgroundId and tooltipTextId, so the
            // themed entries apply here.
            paint.setColor (paletteColour (palette, TooltipWindow::backgroundColourId));
            canvas->drawRect (SkRect::MakeWH (static_cast<float> (width), static_cast<float> (height)), paint);

            const auto textColour = paletteColour (palette, TooltipWindow::textColourId);
            if (auto* built = builtParagraph (
                    tooltipParagraphs.get (NXFInterfaceText::inReadingOrder (NXFInterfaceText::interfaceLanguage(), text.toStdString()), textColour)))
                built->paint (canvas, 5.0f, 1.0f);
        },
        { 0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height) });
}

void NXFLookAndFeel::getIdealPopupItemSize (const String& text, bool isSeparator, const PopupMenu::Options& options,
                                            bool isHeader, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // A height of 8 leaves room for the line that drawPopupItem draws at y = 5.
        idealWidth = 50;
        idealHeight = 8;
        return;
    }

    // Measured in the normal text colour, so an enabled item without a colour of its own finds
    // this same paragraph in the cache when it is drawn. A disabled item is dimmed and gets a
    // second entry.
    const auto colour = paletteColour (palette, PopupMenu::textColourId);
    const auto plain = text.toStdString();
    const auto utf8 = NXFInterfaceText::inReadingOrder (NXFInterfaceText::interfaceLanguage(), plain);
    auto& paragraph = isHeader ? menuParagraphs.get (utf8, NXFTextStyle (boldFontId, colour, 0, plainOutline, 0, textSize))
                               : menuParagraphs.get (utf8, colour);
    float longestLine = 0.0f, textHeight = 0.0f;
    if (auto* built = builtParagraph (paragraph))
    {
        longestLine = built->getLongestLine();
        textHeight = built->getHeight();
    }

    // Fractions are cut off before the padding is added: a text 100.6 wide and 17.2 high gives 134
    // before the icon's share, and 21. The 34 covers what drawPopupItem takes from a normal item,
    // 26 at most: 1 of inset and up to 5 of padding on either side, and 14 for the tick.
    idealHeight = static_cast<int> (textHeight) + (isHeader ? 7 : 4);
    idealWidth = static_cast<int> (longestLine) + 34;
    // The icon is looked up from the item's own text, as drawPopupItem does:
    // the reading-order marks of a right-to-left language are not part of it.
    idealWidth += getMenuItemGlyph (plain, isHeader).empty() ? options.getMinimumWidth() : 30;
}

// Lays the row out from the outside in: inset, padding, tick on the left, arrow on the right, then
// icon and text in what remains. Each width is limited to the space still left, so in a very
// narrow area the parts shrink to 0 and do not become negative.
void NXFLookAndFeel::drawPopupItem (SkCanvas* canvas, Rectangle<int> area, bool isHighlighted, const PopupMenu::Item& item,
                                    const PopupMenu::Options&, bool isHeader)
{
    const bool hasSubMenu = hasVisibleSubMenu (item);
    SkPaint paint;
    paint.setAntiAlias (true);

    const auto width = area.getWidth();
    if (item.isSeparator)
    {
        const auto textColour = palette.find (PopupMenu::textColourId);
        paint.setStyle (SkPaint::kStroke_Style);
        paint.setStrokeWidth (1.0f);
        // Keeps the menu text's RGB but replaces its alpha with 0x26, about 15 %; without a
        // palette entry the line is black at that alpha.
        paint.setColor (textColour.has_value() ? ((*textColour & 0x00FFFFFFu) | 0x26000000u) : 0x26000000u);
        canvas->drawLine (10.0f, 5.0f, static_cast<float> (width - 10), 5.0f, paint);
        return;
    }

    // JUCE's default Colour is ARGB 0, so 0 is read as an item without a colour of its own.
    const auto base = item.colour.getARGB() != 0 ? item.colour.getARGB() : paletteColour (palette, PopupMenu::textColourId);
    const auto innerX = area.getX() + 1, innerY = area.getY() + 1;
    const auto innerWidth = std::max (width - 2, 0), innerHeight = std::max (area.getHeight() - 2, 0);
    const auto innerTop = static_cast<float> (innerY), innerBottom = static_cast<float> (innerY + innerHeight);

    std::uint32_t textColour;
    // The highlight overrides the item's own colour, and a disabled item is never shown
    // highlighted.
    if (isHighlighted && item.isEnabled)
    {
        paint.setColor (paletteColour (palette, PopupMenu::highlightedBackgroundColourId));
        canvas->drawRect (SkRect::MakeXYWH (static_cast<float> (innerX), innerTop, static_cast<float> (innerWidth),
                                            static_cast<float> (innerHeight)),
                          paint);
        textColour = paletteColour (palette, PopupMenu::highlightedTextColourId);
    }
    else
    {
        textColour = withAlphaScaled (base, item.isEnabled ? 1.0f : 0.5f);
    }

    // For an area at x = 0 that is 200 wide, pad is 5, left 6 and available 188. The tick takes
    // 14, so the text starts at 20 with 174 left, or 158 beside a submenu arrow.
    const int pad = std::min (width / 20, 5);
    const int left = innerX + pad;
    const int available = std::max (innerWidth - 2 * pad, 0);
    // This column is taken off whether or not the item is ticked, so ticked and unticked items
    // keep their texts aligned.
    const int tickWidth = std::min (available, isHeader ? 4 : 14);
    if (item.isTicked)
        drawGlyphText (canvas, tickGlyph, textColour, static_cast<float> (left - 2), innerTop,
                       static_cast<float> (left + tickWidth - 2), innerBottom, 16.0f);

    int rest = available - tickWidth;
    if (hasSubMenu)
    {
        const int arrowWidth = std::min (rest, 16);
        drawGlyphText (canvas, subMenuArrowGlyph, textColour, static_cast<float> (left + available - arrowWidth), innerTop,
                       static_cast<float> (left + available), innerBottom, 16.0f);
        // Taken off before the icon is placed, so that a right-hand icon ends where the arrow
        // begins.
        rest -= arrowWidth;
    }

    const int textLeft = left + tickWidth;
    const auto text = item.text.toStdString();
    const auto glyph = getMenuItemGlyph (text, isHeader);
    // A menu in a right-to-left language ends its texts at the right edge,
    // with the item's icon on the left.
    const bool rightToLeft = NXFInterfaceText::isRightToLeft (NXFInterfaceText::interfaceLanguage());
    int iconWidth = 0;
    if (! glyph.empty())
    {
        iconWidth = std::min (rest, hasSubMenu ? 16 : 30);
        const int iconLeft = rightToLeft ? textLeft : textLeft + rest - iconWidth;
        // The factor applies to the colour already chosen, so the icon of a disabled item ends at
        // 0.5 * 0.75 = 0.375 of the base alpha, apart from rounding.
        drawGlyphText (canvas, glyph, withAlphaScaled (textColour, 0.75f), static_cast<float> (iconLeft), innerTop,
                       static_cast<float> (iconLeft + iconWidth), innerBottom, textSize);
    }

    const auto ordered = NXFInterfaceText::inReadingOrder (NXFInterfaceText::interfaceLanguage(), text);
    auto& paragraph = isHeader ? menuParagraphs.get (ordered, NXFTextStyle (boldFontId, textColour, 0, plainOutline, 0, textSize))
                               : menuParagraphs.get (ordered, textColour);
    if (auto* built = builtParagraph (paragraph))
    {
        float x = static_cast<float> (textLeft);
        if (rightToLeft)
        {
            // Right-aligned, the text ends a little before the submenu arrow.
            const int end = textLeft + rest - (hasSubMenu ? subMenuArrowGap : 0);
            // The larger value keeps a long text from running left into the icon. With textLeft
            // 20, rest 158, an arrow and an icon 16 wide, end is 172: a line of 100 starts at 72,
            // but a line of 150 would start at 22 and is held at 36.
            x = std::max (x + static_cast<float> (iconWidth), static_cast<float> (end) - built->getLongestLine());
        }
        // Of the 4 (header: 7) that getIdealPopupItemSize adds to the text height, 2 (header: 4)
        // go above the text.
        built->paint (canvas, x, static_cast<float> (area.getY() + (isHeader ? 4 : 2)));
    }
}

// Finds an item's icon by its text, since the text is all that the measuring call has; an empty
// result means no icon. The English forms are tried first in any language, so an untranslated item
// keeps its icon.
std::string NXFLookAndFeel::getMenuItemGlyph (const std::string& text, bool isHeader)
{
    if (isHeader)
        return {};

    struct ExactIcon
    {
        const char* text;
        const char* glyph;
    };
    static constexpr ExactIcon exactIcons[] = {
        { "Language", "\uE11C" },    { "MIDI Learn", "\uE120" },    { "Diagnostics", "\uE11E" },
        { "Preferences", "\uE104" }, { "Reset Meters", "\uE11F" },
    };

    const auto length = text.size();
    // The limits are the shortest and longest names in the table, "Language" with 8 characters and
    // "Reset Meters" with 12. A new name outside them needs the limits changed as well.
    if (length >= 8 && length <= 12)
        for (const auto& icon : exactIcons)
            if (text == icon.text)
                return icon.glyph;

    static const std::string manualEnding = "Manual";
    // The size test must come first: for a shorter text the unsigned subtraction would wrap and
    // compare would throw std::out_of_range.
    if (length >= manualEnding.size() && text.compare (length - manualEnding.size(), manualEnding.size(), manualEnding) == 0)
        return "\uE11B";

    static const std::string copyBeginning = "Copy as URL";
    if (length >= copyBeginning.size() && text.compare (0, copyBeginning.size(), copyBeginning) == 0)
        return "\uE11D";

    // Menus in another language show the same items translated: they keep
    // their icons.
    const std::int32_t language = NXFInterfaceText::interfaceLanguage();
    // Here whole texts are compared, because a translation need not keep the English ending or
    // beginning. A text that matches nothing costs eight look-ups, which 0 (English) avoids.
    if (language != 0)
    {
        for (const auto& icon : exactIcons)
            if (text == NXFInterfaceText::translate (language, icon.text))
                return icon.glyph;
        if (text == NXFInterfaceText::translate (language, "Show in Plugin Manual")
            || text == NXFInterfaceText::format (language, "Read {} Manual", { productName }))
            return "\uE11B";
        if (text == NXFInterfaceText::translate (language, "Copy as URL to Clipboard"))
            return "\uE11D";
    }
    return {};
}

// Draws a short text centred in the box from (x0, y0) to (x1, y1), unless the style's alignment
// puts it at an edge. A glyph 12 wide between 4 and 18 starts at 4 + 7 - 6 = 5.
void NXFLookAndFeel::drawGlyphText (SkCanvas* canvas, const std::string& text, std::uint32_t colour, float x0, float y0,
                                    float x1, float y1, float size)
{
    const NXFTextStyle style (symbolFontId, colour, 1, plainOutline, 0, size);
    const auto width = style.font.measureText (text.data(), text.size(), SkTextEncoding::kUTF8);
    SkFontMetrics metrics;
    style.font.getMetrics (&metrics);

    float x = x0 + (x1 - x0) * 0.5f - width * 0.5f;
    if (style.alignment == 0)
        x = x0;
    else if (style.alignment == 2)
        x = x1 - width;
    // Skia places text by its baseline, so half the capital height is added to the box's middle:
    // between 1 and 21 with a capital height of 10 the baseline is at 16.
    const float baseline = y0 + (y1 - y0) * 0.5f + metrics.fCapHeight * 0.5f;

    SkPaint paint;
    paint.setAntiAlias (true);
    paint.setColor (colour);
    canvas->drawSimpleText (text.data(), text.size(), SkTextEncoding::kUTF8, x, baseline, style.font, paint);
}

// Gives JUCE's findColour the palette's values. The table holds copies, so this has to run again
// after each change of the palette.
void NXFLookAndFeel::copyPaletteIntoColourTable()
{
    for (const auto& [id, colour] : palette.entries())
        setColour (id, Colour (colour));
}
} // namespace juce
