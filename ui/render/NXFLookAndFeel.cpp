#include "ui/render/NXFLookAndFeel.h"

#include "ui/render/NXFColourIds.h"

#include "product/ParameterTable.h"

#include <cmath>
#include <stdexcept>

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

std::vector<NXFColorPalette::Entry> installedList()
{
    auto list = NXFLookAndFeel::buildPalette (std::nullopt);
    const auto light = NXFLookAndFeel::buildPalette (2);
    list.insert (list.end(), light.begin(), light.end());
    return list;
}
} // namespace

NXFLookAndFeel::NXFLookAndFeel() : palette (installedList())
{
    theme.exchange (2);
    uiScalePercent.exchange (100);
    copyPaletteIntoColourTable();
}

NXFLookAndFeel::~NXFLookAndFeel() = default;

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

void NXFLookAndFeel::setTheme (std::int32_t themeValue)
{
    theme.exchange (themeValue);
    for (const auto& [id, colour] : buildPalette (themeValue))
        if (const auto slot = palette.indexOf (id))
            palette.colours[*slot].exchange (colour);
    copyPaletteIntoColourTable();
}

std::uint32_t NXFLookAndFeel::getControlColour (std::int32_t parameterIndex) const
{
    if (parameterIndex < 0 || static_cast<std::size_t> (parameterIndex) >= kParameterDescriptors.size())
        throw std::out_of_range ("array::at");

    const auto& colours = kParameterDescriptors.at (static_cast<std::size_t> (parameterIndex)).colours;
    const std::size_t first = theme.load() == 1 ? 3 : 0; // light triple, then dark
    return 0xFF000000u | static_cast<std::uint32_t> (colourComponentToByte (colours[first])) << 16
         | static_cast<std::uint32_t> (colourComponentToByte (colours[first + 1])) << 8
         | static_cast<std::uint32_t> (colourComponentToByte (colours[first + 2]));
}

std::uint8_t NXFLookAndFeel::colourComponentToByte (float component) noexcept
{
    if (! (component > 0.0f))
        return 0;
    if (component >= 1.0f)
        return 255;
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return static_cast<std::uint8_t> (std::nearbyint (component * 255.0f));
}

void NXFLookAndFeel::copyPaletteIntoColourTable()
{
    for (const auto& [id, colour] : palette.entries())
        setColour (id, Colour (colour));
}
} // namespace juce
