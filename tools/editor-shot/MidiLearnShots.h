#pragma once

#include "ui/editor/NXFAudioProcessorEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The editor menu that a right-click on a control opens, and the frame of
    armed MIDI learn, as the screen shows them: for the tool's pictures and
    the tests that check them by pixels. */
namespace EditorShot
{
struct MidiLearnShot
{
    int theme = 0;                   // DarkMode preference: 0 off, 1 on
    juce::Image menu;                // the menu's window as JUCE paints it
    bool menuCountedOpen = false;    // the editor refused the mouse while it was up
    bool dismissalReachedEditor = false;
    juce::Image idle;                // the editor's window before learning was armed
    juce::Image armed;               // and with learning armed
};

/** A press and release of a mouse button (1 left, 3 right) at a point of the
    screen, through the X server's test extension: the way a person's click
    arrives: the pointer moves there first and rests a moment. A thread
    other than the message thread; does nothing without a display. */
void clickOnScreen (juce::Point<int> position, unsigned int button);

/** For each theme: opens an editor of `processor` on the desktop, right-clicks
    the centre of Mid Gain's control, takes the menu that opens, dismisses it,
    then arms MIDI learn and takes the editor before and after. Runs the
    message loop until done; false when a menu or a frame did not come. The
    preference folder must be one the caller owns (the theme is set there). */
bool runMidiLearnShots (juce::NXFAudioProcessor& processor, const std::vector<int>& themes,
                        const std::function<void (const MidiLearnShot&)>& take);
} // namespace EditorShot
