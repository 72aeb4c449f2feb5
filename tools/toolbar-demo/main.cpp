// Opens a window with two narrow editor canvases side by side, each with the
// banner, the main toolbar, the task column and the heads-up cells at their
// places over the editor's background art: the light theme on the left, the
// dark one on the right (built light, then switched, as a theme change
// reaches the rows). The main toolbar shows a long preset name, B active and
// undo available; the window is at its largest size, so zoom-in is dim.
// Writes what the frame shows to a PNG once the pipeline has settled. Runs
// under Xvfb:
//   xvfb-run -a lumenfold-toolbar-demo --screenshot out.png

#include "tools/common/PipelineWindow.h"
#include "tools/toolbar-demo/ToolbarDemoLayout.h"

#include "product/HudLayout.h"
#include "product/ParameterIndex.h"
#include "ui/controls/NXFHUDControl.h"
#include "ui/controls/NXFMainToolbar.h"
#include "ui/controls/NXFTaskButtons.h"
#include "ui/controls/NXFToolbar.h"
#include "ui/render/NXDrawingData.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXFLookAndFeelWrapper.h"
#include "ui/render/RenderSnapshot.h"
#include "ui/render/TWKDataMover.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace
{
using namespace juce;
namespace layout = ToolbarDemoLayout;

/** The editor's background art of one theme ("bg"), painted by the pipeline. */
class Backdrop : public NXFComponent
{
public:
    class Painter : public PainterBase
    {
    public:
        Painter (Backdrop& owner, NXDrawingLayer art) : PainterBase (owner, 0), layer (std::move (art)) {}
        void paint (SkCanvas* canvas) override { layer.draw (*canvas); }
        NXDrawingLayer layer;
    };

    explicit Backdrop (int theme)
    {
        const auto document = NXDrawingJSON::getShared()->snapshot();
        setPainter (std::make_shared<Painter> (*this, NXDrawingData::parseLayer (NXDrawingJSON::find (*document, { "bg" }),
                                                                                theme == 1 ? "dark" : "default", {})));
    }
};

/** One narrow editor canvas with the rows and the HUD at their places. */
class Canvas : public NXFComponent
{
public:
    explicit Canvas (int theme) : backdrop (theme)
    {
        setSize (layout::canvasWidth, layout::canvasHeight);
        addAndMakeVisible (backdrop);
        backdrop.setBounds (getLocalBounds());

        for (auto* row : std::initializer_list<Component*> { &banner, main.get(), &column, &hud })
            addAndMakeVisible (*row);
        banner.setBounds (layout::bannerToolbar.x, layout::bannerToolbar.y, layout::bannerToolbar.width, layout::bannerToolbar.height);
        main->setBounds (layout::mainToolbar.x, layout::mainToolbar.y, layout::mainToolbar.width, layout::mainToolbar.height);
        column.setBounds (layout::taskColumn.x, layout::taskColumn.y, layout::taskColumn.width, layout::taskColumn.height);
        hud.setBounds (int (hudLayout.bounds.x), int (hudLayout.bounds.y), int (hudLayout.bounds.width), int (hudLayout.bounds.height));

        banner.updateZoomButtons (layout::windowScalePercent, 100, 2000, layout::canvasWidth);
        main->setPresetModified (false);
        main->setPresetName (layout::presetName, false);
        main->setUndoRedoState (layout::canUndo, layout::canRedo);
        hud.setLanguage (0); // English (the X headers' None keeps the language names out)
        hud.updateCell (TWK0047Param::inputMode, 1.0f);
    }

    /** The rows after a theme change of the shared look-and-feel. */
    void themeChanged()
    {
        banner.sendLookAndFeelChange();
        main->sendLookAndFeelChange();
        column.sendLookAndFeelChange();
    }

    bool updatePainter (bool force) override
    {
        bool any = false;
        for (NXFComponent* row : std::initializer_list<NXFComponent*> { &banner, main.get(), &column, &hud })
            any = row->updatePainter (force) || any;
        return any;
    }

    Backdrop backdrop;
    NXFBannerToolbar banner;
    std::shared_ptr<NXFMainToolbar> main = std::make_shared<NXFMainToolbar> (layout::activeSlot);
    NXFTaskButtons column;
    NXFHUDControl hud { hudLayout };
};

class DemoWindow : public PipelineWindow
{
public:
    explicit DemoWindow (File screenshotFile) : PipelineWindow ("lumenfold-toolbar-demo", std::move (screenshotFile))
    {
        setName ("Lumenfold toolbars");
        setSize (layout::windowWidth, layout::windowHeight);
        lookAndFeel->lookAndFeel.setTheme (0);
        light = std::make_unique<Canvas> (0);
        dark = std::make_unique<Canvas> (1);
        lookAndFeel->lookAndFeel.setTheme (1);
        dark->themeChanged();

        for (int theme : { 0, 1 })
        {
            Canvas& canvas = theme == 0 ? *light : *dark;
            addAndMakeVisible (canvas);
            canvas.setTopLeftPosition (layout::canvasLeft (theme), 0);
        }
        startRendering();
    }

    ~DemoWindow() override { stopRendering(); }

private:
    void tick() override
    {
        light->updatePainter (false);
        dark->updatePainter (false);
        std::vector<RenderNode> roots;
        collectSkiaComponentRects (roots, *this, {});
        frames.staging = std::move (roots);
        frames.push();
        if (ticks >= 3)
            finalStatePushed.store (true);
    }

    const std::vector<RenderNode>& frameRoots() override { return frames.read(); }

    // Late enough for the pops of the states set above to have settled.
    bool isScreenshotFrame() override { return finalStatePushed.load() && ++framesSinceFinalState == 30; }

    std::shared_ptr<NXFLookAndFeelWrapper> lookAndFeel = NXFLookAndFeelWrapper::getShared();
    std::unique_ptr<Canvas> light, dark;
    TWKDataMover<std::vector<RenderNode>> frames;
    int framesSinceFinalState = 0;
    std::atomic<bool> finalStatePushed { false };
};
} // namespace

int main (int argc, char* argv[])
{
    return runPipelineTool (argc, argv, "lumenfold-toolbar-demo", "toolbar-demo.png",
                            [] (File screenshot) { return std::make_unique<DemoWindow> (std::move (screenshot)); });
}
