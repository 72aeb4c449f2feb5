#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFLookAndFeel.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct ExpectedColour
{
    std::int32_t id;
    std::uint32_t light, dark; // equal for the base colours, which no theme changes
};

// Every id the look-and-feel holds, with the values people see.
constexpr ExpectedColour expectedColours[] = {
    { NXFColourIds::dropIndicatorColourId, 0xFF4160A4u, 0xFF4160A4u },
    { NXFColourIds::modalBackdropColourId, 0xFF31487Bu, 0xFF31487Bu },
    { NXFColourIds::modalGlyphColourId, 0xF2FFFFFFu, 0xF2FFFFFFu },
    { NXFColourIds::modalEditorTextColourId, 0xBFFFFFFFu, 0xBFFFFFFFu },
    { 0x1006502, 0xFFFFFFFFu, 0xFFFFFFFFu }, // toggle tick
    { 0x1000205, 0xFF677FB6u, 0xFF677FB6u }, // text editor outline
    { 0x1000206, 0xFFFFFFFFu, 0xFFFFFFFFu }, // text editor focused outline
    { 0x1000201, 0xFFFFFFFFu, 0xFFFFFFFFu }, // text editor text
    { 0x1000202, 0x6642A1C7u, 0x6642A1C7u }, // text editor highlight
    { NXFColourIds::textColourId, 0xD9000000u, 0xD9FFFFFFu },
    { NXFColourIds::backgroundColourId, 0xFFF2F2F2u, 0xFF0D0D0Du },
    { NXFColourIds::controlFillColourId, 0xFFF7F7F7u, 0xFF1A1A1Au },
    { NXFColourIds::selectionColourId, 0x8C99B9FFu, 0x8C6595FFu },
    { NXFColourIds::panelBackgroundColourId, 0xFFF2F2F2u, 0xFF393939u },
    { NXFColourIds::toolbarBackgroundColourId, 0xFFF2F2F2u, 0xFF2A2A2Au },
    { 0x1000600, 0xD9000000u, 0xD9FFFFFFu }, // popup menu text
    { 0x1000800, 0xD9000000u, 0xD9FFFFFFu }, // popup menu highlighted text
    { 0x1000900, 0x4C3388FFu, 0xA6408FFFu }, // popup menu highlighted background
    { 0x1000700, 0xFFF2F2F2u, 0xFF2A2A2Au }, // popup menu background
    { 0x1001B00, 0xFFF2F2F2u, 0xFF383838u }, // tooltip background
    { 0x1001C00, 0xD9000000u, 0xD9FFFFFFu }, // tooltip text
    { 0x1000401, 0x26000000u, 0x26FFFFFFu }, // scroll bar track
    { 0x1000400, 0xFF737373u, 0xFFA6A6A6u }, // scroll bar thumb
};

void expectTheme (const juce::NXFLookAndFeel& lookAndFeel, bool dark, const std::string& when)
{
    ASSERT_EQ (lookAndFeel.palette.ids.size(), std::size (expectedColours)) << when;
    for (const auto& c : expectedColours)
    {
        const auto expected = dark ? c.dark : c.light;
        EXPECT_EQ (lookAndFeel.palette.find (c.id), expected) << when << ", id 0x" << std::hex << c.id;
        EXPECT_EQ (lookAndFeel.findColour (c.id).getARGB(), expected) << when << ", JUCE's table, id 0x" << std::hex << c.id;
    }
}

TEST (NXFLookAndFeelThemeTest, EveryColourIdHasItsLightOrDarkValueAndBaseColoursNeverChange)
{
    ensureJuceGui();
    juce::NXFLookAndFeel lookAndFeel;
    EXPECT_EQ (lookAndFeel.theme.load(), 2);
    expectTheme (lookAndFeel, false, "after construction");

    // Only 1 is dark: "Auto" (2) is resolved by the editor before it gets here,
    // and values nobody defines are light. Repeats change nothing.
    for (const int theme : { 1, 1, 0, 1, 2, 5, -1, 1, 0, 0 })
    {
        lookAndFeel.setTheme (theme);
        EXPECT_EQ (lookAndFeel.theme.load(), theme);
        expectTheme (lookAndFeel, theme == 1, "theme " + std::to_string (theme));
    }
}

TEST (NXFLookAndFeelThemeTest, BuildPaletteListsTheBaseOrThemeColoursInTheirOrder)
{
    const auto base = juce::NXFLookAndFeel::buildPalette (std::nullopt);
    const auto dark = juce::NXFLookAndFeel::buildPalette (1);
    const auto light = juce::NXFLookAndFeel::buildPalette (7);
    ASSERT_EQ (base.size(), 9u);
    ASSERT_EQ (dark.size(), 14u);
    ASSERT_EQ (light.size(), 14u);
    for (std::size_t i = 0; i < base.size(); ++i)
        EXPECT_EQ (base[i], std::make_pair (expectedColours[i].id, expectedColours[i].light));
    for (std::size_t i = 0; i < dark.size(); ++i)
    {
        EXPECT_EQ (dark[i], std::make_pair (expectedColours[9 + i].id, expectedColours[9 + i].dark));
        EXPECT_EQ (light[i], std::make_pair (expectedColours[9 + i].id, expectedColours[9 + i].light));
    }
}

TEST (NXFLookAndFeelThemeTest, IdsOfNeitherListHaveNoColour)
{
    ensureJuceGui();
    juce::NXFLookAndFeel lookAndFeel;
    lookAndFeel.setTheme (1);
    for (const std::int32_t id : { 0x300000A, 0x300000C, 0x3000000, 0 })
    {
        EXPECT_FALSE (lookAndFeel.palette.find (id).has_value()) << std::hex << id;
        EXPECT_FALSE (lookAndFeel.isColourSpecified (id)) << std::hex << id;
    }
}
} // namespace
