#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/** The tooltip side of a widget. JUCE's tooltip window shows the base's
    tooltip string (getTooltip), which the widget sets only while its tip is
    to show; the widget keeps its actual text in `pendingTooltip`.

    Threading: message thread. */
class NXFTooltipClient : public SettableTooltipClient
{
public:
    bool mouseOver = false;
    bool tooltipShown = false;
    String pendingTooltip;
};
} // namespace juce
