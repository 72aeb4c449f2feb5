/*
 * Runs whole processors against preset files written to temporary folders, checking how presets
 * reach parameter values, defaults, undo history and host programs. Each test points two
 * environment variables at its folders and writes the files before it builds a processor, because
 * the presets are expected to be there as soon as construction ends. From then on the processor
 * and its preset controller are checked together: loading through one must show in the values, the
 * current index and the recorded preset of the other. Program changes depend further on the
 * wrapper type in force at construction and on which thread makes the call.
 */
#include "PresetTestHost.h"

#include "framework/NXFAudioProcessor.h"
#include "framework/PresetFileText.h"
#include "product/ParameterConversions.h"

#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace
{
using json = nlohmann::json;

// Builds one preset entry for the JSON files below. The keys of values are parameter indices
// written as text and the numbers are plain values, so { "9", 150 } sets parameter 9 to 150, not
// to a normalised value.
json preset (const std::string& name, const std::string& uuid, json values)
{
    return { { "name", name }, { "uuid", uuid }, { "values", std::move (values) } };
}
} // namespace

TEST (NXFAudioProcessorPresets, TheProcessorLoadsThePresetsAndTakesTheDefaultPresetsValuesAsDefaults)
{
    // Declared ahead of the processor, so the folders and variables outlive it: locals are
    // destroyed in reverse order.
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
    // The favourite is matched by uuid, and "quiet" is the second entry, hence zero-based index 1.
    EXPECT_EQ (store.currentPresetIndex, 1);
    EXPECT_EQ (processor.getPluginState().getLastPresetRecorded(), "quiet");
    EXPECT_FLOAT_EQ (processor.getParameter (1).getDefaultValue(), toNormalised (1, -6.0f));
    EXPECT_FLOAT_EQ (processor.getParameter (9).getDefaultValue(), toNormalised (9, 150.0f));
    // Neither preset names parameter 5, so its default must still be the descriptor's.
    EXPECT_FLOAT_EQ (processor.getParameter (5).getDefaultValue(), toNormalised (5, kParameterDescriptors[5].defaultValue));
    // A new instance starts at the default preset's values.
    EXPECT_FLOAT_EQ (processor.getParameter (1).plainValue.load(), -6.0f);
    EXPECT_FLOAT_EQ (processor.getParameter (9).plainValue.load(), 150.0f);
    EXPECT_FLOAT_EQ (processor.getParameter (5).plainValue.load(), kParameterDescriptors[5].defaultValue);

    // Two loads give two undo steps, so the single undo below lands on "plain" rather than on the
    // starting state.
    ASSERT_TRUE (store.loadPresetByUuid ("plain"));
    ASSERT_TRUE (store.loadPresetByUuid ("quiet"));
    EXPECT_FLOAT_EQ (processor.getParameter (1).plainValue.load(), -6.0f);

    // Each preset change is one undo step, and undoing it makes the preset
    // current before it current again.
    ASSERT_TRUE (processor.getUndoManager().undo());
    // Plain stores 0 for parameter 1, so this comparison relies on the descriptor's default being
    // 0 too.
    EXPECT_FLOAT_EQ (processor.getParameter (1).plainValue.load(), kParameterDescriptors[1].defaultValue);
    EXPECT_EQ (store.presets[(std::size_t) store.currentPresetIndex].uuid, "plain");
    EXPECT_EQ (processor.getPluginState().getLastPresetRecorded(), "plain");
    ASSERT_TRUE (processor.getUndoManager().redo());
    EXPECT_FLOAT_EQ (processor.getParameter (1).plainValue.load(), -6.0f);
    EXPECT_EQ (store.presets[(std::size_t) store.currentPresetIndex].uuid, "quiet");

    // Holds a plain value for every parameter. The loop replaces the initial zeros with the
    // descriptors' defaults, leaving parameter 1 as the only one that differs.
    juce::NXFPresetController::PlainValues values {};
    for (unsigned i = 0; i < values.size(); ++i)
        values[i] = kParameterDescriptors[i].defaultValue;
    values[1] = -12.0f;
    const auto saved = store.saveNewUserPreset ("Mine", "", "", values);
    ASSERT_TRUE (saved.succeeded()) << saved.describe();
    EXPECT_TRUE (juce::File (home.path + "/Music/Tarnwick/TwkUserPresets.json").existsAsFile());
    ASSERT_TRUE (store.setDefaultPreset ((unsigned) store.findPresetIndex (saved.uuid).get()).succeeded());
    // Choosing another default preset changes the defaults of the processor already running; no
    // new instance is needed.
    EXPECT_FLOAT_EQ (processor.getParameter (1).getDefaultValue(), toNormalised (1, -12.0f));
}

