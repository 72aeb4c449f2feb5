#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFLookAndFeel.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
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

TEST (NXFLookAndFeelThemeTest, ControlColoursFollowTheThemeFromTheParameterTable)
{
    ensureJuceGui();
    struct Group
    {
        std::vector<int> parameters;
        std::uint32_t light, dark;
    };
    const Group groups[] = {
        { { 0, 31, 32 }, 0xFFFFFFFFu, 0xFFFFFFFFu },
        { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 28, 29 }, 0xFF315F94u, 0xFF315F94u },
        { { 11, 13, 14 }, 0xFF59626Cu, 0xFFA7AFB7u },
        { { 12, 30 }, 0xFF59626Cu, 0xFF707B88u },
        { { 15, 16, 17 }, 0xFF6F7176u, 0xFFBDBEC1u },
        { { 18, 21, 24, 27 }, 0xFF3A5492u, 0xFF8AA2DBu },
        { { 19, 20, 22, 23, 25, 26 }, 0xFF3A5492u, 0xFF4869B6u },
    };

    juce::NXFLookAndFeel lookAndFeel;
    int covered = 0;
    for (const int theme : { 2, 1, 0, 5 })
    {
        lookAndFeel.setTheme (theme);
        for (const auto& group : groups)
            for (const int parameter : group.parameters)
            {
                EXPECT_EQ (lookAndFeel.getControlColour (parameter), theme == 1 ? group.dark : group.light)
                    << "parameter " << parameter << ", theme " << theme;
                covered += theme == 2 ? 1 : 0;
            }
    }
    EXPECT_EQ (covered, 33);

    for (const int outside : { 33, 34, -1, std::numeric_limits<int>::min() })
    {
        try
        {
            (void) lookAndFeel.getControlColour (outside);
            ADD_FAILURE() << "no exception for parameter " << outside;
        }
        catch (const std::out_of_range& e)
        {
            EXPECT_STREQ (e.what(), "array::at");
        }
    }
}

TEST (NXFLookAndFeelThemeTest, ColourComponentsRoundToTheNearestByteWithHalvesToEven)
{
    struct Case
    {
        float component;
        int byte;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    for (const auto& c : { Case { 1.5f, 255 }, Case { -0.2f, 0 }, Case { 0.5f, 128 }, Case { 0.0f, 0 }, Case { 1.0f, 255 },
                           Case { 0.25f, 64 }, Case { 0.75f, 191 }, Case { 49.0f / 255.0f, 49 }, Case { 254.4f / 255.0f, 254 },
                           Case { 0.5f / 256.0f, 0 }, Case { nan, 0 }, Case { infinity, 255 }, Case { -infinity, 0 } })
        EXPECT_EQ (juce::NXFLookAndFeel::colourComponentToByte (c.component), c.byte) << c.component;
}
} // namespace
