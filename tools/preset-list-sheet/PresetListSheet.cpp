/*
 * Builds the fixture behind the pictures of the preset list and the preset dialogs. A
 * SampleProcessor writes the sample files to a temporary folder and opens a processor on them; its
 * store is then put into a known state, shown in a list and, if wanted, dragged. The indexes and
 * uuids used here refer to the sample texts, so the two have to change together.
 */
#include "tools/preset-list-sheet/PresetListSheet.h"

#include "tools/preset-list-sheet/PresetListSample.h"
#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFLookAndFeelWrapper.h"

#include <stdexcept>

namespace PresetListSheet
{
using namespace juce;

SampleProcessor::SampleProcessor()
{
    // An unused name keeps runs from sharing a folder.
    folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("lumenfold-preset-list", "");
    const auto home = folder.getChildFile ("home").getFullPathName().toStdString();
    const auto resources = folder.getChildFile ("resources").getFullPathName().toStdString();
    if (! folder.createDirectory() || ! preset_list_sample::writeSampleFiles (home, resources))
        throw std::runtime_error ("the sample preset files could not be written below " + folder.getFullPathName().toStdString());
    // Only the preset store reads the sample folders: the editor over this
    // processor still finds its fonts and translations where the user's are.
    PresetLocations locations;
    locations.homeFolder = home;
    locations.resourcesFolder = resources;
    processor = std::make_unique<NXFAudioProcessor> (std::move (locations));
}

SampleProcessor::~SampleProcessor()
{
    // The processor has to go before its files do; left to member destruction, it would outlive
    // the folder.
    processor.reset();
    folder.deleteRecursively();
}

void showSampleState (NXFPresetController& store)
{
    // The first section holds indexes 0 to 3, so 4 is "Loud and Clear". Loading comes first
    // because it changes which section is open.
    store.loadPreset (4, 0, true); // opens its section
    store.sections[0].expanded = false;
    store.sections[2].expanded = true;
}

std::unique_ptr<NXFPresetComponent> makeList (const std::shared_ptr<NXFPresetController>& store)
{
    auto list = std::make_unique<NXFPresetComponent> (store);
    list->setSize (listWidth, 0);
    list->relayout();
    return list;
}

void dragSecondSectionRow (NXFPresetComponent& list, float dy)
{
    auto& row = *list.headers.at (1)->rows.at (0);
    // Positions are relative to the row. The press point stays at (40, 8) in both events, so a dy
    // of 25 gives a drag to y 33.
    const auto event = [&row] (float offset, bool dragged) {
        return MouseEvent (Desktop::getInstance().getMainMouseSource(), { 40.0f, 8.0f + offset }, ModifierKeys::leftButtonModifier,
                           0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &row, &row, Time(), { 40.0f, 8.0f }, Time(), 1, dragged);
    };
    row.mouseDown (event (0.0f, false));
    row.mouseDrag (event (dy, true));
}

std::vector<DialogRequest> sampleDialogRequests()
{
    // Key 0 selects the dialog, and key 3 holds the uuid of a sample preset: "u1" is "Wide Air".
    return {
        { "save", { { 0, 0 } } },
        { "update", { { 0, 1 }, { 3, "u1" } } },
        { "edit", { { 0, 2 }, { 3, "u1" } } },
        { "delete", { { 0, 3 }, { 3, "u2" } } },
        { "replace", { { 0, 4 }, { 1, "Soft Master" }, { 2, "" }, { 3, "s2" }, { 4, false } } },
    };
}

std::uint32_t panelBackground()
{
    const auto wrapper = NXFLookAndFeelWrapper::getShared();
    const auto colour = wrapper->lookAndFeel.palette.find (NXFColourIds::panelBackgroundColourId);
    // Forces full opacity, so 0x00202020 becomes 0xFF202020; a palette without the colour gives
    // mid grey.
    return colour ? (*colour | 0xFF000000u) : 0xFF808080u;
}
} // namespace PresetListSheet
