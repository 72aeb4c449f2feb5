/*
 * Shows the controls in a live window, one panel for each of the four named states, and picks the
 * frame for the screenshot. The constructor fills the panels through ControlGallery::makeControl
 * and then starts rendering. From then on tick updates the painters and pushes a list of what to
 * draw through `frames`, and frameRoots hands the newest list to the drawing side. Once enough
 * ticks have passed, tick raises finalStatePushed, and isScreenshotFrame starts counting frames.
 * runGalleryWindow takes the theme from the arguments and leaves the rest to the pipeline tool.
 */
#include "tools/control-gallery/GalleryWindow.h"

#include <juce_opengl/juce_opengl.h>

#include "framework/NXFAudioProcessor.h"
#include "product/ParameterTable.h"
#include "tools/common/FilledBackdrop.h"
#include "tools/control-gallery/ControlGallery.h"
#include "tools/control-gallery/GalleryWindowLayout.h"
#include "ui/controls/NXFControl.h"
#include "ui/render/RenderSnapshot.h"
#include "ui/render/TWKDataMover.h"

// Last: the X headers behind it define macros (KeyPress among them) that
// clash with names in JUCE and the controls.
#include "tools/common/PipelineWindow.h"

#include <atomic>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace juce;
namespace layout = GalleryWindowLayout;

// The hover channel, the longest, runs 500 ms: 30 ticks. The picture waits
// for twice that, then for frames drawn from the final state.
constexpr int settleTicks = 60;
constexpr int framesAfterSettling = 12;

class GalleryWindow : public PipelineWindow
{
public:
    GalleryWindow (File screenshotFile, std::int32_t themeToShow)
        : PipelineWindow ("lumenfold-control-gallery", std::move (screenshotFile)), theme (themeToShow)
    {
        setName ("Lumenfold control gallery");
        setSize (layout::windowWidth, layout::windowHeight);
        for (std::size_t i = 0; i < std::size (ControlGallery::stateNames); ++i)
        {
            auto& panel = panels.emplace_back (std::make_unique<FilledBackdrop> (ControlGallery::backgroundColour (theme)));
            addAndMakeVisible (*panel);
            panel->setBounds (layout::panelX (i), layout::panelY (i), layout::canvasWidth, layout::canvasHeight);
            const auto state = ControlGallery::stateNamed (i, theme);
            for (std::uint32_t index = 0; index < kParameterDescriptors.size(); ++index)
            {
                auto& control = controls.emplace_back (ControlGallery::makeControl (processor, index, state));
                const auto& bounds = kParameterDescriptors[index].bounds;
                panel->addAndMakeVisible (*control);
                // makeControl leaves the control at the origin. Positions are relative to the
                // panel, so the same table coordinates serve all four panels.
                control->setTopLeftPosition (static_cast<int> (bounds.x), static_cast<int> (bounds.y));
            }
        }
        // Comes last, because tick walks the panels and controls that the loop above creates.
        startRendering();
    }

    // Rendering has to end before the members go, since tick and frameRoots use them.
    ~GalleryWindow() override { stopRendering(); }

private:
    void tick() override
    {
        for (auto& panel : panels)
            panel->updatePainter (false);
        for (auto& control : controls)
            control->updatePainter (false);
        // Collected after the painters are updated, so the list and their data belong to the same
        // tick.
        Frame frame;
        collectSkiaComponentRects (frame.roots, *this, {});
        frames.staging = std::move (frame);
        frames.push();
        // Raised only after the push, so whoever sees the flag set can already read a settled
        // frame.
        if (ticks >= settleTicks)
            finalStatePushed.store (true);
    }

    const std::vector<RenderNode>& frameRoots() override { return frames.read().roots; }

    // The counter moves only once the flag is set, and the comparison holds for a single call, the
    // 12th after that, so one frame is chosen.
    bool isScreenshotFrame() override { return finalStatePushed.load() && ++framesSinceFinalState == framesAfterSettling; }

    struct Frame
    {
        std::vector<RenderNode> roots;
    };

    std::int32_t theme;
    // Declared before the controls, which point to its parameters, so that it is destroyed after
    // them.
    NXFAudioProcessor processor;
    std::vector<std::unique_ptr<FilledBackdrop>> panels;
    std::vector<std::unique_ptr<NXFControl>> controls;
    TWKDataMover<Frame> frames;
    int framesSinceFinalState = 0;
    std::atomic<bool> finalStatePushed { false };
};
} // namespace

// Returns 2 for an unknown theme name. If --theme is given twice the last one counts, and a
// --theme with nothing after it is passed on with the other arguments.
int runGalleryWindow (int argc, char** argv)
{
    // --theme is ours; the pipeline tool reads the rest.
    std::int32_t theme = 0;
    std::vector<char*> rest { argv[0] };
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--theme") == 0 && i + 1 < argc)
        {
            const std::string name = argv[++i];
            if (name != "light" && name != "dark")
            {
                std::cerr << "lumenfold-control-gallery: the theme is light or dark, not " << name << "\n";
                return 2;
            }
            theme = name == "dark" ? 1 : 0;
        }
        else
            rest.push_back (argv[i]);
    }
    const std::string picture = theme == 1 ? "control-gallery-dark-frame.png" : "control-gallery-light-frame.png";
    // The pointer rests outside the window, so that only the hovered panel is hovered.
    return runPipelineTool (static_cast<int> (rest.size()), rest.data(), "lumenfold-control-gallery --window", picture,
                            [theme] (File screenshot) {
                                Desktop::setMousePosition ({ layout::windowWidth + 80, layout::windowHeight + 80 });
                                return std::make_unique<GalleryWindow> (std::move (screenshot), theme);
                            });
}
