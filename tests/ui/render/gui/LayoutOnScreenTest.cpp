#include "tests/ui/render/gui/GuiTestSupport.h"

#include "ui/render/NXFLayoutComponent.h"

#include <gtest/gtest.h>

namespace
{
using namespace juce;

/** Colours the artwork script gives a few known elements: (light, dark). */
constexpr std::uint32_t canvasColour[] = { 0xFFE6E6E2, 0xFF1A1C20 };
constexpr std::uint32_t visualiserPaneColour[] = { 0xFF2B2F36, 0xFF111316 };
constexpr std::uint32_t advancedPaneColour[] = { 0xFFEDEDE9, 0xFF1F2226 };
constexpr std::uint32_t panelColour[] = { 0xFFF4F4F1, 0xFF25282D };

/** The editor's two layout components in a window of the canvas's size, the
    advanced one over the normal one and hidden until asked for. */
struct LayoutWindow
{
    LayoutWindow (std::int32_t language, std::int32_t theme) : normal (language, theme, false), advanced (language, theme, true)
    {
        host.setBounds (0, 0, 789, 432);
        for (auto* layout : { &normal, &advanced })
        {
            layout->setBounds (0, 0, 789, 432);
            host.addAndMakeVisible (*layout);
        }
        advanced.setVisible (false);
        host.addToDesktop (0);
        host.setVisible (true);
    }

    ~LayoutWindow() { host.removeFromDesktop(); }

    Image snapshot() { return host.createComponentSnapshot (host.getLocalBounds(), true, 1.0f); }

    Component host;
    NXFLayoutComponent normal, advanced;
};

std::uint32_t pixel (const Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

/** True when some pixel of the area differs between the two pictures. */
bool areaDiffers (const Image& a, const Image& b, Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (pixel (a, x, y) != pixel (b, x, y))
                return true;
    return false;
}

TEST (LayoutOnScreenTest, TheEmbeddedArtworkShowsItsPanesInBothThemesAndItsLabelsFollowTheLanguage)
{
    ensureJuceGuiOnXServer();
    LayoutWindow window (0, 0);
    ASSERT_NE (window.host.getPeer(), nullptr);
    runMessageLoopFor (200);

    const Image light = window.snapshot();
    EXPECT_EQ (pixel (light, 1, 150), canvasColour[0]);           // the gap beside the mid group box
    EXPECT_EQ (pixel (light, 50, 260), panelColour[0]);           // inside the width group box
    EXPECT_EQ (pixel (light, 620, 200), visualiserPaneColour[0]);

    window.advanced.setVisible (true);
    const Image advancedLight = window.snapshot();
    EXPECT_EQ (pixel (advancedLight, 700, 186), advancedPaneColour[0]); // between its pan and tilt boxes
    EXPECT_EQ (pixel (advancedLight, 50, 260), panelColour[0]) << "the advanced pane leaves the controls alone";

    for (auto* layout : { &window.normal, &window.advanced })
        layout->setTheme (1);
    const Image dark = window.snapshot();
    EXPECT_EQ (pixel (dark, 1, 150), canvasColour[1]);
    EXPECT_EQ (pixel (dark, 50, 260), panelColour[1]);
    EXPECT_EQ (pixel (dark, 700, 186), advancedPaneColour[1]);
    window.advanced.setVisible (false);
    EXPECT_EQ (pixel (window.snapshot(), 620, 200), visualiserPaneColour[1]);

    // Spanish labels come from the translations file; the panes stay as they were.
    for (auto* layout : { &window.normal, &window.advanced })
        layout->setLanguage (6);
    const Image spanish = window.snapshot();
    const Image english = [&] {
        LayoutWindow other (0, 1);
        return other.snapshot();
    }();
    EXPECT_TRUE (areaDiffers (spanish, english, { 20, 8, 80, 20 })) << "the mid group's label";
    int brightInSpanish = 0; // the dark theme's labels are light on a dark header band
    for (int y = 8; y < 28; ++y)
        for (int x = 20; x < 100; ++x)
            brightInSpanish += spanish.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
    EXPECT_GT (brightInSpanish, 20) << "the Spanish label is drawn, not left out";
    EXPECT_FALSE (areaDiffers (spanish, english, { 0, 40, 390, 160 })) << "the mid and side columns hold no group label";
    EXPECT_EQ (pixel (spanish, 1, 150), canvasColour[1]);
}
} // namespace
