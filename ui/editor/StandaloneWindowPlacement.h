#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps the Standalone's window on its screen when the editor grows. JUCE's
    Standalone window takes the size of its editor from its old top-left
    corner, so opening the advanced pane or choosing a larger window size near
    the bottom or right of a screen put part of the window, and its title bar
    with it, out of reach. After each growth of the editor the window, with the
    frame the window manager draws around it, is moved as little as needed to
    lie inside the user area of the display it is on (the screen less panels
    and docks); a window larger than that area keeps its top-left corner at
    the area's.

    Threading: message thread. */
namespace StandaloneWindowPlacement
{
/** window moved as little as needed to lie inside area; its top-left corner
    at the area's where it is larger. */
juce::Rectangle<int> keptInside (juce::Rectangle<int> window, juce::Rectangle<int> area) noexcept;

/** Moves component's top-level window inside its display's user area. */
void keepOnScreen (juce::Component& component);

/** From now on, each time content grows, keepOnScreen runs for it once the
    window has taken the new size. Nothing to remove: the watch ends with the
    component. */
void keepOnScreenWhenGrowing (juce::Component& content);
} // namespace StandaloneWindowPlacement
