// MIDI learn as a person uses it in a host: the built VST3 loaded through
// JUCE's hosting classes, its editor in a window on the test's own X server,
// learning armed from the MIDI Learn button's menu and a control focused by
// a click, both through the X server as real clicks; then a controller sent
// through the host maps to that control's parameter.

#include "product/ButtonLayout.h"
#include "product/ParameterTable.h"
#include "tools/editor-shot/EditorShot.h"
#include "tools/editor-shot/MidiLearnShots.h"
#include "tools/host-check/HostedEditorWindow.h"
#include "tools/host-check/HostedPlugin.h"
#include "ui/editor/NXFUserPrefsTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <thread>

#include "tests/plugin/gui/HostedTeardown.h"
#include "tests/plugin/gui/PluginScreenPlaces.h"
#include "tests/support/MessageLoop.h"
#include "tools/common/BareXServer.h"
#include "tools/common/WindowPixels.h"

namespace
{
using namespace juce;
using HostedPlugin::Format;

using PluginScreenPlaces::canvasCentreOnScreen;
using PluginScreenPlaces::findPopupWindow;
using PluginScreenPlaces::chooseMenuItem;

TEST (PluginMidiLearnOnScreen, ArmedLearningMapsAControllerSentThroughTheHostToTheFocusedControl)
{
    const auto home = File::createTempFile ("-plugin-learn-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    const auto prefs = home.getChildFile ("prefs");
    prefs.createDirectory();
    setenv ("TARNWICK_PREFS_DIR", prefs.getFullPathName().toRawUTF8(), 1);

    createWindowManagerAtoms();
    ScopedJuceInitialiser_GUI juceGui;
    HostedPlugin::Loader loader (Format::vst3, LUMENFOLD_VST3_BUNDLE);
    ASSERT_NE (loader.description(), nullptr);

    constexpr int blockSize = 256;
    runMessageLoopWhile ([&] {
        std::unique_ptr<AudioPluginInstance> instance;
        HostedEditorWindow hosted;
        const ScopeGuard closeOnMessageThread { [&] { HostedTeardown::closeOnMessageThread (hosted, instance); } };
        EditorShot::onMessageThread ([&] {
            String error;
            instance = loader.create (48000.0, blockSize, error);
            if (instance == nullptr)
                return;
            instance->prepareToPlay (48000.0, blockSize);
            hosted.open (*instance, { Point<int> (50, 50), true });
        });
        ASSERT_NE (hosted.editor, nullptr);
        auto* editor = hosted.editor;
        auto& window = hosted.window;
        std::this_thread::sleep_for (std::chrono::seconds (2)); // the plug-in's first frames

        Point<int> origin;
        float scale = 1.0f;
        ::Window own = 0;
        AudioProcessorParameter* midGain = nullptr;
        EditorShot::onMessageThread ([&] {
            origin = editor->getScreenPosition();
            scale = float (editor->getWidth()) / 453.0f; // a new instance opens with the pane closed
            own = reinterpret_cast<::Window> (window->getPeer()->getNativeHandle());
            midGain = HostedPlugin::parameterNamed (*instance, "Mid Gain");
        });
        ASSERT_NE (midGain, nullptr);

        // The MIDI Learn button opens its menu; its last item arms learning.
        // On a loaded machine the menu has closed without running the item
        // (the click went on to the editor beneath): learning stayed off, so
        // the menu is opened and the item chosen again.
        const auto& button = buttonLayoutMap.at (NXTaskButtonId::midiLearnButton).bounds;
        const auto pinkFrame = [&] {
            return waitUntil ([&] {
                Image picture;
                EditorShot::onMessageThread ([&] { picture = grabWindowPixels (*window); });
                if (! picture.isValid())
                    return false;
                const auto edge = picture.getPixelAt (2, picture.getHeight() / 2);
                return edge.getRed() - edge.getGreen() > 25;
            }, 5000);
        };
        bool armed = false;
        for (int attempt = 0; attempt < 3 && ! armed; ++attempt)
        {
            EditorShot::clickOnScreen (canvasCentreOnScreen (origin, button.x, button.y, button.width, button.height, scale), 1);
            std::optional<Rectangle<int>> menu;
            ASSERT_TRUE (waitUntil ([&] { return (menu = findPopupWindow (own)).has_value(); }, 5000)) << "no menu opened";
            std::this_thread::sleep_for (std::chrono::milliseconds (300));
            ASSERT_TRUE (chooseMenuItem (own, { menu->getCentreX(), menu->getBottom() - 14 })) << "the menu stayed open";
            armed = pinkFrame();
        }
        ASSERT_TRUE (armed) << "no pink frame: learning was not armed";

        // Controller 74 through the host, after a click on Mid Gain's
        // control (which learning does not move): learned for Mid Gain, and
        // from then on it moves it. The plug-in's message thread takes the
        // click's focus, and hands what a block learned and changed on to
        // the host; a loaded machine holds either up for a second and more.
        // The first click may only bring the plug-in's window the X focus,
        // and when its focus comes in after the second click, that one does
        // too. Until Mid Gain's control has the focus, learning has no
        // target and lets the controller pass: so the controller is offered
        // until Mid Gain takes it, with a click again now and then; then
        // each value is waited for.
        const auto sendController = [&] (int value) {
            EditorShot::onMessageThread ([&] {
                AudioBuffer<float> buffer (2, blockSize);
                buffer.clear();
                MidiBuffer midi;
                midi.addEvent (MidiMessage::controllerEvent (1, 74, value), 0);
                instance->processBlock (buffer, midi);
            });
        };
        const auto midGainAfter = [&] (int value, int timeoutMs) {
            sendController (value);
            const float expected = float (value) / 127.0f;
            waitUntil ([&] { return std::abs (midGain->getValue() - expected) < 0.01f; }, timeoutMs);
            return midGain->getValue();
        };
        const auto& gain = kParameterDescriptors.at (1).bounds;
        const float before = midGain->getValue();
        bool learned = false;
        for (int offer = 0; offer < 40 && ! learned; ++offer)
        {
            if (offer < 2 || offer % 4 == 0)
            {
                EditorShot::clickOnScreen (canvasCentreOnScreen (origin, gain.x, gain.y, gain.width, gain.height, scale), 1);
                std::this_thread::sleep_for (std::chrono::milliseconds (400));
                EXPECT_EQ (midGain->getValue(), before) << "a click while learning moved Mid Gain";
            }
            learned = std::abs (midGainAfter (10, 500) - 10.0f / 127.0f) < 0.01f;
        }
        ASSERT_TRUE (learned) << "Mid Gain did not learn controller 74";
        const float atZero = midGainAfter (0, 10000);
        const float atTop = midGainAfter (127, 10000);
        EXPECT_NEAR (atZero, 0.0f, 0.01f);
        EXPECT_NEAR (atTop, 1.0f, 0.01f);

        MemoryBlock state;
        EditorShot::onMessageThread ([&] { instance->getStateInformation (state); });
        // The VST3 host keeps the plug-in's own bytes in base64 under "IComponent".
        const auto hostState = AudioProcessor::getXmlFromBinary (state.getData(), int (state.getSize()));
        ASSERT_NE (hostState, nullptr);
        MemoryBlock pluginBytes;
        if (auto* component = hostState->getChildByName ("IComponent"))
            pluginBytes.fromBase64Encoding (component->getAllSubText());
        const auto pluginState = AudioProcessor::getXmlFromBinary (pluginBytes.getData(), int (pluginBytes.getSize()));
        ASSERT_NE (pluginState, nullptr);
        EXPECT_TRUE (pluginState->toString().contains ("[[[1,74],1]]")) << "the learned mapping is in the saved state";
    });
    home.deleteRecursively();
}
} // namespace
