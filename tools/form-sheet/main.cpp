// Writes a sample dialog, assembled from the general widgets in a generic
// form the way the preset dialogs are, as a PNG: title, labelled fields, the
// floating "?" link and the button row, laid out at the golden section of a
// 400 x 300 area and painted by the widgets' own painters.
//
//   lumenfold-form-sheet <out.png>
//
// The installed text fonts are read from the maker's support folder
// ($TARNWICK_SUPPORT_DIR when set); missing faces draw in the system's default.

#include "tools/form-sheet/FormSheet.h"

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: lumenfold-form-sheet <out.png>\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    juce::Image sheet;
    {
        FormSheet::SampleDialog dialog;
        dialog.setSize (400, 300);
        sheet = FormSheet::paintComponentTree (dialog, FormSheet::dialogBackdrop);
    }

    juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! sheet.isValid() || ! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (sheet, out))
    {
        std::fprintf (stderr, "lumenfold-form-sheet: could not write %s\n", argv[1]);
        return 1;
    }
    std::printf ("%s\n", file.getFullPathName().toRawUTF8());
    return 0;
}
