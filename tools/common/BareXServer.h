#pragma once

#include <X11/Xlib.h>

#include <initializer_list>

/** JUCE looks its window-manager atoms up without creating them, and a bare
    X server (Xvfb without a window manager) has none of them: JUCE then asks
    for property 0 and the server ends the program. Creating the atoms first
    makes such a server look like any other. The connection stays open until
    the program ends: a server whose last client leaves forgets its atoms.
    Does nothing without a display. */
inline void createWindowManagerAtoms()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
                              "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS" })
        XInternAtom (display, name, False);
    XSync (display, False);
}
