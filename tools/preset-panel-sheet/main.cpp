// Writes the preset panel over the sample presets as PNGs, in the light and
// the dark theme:
//   lumenfold-preset-panel-sheet <out-folder>
// gives preset-panel-light.png and preset-panel-dark.png. The panel is
// shorter than its list, so the scroll bar shows, and the last factory
// preset is current, so the view is scrolled down to it. Every widget is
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
        for (const int theme : { 0, 1 })
        {
            lookAndFeel->lookAndFeel.setTheme (theme);
            for (auto& section : store->sections)
                section.expanded = true;
            store->loadPreset (static_cast<unsigned int> (store->presets.size() - 1), 0, true);

            juce::NXFPresetView panel (store);
            panel.setBounds (0, 0, 391, 240);

            const auto image = FormSheet::paintComponentTree (panel, PresetListSheet::panelBackground());
            const auto file = folder.getChildFile (theme == 1 ? "preset-panel-dark.png" : "preset-panel-light.png");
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
