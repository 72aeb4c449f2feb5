// Writes the preset list over the sample presets as PNGs, in the light and
// the dark theme, idle and in the middle of a drag:
//   lumenfold-preset-list-sheet <out-folder>
// gives preset-list-light.png, preset-list-light-drag.png,
// preset-list-dark.png and preset-list-dark-drag.png. The rows, headers and
// drop marker are painted by their own painters into a raster; the installed
// text fonts are read from the maker's support folder ($TARNWICK_SUPPORT_DIR
// when set). The sample presets live in a temporary folder meanwhile.

#include "tools/form-sheet/FormSheet.h"
#include "tools/preset-list-sheet/PresetListSheet.h"
#include "ui/render/NXFLookAndFeelWrapper.h"

#include <cstdio>
#include <exception>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: lumenfold-preset-list-sheet <out-folder>\n");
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
            PresetListSheet::showSampleState (*store);
            const std::string name = theme == 1 ? "preset-list-dark" : "preset-list-light";
            auto list = PresetListSheet::makeList (store);
            for (const bool dragging : { false, true })
            {
                if (dragging)
                    PresetListSheet::dragSecondSectionRow (*list, 25.0f);
                const auto image = FormSheet::paintComponentTree (*list, PresetListSheet::panelBackground());
                const auto file = folder.getChildFile (name + (dragging ? "-drag.png" : ".png"));
                if (! FormSheet::writePng (image, file))
                {
                    std::fprintf (stderr, "lumenfold-preset-list-sheet: could not write %s\n", file.getFullPathName().toRawUTF8());
                    return 1;
                }
            }
        }
    }
    catch (const std::exception& failure)
    {
        std::fprintf (stderr, "lumenfold-preset-list-sheet: %s\n", failure.what());
        return 1;
    }
    return 0;
}
