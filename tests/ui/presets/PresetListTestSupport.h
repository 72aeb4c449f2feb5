#pragma once

// The preset list over the real preset store, whose files are the sample's
// two user sections and factory section in temporary home and resources
// folders, and mouse events made by hand for its rows.

#include "tests/framework/PresetTestHost.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "tools/preset-list-sheet/PresetListSample.h"
#include "ui/presets/NXFPresetComponent.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace preset_list_test
{
class PresetListTest : public ::testing::Test
{
protected:
    PresetListTest()
    {
        ensureJuceGui();
        locations.homeFolder = home.path;
        locations.resourcesFolder = resources.path;
        preset_list_sample::writeSampleFiles (home.path, resources.path);
    }

    std::string userPath() const { return preset_list_sample::userFilePath (home.path); }

    /** The store, with every section open unless told otherwise. */
    std::shared_ptr<juce::NXFPresetController> makeStore (bool openAll = true)
    {
        store = host.makeStore (locations);
        if (openAll)
            for (auto& section : store->sections)
                section.expanded = true;
        return store;
    }

    /** A list built over the store and laid out at `width`. */
    std::unique_ptr<juce::NXFPresetComponent> makeList (int width = 300)
    {
        auto list = std::make_unique<juce::NXFPresetComponent> (store);
        list->setSize (width, 0);
        list->relayout();
        return list;
    }

    /** The uuids of one section of the user file, in file order. */
    std::vector<std::string> userOrder (int section) const
    {
        const auto document = nlohmann::json::parse (fileBytes (userPath()));
        std::vector<std::string> uuids;
        for (const auto& preset : document["LF3X"]["sections"][(std::size_t) section]["presets"])
            uuids.push_back (preset["uuid"].get<std::string>());
        return uuids;
    }

    TemporaryFolder home, resources;
    PresetLocations locations;
    PresetTestHost host;
    std::shared_ptr<juce::NXFPresetController> store;
};

/** A mouse event on `row`: pressed at (10, pressY), now at (10, pressY + dy). */
inline juce::MouseEvent rowEvent (juce::Component& row, float pressY, float dy, bool dragged,
                                  juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, pressY + dy }, mods, 0.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &row, &row, juce::Time(), { 10.0f, pressY }, juce::Time(), 1, dragged);
}

/** Press, drag by dy (when not 0) and release on a row, as JUCE delivers them. */
inline void dragRow (juce::NXFPresetElement& row, float dy)
{
    row.mouseDown (rowEvent (row, 10.0f, 0.0f, false));
    if (dy != 0.0f)
        row.mouseDrag (rowEvent (row, 10.0f, dy, true));
    row.mouseUp (rowEvent (row, 10.0f, dy, dy != 0.0f));
}
} // namespace preset_list_test
