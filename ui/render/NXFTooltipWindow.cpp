/*
 * Limits the tooltip window's mouse area to its inside.
 */
#include "ui/render/NXFTooltipWindow.h"

namespace juce
{
namespace
{
constexpr int passThroughBand = 12;
}

NXFTooltipWindow::NXFTooltipWindow (Component* parentComponent, int millisecondsBeforeTipAppears)
    : TooltipWindow (parentComponent, millisecondsBeforeTipAppears)
{
}

NXFTooltipWindow::~NXFTooltipWindow() = default;

bool NXFTooltipWindow::hitTest (int x, int y)
{
    // A 100 × 40 window takes the mouse at x 12 to 87 and y 12 to 27; one 24 pixels wide or less
    // takes it nowhere.
    const Rectangle<int> inner (passThroughBand, passThroughBand, std::max (getWidth() - 2 * passThroughBand, 0),
                                std::max (getHeight() - 2 * passThroughBand, 0));
    return inner.contains (x, y) && Component::hitTest (x, y);
}
} // namespace juce
