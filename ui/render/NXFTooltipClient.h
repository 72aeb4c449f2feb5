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
    /** Makes `text` the widget's tooltip text when it differs from the
        current one; a tip on screen shows the new text at once. */
    void updateTooltip (const String& text)
    {
        if (pendingTooltip == text)
            return;
        pendingTooltip = text;
        if (tooltipShown)
            setTooltip (text);
    }

    bool mouseOver = false;
    bool tooltipShown = false;
    String pendingTooltip;
};
} // namespace juce
