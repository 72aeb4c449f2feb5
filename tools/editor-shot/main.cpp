#include "framework/NXFAudioProcessor.h"
#include "product/NXFLanguage.h"
#include "product/ProductLanguages.h"
#include "tools/editor-shot/EditorShot.h"
#include "tools/editor-shot/MenuShots.h"
#include "tools/editor-shot/MidiLearnShots.h"
#include "tools/form-sheet/FormSheet.h"
#include "tools/preset-list-sheet/PresetListSheet.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/common/BareXServer.h"

namespace
{
/** The diagnostics menu over the editor in both themes, before and after a
    click on the report. */
int writeDiagnosticsMenus (const juce::File& folder)
{
    using namespace juce;
    int written = 0;
    NXFAudioProcessor processor;
    // As a host would have prepared it, so that the audio facts show.
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    const bool ok = EditorShot::runDiagnosticsMenus (processor, { 0, 1 }, [&] (const EditorShot::DiagnosticsMenuShot& shot) {
        const String theme = shot.theme == 1 ? "dark" : "light";
        for (const auto& [name, picture] : { std::pair { "menu", shot.menu }, { "screen", shot.screen }, { "notice", shot.notice } })
        {
            const auto file = folder.getChildFile ("diagnostics-" + theme + "-" + name + ".png");
            if (FormSheet::writePng (picture, file))
                ++written;
            else
                std::cerr << "lumenfold-editor-shot: cannot write " << file.getFullPathName() << "\n";
        }
    });
    processor.releaseResources();
    std::cout << "lumenfold-editor-shot: wrote " << written << " pictures into " << folder.getFullPathName() << "\n";
    return ok && written == 6 ? 0 : 1;
}

/** The menu of a right-click on Mid Gain's control and the editor before and
    with MIDI learn armed, in both themes. */
int writeMidiLearnShots (const juce::File& folder)
{
    using namespace juce;
    int written = 0;
    NXFAudioProcessor processor;
    const bool ok = EditorShot::runMidiLearnShots (processor, { 0, 1 }, [&] (const EditorShot::MidiLearnShot& shot) {
        const String theme = shot.theme == 1 ? "dark" : "light";
        for (const auto& [name, picture] : { std::pair { "control-menu", shot.menu }, { "learn-off", shot.idle }, { "learn-armed", shot.armed } })
        {
            const auto file = folder.getChildFile (String (name) + "-" + theme + ".png");
            if (FormSheet::writePng (picture, file))
                ++written;
            else
                std::cerr << "lumenfold-editor-shot: cannot write " << file.getFullPathName() << "\n";
        }
    });
    std::cout << "lumenfold-editor-shot: wrote " << written << " pictures into " << folder.getFullPathName() << "\n";
    return ok && written == 6 ? 0 : 1;
}
/** The editor's menus in every language of the language menu. */
int writeMenuShots (const juce::File& folder)
{
    using namespace juce;
    int written = 0, expected = 0;
    NXFAudioProcessor processor;
    std::vector<int> languages (productLanguages.begin(), productLanguages.end());
    const bool ok = EditorShot::runMenuShots (processor, languages, [&] (const EditorShot::MenuShot& shot) {
        ++expected;
        const auto file = folder.getChildFile (shot.fileName());
        if (FormSheet::writePng (shot.menu, file))
            ++written;
        else
            std::cerr << "lumenfold-editor-shot: cannot write " << file.getFullPathName() << "\n";
    });
    std::cout << "lumenfold-editor-shot: wrote " << written << " pictures into " << folder.getFullPathName() << "\n";
    return ok && written == expected ? 0 : 1;
}
} // namespace

/** Writes PNGs of the editor as it shows on screen: light and dark in
    English at the five window sizes with the advanced pane open and closed
    (20 pictures), every other language the product offers, light and dark,
    at 100 % with the pane open (18 more); then, in both themes at 100 %, the presets panel, the
    Save dialog over the editor with the pane closed and open, and the
    presets panel's menu of the current preset, a user preset (8 more), and
    the panel, the dialog and the menu in Arabic and Japanese, light (6). The
    presets are the sample presets of the preset sheets. Run it on an X server (xvfb-run -a -s "-screen 0
    2100x1200x24" for the largest size). The preferences it sets live in a
    folder of its own, never in the user's.

    --diagnostics-menu: the diagnostics menu over the editor in both themes,
    and after a click on it (6 pictures), with the processor prepared at
    48 kHz and 512 samples.
    --midi-learn: the editor menu of a right-click on a control, and the
    editor before and with MIDI learn armed, in both themes (6 pictures).
    --menus: in every language of the language menu, the menus of a
    right-click on empty artwork and on a control, and the preferences,
    language and diagnostics menus (5 pictures each).

    Other languages take their texts from the installed translations file
    (in $TARNWICK_SUPPORT_DIR, else the user's support folder), as the
    plug-in does; without one, from the file this build made.
    --dump-diagnostics: prints the diagnostics report as the editor copies it
    to the clipboard, with the user's own preferences (the report's store
    test writes its one value there, as the plug-in does).

    usage: lumenfold-editor-shot [--diagnostics-menu | --midi-learn | --menus] [output-folder]
           lumenfold-editor-shot --dump-diagnostics */
