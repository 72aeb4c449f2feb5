// The visualiser panel live in the built VST3's editor: the plug-in loaded
// through JUCE's hosting classes, its editor in a window on the test's own X
// server, and a stereo recording played through processBlock in real time on
// a thread of its own at 48 kHz in blocks of 256. Everything is checked by
// the pixels the X server shows; parameters move through the host's
// parameter API and the metering switch through the plug-in's own menu,
// clicked through the X server.

#include "product/ButtonLayout.h"
#include "product/ParameterConversions.h"
#include "product/SketchLayerInfo.h"
#include "tools/editor-shot/EditorShot.h"
#include "tools/editor-shot/MidiLearnShots.h"
#include "tools/host-check/HostedPlugin.h"
#include "tools/live-shot/LiveAudioFeeder.h"
#include "ui/editor/EditorMenuNumbers.h"
#include "ui/editor/NXFAudioProcessorEditor.h"
#include "ui/editor/NXFUserPrefsTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <cstdlib>
#include <optional>
#include <thread>

#include "tests/framework/plugin/gui/EditorPictureChecks.h"
#include "tests/framework/plugin/gui/HostedEditorWindow.h"
#include "tests/framework/plugin/gui/PluginScreenPlaces.h"
#include "tests/support/MessageLoop.h"
#include "tools/common/BareXServer.h"
#include "tools/common/WindowPixels.h"

