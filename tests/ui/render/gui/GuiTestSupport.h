#pragma once

#include "tests/support/MessageLoop.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "tools/common/BareXServer.h"
#include "tools/common/MessageThread.h"

#include <X11/Xatom.h>

#include <functional>

/** JUCE's GUI on the X server of the test's own xvfb-run, with the window
    manager atoms JUCE expects created first. */
inline void ensureJuceGuiOnXServer()
{
    static const bool atoms = [] {
        createWindowManagerAtoms();
        return true;
    }();
    (void) atoms;
    ensureJuceGui();
}

/** Gives `target` the keyboard focus once its window is on screen; false
    when it never gets it. Called from the script thread. */
inline bool focusOn (juce::Component* target)
{
    return waitUntil (
        [&] {
            bool focused = false;
            onMessageThread ([&] {
                target->grabKeyboardFocus();
                focused = target->hasKeyboardFocus (false);
            });
            return focused;
        },
        5000);
}

/** Gives the X window of `window` the input focus from a connection of its
    own, as a window manager would, and waits until JUCE has handled the focus
    event: until the component, which takes the keyboard focus when its
    window gets it, has it. False when that does not happen within
    timeoutMilliseconds. Called from the script thread, before a test moves
    the focus among the window's children.

    Without this, the first child given the focus sets the window's focus
    itself, and JUCE's own check of that focus reads the focus event off the
    connection into Xlib's queue, where JUCE's message loop (which waits for
    the connection to become readable) leaves it until some other X event
    comes: seconds later on a loaded machine. JUCE then hands the keyboard
    focus to the window's component, away from the child that has it. A
    property change of the window with every try makes sure an event comes. */
inline bool giveWindowTheFocus (juce::Component& window, int timeoutMilliseconds = 20000)
{
    ::Window handle = 0;
    onMessageThread ([&] {
        if (auto* peer = window.getPeer())
            handle = (::Window) peer->getNativeHandle();
    });
    auto* display = handle != 0 ? XOpenDisplay (nullptr) : nullptr;
    if (display == nullptr)
        return false;

    const Atom wake = XInternAtom (display, "LUMENFOLD_TEST_WAKE", False);
    const bool focused = waitUntil (
        [&] {
            bool has = false;
            onMessageThread ([&] { has = window.hasKeyboardFocus (true); });
            if (! has)
            {
                const long value = 0;
                XSetInputFocus (display, handle, RevertToParent, CurrentTime);
                XChangeProperty (display, handle, wake, XA_INTEGER, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (&value), 1);
                XSync (display, False);
            }
            return has;
        },
        timeoutMilliseconds);
    XCloseDisplay (display);
    return focused;
}
