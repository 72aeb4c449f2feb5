#include "framework/NXFAudioProcessor.h"
#include "product/ParameterTable.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/render/NXFLookAndFeel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
using namespace juce;

struct ControlLookAndFeel : testing::Test
{
    ControlLookAndFeel() { ensureJuceGui(); }

    std::unique_ptr<NXFBlankControl> makeControl (std::uint32_t i)
    {
        return std::make_unique<NXFBlankControl> (&processor.getParameter (static_cast<int> (i)), i, NXFBlankControl::defaultOptions (i));
    }

    NXFAudioProcessor processor;
    NXFLookAndFeel lookAndFeel;
    NXFControl::LookAndFeelMethods& methods = lookAndFeel;
};

// Through the controls' interface, every parameter's control gets its table
// colour of the theme, opaque; in the product's table it is the accent the
// faces draw with.
TEST_F (ControlLookAndFeel, EveryControlGetsItsParametersColourOfTheTheme)
{
    struct Pinned
    {
        std::uint32_t parameter, light, dark;
    };
    const Pinned pinned[] = { { 0, 0xFFFFFFFFu, 0xFFFFFFFFu },
                              { 11, 0xFF59626Cu, 0xFFA7AFB7u },
                              { 18, 0xFF3A5492u, 0xFF8AA2DBu },
                              { 26, 0xFF3A5492u, 0xFF4869B6u } };
    std::vector<std::unique_ptr<NXFBlankControl>> controls;
    for (std::uint32_t i = 0; i < kParameterDescriptors.size(); ++i)
        controls.push_back (makeControl (i));
    // 2 first: the theme a new look-and-feel starts in, before any setTheme.
    for (const int theme : { 2, 1, 0, 5 })
    {
        if (theme != 2)
            lookAndFeel.setTheme (theme);
        for (std::uint32_t i = 0; i < controls.size(); ++i)
        {
            const auto colour = methods.getControlColour (*controls[i]);
            EXPECT_EQ (colour, accentArgb (kParameterDescriptors[i], theme)) << "parameter " << i << ", theme " << theme;
            EXPECT_EQ (colour >> 24, 0xFFu);
        }
        for (const auto& p : pinned)
            EXPECT_EQ (methods.getControlColour (*controls[p.parameter]), theme == 1 ? p.dark : p.light)
                << "parameter " << p.parameter << ", theme " << theme;
    }
}

// Only a derived control can hold an index the constructor refuses.
struct ControlOutsideTheTable : NXFBlankControl
{
    ControlOutsideTheTable (NXFAudioParameter* p, std::uint32_t outside) : NXFBlankControl (p, 32, defaultOptions (32))
    {
        index = outside;
    }
};

TEST_F (ControlLookAndFeel, AControlWhoseIndexIsOutsideTheTableThrows)
{
    for (const std::uint32_t outside : { 33u, 34u, std::numeric_limits<std::uint32_t>::max() })
    {
        ControlOutsideTheTable control (&processor.getParameter (32), outside);
        try
        {
            (void) methods.getControlColour (control);
            ADD_FAILURE() << "no exception for index " << outside;
        }
        catch (const std::out_of_range& e)
        {
            EXPECT_STREQ (e.what(), "array::at");
        }
    }
}

// Components outside 0..1 and on a half, which the product's table never
// holds: each is clamped, then rounded to the nearest byte with halves to
// even; the dark triple only in theme 1.
TEST (ControlColourConversion, ComponentsClampAndRoundHalvesToEven)
{
    struct Case
    {
        float component;
        int byte;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = { { 1.5f, 255 },          { -0.2f, 0 },           { 0.5f, 128 },   { 2.5f / 255.0f, 2 },
                           { 254.5f / 255.0f, 254 }, { 0.0f, 0 },          { 1.0f, 255 },   { 0.25f, 64 },
                           { 0.75f, 191 },         { 49.0f / 255.0f, 49 }, { nan, 0 },      { infinity, 255 },
                           { -infinity, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (NXFLookAndFeel::componentToByte (c.component), c.byte) << c.component;

    ParameterDescriptor d = kParameterDescriptors[1];
    d.colours = { 1.5f, -0.2f, 0.5f, 0.25f, 2.5f / 255.0f, 254.5f / 255.0f };
    for (const int theme : { 0, 2, 5, -1 })
        EXPECT_EQ (NXFLookAndFeel::controlColourOf (d, theme), 0xFFFF0080u) << "theme " << theme;
    EXPECT_EQ (NXFLookAndFeel::controlColourOf (d, 1), 0xFF4002FEu);
}
} // namespace
