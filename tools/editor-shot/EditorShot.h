#pragma once

#include "tools/common/EditorFrames.h"
#include "tools/common/MessageThread.h"
#include "ui/editor/NXFAudioProcessorEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cstdint>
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

/** The editor's frames, counted and waited for. */
using EditorFrames::FrameCounts;
using EditorFrames::frameCountsOf;
using EditorFrames::waitForFrames;

/** Frames in a row that must change nothing before a picture is taken:
    one could follow a tick that had not yet published a change. */
constexpr int settledFramesForAPicture = 3;

/** Waits (on a thread that is not the message thread) until the editor has
    drawn `frames` more frames and then settledFramesForAPicture frames in a
    row that changed nothing and left nothing for later (see
    NXFEditorFrameObserver::frameSettled); false after about `timeoutMs`. */
bool waitUntilSettled (juce::NXFAudioProcessorEditor& editor, int frames, int timeoutMs);

/** The editor's window once what it draws has come to rest: three frames,
    `restMs` of quiet for the eased channels, two more frames, then the
    pixels (grabWindow). An invalid image when the frames stop coming. Called
    on a thread that is not the message thread. */
juce::Image settledWindow (juce::NXFAudioProcessorEditor& editor, int restMs);

/** Asks `done` on the message thread every 10 ms (from a thread that is not
    the message thread) until it is true; false after about `timeoutMs`. */
bool waitOnMessageThread (const std::function<bool()>& done, int timeoutMs = 2000);

/** Makes the translations file reachable as the plug-in reaches it when
    installed: the maker's support folder ($TARNWICK_SUPPORT_DIR, else the
    user's) is used as it is when it holds the file; otherwise the file this
    build made is merged into the shared drawing description, which is kept
    for the life of the process. Returns the file in use, or an empty text
    when there is none (other languages then show English). Call before the
    first editor opens. */
std::string useTranslations();

/** Runs work on the message thread and waits for it. */
using ::onMessageThread;

/** What opens above the editor's normal view for a picture. */
enum class Layer
{
    none,
    presetsPanel, // the presets panel over the main panel
    saveDialog,   // the Save dialog, asked for by the presets panel
    rowMenu       // the presets panel with the current preset's menu open
};

/** One picture of a series. */
struct Shot
{
    int theme = 0;        // DarkMode preference: 0 off, 1 on
    int language = 0;     // NXFLanguage::Language
    int percent = 100;    // UIScale preference
    bool paneOpen = true;
    Layer layer = Layer::none;

    std::string fileName() const;
};

/** Every combination of two themes, the given languages, the five window
    sizes and both pane states. */
std::vector<Shot> fullSeries (const std::vector<int>& languages);

/** Every language the product offers, light and dark, at 100 % with the
    advanced pane open. */
std::vector<Shot> languageSeries();

/** Opens `layer` over the editor: the modal states the user reaches with
    the Presets button and the panel's Save button, or the panel's menu of
    the current preset. Message thread. */
void openLayer (juce::NXFAudioProcessorEditor& editor, Layer layer);

/** Closes every layer opened over the editor and any open popup menu.
    Message thread. */
void closeLayers (juce::NXFAudioProcessorEditor& editor);

/** The pixels the screen shows over the editor's window, grown to take in
    an open popup menu (which has a window of its own). Message thread. */
juce::Image grabEditorAndMenu (juce::NXFAudioProcessorEditor& editor);

/** Opens an editor of `processor` on the desktop for each theme and language
    of `shots` (the preferences are the ones in force when it opens), steps
    through the sizes, pane states and layers, and hands every picture to
    `take` once the editor has settled (waitUntilSettled), the same rule for
    every shot. Runs the message loop until done; returns false, without
    handing it over, at the first picture that could not be taken: no
    frames, or no settling within `settleTimeoutMs`. The preference folder
    must be one the caller owns: the series sets the theme, language and
    window size there. */
bool runSeries (juce::NXFAudioProcessor& processor, const std::vector<Shot>& shots,
                const std::function<void (const Shot&, juce::NXFAudioProcessorEditor&, const juce::Image&)>& take,
                int settleTimeoutMs = 30000);
/** What the diagnostics menu showed over an editor on the desktop. */
struct DiagnosticsMenuShot
{
    int theme = 0;                  // DarkMode preference: 0 off, 1 on
    juce::Image menu;               // the menu's window as JUCE paints it
    juce::Rectangle<int> item;      // the report's item in `menu`
    juce::Image screen;             // the editor with the menu over it, as the screen shows them
    juce::Image notice;             // the menu's window just after a click on the item
    bool closedAfterClick = false;  // every menu closed within five seconds of the click
    int openAfterClickMs = 0;       // about how long the menu stayed open after the click
    juce::String copiedText;        // what the click put on the clipboard
};

/** For each theme: opens an editor of `processor` on the desktop, shows its
    diagnostics menu beside the editor's top left corner, takes the pictures,
    clicks the report and watches the menu close. The click copies into an
    in-memory clipboard, never the user's. Runs the message loop until done;
    false when a menu did not open. The preference folder must be one the
    caller owns (the theme is set there). */
bool runDiagnosticsMenus (juce::NXFAudioProcessor& processor, const std::vector<int>& themes,
                          const std::function<void (const DiagnosticsMenuShot&)>& take);

/** The clipboard form of the diagnostics report of an editor of `processor`
    after one tick (so with the processor's audio configuration, when it has
    been prepared). Message thread; needs a display. */
juce::String diagnosticsClipboardText (juce::NXFAudioProcessor& processor);
} // namespace EditorShot
