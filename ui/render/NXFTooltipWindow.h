#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/** The editor's tooltip window: JUCE's, drawn and placed by the shared
    look-and-feel. Only its inner area, 12 pixels in from every edge, takes
    the mouse: the outer band lets the mouse through to what lies beneath.

    Threading: message thread. */
class NXFTooltipWindow : public TooltipWindow
{
public:
    /** With no parent the window lives on the desktop; the editor uses 700 ms. */
    explicit NXFTooltipWindow (Component* parentComponent = nullptr, int millisecondsBeforeTipAppears = 700);
    ~NXFTooltipWindow() override;

    /** False outside the inner area; inside it, JUCE's component hit test. */
    bool hitTest (int x, int y) override;
};
} // namespace juce
