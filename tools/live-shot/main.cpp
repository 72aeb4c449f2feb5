// Writes the editor with its visualiser panel live as PNGs for a person to
// look at: a recording plays through the plug-in in real time while the
// editor is open, in the light and in the dark theme, with the advanced pane
// open and Mid Tilt Gain raised so that the tilt views show a curve.
//
//   lumenfold-live-shot <audio file> [output folder]
//
// Run it on an X server (xvfb-run -a -s "-screen 0 1280x800x24"). The
// preferences it sets live in a folder of its own.
#include "framework/NXFAudioProcessor.h"
#include "product/ParameterConversions.h"
#include "tools/editor-shot/EditorShot.h"
#include "tools/live-shot/LiveAudioFeeder.h"
#include "ui/editor/NXFUserPrefsTable.h"

#include <cstdlib>
#include <iostream>
#include <memory>

#include "tests/support/MessageLoop.h"
#include "tools/common/BareXServer.h"

int main (int argc, char* argv[])
{
    using namespace juce;
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: lumenfold-live-shot <audio file> [output folder]\n";
        return 2;
    }

    createWindowManagerAtoms();
    ScopedJuceInitialiser_GUI juceGui;
    const auto folder = File::getCurrentWorkingDirectory().getChildFile (argc > 2 ? argv[2] : "live-shots");
    folder.createDirectory();
    TemporaryFile prefsFolder;
    prefsFolder.getFile().createDirectory();
    setenv ("TARNWICK_PREFS_DIR", prefsFolder.getFile().getFullPathName().toRawUTF8(), 1);

    NXFAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    for (auto [index, plain] : { std::pair { 2, 6.0f }, std::pair { 6, -4.0f } })
        processor.getParameter (index).setValue (toNormalised (static_cast<std::uint32_t> (index), plain));

    LiveAudioFeeder feeder (processor, 48000.0, 256);
    try
    {
        feeder.playFile (argv[1]);
    }
    catch (const std::exception& failure)
    {
        std::cerr << "lumenfold-live-shot: " << failure.what() << "\n";
        return 1;
    }
    feeder.start();

    int written = 0;
    runMessageLoopWhile ([&] {
        for (const int theme : { 0, 1 })
        {
            std::unique_ptr<NXFAudioProcessorEditor> editor;
            EditorShot::onMessageThread ([&] {
                NXFUserPrefsTable table;
                table.darkMode.setValue (theme == 1 ? NXFUserPrefs::DarkMode::On : NXFUserPrefs::DarkMode::Off);
                table.alwaysOpenAdvPane.setValue (NXFUserPrefs::AlwaysOpenAdvPane::OpenInNewInstances);
                editor = std::make_unique<NXFAudioProcessorEditor> (processor);
                editor->addToDesktop (0);
                editor->setVisible (true);
            });
            // A second of music: the meters and the goniometer's trail settle.
            EditorShot::waitForFrames (*editor, 60);
            Image picture;
            EditorShot::onMessageThread ([&] { picture = EditorShot::grabWindow (*editor); });
            const auto file = folder.getChildFile (String ("live-panel-") + (theme == 1 ? "dark" : "light") + ".png");
            file.deleteFile();
            FileOutputStream out (file);
            if (picture.isValid() && out.openedOk() && PNGImageFormat().writeImageToStream (picture, out))
            {
                ++written;
                std::cout << file.getFullPathName() << "\n";
            }
            else
                std::cerr << "lumenfold-live-shot: cannot write " << file.getFullPathName() << "\n";
            EditorShot::onMessageThread ([&] { editor.reset(); });
        }
    });
    feeder.stop();
    prefsFolder.getFile().deleteRecursively();
    return written == 2 ? 0 : 1;
}
