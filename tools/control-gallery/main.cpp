// lumenfold-control-gallery <folder>: draws every parameter's control over a
// processor's parameters at its place on the layout canvas, plain, hovered,
// locked and dimmed, and writes one PNG sheet per theme into the folder; per
// theme also a sheet of the switches and choices (at their defaults, stepped,
// and with the mouse over the list selectors' arrows) and a canvas of the
// sliders, range controls and number boxes with a focused slider, a typed
// entry and a crossed range, for a person to look at.
// lumenfold-control-gallery --window [--theme light|dark] [--screenshot file.png]:
// every control in the four states in a window drawn by the render pipeline
// on OpenGL, as the editor draws its controls; writes the settled frame as a PNG.

#include "framework/NXFAudioProcessor.h"
#include "tools/control-gallery/ControlGallery.h"
#include "tools/control-gallery/GalleryWindow.h"
#include "tools/control-gallery/SliderGallery.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstring>
#include <string>

int main (int argc, char** argv)
{
    if (argc >= 2 && std::strcmp (argv[1], "--window") == 0)
        return runGalleryWindow (argc - 1, argv + 1);
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: lumenfold-control-gallery <output folder>\n"
                              "       lumenfold-control-gallery --window [--theme light|dark] [--screenshot file.png]\n");
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI gui;
    juce::NXFAudioProcessor processor;
    std::vector<std::uint32_t> all;
    for (std::uint32_t i = 0; i < numParameters; ++i)
        all.push_back (i);

    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();
    for (const int theme : { 0, 1 })
    {
        const std::string path = folder.getChildFile (theme == 1 ? "control-gallery-dark.png" : "control-gallery-light.png")
                                     .getFullPathName()
                                     .toStdString();
        if (! ControlGallery::writePng (ControlGallery::renderSheet (processor, all, theme), path))
        {
            std::fprintf (stderr, "lumenfold-control-gallery: could not write %s\n", path.c_str());
            return 1;
        }
        std::printf ("%s\n", path.c_str());

        const std::string sliders = folder.getChildFile (theme == 1 ? "slider-gallery-dark.png" : "slider-gallery-light.png")
                                        .getFullPathName()
                                        .toStdString();
        if (! ControlGallery::writePng (SliderGallery::render (processor, theme), sliders))
        {
            std::fprintf (stderr, "lumenfold-control-gallery: could not write %s\n", sliders.c_str());
            return 1;
        }
        std::printf ("%s\n", sliders.c_str());

        const std::string kinds = folder.getChildFile (theme == 1 ? "control-gallery-kinds-dark.png" : "control-gallery-kinds-light.png")
                                      .getFullPathName()
                                      .toStdString();
        if (! ControlGallery::writePng (ControlGallery::renderKindsSheet (processor, theme), kinds))
        {
            std::fprintf (stderr, "lumenfold-control-gallery: could not write %s\n", kinds.c_str());
            return 1;
        }
        std::printf ("%s\n", kinds.c_str());
    }
    return 0;
}
