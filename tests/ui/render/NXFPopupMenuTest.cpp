/*
 * Checks the popup-menu header and the wrapper for custom items by painting them straight into a
 * software image and reading the pixels back, with no menu opened on screen. One helper renders a
 * component into a transparent image of its own size, and the other reduces that image to whether
 * anything was drawn, so drawing nothing can be asserted too. The GUI must be set up before any
 * component is built, so each test starts with that call.
 */
#include "ui/render/NXFPopupMenu.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>


namespace
{
using namespace juce;

// Calls paint directly, so child components are not drawn. The image starts cleared, which lets
// non-zero alpha mean drawn; give the component its size first, since the image copies it.
Image paintedImage (Component& component)
{
    Image image (Image::ARGB, component.getWidth(), component.getHeight(), true, SoftwareImageType());
    Graphics g (image);
    component.paint (g);
    return image;
}

bool anyInk (const Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;
    return false;
}

TEST (NXFPopupMenuTest, AHeaderUnderAnotherLookAndFeelKeepsTheSizeItIsGivenAndPaintsNothing)
{
    ensureJuceGui();
    LookAndFeel_V4 plain;
    NXFPopupMenu::Header header;
    header.setLookAndFeel (&plain);
    header.setName ("Presets");
    header.setSize (120, 24);

    // 77 and 33 differ from the header's own 120 by 24, so finding them unchanged proves
    // getIdealSize wrote nothing.
    int width = 77, height = 33;
    header.getIdealSize (width, height);
    EXPECT_EQ (width, 77);
    EXPECT_EQ (height, 33);
    EXPECT_FALSE (anyInk (paintedImage (header)));
    header.setLookAndFeel (nullptr);
}

TEST (NXFPopupMenuTest, AddHeaderAppendsANonTriggeringCustomItemOfResultMinusOneNamedByItsTitle)
{
    ensureJuceGui();
    PopupMenu menu;
    NXFPopupMenu::addHeader (menu, "Factory");
    PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    const auto& item = items.getItem();
    EXPECT_EQ (item.itemID, -1);
    EXPECT_EQ (item.text, "Factory");
    EXPECT_EQ (item.subMenu, nullptr);
    ASSERT_NE (item.customComponent, nullptr);
    EXPECT_EQ (item.customComponent->getName(), "Factory");
    EXPECT_FALSE (item.customComponent->isTriggeredAutomatically());
    EXPECT_FALSE (items.next());
}

TEST (NXFPopupMenuTest, ACustomItemTakesItsContentsSizeAndDrawsOnlyTheHighlightInsideAOnePixelMargin)
{
    ensureJuceGui();
    auto content = std::make_unique<Component>();
    content->setSize (150, 60);
    // The item takes ownership in the move below, so this raw pointer is the only way left to
    // inspect the content.
    auto* contentPointer = content.get();
    NXFPopupMenu::CustomComponent item (std::move (content), 850);
    EXPECT_EQ (contentPointer->getParentComponent(), &item);
    EXPECT_TRUE (contentPointer->isVisible());
    EXPECT_FALSE (item.isTriggeredAutomatically());
    EXPECT_FALSE (item.isTimerRunning());

    int width = 0, height = 0;
    item.getIdealSize (width, height);
    EXPECT_EQ (width, 150);
    EXPECT_EQ (height, 60);

    item.setColour (PopupMenu::highlightedBackgroundColourId, Colour (0xFF2040C0u));
    // At 20 by 10, a one-pixel margin leaves x 1 to 18 and y 1 to 8, so (1, 1) and (18, 8) are
    // opposite corners of the highlight.
    item.setSize (20, 10);
    EXPECT_FALSE (anyInk (paintedImage (item))) << "not highlighted";

    item.setHighlighted (true);
    const auto image = paintedImage (item);
    EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), 0xFF2040C0u);
    EXPECT_EQ (image.getPixelAt (18, 8).getARGB(), 0xFF2040C0u);
    for (const auto edge : { Point<int> (0, 5), Point<int> (19, 5), Point<int> (10, 0), Point<int> (10, 9) })
        EXPECT_EQ (image.getPixelAt (edge.x, edge.y).getAlpha(), 0) << edge.x << ", " << edge.y;

    // The item is still highlighted here, so the blank result comes from the size alone.
    item.setSize (1, 1);
    EXPECT_FALSE (anyInk (paintedImage (item))) << "a zero-sized highlight draws nothing";
}
} // namespace