namespace
{
using namespace juce;
using HostedPlugin::Format;

/** A drone whose channels differ: its side is as strong as its mid (RMS
    0.17 and 0.15), steady over its five seconds. */
const char* const recording = "/usr/share/sonic-pi/samples/loop_drone_g_97.flac";

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
/** The canvas width with the advanced pane open. */
constexpr float openCanvasWidth = 789.0f;

/** Pixels of the goniometer's square clearly brighter than the square's
    own colour, which its edge shows (the trace keeps to the middle). */
int tracePixels (const Image& picture, float scale)
{
    const auto& square = sketchLayerTable.at (2).bounds;
    const int left = int ((square.x + 2.0f) * scale), right = int ((square.x + square.width - 2.0f) * scale);
    const int top = int ((square.y + 2.0f) * scale), bottom = int ((square.y + square.height - 2.0f) * scale);
    std::map<std::uint32_t, int> edgeColours;
    for (int x = left; x < right; ++x)
        for (int y : { top, bottom - 1 })
            ++edgeColours[picture.getPixelAt (x, y).getARGB()];
    const auto ground = Colour (std::max_element (edgeColours.begin(), edgeColours.end(), [] (const auto& a, const auto& b) {
                                    return a.second < b.second;
                                })->first);
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (const auto pixel = picture.getPixelAt (x, y);
                pixel.getPerceivedBrightness() > ground.getPerceivedBrightness() + 0.05f && EditorPictureChecks::channelDistance (pixel, ground) > 12)
                ++count;
    return count;
}

/** How far the mid tilt view's curve rises from its left third to its right
    third, in canvas units (negative when it falls); nullopt when no curve
    pixels are found in either third. The curve is drawn in the view's blue. */
std::optional<float> midCurveRise (const Image& picture, float scale)
{
    const auto& view = sketchLayerTable.at (3).bounds;
    const auto [r, g, b] = SketchLayerFields::lightColour (sketchLayerTable.at (3));
    const auto blue = Colour::fromFloatRGBA (r, g, b, 1.0f);
    const auto meanRow = [&] (float from, float to) -> std::optional<float> {
        double sum = 0.0;
        int count = 0;
        for (int x = int ((view.x + from * view.width) * scale); x < int ((view.x + to * view.width) * scale); ++x)
            for (int y = int (view.y * scale); y < int ((view.y + view.height) * scale); ++y)
                if (EditorPictureChecks::channelDistance (picture.getPixelAt (x, y), blue) < 40)
                {
                    sum += y;
                    ++count;
                }
        if (count == 0)
            return std::nullopt;
        return float (sum / count) / scale;
    };
    const auto left = meanRow (0.05f, 0.35f), right = meanRow (0.65f, 0.95f);
    if (! left || ! right)
        return std::nullopt;
    return *left - *right;
}

void writeDebugShot (const Image& picture, const String& name)
{
    if (const char* folder = std::getenv ("LUMENFOLD_DEBUG_SHOTS"))
    {
        FileOutputStream out (File (folder).getChildFile ("live-" + name + ".png"));
        out.setPosition (0);
        out.truncate();
        PNGImageFormat().writeImageToStream (picture, out);
    }
}

/** The canvas centre of a rectangle as a point on the screen. */
Point<int> onScreen (Point<int> windowOrigin, const Rect& r, float scale)
{
    return PluginScreenPlaces::canvasCentreOnScreen (windowOrigin, r.x, r.y, r.width, r.height, scale);
}

TEST (PluginLivePanelOnScreen, StereoAudioPlayedThroughTheHostShowsLiveInThePanel)
{
    if (! File (recording).existsAsFile())
        GTEST_SKIP() << "no recording at " << recording;

    const auto home = File::createTempFile ("-plugin-live-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    const auto prefs = home.getChildFile ("prefs");
    prefs.createDirectory();
    setenv ("TARNWICK_PREFS_DIR", prefs.getFullPathName().toRawUTF8(), 1);
    {
        // Light theme, 100 %, the advanced pane open: every view of the panel shows.
        NXFUserPrefsTable table;
        table.darkMode.setValue (NXFUserPrefs::DarkMode::Off);
        table.uiScale.setValue (100);
        table.alwaysOpenAdvPane.setValue (NXFUserPrefs::AlwaysOpenAdvPane::OpenInNewInstances);
    }

    createWindowManagerAtoms();
    ScopedJuceInitialiser_GUI juceGui;
    HostedPlugin::Loader loader (Format::vst3, LUMENFOLD_VST3_BUNDLE);
    ASSERT_NE (loader.description(), nullptr);

    runMessageLoopWhile ([&] {
        std::unique_ptr<AudioPluginInstance> instance;
        HostedEditorWindow hosted;
        const HostedEditorPlacement placement { Point<int> (40, 40), true };
        EditorShot::onMessageThread ([&] {
            String error;
            instance = loader.create (sampleRate, blockSize, error);
            if (instance == nullptr)
                return;
            instance->prepareToPlay (sampleRate, blockSize);
            hosted.open (*instance, placement);
        });
        ASSERT_NE (hosted.editor, nullptr);

        AudioProcessorParameter *sideGain = nullptr, *midTiltGain = nullptr;
        float scale = 1.0f;
        Point<int> origin;
        ::Window own = 0;
        EditorShot::onMessageThread ([&] {
            sideGain = HostedPlugin::parameterNamed (*instance, "Side Gain");
            midTiltGain = HostedPlugin::parameterNamed (*instance, "Mid Tilt Gain");
            scale = float (hosted.editor->getWidth()) / openCanvasWidth;
            origin = hosted.editor->getScreenPosition();
            own = reinterpret_cast<::Window> (hosted.window->getPeer()->getNativeHandle());
        });
        ASSERT_NE (sideGain, nullptr);
        ASSERT_NE (midTiltGain, nullptr);

        auto feeder = std::make_unique<LiveAudioFeeder> (*instance, sampleRate, blockSize);
        feeder->playFile (recording);
        feeder->start();

        const auto grab = [&] {
            Image picture;
            EditorShot::onMessageThread ([&] { picture = grabWindowPixels (*hosted.window); });
            return picture;
        };
        const auto traceShows = [&] { return waitUntil ([&] { return tracePixels (grab(), scale) > 20; }, 10000); };
        const auto traceGone = [&] { return waitUntil ([&] { return tracePixels (grab(), scale) == 0; }, 10000); };

        // The recording: a trace in the goniometer's square.
        EXPECT_TRUE (traceShows()) << "no goniometer trace";
        writeDebugShot (grab(), "recording");

        // Mid Tilt Gain raised through the host: the mid curve, flat at 0 dB,
        // rises from left to right.
        {
            std::optional<float> flat;
            ASSERT_TRUE (waitUntil ([&] { return (flat = midCurveRise (grab(), scale)).has_value(); }, 5000)) << "no mid curve";
            EXPECT_NEAR (*flat, 0.0f, 2.0f) << "flat at 0 dB";
            EditorShot::onMessageThread ([&] { midTiltGain->setValueNotifyingHost (toNormalised (2, 6.0f)); });
            std::optional<float> rise;
            EXPECT_TRUE (waitUntil ([&] { return (rise = midCurveRise (grab(), scale)).has_value() && *rise > 20.0f; }, 5000))
                << "the curve rises by " << rise.value_or (-1.0f);
            writeDebugShot (grab(), "tilt");
            EditorShot::onMessageThread ([&] { midTiltGain->setValueNotifyingHost (toNormalised (2, 0.0f)); });
        }

        // Metering off through the Preferences menu hides the live views;
        // on again, they come back.
        const auto toggleMetering = [&] {
            NXFUserPrefsTable table;
            const auto menu = NXFAudioProcessorEditor::buildSettingsMenu (table, 0, false);
            int index = 0, count = 0;
            for (PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                if (it.getItem().itemID == menuItemId (PopupAction::toggleMetering, 0))
                    index = count;
                ++count;
            }
            const auto& button = buttonLayoutMap.at (NXTaskButtonId::preferencesButton).bounds;
            EditorShot::clickOnScreen (onScreen (origin, button, scale), 1);
            std::optional<Rectangle<int>> popup;
            ASSERT_TRUE (waitUntil ([&] { return (popup = PluginScreenPlaces::findPopupWindow (own)).has_value(); }, 5000)) << "no menu opened";
            std::this_thread::sleep_for (std::chrono::milliseconds (300));
            // The items are of one height: the item's row by its place.
            EditorShot::clickOnScreen ({ popup->getCentreX(), popup->getY() + int ((float (index) + 0.5f) * float (popup->getHeight()) / float (count)) }, 1);
            ASSERT_TRUE (waitUntil ([&] { return ! PluginScreenPlaces::findPopupWindow (own).has_value(); }, 5000)) << "the menu stayed open";
        };
        toggleMetering();
        EXPECT_TRUE (traceGone()) << "metering off leaves the trace";
        writeDebugShot (grab(), "metering-off");
        toggleMetering();
        EXPECT_TRUE (traceShows()) << "metering on again brings no trace";

        // A new block size while audio runs: the host stops, prepares and
        // plays again; the panel carries on.
        feeder.reset();
        EditorShot::onMessageThread ([&] { instance->prepareToPlay (sampleRate, 2 * blockSize); });
        feeder = std::make_unique<LiveAudioFeeder> (*instance, sampleRate, 2 * blockSize);
        feeder->playFile (recording);
        feeder->start();
        EditorShot::onMessageThread ([] {});
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        EXPECT_TRUE (traceShows()) << "no trace after the block size changed";
        writeDebugShot (grab(), "block-size");

        // Closed and opened again: live at once.
        EditorShot::onMessageThread ([&] {
            hosted.close();
            hosted.open (*instance, placement);
        });
        ASSERT_NE (hosted.editor, nullptr);
        EXPECT_TRUE (traceShows()) << "no trace after reopening";
        writeDebugShot (grab(), "reopened");

        feeder.reset();
        EditorShot::onMessageThread ([&] {
            hosted.close();
            instance->releaseResources();
            instance.reset();
        });
    });
    home.deleteRecursively();
}
} // namespace