int main (int argc, char* argv[])
{
    using namespace juce;
    std::vector<std::string> arguments (argv + 1, argv + argc);
    const auto takeOption = [&] (const char* option) {
        const auto found = std::find (arguments.begin(), arguments.end(), option);
        if (found == arguments.end())
            return false;
        arguments.erase (found);
        return true;
    };
    const bool dumpDiagnostics = takeOption ("--dump-diagnostics");
    const bool diagnosticsMenu = takeOption ("--diagnostics-menu");
    const bool midiLearn = takeOption ("--midi-learn");
    const bool menus = takeOption ("--menus");
    const int series = int (diagnosticsMenu) + int (midiLearn) + int (menus);
    const std::string folderArgument = arguments.empty() ? (diagnosticsMenu ? "diagnostics-shots" : midiLearn ? "midi-learn-shots" : menus ? "menu-shots" : "editor-shots")
                                                         : arguments.front();
    if (arguments.size() > 1 || folderArgument.rfind ("-", 0) == 0 || (dumpDiagnostics && (series > 0 || ! arguments.empty())) || series > 1)
    {
        std::cerr << "usage: lumenfold-editor-shot [--diagnostics-menu | --midi-learn | --menus] [output-folder]\n"
                     "       lumenfold-editor-shot --dump-diagnostics\n";
        return 2;
    }

    if (dumpDiagnostics)
    {
        createWindowManagerAtoms();
        ScopedJuceInitialiser_GUI juceGui;
        NXFAudioProcessor processor;
        std::cout << EditorShot::diagnosticsClipboardText (processor) << std::flush;
        return 0;
    }

    createWindowManagerAtoms();
    ScopedJuceInitialiser_GUI juceGui;
    const auto folder = File::getCurrentWorkingDirectory().getChildFile (folderArgument);
    folder.createDirectory();

    if (const auto translations = EditorShot::useTranslations(); ! translations.empty())
        std::cout << "lumenfold-editor-shot: translations from " << translations << "\n";
    else
        std::cerr << "lumenfold-editor-shot: no translations file: other languages show English\n";

    TemporaryFile prefsFolder;
    prefsFolder.getFile().createDirectory();
    setenv ("TARNWICK_PREFS_DIR", prefsFolder.getFile().getFullPathName().toRawUTF8(), 1);

    if (midiLearn)
    {
        const int result = writeMidiLearnShots (folder);
        prefsFolder.getFile().deleteRecursively();
        return result;
    }

    if (menus)
    {
        const int result = writeMenuShots (folder);
        prefsFolder.getFile().deleteRecursively();
        return result;
    }

    if (diagnosticsMenu)
    {
        const int result = writeDiagnosticsMenus (folder);
        prefsFolder.getFile().deleteRecursively();
        return result;
    }

    auto shots = EditorShot::fullSeries ({ NXFLanguage::English });
    for (const auto& shot : EditorShot::languageSeries())
        if (shot.language != NXFLanguage::English)
            shots.push_back (shot);
    using EditorShot::Layer;
    for (const int theme : { 0, 1 })
        for (const auto& [open, layer] : { std::pair { false, Layer::presetsPanel }, std::pair { false, Layer::saveDialog },
                                           std::pair { true, Layer::saveDialog }, std::pair { false, Layer::rowMenu } })
            shots.push_back ({ theme, NXFLanguage::English, 100, open, layer });
    // The same layers in a right-to-left and a CJK language, light.
    for (const int language : { NXFLanguage::Arabic, NXFLanguage::Japanese })
        for (const auto layer : { Layer::presetsPanel, Layer::saveDialog, Layer::rowMenu })
            shots.push_back ({ 0, language, 100, false, layer });

    int written = 0;
    bool ok = false;
    {
        PresetListSheet::SampleProcessor sample;
        PresetListSheet::showSampleState (*sample.store()); // a user preset is current: its menu has every item
        auto& processor = *sample.processor;
        ok = EditorShot::runSeries (processor, shots,
                                    [&] (const EditorShot::Shot& shot, NXFAudioProcessorEditor&, const Image& picture) {
                                        const auto file = folder.getChildFile (shot.fileName());
                                        if (FormSheet::writePng (picture, file))
                                            ++written;
                                        else
                                            std::cerr << "lumenfold-editor-shot: cannot write " << file.getFullPathName() << "\n";
                                    });
    }
    prefsFolder.getFile().deleteRecursively();
    std::cout << "lumenfold-editor-shot: wrote " << written << " pictures into " << folder.getFullPathName() << "\n";
    return ok && written == int (shots.size()) ? 0 : 1;
}
