// Loads the built VST3 and LV2 as a host does, opens the plug-in's editor in
// a window on the test's own X server and checks its frames pixel by pixel:
// at the five window sizes, in both themes, with the advanced pane open and
// closed, and again after closing and reopening the editor. Mid Tilt Gain is
// set by the host before the first opening; its thumb shows where it belongs.

#include "tools/editor-shot/EditorShot.h"
#include "tools/host-check/HostedEditorWindow.h"
#include "tools/host-check/HostedPlugin.h"
#include "product/ParameterConversions.h"
#include "ui/editor/NXFUserPrefsTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "tests/plugin/gui/EditorPictureChecks.h"
#include "tests/support/MessageLoop.h"
#include "tools/common/BareXServer.h"
#include "tools/common/WindowPixels.h"

namespace
{
using namespace juce;
using HostedPlugin::Format;

/** One opening of the editor: the preferences it opens with. */
struct Opening
{
    int theme;
    int percent;
    bool paneOpen;
};

/** Grabs the window until two pictures in a row agree and look drawn (the
    editor has drawn and settled), or about fifteen seconds have passed. */
Image settledPicture (Component& window)
{
    Image previous;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (15);
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (250));
        Image picture;
        EditorShot::onMessageThread ([&] { picture = grabWindowPixels (window); });
        if (EditorPictureChecks::looksDrawn (picture) && EditorPictureChecks::samePictures (picture, previous))
            return picture;
        previous = picture;
    }
    return previous;
}

/** Until the LV2 host's socket has the editor's size (see
    HostedEditorWindow::socketsHaveEditorSize), at most ten seconds; false
    when it never took the size. */
bool settleLv2Socket (HostedEditorWindow& hosted)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    for (;;)
    {
        bool settled = true;
        EditorShot::onMessageThread ([&] { settled = hosted.socketsHaveEditorSize(); });
        if (settled || std::chrono::steady_clock::now() > deadline)
            return settled;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
}

class PluginEditorOnScreen : public ::testing::TestWithParam<Format>
{
};

TEST_P (PluginEditorOnScreen, TheEditorShowsItsArtAtEverySizeInBothThemesAndOpensAgain)
{
    const Format format = GetParam();
    const auto home = File::createTempFile ("-plugin-editor-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    const auto prefs = home.getChildFile ("prefs");

    createWindowManagerAtoms();
    ScopedJuceInitialiser_GUI juceGui;
    HostedPlugin::Loader loader (format, format == Format::vst3 ? LUMENFOLD_VST3_BUNDLE : LUMENFOLD_LV2_FOLDER);
    ASSERT_NE (loader.description(), nullptr);

    // Five openings step through the sizes, alternate the themes and the
    // pane; the last one is closed and opened once more.
    const Opening openings[] = { { 0, 100, true }, { 1, 80, false }, { 0, 120, false }, { 1, 140, true }, { 0, 200, true }, { 0, 200, true } };
    // +6 dB: the thumb three quarters up its track.
    const float thumbValue = toNormalised (EditorPictureChecks::thumbParameter, 6.0f);

    runMessageLoopWhile ([&] {
        std::unique_ptr<AudioPluginInstance> instance;
        // However the script ends (a failed assertion returns at once), the
        // editor and the instance go on the message thread: the plug-in's
        // editor ticks there, and an instance deleted on this thread is
        // pulled from under it.
        const ScopeGuard deleteOnMessageThread { [&] { EditorShot::onMessageThread ([&] { instance.reset(); }); } };
        for (std::size_t n = 0; n < std::size (openings); ++n)
        {
            const auto& opening = openings[n];
            SCOPED_TRACE (String (HostedPlugin::nameOf (format)) + " opening " + String (int (n)));
            const bool reopen = n + 1 == std::size (openings);
            HostedEditorWindow hosted;
            const ScopeGuard closeOnMessageThread { [&] { EditorShot::onMessageThread ([&] { hosted.close(); }); } };
            EditorShot::onMessageThread ([&] {
                {
                    // A folder of its own for each opening: a process keeps
                    // what it read of a preference file, and the plug-in is
                    // a process's second reader besides this test.
                    const auto folder = prefs.getChildFile ("opening-" + String (int (n)));
                    folder.createDirectory();
                    setenv ("TARNWICK_PREFS_DIR", folder.getFullPathName().toRawUTF8(), 1);
                    NXFUserPrefsTable table;
                    table.darkMode.setValue (opening.theme == 1 ? NXFUserPrefs::DarkMode::On : NXFUserPrefs::DarkMode::Off);
                    table.uiScale.setValue (opening.percent);
                    table.alwaysOpenAdvPane.setValue (opening.paneOpen ? NXFUserPrefs::AlwaysOpenAdvPane::OpenInNewInstances
                                                                       : NXFUserPrefs::AlwaysOpenAdvPane::ClosedInNewInstances);
                }
                // A new instance has no stored pane state: the preference decides.
                if (! reopen)
                {
                    String error;
                    instance = loader.create (48000.0, 256, error);
                    if (instance == nullptr)
                        return;
                    // The host sets Mid Tilt Gain before the editor exists;
                    // an LV2 plug-in reads its ports only while it runs.
                    if (auto* tilt = HostedPlugin::parameterNamed (*instance, kParameterDescriptors[EditorPictureChecks::thumbParameter].name))
                        tilt->setValueNotifyingHost (thumbValue);
                    instance->prepareToPlay (48000.0, 256);
                    AudioBuffer<float> buffer (std::max (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()), 256);
                    buffer.clear();
                    MidiBuffer midi;
                    instance->processBlock (buffer, midi);
                }
                if (instance != nullptr)
                    hosted.open (*instance);
            });
            ASSERT_NE (hosted.editor, nullptr);
            auto* editor = hosted.editor;
            auto& window = hosted.window;
            if (format == Format::lv2)
            {
                EXPECT_TRUE (settleLv2Socket (hosted)) << "the host's socket never took the editor's size";
            }

            const int base = opening.paneOpen ? 789 : 453;
            const int width = int (std::floor (float (opening.percent) / 100.0f * float (base)));
            EXPECT_EQ (editor->getWidth(), width);
            const auto picture = settledPicture (*window);
            ASSERT_TRUE (picture.isValid());
            EXPECT_TRUE (EditorPictureChecks::looksDrawn (picture)) << "no clear colour or black left inside the window";

            const float scale = float (width) / float (base);
            if (const char* debugFolder = std::getenv ("LUMENFOLD_DEBUG_SHOTS"))
            {
                FileOutputStream out (File (debugFolder).getChildFile (String (HostedPlugin::nameOf (format)) + "-" + String (int (n)) + ".png"));
                out.setPosition (0);
                out.truncate();
                PNGImageFormat().writeImageToStream (picture, out);
            }
            EditorPictureChecks::expectArt (picture, scale, opening.theme, opening.paneOpen);
            EditorPictureChecks::expectThumb (picture, scale, opening.theme, thumbValue);

        }
    });
    home.deleteRecursively();
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginEditorOnScreen, ::testing::Values (Format::vst3, Format::lv2),
                         [] (const auto& info) { return std::string (HostedPlugin::nameOf (info.param)); });
} // namespace
