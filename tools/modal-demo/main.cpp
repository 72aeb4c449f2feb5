// Opens an editor-sized window with a panel and a control, shows a dialog in
// the modal viewer over its dimmed backdrop, gives one of the dialog's buttons
// the keyboard focus with its ring, and writes what the frame shows to a PNG
// once the pipeline has settled. Runs under Xvfb:
//   xvfb-run -a lumenfold-modal-demo --screenshot out.png

#include "tools/common/PipelineWindow.h"
#include "tools/modal-demo/ModalDemoLayout.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRRect.h"
#include "platform/skia/SkRect.h"
#include "ui/render/NXFFocusRingParent.h"
#include "ui/render/NXFModalViewer.h"
#include "ui/render/NXFTextButton.h"
#include "ui/render/RenderSnapshot.h"
#include "ui/render/TWKDataMover.h"

#include <atomic>
#include <memory>
#include <vector>

namespace
{
using namespace juce;
namespace layout = ModalDemoLayout;

/** A plain painted rectangle, with an optional title line: the panel, the
    control beneath, the dialog's card. */
class Plate : public NXFMetaComponent
{
public:
    class Painter : public PainterBase
    {
    public:
        Painter (Plate& owner, SkColor colour, float radius, std::unique_ptr<NXFTextLine> titleLine)
            : PainterBase (owner, 0), fill (colour), cornerRadius (radius), title (std::move (titleLine))
        {
        }

        void paint (SkCanvas* canvas) override
        {
            SkPaint paint;
            paint.setAntiAlias (true);
            paint.setColor (fill);
            const float width = float (scaffold->bounds[2]);
            canvas->drawRRect (SkRRect::MakeRectXY (SkRect::MakeWH (width, float (scaffold->bounds[3])), cornerRadius, cornerRadius), paint);
            if (title != nullptr)
                title->draw (canvas, { 0.0f, layout::titleTop }, width, layout::titleHeight, 1.0f);
        }

        SkColor fill;
        float cornerRadius;
        std::unique_ptr<NXFTextLine> title;
    };

    Plate (SkColor colour, float radius, const std::string& title = {})
    {
        auto line = title.empty() ? nullptr : NXFTextButton::makeTextLine (title, NXFTextStyle (2, 0xFF263238u, 1, 0xFF263238u, 0, 20.0f));
        setPainter (std::make_shared<Painter> (*this, colour, radius, std::move (line)));
        setInterceptsMouseClicks (true, true);
    }
};

/** A dialog button that shows the keyboard focus ring, as the controls do. */
class RingButton : public NXFTextButton, public NXFFocusRing
{
public:
    RingButton (std::uint32_t value, const std::string& text) : NXFTextButton (value, 1)
    {
        toggles = false;
        painter->data.staging.shape = roundedRect;
        painter->data.staging.outline = true;
        painter->data.push();
        setColour (offFillColourId, layout::buttonFill);
        setColour (hoverFillColourId, layout::focusedButtonShade);
        setColour (offOutlineColourId, 0x40000000u);
        setAllButtonData (text, NXFTextStyle (0, 0xFF263238u, 1, 0xFF263238u, 0, 15.0f), false);
        setWantsKeyboardFocus (true);
    }

