#pragma once

#include "ParameterTestHost.h"

#include "framework/NXFPluginState.h"
#include "framework/NXFPresetController.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

/** A folder of its own below base (the system's temporary folder by
    default), removed with everything in it at the end. */
class TemporaryFolder
{
public:
    explicit TemporaryFolder (juce::File base = juce::File::getSpecialLocation (juce::File::tempDirectory))
    {
        std::string pattern = base.getChildFile ("lumenfold-presets-XXXXXX").getFullPathName().toStdString();
        path = ::mkdtemp (pattern.data()) != nullptr ? pattern : std::string();
    }

    ~TemporaryFolder() { juce::File (path).deleteRecursively(); }

    std::string path;
};

inline std::string fileBytes (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), {});
}

inline void writeBytes (const std::string& path, const std::string& bytes)
{
    juce::File (path).getParentDirectory().createDirectory();
    std::ofstream (path, std::ios::binary) << bytes;
}

/** How often each preset name occurs in this product's entry of the user
    presets file below the home folder. */
inline std::map<std::string, int> userPresetNameCounts (const std::string& homeFolder)
{
    const auto document = nlohmann::json::parse (fileBytes (homeFolder + "/Music/Tarnwick/TwkUserPresets.json"));
    std::map<std::string, int> counts;
    for (const auto& section : document["LF3X"]["sections"])
        for (const auto& preset : section["presets"])
            ++counts[preset["name"].get<std::string>()];
    return counts;
}

/** Every parameter's plain value at its default. */
inline juce::NXFPresetController::PlainValues defaultPlainValues()
{
    juce::NXFPresetController::PlainValues values {};
    for (unsigned i = 0; i < values.size(); ++i)
        values[i] = kParameterDescriptors[i].defaultValue;
    return values;
}

/** The names of the presets the store lists, in list order. */
inline std::vector<std::string> presetNames (const juce::NXFPresetController& store)
{
    std::vector<std::string> names;
    for (const PresetEntry& p : store.presets)
        names.push_back (p.name.toStdString());
    return names;
}

/** The store's notices as the panel shows them in English, one a line. */
inline std::string noticesInEnglish (const juce::NXFPresetController& store)
{
    std::string text;
    for (const juce::PresetNotice& notice : store.notices())
    {
        std::size_t part = 0;
        for (std::size_t i = 0; i < notice.pattern.size(); ++i)
        {
            if (part < notice.parts.size() && notice.pattern.compare (i, 2, "{}") == 0)
            {
                text += notice.parts[part++];
                ++i;
            }
            else
                text += notice.pattern[i];
        }
        text += "\n";
    }
    return text;
}

/** The parts of a processor the preset store talks to: its main buses, its
    33 parameters (position i is parameter index i) and its plug-in state,
    with the one connection the processor makes for the store's sake. The
    store's signals are recorded in order as texts. */
class PresetTestHost : public ParameterTestHost
{
public:
    explicit PresetTestHost (const juce::AudioChannelSet& layout = juce::AudioChannelSet::stereo())
        : ParameterTestHost (Recording::off)
    {
        BusesLayout buses;
        buses.inputBuses.add (layout);
        buses.outputBuses.add (layout);
        setBusesLayout (buses);
    }

    /** The store over home and resources folders, set up (init) and listened to. */
    std::shared_ptr<juce::NXFPresetController> makeStore (const PresetLocations& locations)
    {
        auto store = std::make_shared<juce::NXFPresetController> (*this, pluginState, locations);
        connectRecorder (*store);
        store->currentPresetUuidChanged.connect (&juce::NXFPluginState::setLastPresetRecorded, &pluginState);
        store->init();
        return store;
    }

    void connectRecorder (juce::NXFPresetController& store)
    {
        store.modifiedChanged.connect (&Recorder::modified, &recorder);
        store.currentPresetChanged.connect (&Recorder::current, &recorder);
        store.beforePresetChange.connect (&Recorder::before, &recorder);
        store.afterPresetChange.connect (&Recorder::after, &recorder);
        store.sectionExpanded.connect (&Recorder::expanded, &recorder);
        store.defaultPresetChanged.connect (&Recorder::defaultChanged, &recorder);
        store.presetsReloaded.connect (&Recorder::reloaded, &recorder);
    }

    struct Recorder : NXFSignals::Trackable
    {
        void modified (bool m) { events.push_back (m ? "modified true" : "modified false"); }
        void current (const juce::String& name, bool loaded) { events.push_back ("current " + name.toStdString() + (loaded ? " loaded" : " selected")); }
        void before (juce::String uuid) { events.push_back ("before " + uuid.toStdString()); }
        void after (juce::String uuid) { events.push_back ("after " + uuid.toStdString()); }
        void expanded (unsigned int section) { events.push_back ("expanded " + std::to_string (section)); }
        void defaultChanged() { events.push_back ("default changed"); }
        void reloaded() { events.push_back ("reloaded"); }

        std::vector<std::string> events;
    };

    float plainValue (int index) const { return (*this)[(unsigned) index].plainValue.load(); }

    juce::NXFPluginState pluginState;
    Recorder recorder;
};
