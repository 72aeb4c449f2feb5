// Writes the preset panel over the sample presets as PNGs, in the light and
// the dark theme:
//   lumenfold-preset-panel-sheet <out-folder>
// gives preset-panel-light.png and preset-panel-dark.png. The panel is
// shorter than its list, so the scroll bar shows, and the last factory
// preset is current, so the view is scrolled down to it. Then the panel
// with its notice over a user presets file cut off half way
// (preset-panel-damaged-<theme>.png) and over one with two entries it cannot
// read (preset-panel-skipped-<theme>.png). Every widget is
// painted by its own painter into a raster; the installed text fonts are
// read from the maker's support folder ($TARNWICK_SUPPORT_DIR when set). The
// sample presets live in a temporary folder meanwhile.

#include "tools/form-sheet/FormSheet.h"
#include "tools/preset-list-sheet/PresetListSheet.h"
#include "ui/presets/NXFPresetView.h"
#include "ui/render/NXFLookAndFeelWrapper.h"

#include <cstdio>
#include <exception>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: lumenfold-preset-panel-sheet <out-folder>\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();
    try
    {
        const auto lookAndFeel = juce::NXFLookAndFeelWrapper::getShared();
        PresetListSheet::SampleProcessor sample;
        const auto store = sample.store();
        const juce::File userFile (juce::String (store->userPresetsFilePath()));
        const juce::String sampleText = userFile.loadFileAsString();
        const juce::String skippedText = sampleText.replace (R"("uuid": "u2")", R"("uuid": 2)")
                                                   .replace (R"({ "name": "Soft Master", )", R"({ )");
        const struct
        {
            const char* name;
            juce::String userText;
        } pictures[] = {
            { "preset-panel", sampleText },
            { "preset-panel-damaged", sampleText.substring (0, sampleText.length() / 2) },
            { "preset-panel-skipped", skippedText },
        };
        for (const auto& picture : pictures)
            for (const int theme : { 0, 1 })
            {
                lookAndFeel->lookAndFeel.setTheme (theme);
                userFile.replaceWithText (picture.userText);
                store->loadAllPresets();
                for (auto& section : store->sections)
                    section.expanded = true;
                store->loadPreset (static_cast<unsigned int> (store->presets.size() - 1), 0, true);

                juce::NXFPresetView panel (store);
                panel.setBounds (0, 0, 391, 240);

                const auto image = FormSheet::paintComponentTree (panel, PresetListSheet::panelBackground());
                const auto file = folder.getChildFile (juce::String (picture.name) + (theme == 1 ? "-dark.png" : "-light.png"));
                if (! FormSheet::writePng (image, file))
                {
                    std::fprintf (stderr, "lumenfold-preset-panel-sheet: could not write %s\n", file.getFullPathName().toRawUTF8());
                    return 1;
                }
            }
    }
    catch (const std::exception& failure)
    {
        std::fprintf (stderr, "lumenfold-preset-panel-sheet: %s\n", failure.what());
        return 1;
    }
    return 0;
}
