#pragma once

#include "ui/render/NXFInterfaceText.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/** The tooltip side of a widget. JUCE's tooltip window shows the base's
    tooltip string (getTooltip), which the widget sets only while its tip is
    to show; the widget keeps its actual text in `pendingTooltip`. The tip is
    shown in the interface language: a text the widget gives in English is
    translated when the tooltip window asks for it, so a change of language
    needs no widget to set its tips again (a text already translated, or one
    the translations lack, shows as it is).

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

    String getTooltip() override
    {
        const String text = SettableTooltipClient::getTooltip();
        if (text.isEmpty() || NXFInterfaceText::interfaceLanguage() == 0)
            return text;
        return String (NXFInterfaceText::translate (text.toStdString()));
    }

    bool mouseOver = false;
    bool tooltipShown = false;
    String pendingTooltip;
};
} // namespace juce