namespace
{
/** The processors made in its scope (on this thread) are made as the given
    wrapper makes them. */
class ScopedWrapperType
{
public:
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type) { juce::AudioProcessor::setTypeOfNextNewPlugin (type); }
    // Resets to undefined rather than to the type set before, so an inner scope would also end the
    // effect of an outer one.
    ~ScopedWrapperType() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
};
} // namespace

TEST (NXFAudioProcessorPresets, AnLv2HostsProgramsAreTheFactoryPresetsAndChoosingOneAppliesItAsThePanelDoes)
{
    TemporaryFolder home, resources;
    ScopedEnvironment homeVariable ("HOME", home.path);
    ScopedEnvironment resourcesVariable ("LUMENFOLD_RESOURCES_DIR", resources.path);
    const json factory = { { "LF3X", { { "favorite", "plain" },
                                       { "sections", json::array ({ { { "section", "Factory" },
                                                                      { "presets", { preset ("Plain", "plain", { { "1", 0 } }),
                                                                                     preset ("Quiet", "quiet", { { "1", -6 }, { "9", 150 } }),
                                                                                     preset ("Loud", "loud", { { "1", 6 } }) } } } }) } } } };
    writeBytes (resources.path + "/NXPresets.json", PresetFileText::write (factory));
    // With a user preset on disk as well, a program list that took in both files would count 4
    // instead of 3.
    const json user = { { "LF3X", { { "sections", json::array ({ { { "section", "Mine" },
                                                                   { "presets", { preset ("Own", "own", { { "1", -20 } }) } } } }) } } } };
    writeBytes (home.path + "/Music/Tarnwick/TwkUserPresets.json", PresetFileText::write (user));

    {
        // The other wrappers: one program without a name, which does nothing.
        const ScopedWrapperType vst3 (juce::AudioProcessor::wrapperType_VST3);
        juce::NXFAudioProcessor processor;
        EXPECT_EQ (processor.getNumPrograms(), 1);
        EXPECT_EQ (processor.getProgramName (0), "");
        processor.setCurrentProgram (0);
        // An empty undo history is the evidence that choosing program 0 loaded no preset.
        EXPECT_FALSE (processor.getUndoManager().canUndo());
    }

    const juce::ScopedJuceInitialiser_GUI juceGui; // this thread is the message thread
    // Must precede the processor, which takes its wrapper type while being constructed.
    const ScopedWrapperType lv2 (juce::AudioProcessor::wrapperType_LV2);
    juce::NXFAudioProcessor processor;
    juce::NXFPresetController& store = processor.getPresetController();
    ASSERT_EQ (processor.getNumPrograms(), 3) << "the factory presets, not the user's";
    EXPECT_EQ (processor.getProgramName (0), "Plain");
    EXPECT_EQ (processor.getProgramName (1), "Quiet");
    EXPECT_EQ (processor.getProgramName (2), "Loud");
    // One past the last factory preset: an index out of range gives an empty name.
    EXPECT_EQ (processor.getProgramName (3), "");

    // Called on the message thread, so the preset is in place on return and the checks need no
    // waiting.
    processor.setCurrentProgram (1);
    EXPECT_FLOAT_EQ (processor.getParameter (1).plainValue.load(), -6.0f);
    EXPECT_FLOAT_EQ (processor.getParameter (9).plainValue.load(), 150.0f);
    EXPECT_EQ (store.presets[(std::size_t) store.currentPresetIndex].uuid, "quiet");
    EXPECT_FALSE (store.isPresetModified());
    EXPECT_EQ (processor.getPluginState().getLastPresetRecorded(), "quiet");
    ASSERT_TRUE (processor.getUndoManager().undo()) << "one undo step, as from the panel";
    EXPECT_FLOAT_EQ (processor.getParameter (1).plainValue.load(), 0.0f);
    EXPECT_EQ (store.presets[(std::size_t) store.currentPresetIndex].uuid, "plain");

    processor.setCurrentProgram (7); // none: nothing happens
    processor.setCurrentProgram (-1);
    EXPECT_EQ (store.presets[(std::size_t) store.currentPresetIndex].uuid, "plain");

    // An LV2 host restores a preset on a thread of its own: the preset is
    // applied on the message thread.
    runMessageLoopWhile ([&] {
        std::thread hostThread ([&] { processor.setCurrentProgram (2); });
        hostThread.join();
        // The host thread may finish before the preset is applied, so joining it is not enough;
        // the message loop has to keep running until the value arrives. The result of the wait is
        // not checked here, which leaves it to the expectations after the loop to report a change
        // that never came.
        waitUntil ([&] { return processor.getParameter (1).plainValue.load() == 6.0f; });
    });
    EXPECT_FLOAT_EQ (processor.getParameter (1).plainValue.load(), 6.0f);
    EXPECT_EQ (store.presets[(std::size_t) store.currentPresetIndex].uuid, "loud");
}
