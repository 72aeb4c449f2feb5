// Shows the preset list over the sample presets in a window drawn by the
// render pipeline, presses a row of the second user section and drags it
// down with mouse events handed to the window, and writes the frame in the
// middle of the drag to a PNG. Runs under Xvfb:
//   xvfb-run -a lumenfold-preset-list-demo --screenshot out.png

// JUCE and the preset store come before the X headers that the pipeline
// window brings, whose macros clash with names in both.
#include <juce_opengl/juce_opengl.h>

#include "tools/preset-list-sheet/PresetListSheet.h"

#include "tools/common/FilledBackdrop.h"
#include "tools/common/PipelineWindow.h"
#include "tools/preset-list-demo/PresetListDemoLayout.h"

#include "ui/render/NXFColourIds.h"
#include "ui/render/RenderSnapshot.h"
#include "ui/render/TWKDataMover.h"

#include <atomic>
#include <memory>
#include <vector>

namespace
{
using namespace juce;
namespace layout = PresetListDemoLayout;

class ListDemo : public PipelineWindow
{
public:
    explicit ListDemo (File screenshotFile) : PipelineWindow ("lumenfold-preset-list-demo", std::move (screenshotFile))
    {
        setName ("Lumenfold preset list demo");
        setSize (layout::windowWidth, layout::windowHeight);

        const auto store = sample.store();
        PresetListSheet::showSampleState (*store);
        list = PresetListSheet::makeList (store);
        for (const auto& header : list->headers)
        {
            header->overlay->scaffold->setColour (NXFColourIds::dropIndicatorColourId, layout::markerColour);
            for (const auto& row : header->rows)
            {
                row->scaffold->setColour (NXFColourIds::selectionColourId, layout::bandColour);
                if (row->globalIndex == store->defaultPresetIndex)
                    row->scaffold->setColour (NXFColourIds::textColourId, layout::glyphColour);
                row->resized(); // the text takes its colours when it is laid out
            }
        }
        list->relayout();

        addAndMakeVisible (backdrop);
        backdrop.setBounds (getLocalBounds());
        backdrop.addAndMakeVisible (*list);
        startRendering();
    }

    ~ListDemo() override { stopRendering(); }

private:
    void tick() override
    {
        // The press and the drag reach the row through the window, as a person's would.
        const auto& row = *list->headers.at (1)->rows.at (0);
        const auto pressAt = getLocalPoint (&row, Point<float> (40.0f, 8.0f));
        if (ticks == 8)
            mouseAt (pressAt, true);
        else if (ticks == 10)
            mouseAt (pressAt.translated (0.0f, 10.0f), true);
        else if (ticks == 12)
            mouseAt (pressAt.translated (0.0f, layout::dragDistance), true);

        backdrop.updatePainter (false);
        list->updatePainter (false);
        Frame frame;
        collectSkiaComponentRects (frame.roots, *this, {});
        frames.staging = std::move (frame);
        frames.push();
        if (ticks >= 12)
            finalStatePushed.store (true);
    }

    void mouseAt (Point<float> position, bool buttonDown)
    {
        ModifierKeys::currentModifiers = buttonDown ? ModifierKeys::currentModifiers.withFlags (ModifierKeys::leftButtonModifier)
                                                    : ModifierKeys::currentModifiers.withoutMouseButtons();
        if (auto* peer = getPeer())
            peer->handleMouseEvent (MouseInputSource::InputSourceType::mouse, position, ModifierKeys::currentModifiers,
                                    MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
    }

    const std::vector<RenderNode>& frameRoots() override { return frames.read().roots; }

    bool isScreenshotFrame() override { return finalStatePushed.load() && ++framesSinceFinalState == 12; }

    struct Frame
    {
        std::vector<RenderNode> roots;
    };

    PresetListSheet::SampleProcessor sample;
    FilledBackdrop backdrop { PresetListSheet::panelBackground() };
    std::unique_ptr<NXFPresetComponent> list;
    TWKDataMover<Frame> frames;
    int framesSinceFinalState = 0;
    std::atomic<bool> finalStatePushed { false };
};
} // namespace

int main (int argc, char* argv[])
{
    return runPipelineTool (argc, argv, "lumenfold-preset-list-demo", "preset-list-demo.png",
                            [] (File screenshot) { return std::make_unique<ListDemo> (std::move (screenshot)); });
}
