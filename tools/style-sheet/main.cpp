// Writes the font-id sample sheet as a PNG: one line of sample text in each of
// the fourteen font ids, drawn as the painters draw single lines, for a person
// to check every face at a glance.
//
//   lumenfold-style-sheet <out.png>
//
// The installed text fonts are read from the maker's support folder
// ($TARNWICK_SUPPORT_DIR when set); faces that are missing draw in the
// system's default face.

#include "platform/skia/SkSurface.h"
#include "tools/style-sheet/StyleSheet.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: lumenfold-style-sheet <out.png>\n");
        return 2;
    }

    juce::Image sheet (juce::Image::ARGB, style_sheet::sheetWidth, style_sheet::sheetHeight, true);
    {
        juce::Image::BitmapData pixels (sheet, juce::Image::BitmapData::readWrite);
        const sk_sp<SkSurface> surface = SkSurface::MakeRasterDirect (
            SkImageInfo::Make (sheet.getWidth(), sheet.getHeight(), kBGRA_8888_SkColorType, kPremul_SkAlphaType), pixels.data,
            static_cast<std::size_t> (pixels.lineStride));
        if (surface == nullptr)
        {
            std::fprintf (stderr, "lumenfold-style-sheet: no surface over the image\n");
            return 1;
        }
        style_sheet::drawStyleSheet (*surface->getCanvas());
    }

    juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (sheet, out))
    {
        std::fprintf (stderr, "lumenfold-style-sheet: could not write %s\n", argv[1]);
        return 1;
    }
    std::printf ("%s\n", file.getFullPathName().toRawUTF8());
    return 0;
}
