#pragma once

// Where things of a hosted plug-in's editor are on the test's X server: a
// point of the editor's canvas on the screen, and a popup menu the plug-in
// opened. The plug-in's JUCE is not the test's, so the test's Desktop does
// not know the plug-in's windows: the X server is asked instead.

#include "tools/editor-shot/MidiLearnShots.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <optional>
#include <thread>

// Xlib last: its macros (None, KeyPress, ...) clash with JUCE's names.
#include <X11/Xlib.h>

namespace PluginScreenPlaces
{
/** The centre of a canvas rectangle (x, y, width, height in canvas units)
    as a point on the screen, for an editor at windowOrigin drawn at scale. */
inline juce::Point<int> canvasCentreOnScreen (juce::Point<int> windowOrigin, float x, float y, float width, float height, float scale)
{
    return windowOrigin + juce::Point<float> ((x + width * 0.5f) * scale, (y + height * 0.5f) * scale).roundToInt();
}

inline int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

/** Which of several popup windows: a menu opened under the pointer can open
    the submenu of the item there on its own, above itself. */
enum class PopupWindow
{
    newest, // the top one: the last menu opened
    oldest  // the bottom one: the menu that opened first
};

/** The screen rectangle of a mapped override-redirect window that is not
    `own`: a popup menu the plug-in opened. Any thread. */
inline std::optional<juce::Rectangle<int>> findPopupWindow (::Window own, PopupWindow which = PopupWindow::newest)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return std::nullopt;
    // A window may go between the listing and the question about it.
    XSync (display, False);
    auto* previousHandler = XSetErrorHandler (ignoreXError);
    std::optional<juce::Rectangle<int>> found;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes;
            if (children[i] == own || XGetWindowAttributes (display, children[i], &attributes) == 0)
                continue;
            // The tree lists the children from the bottom of the stack up.
            if (attributes.map_state == IsViewable && attributes.override_redirect && attributes.width > 40 && attributes.height > 40
                && (which == PopupWindow::newest || ! found.has_value()))
                found = juce::Rectangle<int> (attributes.x, attributes.y, attributes.width, attributes.height);
        }
        XFree (children);
    }
    XSync (display, False);
    XSetErrorHandler (previousHandler);
    XCloseDisplay (display);
    return found;
}

/** Clicks the item at `item` of the open popup menu and waits for the menu
    to close; true once it has. A menu follows the pointer on its own timer,
    and on a loaded machine it may not yet have seen the pointer over the item
    when the button goes down: it then ignores the click and stays open, so
    the click is repeated while it does. A click the menu took closes it, so
    no repeat can reach what lies beneath. */
inline bool chooseMenuItem (::Window own, juce::Point<int> item)
{
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        EditorShot::clickOnScreen (item, 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (3);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (! findPopupWindow (own).has_value())
                return true;
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
    }
    return false;
}
} // namespace PluginScreenPlaces
