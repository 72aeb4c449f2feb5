#pragma once

#include "ui/editor/NXFAudioProcessorEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

/** Pictures of the editor as it shows on screen, for people to look at and
    for the tests that check them pixel by pixel. */
namespace EditorShot
{
/** The pixels an X server shows for a component's desktop window (the
    editor's OpenGL frames included), read through a connection of its own.
    An invalid image when there is no window or no display. Any thread. */
juce::Image grabWindow (juce::Component& component);

/** Waits (on a thread that is not the message thread) until the editor has
    drawn `frames` more frames; false after about `timeoutMs`. */
bool waitForFrames (juce::NXFAudioProcessorEditor& editor, int frames, int timeoutMs = 20000);

/** Runs work on the message thread and waits for it. */
void onMessageThread (std::function<void()> work);

/** One picture of a series. */
struct Shot
{
    int theme = 0;        // DarkMode preference: 0 off, 1 on
    int language = 0;     // NXFLanguage::Language
    int percent = 100;    // UIScale preference
    bool paneOpen = true;

    std::string fileName() const;
};

/** Every combination of two themes, the given languages, the five window
    sizes and both pane states. */
std::vector<Shot> fullSeries (const std::vector<int>& languages);

/** Opens an editor of `processor` on the desktop for each theme and language
    of `shots` (the preferences are the ones in force when it opens), steps
    through the sizes and pane states, and hands every settled picture to
    `take`. Runs the message loop until done; returns false when a picture
    could not be taken. The preference folder must be one the caller owns:
    the series sets the theme, language and window size there. */
bool runSeries (juce::NXFAudioProcessor& processor, const std::vector<Shot>& shots,
                const std::function<void (const Shot&, juce::NXFAudioProcessorEditor&, const juce::Image&)>& take);
} // namespace EditorShot
