// Writes the editor's static artwork for the light and the dark theme in
// English and in a second language as PNGs, for a person to look at: each
// picture holds the normal pane above the advanced pane, drawn by the layout
// components with every control's art in place.
//
//   lumenfold-layout-sheet <output folder> [language code] [scale]
//
// The second language defaults to "es"; its text comes from the installed
// translations file ($TARNWICK_SUPPORT_DIR/v3.15.0/0047_i18n.gz and the like).

#include "tools/layout-sheet/LayoutSheet.h"

#include "product/NXFLanguage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>
#include <string>

int main (int argc, char* argv[])
{
    if (argc < 2 || argc > 4)
    {
        std::cerr << "usage: lumenfold-layout-sheet <output folder> [language code] [scale]\n";
        return 2;
    }
    const std::string second = argc >= 3 ? argv[2] : "es";
    const float scale = argc >= 4 ? std::strtof (argv[3], nullptr) : 2.0f;
    int secondLanguage = -1;
    for (int l = 1; l <= 12; ++l)
        if (second == NXFLanguage::languageCode (static_cast<NXFLanguage::Language> (l)))
            secondLanguage = l;
    if (secondLanguage < 0 || ! (scale > 0.0f && scale <= 8.0f))
    {
        std::cerr << "lumenfold-layout-sheet: unknown language code or scale\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();
    for (const int language : { 0, secondLanguage })
        for (const int theme : { 0, 1 })
        {
            const std::string code = NXFLanguage::languageCode (static_cast<NXFLanguage::Language> (language));
            const juce::File file = folder.getChildFile ("layout-" + juce::String (theme == 1 ? "dark" : "light") + "-" + code + ".png");
            file.deleteFile();
            juce::FileOutputStream out (file);
            if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (juce::drawLayoutSheet (language, theme, scale), out))
            {
                std::cerr << "lumenfold-layout-sheet: cannot write " << file.getFullPathName() << "\n";
                return 1;
            }
            std::cout << "lumenfold-layout-sheet: wrote " << file.getFullPathName() << "\n";
        }
    return 0;
}
