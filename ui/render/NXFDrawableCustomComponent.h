#pragma once

#include "ui/render/NXDrawingLayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace juce
{
/** A popup menu item that shows a piece of the artwork beside the standard
    item: the look-and-feel draws the item (highlight, tick, text), and the
    layer for the item's state is drawn 16 pixels in from the left. A choice
    item: JUCE triggers it on a click like an ordinary one.

    Threading: message thread (JUCE paints menus there). */
class NXFDrawableCustomComponent : public PopupMenu::CustomComponent
{
public:
    /** `layer` is drawn in both states. */
    NXFDrawableCustomComponent (const PopupMenu::Item& itemToDraw, const NXDrawingLayer& layer);
    NXFDrawableCustomComponent (const PopupMenu::Item& itemToDraw, const NXDrawingLayer& normalLayer,
                                const NXDrawingLayer& highlightedLayer);
    ~NXFDrawableCustomComponent() override;

    /** Under any look-and-feel but NXFLookAndFeel nothing is drawn. */
    void paint (Graphics&) override;

    /** The first layer's elements' box (their bounds, else their outline's)
        rounded up, plus 16 pixels of width; 16 × 0 with no such box. */
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    PopupMenu::Item item;
    std::array<NXDrawingLayer, 2> layers; // not highlighted, highlighted
};
} // namespace juce
