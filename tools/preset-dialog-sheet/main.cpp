// Writes each of the five preset dialogs over the sample presets as a PNG, at
// the narrow editor's size on the dialog backdrop colour:
//   lumenfold-preset-dialog-sheet <out-folder>
// gives preset-dialog-save.png (and preset-dialog-save-required.png, after a
// Save with an empty name), -update, -edit, -delete and -replace. The widgets
// are painted by their own painters into a raster; the installed text fonts
// are read from the maker's support folder ($TARNWICK_SUPPORT_DIR when set).

#include "tools/form-sheet/FormSheet.h"
#include "tools/preset-list-sheet/PresetListSheet.h"
#include "ui/presets/NXFPresetDialogs.h"
#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFLookAndFeelWrapper.h"
#include "ui/render/NXFModalViewer.h"

#include <cstdio>
#include <exception>

namespace
{
using namespace juce;

bool writeDialog (NXFPresetModal& dialog, const File& file)
{
    dialog.setSize (NXFModalViewer::narrowWidth, NXFModalViewer::height);
    const auto backdrop = dialog.scaffold->findColour (NXFColourIds::modalBackdropColourId) | 0xFF000000u;
    return FormSheet::writePng (FormSheet::paintComponentTree (dialog, backdrop), file);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: lumenfold-preset-dialog-sheet <out-folder>\n");
        return 2;
    }

    ScopedJuceInitialiser_GUI gui;
    const auto folder = File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();
    try
    {
        const auto lookAndFeel = NXFLookAndFeelWrapper::getShared();
        PresetListSheet::SampleProcessor sample;
        const auto store = sample.store();
        const String url = "https://www.tarnwick.com/lumenfold/preset?v=1&s=AAECAwQF";
        NXFPresetModal::ParameterValues values {};

        for (const auto& sheet : PresetListSheet::sampleDialogRequests())
        {
            NXFModalViewer::ModalSettings settings;
            settings.dismissable = true;
            settings.values = sheet.keys;
            auto dialog = NXFPresetModal::create (store, url, settings, NXFModalViewer::narrowWidth, values);
            if (dialog == nullptr || ! writeDialog (*dialog, folder.getChildFile (String ("preset-dialog-") + sheet.name + ".png")))
            {
                std::fprintf (stderr, "lumenfold-preset-dialog-sheet: could not write the %s dialog\n", sheet.name);
                return 1;
            }
            if (sheet.keys.at (0).equals (0))
            {
                dialog->submitSafely(); // an empty name: the message shows
                if (! writeDialog (*dialog, folder.getChildFile ("preset-dialog-save-required.png")))
                    return 1;
            }
        }
    }
    catch (const std::exception& failure)
    {
        std::fprintf (stderr, "lumenfold-preset-dialog-sheet: %s\n", failure.what());
        return 1;
    }
    return 0;
}
