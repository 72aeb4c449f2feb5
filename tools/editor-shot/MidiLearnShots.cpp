/*
 * Takes the control's context menu and the editor before and after MIDI learn is armed, using a
 * real X pointer click instead of a direct call to the menu code. A script thread sends the click
 * and waits while the calling thread runs the message loop that answers it. takeOne handles one
 * theme and leaves its editor open; the next call or the end of the script destroys it.
 */
#include "tools/editor-shot/MidiLearnShots.h"

#include "product/ParameterIndex.h"
#include "tools/editor-shot/EditorShot.h"
#include "tools/menu-sheet/MenuSheet.h"
#include "ui/editor/NXFEditorTestAccess.h"
#include "ui/editor/NXFUserPrefsTable.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace EditorShot
{
using namespace juce;

void clickOnScreen (Point<int> position, unsigned int button)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    // Screen -1 means the one the pointer is already on.
    XTestFakeMotionEvent (display, -1, position.x, position.y, CurrentTime);
    // Xlib buffers requests, so without this flush the move could reach the server only together
    // with the press, after the pause.
    XFlush (display);
    // A menu follows the pointer on its own timer: it must have seen the
    // pointer over an item before the press.
    std::this_thread::sleep_for (std::chrono::milliseconds (150));
    XTestFakeButtonEvent (display, button, True, CurrentTime);
    XTestFakeButtonEvent (display, button, False, CurrentTime);
    XFlush (display);
    XCloseDisplay (display);
}

namespace
{
// Runs on the script thread. The caller owns the editor, so it outlives this call even on an early
// return and is still destroyed on the message thread.
bool takeOne (NXFAudioProcessor& processor, int theme, MidiLearnShot& shot, std::unique_ptr<NXFAudioProcessorEditor>& editor)
{
    shot.theme = theme;
    onMessageThread ([&] {
        editor.reset();
        {
            NXFUserPrefsTable prefs;
            prefs.darkMode.setValue (theme == 1 ? NXFUserPrefs::DarkMode::On : NXFUserPrefs::DarkMode::Off);
        }
        editor = std::make_unique<NXFAudioProcessorEditor> (processor);
        editor->setTopLeftPosition (60, 60);
        editor->addToDesktop (0);
        editor->setVisible (true);
    });
    auto& e = *editor;
    if (! waitForFrames (e, 6))
        return false;

    Point<int> target;
    // The click goes through the X server, so the target is taken in screen coordinates, which
    // include the editor's offset of 60, 60.
    onMessageThread ([&] { target = NXFEditorTestAccess::controls (e).at (TWK0047Param::midGain)->getScreenBounds().getCentre(); });
    clickOnScreen (target, 3);
    Component* menuWindow = nullptr;
    if (! waitOnMessageThread ([&] { return (menuWindow = MenuSheet::findMenuWindow()) != nullptr; }))
        return false;
    // A frame or two for the menu's own window to be painted.
    std::this_thread::sleep_for (std::chrono::milliseconds (150));
    onMessageThread ([&] {
        // Must be read before the dismissal below: it is true only if the editor's flag is set and
        // its hit test refuses a point inside it.
        shot.menuCountedOpen = e.popupMenuOpen && ! e.hitTest (10, 10);
        shot.menu = MenuSheet::snapshot (*menuWindow);
        PopupMenu::dismissAllActiveMenus();
    });
    // Recorded for the caller to judge; a timeout here does not make the call fail.
    shot.dismissalReachedEditor = waitOnMessageThread ([&] { return ! e.popupMenuOpen; });

    if (! waitForFrames (e, 3))
        return false;
    // The idle picture has to come before the toggle, and the frames waited for after it let the
    // armed state be drawn.
    onMessageThread ([&] { shot.idle = grabWindow (e); });
    onMessageThread ([&] { NXFEditorTestAccess::toggleMidiLearn (e); });
    if (! waitForFrames (e, 6))
        return false;
    onMessageThread ([&] { shot.armed = grabWindow (e); });
    return shot.menu.isValid() && shot.idle.isValid() && shot.armed.isValid();
}
} // namespace

bool runMidiLearnShots (NXFAudioProcessor& processor, const std::vector<int>& themes, const std::function<void (const MidiLearnShot&)>& take)
{
    bool ok = true;
    std::thread script ([&] {
        std::unique_ptr<NXFAudioProcessorEditor> editor;
        for (const int theme : themes)
        {
            MidiLearnShot shot;
            if (! takeOne (processor, theme, shot, editor))
            {
                std::cerr << "lumenfold-editor-shot: no menu or no frames in theme " << theme << "\n";
                ok = false;
                // Unlike a failed menu in runMenuShots, the first failure ends the whole series,
                // and the incomplete shot is not handed to `take`.
                break;
            }
            take (shot);
        }
        onMessageThread ([&] { editor.reset(); });
        MessageManager::getInstance()->stopDispatchLoop();
    });
    MessageManager::getInstance()->runDispatchLoop();
    script.join();
    return ok;
}
} // namespace EditorShot
