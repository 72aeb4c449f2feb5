/*
 * Covers a popup-menu item that draws a vector layer beside its text, with an optional second
 * layer for the highlighted state. Its width and height come from the first layer's elements, with
 * an indent of 16 pixels added to the width. Painting picks the layer by highlight state, shifts
 * it by the same indent, and happens under NXFLookAndFeel but not under a plain JUCE
 * look-and-feel. The item is copied without its custom component, which avoids a reference cycle.
 */
#include "ui/render/NXFDrawableCustomComponent.h"
#include "ui/render/NXFLookAndFeel.h"

#include "platform/skia/SkRect.h"
#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace juce;

// Bounds and path come from one rectangle, so the size that is measured and the shape that is
// filled agree.
NXDrawingElement squareElement (Rectangle<float> bounds, SkColor fill)
{
    NXDrawingElement element;
    element.bounds = bounds;
    element.path.addRect (SkRect::MakeXYWH (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight()));
    element.fillColour = fill;
    return element;
}

NXDrawingLayer layerOf (std::vector<NXDrawingElement> elements)
{
    NXDrawingLayer layer;
    layer.elements = std::move (elements);
    return layer;
}

TEST (NXFDrawableCustomComponentTest, TheIdealSizeIsTheFirstLayersBoxRoundedUpPlusTheIndent)
{
    ensureJuceGui();
    PopupMenu::Item item ("Choice");

    NXDrawingElement outlined; // no bounds of its own: its outline's count
    outlined.outline.addRectangle (30.0f, 2.0f, 4.25f, 14.5f);
    NXDrawingElement flat = squareElement ({ 0.0f, 40.0f, 100.0f, 0.0f }, 0xFF000000u); // no height: left out
    const auto normal = layerOf ({ squareElement ({ 2.0f, 3.0f, 10.0f, 5.0f }, 0xFFFF0000u), outlined, flat });
    const auto highlighted = layerOf ({ squareElement ({ 0.0f, 0.0f, 200.0f, 90.0f }, 0xFF0000FFu) });

    int width = 0, height = 0;
    // Edges are measured from the layer's origin, not from its leftmost element at x = 2: the
    // outline ends at 30 + 4.25 = 34.25 and 2 + 14.5 = 16.5. Had the flat element counted, the
    // size would be at least 100 by 40.
    NXFDrawableCustomComponent (item, normal, highlighted).getIdealSize (width, height);
    EXPECT_EQ (width, 35 + 16) << "right edge 34.25 rounds up; the second layer plays no part";
    EXPECT_EQ (height, 17) << "bottom edge 16.5 rounds up";

    NXFDrawableCustomComponent (item, layerOf ({ flat })).getIdealSize (width, height);
    EXPECT_EQ (width, 16);
    EXPECT_EQ (height, 0);
}

TEST (NXFDrawableCustomComponentTest, PaintsTheItemAndTheLayerOfItsStateIndentedUnderTheLookAndFeelOnly)
{
    ensureJuceGui();
    NXFLookAndFeel lookAndFeel;
    PopupMenu::Item item; // no text, so only the layer and the highlight draw
    item.itemID = 3;
    NXFDrawableCustomComponent component (item, layerOf ({ squareElement ({ 0.0f, 0.0f, 6.0f, 6.0f }, 0xFFFF0000u) }),
                                          layerOf ({ squareElement ({ 0.0f, 0.0f, 6.0f, 6.0f }, 0xFF0000FFu) }));
    component.setLookAndFeel (&lookAndFeel);
    component.setSize (60, 20);

    // Each call paints into a new transparent image, so no pixel from an earlier state can carry
    // over.
    const auto paint = [&] {
        Image image (Image::ARGB, 60, 20, true, SoftwareImageType());
        Graphics g (image);
        component.paint (g);
        return image;
    };

    auto image = paint();
    // The 6-pixel square covers x from 16 to 21 after the indent, so 19 lies inside it, 13 in the
    // indent and 40 to its right.
    EXPECT_EQ (image.getPixelAt (19, 3).getARGB(), 0xFFFF0000u) << "the first layer, 16 pixels in";
    EXPECT_EQ (image.getPixelAt (13, 3).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (40, 10).getAlpha(), 0) << "no highlight";

    component.setHighlighted (true);
    image = paint();
    EXPECT_EQ (image.getPixelAt (19, 3).getARGB(), 0xFF0000FFu) << "the second layer while highlighted";
    EXPECT_EQ (image.getPixelAt (40, 10).getAlpha(), 0x4C) << "over the look-and-feel's highlight";

    // A copy of the menu's item that holds the component keeps no reference
    // to it: the two would keep each other alive.
    PopupMenu::Item holding ("Held");
    // This one is made with new because the reference-counted pointer deletes it when the last
    // reference goes; no such pointer may be taken to the stack component above.
    holding.customComponent = ReferenceCountedObjectPtr<PopupMenu::CustomComponent> (
        new NXFDrawableCustomComponent (PopupMenu::Item ("Held"), NXDrawingLayer()));
    const NXFDrawableCustomComponent copying (holding, NXDrawingLayer());
    EXPECT_EQ (copying.item.customComponent, nullptr);
    EXPECT_EQ (copying.item.text, "Held");

    LookAndFeel_V4 plain;
    // The component is still highlighted, so the blank image shows that the highlight is skipped
    // along with the layer.
    component.setLookAndFeel (&plain);
    image = paint();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
    // plain was declared after component and is destroyed first, so it has to be detached before
    // the scope ends.
    component.setLookAndFeel (nullptr);
}
} // namespace
