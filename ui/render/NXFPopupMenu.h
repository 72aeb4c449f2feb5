#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace juce
{
/** The editor's own popup menu items beside JUCE's ordinary ones (which the
    look-and-feel draws): a section header, and an item hosting a live
    component. Both draw with Skia through drawSkiaIntoGraphics, because JUCE
    paints menus on the message thread.

    Threading: message thread. */
struct NXFPopupMenu
{
    /** A non-selectable section title (its component name), drawn in the
        look-and-feel's header style. Clicking it neither selects nor closes. */
    class Header : public PopupMenu::CustomComponent
    {
    public:
        Header();
        ~Header() override;

        /** Without an NXFLookAndFeel the sizes stay as they came in. */
        void getIdealSize (int& idealWidth, int& idealHeight) override;

        /** Without an NXFLookAndFeel nothing is painted. */
        void paint (Graphics&) override;
    };

    /** An item of the content component's size that hosts it as a child,
        repaints on its timer (which the owner starts) and, when
        dismissDelayMs is not 0, closes all menus that long after a click. */
    class CustomComponent : public PopupMenu::CustomComponent, public Timer
    {
    public:
        /** Takes ownership of the content; a null content makes an empty 0 × 0 item. */
        CustomComponent (std::unique_ptr<Component> contentToOwn, std::int32_t dismissDelayMilliseconds);
        ~CustomComponent() override;

        /** Schedules one dismissal of all menus after dismissDelayMs (when not 0). */
        void mouseDown (const MouseEvent&) override;

        /** The highlight only; the content paints itself on top. */
        void paint (Graphics&) override;

        void getIdealSize (int& idealWidth, int& idealHeight) override;

        /** Only repaints: choosing this item reports no result and closes nothing. */
        void triggerMenuItem();

        void timerCallback() override;

        std::unique_ptr<Component> content;
        std::int32_t idealWidth = 0, idealHeight = 0;
        std::int32_t dismissDelayMs = 0;
    };

    /** Appends a Header with this title as a custom item of result id -1. */
    static void addHeader (PopupMenu& menu, const String& title);
};
} // namespace juce
