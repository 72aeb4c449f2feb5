#pragma once

#include "tests/support/MessageLoop.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "tools/common/BareXServer.h"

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

/** Runs work on the message thread and waits for it: for the script thread
    of runMessageLoopWhile. */
inline void onMessageThread (std::function<void()> work)
{
    juce::MessageManager::getInstance()->callFunctionOnMessageThread (
        [] (void* data) -> void* {
            (*static_cast<std::function<void()>*> (data))();
            return nullptr;
        },
        &work);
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
