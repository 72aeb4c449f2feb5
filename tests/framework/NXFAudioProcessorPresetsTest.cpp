#include "PresetTestHost.h"

#include "framework/NXFAudioProcessor.h"
#include "framework/PresetFileText.h"
#include "product/ParameterConversions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
using json = nlohmann::json;

/** Sets an environment variable for the scope and restores it after. */
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* variableName, const std::string& value) : name (variableName)
    {
        if (const char* old = std::getenv (name))
            previous = old;
        ::setenv (name, value.c_str(), 1);
    }

    ~ScopedEnvironment()
    {
        if (previous)
            ::setenv (name, previous->c_str(), 1);
        else
            ::unsetenv (name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

json preset (const std::string& name, const std::string& uuid, json values)
{
    return { { "name", name }, { "uuid", uuid }, { "values", std::move (values) } };
}
} // namespace

TEST (NXFAudioProcessorPresets, TheProcessorLoadsThePresetsAndTakesTheDefaultPresetsValuesAsDefaults)
{
    TemporaryFolder home, resources;
    ScopedEnvironment homeVariable ("HOME", home.path);
    ScopedEnvironment resourcesVariable ("LUMENFOLD_RESOURCES_DIR", resources.path);
    const json factory = { { "LF3X", { { "favorite", "quiet" },
                                       { "sections", json::array ({ { { "section", "Factory" },
                                                                      { "presets", { preset ("Plain", "plain", { { "1", 0 } }),
                                                                                     preset ("Quiet", "quiet", { { "1", -6 }, { "9", 150 } }) } } } }) } } } };
    writeBytes (resources.path + "/NXPresets.json", PresetFileText::write (factory));

    juce::NXFAudioProcessor processor;
    juce::NXFPresetController& store = processor.getPresetController();
    ASSERT_EQ (store.presets.size(), 2u);
    EXPECT_EQ (store.currentPresetIndex, 1);
    EXPECT_EQ (processor.getPluginState().getLastPresetRecorded(), "quiet");
    EXPECT_FLOAT_EQ (processor.getParameter (1).getDefaultValue(), toNormalised (1, -6.0f));
    EXPECT_FLOAT_EQ (processor.getParameter (9).getDefaultValue(), toNormalised (9, 150.0f));
    EXPECT_FLOAT_EQ (processor.getParameter (5).getDefaultValue(), toNormalised (5, kParameterDescriptors[5].defaultValue));
    // A new instance starts at the default preset's values.
    EXPECT_FLOAT_EQ (processor.getParameter (1).plainValue.load(), -6.0f);
    EXPECT_FLOAT_EQ (processor.getParameter (9).plainValue.load(), 150.0f);
    EXPECT_FLOAT_EQ (processor.getParameter (5).plainValue.load(), kParameterDescriptors[5].defaultValue);

    ASSERT_TRUE (store.loadPresetByUuid ("plain"));
    ASSERT_TRUE (store.loadPresetByUuid ("quiet"));
    EXPECT_FLOAT_EQ (processor.getParameter (1).plainValue.load(), -6.0f);

    // Each preset change is one undo step, and undoing it makes the preset
    // current before it current again.
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_FLOAT_EQ (processor.getParameter (1).plainValue.load(), kParameterDescriptors[1].defaultValue);
    EXPECT_EQ (store.presets[(std::size_t) store.currentPresetIndex].uuid, "plain");
    EXPECT_EQ (processor.getPluginState().getLastPresetRecorded(), "plain");
    ASSERT_TRUE (processor.getUndoManager().redo());
    EXPECT_FLOAT_EQ (processor.getParameter (1).plainValue.load(), -6.0f);
    EXPECT_EQ (store.presets[(std::size_t) store.currentPresetIndex].uuid, "quiet");

    juce::NXFPresetController::PlainValues values {};
    for (unsigned i = 0; i < values.size(); ++i)
        values[i] = kParameterDescriptors[i].defaultValue;
    values[1] = -12.0f;
    const auto saved = store.saveNewUserPreset ("Mine", "", "", values);
    ASSERT_TRUE (saved.succeeded()) << saved.describe();
    EXPECT_TRUE (juce::File (home.path + "/Music/Tarnwick/TwkUserPresets.json").existsAsFile());
    ASSERT_TRUE (store.setDefaultPreset ((unsigned) store.findPresetIndex (saved.uuid).get()).succeeded());
    EXPECT_FLOAT_EQ (processor.getParameter (1).getDefaultValue(), toNormalised (1, -12.0f));
}
