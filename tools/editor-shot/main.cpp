#include "framework/NXFAudioProcessor.h"
#include "product/NXFLanguage.h"
#include "tools/editor-shot/EditorShot.h"
#include "tools/preset-list-sheet/PresetListSheet.h"

#include <cstdlib>
#include <iostream>

#include "tools/common/BareXServer.h"

/** Writes PNGs of the editor as it shows on screen: light and dark, English
    and Spanish, the five window sizes, the advanced pane open and closed
    (40 pictures); then, in both themes at 100 %, the presets panel, the
    Save dialog over the editor with the pane closed and open, and the
    presets panel's menu of the current preset, a user preset (8 more). The
    presets are the sample presets of the preset sheets. Run it on an X server (xvfb-run -a -s "-screen 0
    2100x1200x24" for the largest size). The preferences it sets live in a
    folder of its own, never in the user's.

    usage: lumenfold-editor-shot [output-folder] */
int main (int argc, char* argv[])
{
    using namespace juce;
    const std::string folderArgument = argc > 1 ? argv[1] : "editor-shots";
    if (argc > 2 || folderArgument.rfind ("-", 0) == 0)
    {
        std::cerr << "usage: lumenfold-editor-shot [output-folder]\n";
        return 2;
    }

    createWindowManagerAtoms();
    ScopedJuceInitialiser_GUI juceGui;
    const auto folder = File::getCurrentWorkingDirectory().getChildFile (folderArgument);
    folder.createDirectory();

    TemporaryFile prefsFolder;
    prefsFolder.getFile().createDirectory();
    setenv ("TARNWICK_PREFS_DIR", prefsFolder.getFile().getFullPathName().toRawUTF8(), 1);

    auto shots = EditorShot::fullSeries ({ NXFLanguage::English, NXFLanguage::Spanish });
    using EditorShot::Layer;
    for (const int theme : { 0, 1 })
        for (const auto& [open, layer] : { std::pair { false, Layer::presetsPanel }, std::pair { false, Layer::saveDialog },
                                           std::pair { true, Layer::saveDialog }, std::pair { false, Layer::rowMenu } })
            shots.push_back ({ theme, NXFLanguage::English, 100, open, layer });

    int written = 0;
    bool ok = false;
    {
        PresetListSheet::SampleProcessor sample;
        PresetListSheet::showSampleState (*sample.store()); // a user preset is current: its menu has every item
        auto& processor = *sample.processor;
        ok = EditorShot::runSeries (processor, shots,
                                    [&] (const EditorShot::Shot& shot, NXFAudioProcessorEditor&, const Image& picture) {
                                        const auto file = folder.getChildFile (shot.fileName());
                                        file.deleteFile();
                                        FileOutputStream out (file);
                                        PNGImageFormat png;
                                        if (out.openedOk() && png.writeImageToStream (picture, out))
                                            ++written;
                                        else
                                            std::cerr << "lumenfold-editor-shot: cannot write " << file.getFullPathName() << "\n";
                                    });
    }
    prefsFolder.getFile().deleteRecursively();
    std::cout << "lumenfold-editor-shot: wrote " << written << " pictures into " << folder.getFullPathName() << "\n";
    return ok && written == int (shots.size()) ? 0 : 1;
}
