#pragma once

#include "framework/NXFAudioProcessor.h"
#include "ui/presets/NXFPresetComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

/** The preset list over the sample presets, for people and tests to look
    at: a processor whose preset store reads the sample files from a
    temporary home and resources folder, and the list shown as the sheet
    tool and the screenshot test show it.

    Threading: message thread. */
namespace PresetListSheet
{
/** A processor whose preset store reads and writes the sample files in
    temporary folders of their own, removed with it. The process's
    environment is left as it is: an editor over the processor finds fonts,
    translations and preferences where it always does. */
class SampleProcessor
{
public:
    SampleProcessor();
    ~SampleProcessor();

    std::shared_ptr<juce::NXFPresetController> store() const { return processor->getSharedPresetController(); }

    juce::File folder;
    std::unique_ptr<juce::NXFAudioProcessor> processor;
};

/** The list width the panel gives it. */
constexpr int listWidth = 300;

/** Sets the state the pictures show: the first user section closed, the
    second one open with "Loud and Clear" current (its long last name wraps
    and has a note), the factory section open with its favourite, the
    default. */
void showSampleState (juce::NXFPresetController& store);

/** A list over the store, sized and laid out at listWidth. */
std::unique_ptr<juce::NXFPresetComponent> makeList (const std::shared_ptr<juce::NXFPresetController>& store);

/** Presses the first row of the second section and drags it by dy pixels,
    as the rows hear it from JUCE; the drag stays in progress. */
void dragSecondSectionRow (juce::NXFPresetComponent& list, float dy);

/** A request for one of the five preset dialogs over the sample presets. */
struct DialogRequest
{
    const char* name; // "save", "update", "edit", "delete" or "replace"
    std::map<std::int32_t, juce::var> keys;
};

/** The five dialogs' requests, in that order, each naming presets of the
    sample presets where it needs one. */
std::vector<DialogRequest> sampleDialogRequests();

/** The panel's background colour in the current theme. */
std::uint32_t panelBackground();
} // namespace PresetListSheet
