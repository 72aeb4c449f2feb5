#pragma once

#include "ui/editor/NXFAudioProcessorEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

/** The editor's own menus as the screen shows them, in any language of the
    language menu: for people to look over the translations. */
namespace EditorShot
{
struct MenuShot
{
    int language = 0;  // NXFLanguage::Language
    std::string name;  // "general", "control", "preferences", "language" or "diagnostics"
    juce::Image menu;  // the menu's window as JUCE paints it

    std::string fileName() const;
};

/** For each language: opens an editor of `processor` on the desktop in the
    light theme and shows, one after the other, the menu of a right-click on
    empty artwork, the menu of a right-click on Mid Gain's control, and the
    preferences, language and diagnostics menus the banner opens, handing
    each picture to `take`. Runs the message loop until done; false when a
    menu did not open. The preference folder must be one the caller owns. */
bool runMenuShots (juce::NXFAudioProcessor& processor, const std::vector<int>& languages,
                   const std::function<void (const MenuShot&)>& take);
} // namespace EditorShot