    void resized() override
    {
        NXFTextButton::resized();
        editFocusRing ([this] (NXFFocusRing::Data& ring) {
            ring.visible = true;
            ring.width = float (getWidth());
            ring.height = float (getHeight());
            ring.cornerRadius = 2.0f;
            ring.outset = layout::ringOutset;
            ring.strokeWidth = layout::ringStrokeWidth;
            const auto c = Colour (layout::ringColour);
            ring.colour = { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha() };
        });
    }
};

/** What one tick hands to the render thread. */
struct Frame
{
    std::vector<RenderNode> roots;
    std::shared_ptr<const NXFFocusRing::Data> ring;
};

/** The editor's part: the tick that publishes state, snapshots and the focus
    ring for the pipeline window to draw, and the frame synchronisation of the
    ring on the render thread. */
class DemoEditor : public PipelineWindow
{
public:
    explicit DemoEditor (File screenshotFile) : PipelineWindow ("lumenfold-modal-demo", std::move (screenshotFile))
    {
        setName ("Lumenfold modal demo");
        setSize (layout::windowWidth, layout::windowHeight);
        // The window's own focus event comes when X gets round to it, after
        // the button took the focus or before; a window that wanted the
        // focus itself would then take it from the button, and the picture
        // would depend on which came first. So the button keeps it.
        setWantsKeyboardFocus (false);

        addAndMakeVisible (panel);
        panel.setBounds (getLocalBounds());
        panel.components.push_back (control);
        panel.addAndMakeVisible (*control);
        control->setBounds (layout::control.x, layout::control.y, layout::control.width, layout::control.height);

        addChildComponent (viewer);
        addAndMakeVisible (ringParent);

        auto dialog = std::make_shared<Plate> (layout::dialogFill, 8.0f, "Save this preset?");
        for (const auto& button : { cancelButton, saveButton })
        {
            dialog->components.push_back (button);
            dialog->addAndMakeVisible (*button);
        }
        cancelButton->setBounds (layout::cancelButton.x, layout::cancelButton.y, layout::cancelButton.width, layout::cancelButton.height);
        saveButton->setBounds (layout::saveButton.x, layout::saveButton.y, layout::saveButton.width, layout::saveButton.height);

        // The dialog sits in a holder that the viewer stretches over the editor.
        auto holder = std::make_shared<NXFMetaComponent>();
        holder->components.push_back (dialog);
        holder->addAndMakeVisible (*dialog);
        dialog->setBounds (layout::dialog.x, layout::dialog.y, layout::dialog.width, layout::dialog.height);

        NXFModalViewer::ModalSettings settings;
        settings.dismissable = true;
        viewer.showModal (std::move (holder), settings, false);
        startRendering();
    }

    ~DemoEditor() override { stopRendering(); }

private:
    void tick() override
    {
        // From the third tick on the Save button asks for the focus until it
        // has it: the window may not be on screen yet when it first asks.
        if (ticks >= 3 && ! saveButton->hasKeyboardFocus (false))
            saveButton->grabKeyboardFocus();

        // The focused button: the real keyboard focus when the window has it,
        // else the button the demo gave it to (a bare X server may not focus
        // a window).
        Component* focused = Component::getCurrentlyFocusedComponent();
        if (focused == nullptr || ! isParentOf (focused))
            focused = ticks >= 3 ? saveButton.get() : nullptr;

        Frame frame;
        frame.ring = ringParent.handOff (focused);
        panel.updatePainter (false);
        viewer.updatePainter (false);
        ringParent.updatePainter (false);
        collectSkiaComponentRects (frame.roots, *this, {});
        frames.staging = std::move (frame);
        frames.push();
        // The final state: the button with the real focus, or, on a server
        // that does not focus the window within about a second, without it.
        if ((ticks >= 3 && saveButton->hasKeyboardFocus (false)) || ticks >= 60)
            finalStatePushed.store (true);
    }

    const std::vector<RenderNode>& frameRoots() override
    {
        const auto& frame = frames.read();
        ringParent.synchroniseFrame (frame.ring);
        return frame.roots;
    }

    bool isScreenshotFrame() override { return finalStatePushed.load() && ++framesSinceFinalState == 12; }

    Plate panel { layout::panelFill, 0.0f };
    std::shared_ptr<Plate> control = std::make_shared<Plate> (layout::controlFill, 6.0f);
    std::shared_ptr<RingButton> cancelButton = std::make_shared<RingButton> (1, "Cancel");
    std::shared_ptr<RingButton> saveButton = std::make_shared<RingButton> (2, "Save");
    NXFModalViewer viewer;
    NXFFocusRingParent ringParent;
    TWKDataMover<Frame> frames;
    int framesSinceFinalState = 0;
    std::atomic<bool> finalStatePushed { false };
};
} // namespace

int main (int argc, char* argv[])
{
    return runPipelineTool (argc, argv, "lumenfold-modal-demo", "modal-demo.png",
                            [] (File screenshot) { return std::make_unique<DemoEditor> (std::move (screenshot)); });
}
