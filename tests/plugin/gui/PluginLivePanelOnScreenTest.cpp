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
#include "tools/host-check/HostedEditorWindow.h"
#include "tools/host-check/HostedPlugin.h"
#include "tools/live-shot/LiveAudioFeeder.h"
#include "ui/editor/EditorMenuNumbers.h"
#include "ui/editor/NXFAudioProcessorEditor.h"
#include "ui/editor/NXFUserPrefsTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <cstdlib>
#include <optional>
#include <thread>

#include "tests/plugin/gui/EditorPictureChecks.h"
#include "tests/plugin/gui/HostedTeardown.h"
#include "tests/plugin/gui/PluginScreenPlaces.h"
#include "tests/ui/editor/gui/MeterBarPixels.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/StereoRecording.h"
#include "tools/common/BareXServer.h"
#include "tools/common/WindowPixels.h"

namespace
{
using namespace juce;
using HostedPlugin::Format;
using MeterBarPixels::Channel;
using MeterBarPixels::Stage;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
/** The canvas width with the advanced pane open. */
constexpr float openCanvasWidth = 789.0f;

/** Pixels of the goniometer's trace: the square's own colour is the one its
    edge shows most (the trace keeps to the middle). */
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
    // Nearer white than the ground by a good part of the way: the trace is
    // white in both themes, the centre lines only a shade off the ground.
    const float threshold = ground.getPerceivedBrightness() + 0.4f * (1.0f - ground.getPerceivedBrightness());
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (picture.getPixelAt (x, y).getPerceivedBrightness() > threshold)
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
    const auto home = File::createTempFile ("-plugin-live-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    // A steady loop whose channels differ, quiet enough that every bar stands
    // clear below its fader's thumb.
    const std::string recording = home.getChildFile ("recording.wav").getFullPathName().toStdString();
    ASSERT_TRUE (writeStereoRecording (File (recording), sampleRate));
    const auto prefs = home.getChildFile ("prefs");
    prefs.createDirectory();
    setenv ("TARNWICK_PREFS_DIR", prefs.getFullPathName().toRawUTF8(), 1);
    // 100 % with the advanced pane open: every view of the panel shows. In
    // English whatever the machine's language: the menu is clicked by its rows.
    const auto setPreferences = [] (NXFUserPrefs::DarkMode theme) {
        NXFUserPrefsTable table;
        table.language.setValue (NXFLanguage::English);
        table.darkMode.setValue (theme);
        table.uiScale.setValue (100);
        table.alwaysOpenAdvPane.setValue (NXFUserPrefs::AlwaysOpenAdvPane::OpenInNewInstances);
    };
    setPreferences (NXFUserPrefs::DarkMode::Off);

    createWindowManagerAtoms();
    ScopedJuceInitialiser_GUI juceGui;
    HostedPlugin::Loader loader (Format::vst3, LUMENFOLD_VST3_BUNDLE);
    ASSERT_NE (loader.description(), nullptr);

    runMessageLoopWhile ([&] {
        std::unique_ptr<AudioPluginInstance> instance;
        HostedEditorWindow hosted;
        // The feeder, made later, stops before the editor and the instance go.
        const ScopeGuard closeOnMessageThread { [&] { HostedTeardown::closeOnMessageThread (hosted, instance); } };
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

        // The live views in a picture: the goniometer's trace and the bars.
        struct Views
        {
            Image picture;
            int trace = 0;
            MeterBarPixels::Bar bars[2][2]; // [mid, side][before, after]

            bool live() const
            {
                return trace > 20 && ! bars[0][0].empty && ! bars[0][1].empty && ! bars[1][0].empty && ! bars[1][1].empty;
            }
            bool quiet() const
            {
                return trace == 0 && bars[0][0].empty && bars[0][1].empty && bars[1][0].empty && bars[1][1].empty;
            }
            const MeterBarPixels::Bar& bar (Channel channel, Stage stage) const
            {
                return bars[channel == Channel::mid ? 0 : 1][stage == Stage::beforeProcessing ? 0 : 1];
            }
        };
        const auto look = [&] {
            Views v;
            EditorShot::onMessageThread ([&] { v.picture = grabWindowPixels (*hosted.window); });
            if (! v.picture.isValid())
                return v;
            v.trace = tracePixels (v.picture, scale);
            for (const auto channel : { Channel::mid, Channel::side })
                for (const auto stage : { Stage::beforeProcessing, Stage::afterProcessing })
                    v.bars[channel == Channel::mid ? 0 : 1][stage == Stage::beforeProcessing ? 0 : 1] =
                        MeterBarPixels::readBar (v.picture, scale, channel, stage);
            return v;
        };
        Views views;
        // Until a picture meets the condition (that picture stays in views)
        // or about ten seconds have passed.
        const auto waitFor = [&] (auto condition) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
            while (! condition (views = look()))
            {
                if (std::chrono::steady_clock::now() > deadline)
                    return false;
                std::this_thread::sleep_for (std::chrono::milliseconds (20));
            }
            return true;
        };
        const auto panelLive = [&] { return waitFor ([] (const Views& v) { return v.live(); }); };
        const auto report = [&] {
            String text;
            text << "trace " << views.trace;
            for (const auto channel : { Channel::mid, Channel::side })
                for (const auto stage : { Stage::beforeProcessing, Stage::afterProcessing })
                    text << (channel == Channel::mid ? ", mid " : ", side ") << (stage == Stage::beforeProcessing ? "before " : "after ")
                         << String (views.bar (channel, stage).length, 1);
            return text;
        };

        // The recording: a trace in the goniometer's square, four bars.
        EXPECT_TRUE (panelLive()) << report();
        writeDebugShot (views.picture, "recording");

        // Side Gain down through the host: the side after-bar stands below
        // its before-bar. At -12 dB the fader's thumb stays above both.
        EditorShot::onMessageThread ([&] { sideGain->setValueNotifyingHost (toNormalised (5, -12.0f)); });
        EXPECT_TRUE (waitFor ([] (const Views& v) {
            const auto& before = v.bar (Channel::side, Stage::beforeProcessing);
            const auto& after = v.bar (Channel::side, Stage::afterProcessing);
            return v.live() && after.length < before.length - 6.0f;
        })) << report();
        writeDebugShot (views.picture, "side-gain-down");

        // Mid Tilt Gain raised through the host: the mid curve, flat at 0 dB,
        // rises from left to right.
        {
            std::optional<float> flat;
            ASSERT_TRUE (waitFor ([&] (const Views& v) { return (flat = midCurveRise (v.picture, scale)).has_value(); })) << "no mid curve";
            EXPECT_NEAR (*flat, 0.0f, 2.0f) << "flat at 0 dB";
            EditorShot::onMessageThread ([&] { midTiltGain->setValueNotifyingHost (toNormalised (2, 6.0f)); });
            std::optional<float> rise;
            EXPECT_TRUE (waitFor ([&] (const Views& v) { return (rise = midCurveRise (v.picture, scale)).has_value() && *rise > 20.0f; }))
                << "the curve rises by " << rise.value_or (-1.0f);
            writeDebugShot (views.picture, "tilt");
            EditorShot::onMessageThread ([&] { midTiltGain->setValueNotifyingHost (toNormalised (2, 0.0f)); });
        }

        // A steady sine equal in both channels: the mid bars settle where
        // its level puts them through Mid Gain's law; the side bars empty.
        {
            constexpr float amplitude = 0.25f;
            const float expected = kParameterDescriptors[1].faceBounds.height * toNormalised (1, 20.0f * std::log10 (amplitude));
            feeder->playSine (440.0, amplitude);
            const auto settled = [expected] (const Views& v) {
                for (const auto stage : { Stage::beforeProcessing, Stage::afterProcessing })
                    if (v.bar (Channel::mid, stage).empty || std::abs (v.bar (Channel::mid, stage).length - expected) > 2.0f
                        || ! v.bar (Channel::side, stage).empty)
                        return false;
                return true;
            };
            EXPECT_TRUE (waitFor (settled)) << report() << "; the mid bars belong at " << expected;
            writeDebugShot (views.picture, "sine");
            feeder->playFile (recording);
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
            ASSERT_TRUE (waitUntil ([&] { return PluginScreenPlaces::findPopupWindow (own).has_value(); }, 5000)) << "no menu opened";
            std::this_thread::sleep_for (std::chrono::milliseconds (300));
            // The menu opens under the pointer, whose item may have opened its
            // submenu meanwhile: the menu is the window below it.
            const auto popup = PluginScreenPlaces::findPopupWindow (own, PluginScreenPlaces::PopupWindow::oldest);
            ASSERT_TRUE (popup.has_value()) << "the menu closed";
            // The items are of one height: the item's row by its place.
            ASSERT_TRUE (PluginScreenPlaces::chooseMenuItem (own, { popup->getCentreX(), popup->getY() + int ((float (index) + 0.5f) * float (popup->getHeight()) / float (count)) }))
                << "the menu stayed open";
        };
        EXPECT_TRUE (panelLive()) << report();
        toggleMetering();
        EXPECT_TRUE (waitFor ([] (const Views& v) { return v.quiet(); })) << "metering off: " << report();
        writeDebugShot (views.picture, "metering-off");
        toggleMetering();
        EXPECT_TRUE (panelLive()) << "metering on again: " << report();

        // A new block size while audio runs: the host stops, prepares and
        // plays again; the panel carries on. The next frame replaces the
        // sketch, so after half a second every bar on screen is the new
        // sketch's (the old one's bars would still be falling).
        feeder.reset();
        EditorShot::onMessageThread ([&] { instance->prepareToPlay (sampleRate, 2 * blockSize); });
        feeder = std::make_unique<LiveAudioFeeder> (*instance, sampleRate, 2 * blockSize);
        feeder->playFile (recording);
        feeder->start();
        std::this_thread::sleep_for (std::chrono::milliseconds (500));
        EXPECT_TRUE (panelLive()) << "after the block size changed: " << report();
        writeDebugShot (views.picture, "block-size");

        // Closed and opened again, now in the dark theme: live at once. (A
        // folder of its own for the preference: the plug-in keeps what it
        // read of the first one.)
        EditorShot::onMessageThread ([&] {
            hosted.close();
            const auto folder = prefs.getChildFile ("dark");
            folder.createDirectory();
            setenv ("TARNWICK_PREFS_DIR", folder.getFullPathName().toRawUTF8(), 1);
            setPreferences (NXFUserPrefs::DarkMode::On);
            hosted.open (*instance, placement);
        });
        ASSERT_NE (hosted.editor, nullptr);
        EXPECT_TRUE (panelLive()) << "reopened: " << report();
        writeDebugShot (views.picture, "reopened");

        feeder.reset();
    });
    home.deleteRecursively();
}
} // namespace
