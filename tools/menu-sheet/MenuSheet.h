#pragma once

#include "tools/common/MessageThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

/** The popup menu and the tooltip as the plug-in shows them, opened on the
    desktop so that a person (the menu-sheet tool) or a test can look at what
    JUCE paints through the shared look-and-feel.

    Threading: message thread; the shared look-and-feel must be alive. */
namespace MenuSheet
{
/** Item ids of the sample menu, in menu order (headers are -1). */
enum ItemId
{
    preferencesId = 1,
    languageId,
    manualId,
    tickedId,
    plainId,
    subMenuId,
    disabledId,
};

/** A plain window on the desktop that holds the keyboard focus, as the
    plug-in's window does while its menu is open: a JUCE menu closes itself
    as soon as no JUCE window of the process has the focus. The mouse
    pointer is moved onto the window, 40 pixels in from its lower right
    corner. */
std::unique_ptr<juce::Component> openHostWindow (juce::Rectangle<int> screenBounds);

/** A header, items with icons, a ticked item, a plain one, a sub-menu, a
    separator, a disabled item and a second header. */
juce::PopupMenu makeMenu();

/** Opens the menu below screenPosition; the result arrives later. */
void showMenu (juce::PopupMenu& menu, juce::Point<int> screenPosition, std::function<void (int)> onResult);

/** The window of the open popup menu, or null when none is showing. */
juce::Component* findMenuWindow();

/** From a thread other than the message thread: moves the pointer onto a
    point of the open menu's window (the menu follows the pointer itself),
    then presses and releases the left button there through its native
    window. Does nothing while no menu is open. */
void clickMenuWindowAt (juce::Point<int> position);

/** Runs work on the message thread and waits for it. */
using ::onMessageThread;

/** The pixels of a component as JUCE paints it, at scale 1. */
juce::Image snapshot (juce::Component& component);

/** The sample tooltip text. */
juce::String tooltipText();

/** Items of the editor's own menus (a header, items with icons, a ticked
    item, the language sub-menu) in the interface language. */
juce::PopupMenu makeInterfaceMenu();

/** A parameter's name in the interface language, as a control's tip. */
juce::String interfaceTooltipText();

/** The language of a code ("ar", "ja", ...); -1 for no language. */
std::int32_t languageOfCode (const std::string& code);
} // namespace MenuSheet
