// Opens a window with a panel of three painted cards drawn by the render
// pipeline on JUCE's OpenGL context, moves one card by a fractional offset,
// fades another, and writes what the frame shows to a PNG once the pipeline
// has settled. Runs under Xvfb: xvfb-run -a lumenfold-render-demo --screenshot out.png

#include "tools/common/BareXServer.h"
#include "tools/render-demo/DemoLayout.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRRect.h"
#include "platform/skia/SkRect.h"
#include "ui/render/NXFGLRenderContext.h"
#include "ui/render/NXFMetaComponent.h"
#include "ui/render/NXFRenderTarget.h"
#include "ui/render/RenderSnapshot.h"
#include "ui/render/TWKDataMover.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace juce;

/** A card: a rounded rectangle in its colour with a light disc and a bar. */
class Card : public NXFComponent
{
public:
    struct Data
    {
        std::uint32_t fill = 0;
    };

    class Painter : public PainterBase
    {
    public:
        Painter (Card& owner) : PainterBase (owner, 0), data (owner.data) {}

        void paint (SkCanvas* canvas) override
        {
            const auto& state = data.read();
            const auto width = static_cast<float> (scaffold->bounds[2]);
            const auto height = static_cast<float> (scaffold->bounds[3]);

            SkPaint paint;
            paint.setAntiAlias (true);
            paint.setColor (state.fill);
            canvas->drawRRect (SkRRect::MakeRectXY (SkRect::MakeWH (width, height), 8.0f, 8.0f), paint);

            paint.setColor (0xE6FFFFFFu);
            canvas->drawCircle (width * 0.5f, height * 0.62f, width * 0.22f, paint);
            paint.setColor (0x66000000u);
            canvas->drawRect (SkRect::MakeXYWH (10.0f, height - 14.0f, width - 20.0f, 4.0f), paint);
        }

        TWKDataMover<Data>& data;
    };

    explicit Card (std::uint32_t fill)
    {
        data.staging.fill = fill;
        data.push();
        setPainter (std::make_shared<Painter> (*this));
    }

    bool updatePainter (bool force) override
    {
        if (! isShowing() && ! force)
            return false;
        if (! changedSinceLastPush)
            return false;
        changedSinceLastPush = false;
        data.push();
        scaffold->dirty.exchange (true);
        return true;
    }

    TWKDataMover<Data> data;
    bool changedSinceLastPush = false;
};

/** The panel the cards lie on, painted in one colour and drawn as a group. */
class Panel : public NXFMetaComponent
{
public:
    class Painter : public PainterBase
    {
    public:
        using PainterBase::PainterBase;
        void paint (SkCanvas* canvas) override
        {
            SkPaint paint;
            paint.setColor (RenderDemoLayout::panelFill);
            canvas->drawRect (SkRect::MakeWH (float (scaffold->bounds[2]), float (scaffold->bounds[3])), paint);
        }
    };

    Panel()
    {
        scaffold->group = true;
        setPainter (std::make_shared<Painter> (*this, 0));
    }
};

/** The editor's part: a timer that publishes state and snapshots, and the
    OpenGL renderer that draws them. */
class DemoView : public Component, private Timer, private OpenGLRenderer
{
public:
    explicit DemoView (File screenshotFile) : screenshot (std::move (screenshotFile))
    {
        using namespace RenderDemoLayout;
        setSize (windowWidth, windowHeight);
        addAndMakeVisible (panel);
        panel.setBounds (getLocalBounds());

        for (auto* card : { &stillCard, &movingCard, &fadingCard })
        {
            panel.components.push_back (std::shared_ptr<NXFComponent> (std::shared_ptr<NXFComponent> {}, card));
            panel.addAndMakeVisible (*card);
        }
        stillCard.setBounds (still.x, still.y, still.width, still.height);
        movingCard.setBounds (moving.x, moving.y, moving.width, moving.height);
        fadingCard.setBounds (fading.x, fading.y, fading.width, fading.height);

        glContext.setOpenGLVersionRequired (OpenGLContext::openGL3_2);
        glContext.setRenderer (this);
        glContext.setComponentPaintingEnabled (false);
        glContext.attachTo (*this);
        startTimer (16);
    }

    ~DemoView() override
    {
        stopTimer();
        glContext.detach();
    }

    std::atomic<int> result { -1 }; // 0 written, 1 failed; -1 still running

private:
    void timerCallback() override
    {
        ++ticks;
        // Let the first frames show the cards where they were laid out, then
        // move one by a fraction of a pixel and fade another.
        if (ticks == 8)
        {
            movingCard.setTransform (AffineTransform::translation (RenderDemoLayout::moveX, RenderDemoLayout::moveY));
            fadingCard.setAlpha (RenderDemoLayout::fadedAlpha);
            finalStateTick = ticks;
        }

        panel.updatePainter (false);
        std::vector<RenderNode> roots;
        collectSkiaComponentRects (roots, *this, {});
        snapshots.staging = std::move (roots);
        snapshots.push();
        if (finalStateTick > 0)
            finalSnapshotPushed.store (true);
        glContext.triggerRepaint();

        if (ticks > 600 && result.load() < 0)
        {
            std::cerr << "lumenfold-render-demo: no frame was rendered within the time limit\n";
            result.store (1);
        }
        if (result.load() >= 0)
        {
            stopTimer();
            MessageManager::getInstance()->stopDispatchLoop();
        }
    }

    void newOpenGLContextCreated() override
    {
        try
        {
            renderContext = std::make_unique<NXFGLRenderContext>();
        }
        catch (const std::exception& failure)
        {
            std::cerr << "lumenfold-render-demo: " << failure.what() << "\n";
            result.store (1);
        }
    }

    void renderOpenGL() override
    {
        if (renderContext == nullptr)
            return;

        const auto scale = static_cast<float> (glContext.getRenderingScale());
        const int width = roundToInt (scale * static_cast<float> (getWidth()));
        const int height = roundToInt (scale * static_cast<float> (getHeight()));
        renderContext->displayScale = scale;
        renderContext->uiScale = 1.0f;
        renderContext->quad->scale = scale;

        const std::vector<RenderNode> roots = snapshots.read();
        NXFRenderTarget screen (0, false, { 0.0f, 0.0f, float (width), float (height) });
        renderContext->pushRenderTarget (&screen);
        gl::glClearColor (0.2f, 0.2f, 0.2f, 1.0f);
        gl::glClear (gl::GL_COLOR_BUFFER_BIT | gl::GL_DEPTH_BUFFER_BIT | gl::GL_STENCIL_BUFFER_BIT);
        try
        {
            drawRenderSnapshot (roots, *renderContext);
        }
        catch (const std::exception& failure)
        {
            std::cerr << "lumenfold-render-demo: frame failed: " << failure.what() << "\n";
            result.store (1);
        }

        // The moved card is repainted at its exact place three frames after
        // the move: wait a few more before taking the picture.
        if (finalSnapshotPushed.load() && ++framesSinceFinalState == 8)
            writeScreenshot (width, height);

        renderContext->popRenderTarget();
    }

    void openGLContextClosing() override
    {
        if (renderContext != nullptr)
            renderContext->releaseGPUObjects();
        renderContext.reset();
    }

    void writeScreenshot (int width, int height)
    {
        HeapBlock<std::uint8_t> rgba (static_cast<std::size_t> (width * height * 4));
        gl::glPixelStorei (gl::GL_PACK_ALIGNMENT, 1);
        gl::glReadPixels (0, 0, width, height, gl::GL_RGBA, gl::GL_UNSIGNED_BYTE, rgba.get());

        Image image (Image::RGB, width, height, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto* p = rgba.get() + ((height - 1 - y) * width + x) * 4; // GL rows run bottom-up
                image.setPixelAt (x, y, Colour (p[0], p[1], p[2]));
            }

        screenshot.deleteFile();
        FileOutputStream out (screenshot);
        PNGImageFormat png;
        const bool written = out.openedOk() && png.writeImageToStream (image, out);
        if (written)
            std::cout << "lumenfold-render-demo: wrote " << screenshot.getFullPathName() << " (" << width << " x " << height << ")\n";
        else
            std::cerr << "lumenfold-render-demo: cannot write " << screenshot.getFullPathName() << "\n";
        result.store (written ? 0 : 1);
    }

    File screenshot;
    Panel panel;
    Card stillCard { RenderDemoLayout::still.fill };
    Card movingCard { RenderDemoLayout::moving.fill };
    Card fadingCard { RenderDemoLayout::fading.fill };
    OpenGLContext glContext;
    std::unique_ptr<NXFGLRenderContext> renderContext;
    TWKDataMover<std::vector<RenderNode>> snapshots;
    int ticks = 0, finalStateTick = 0, framesSinceFinalState = 0;
    std::atomic<bool> finalSnapshotPushed { false };
};
} // namespace

int main (int argc, char* argv[])
{
    std::string screenshotPath = "render-demo.png";
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--screenshot" && i + 1 < argc)
            screenshotPath = argv[++i];
        else
        {
            std::cerr << "usage: lumenfold-render-demo [--screenshot file.png]\n";
            return 2;
        }
    }

    createWindowManagerAtoms();
    ScopedJuceInitialiser_GUI juce;
    const auto screenshot = File::getCurrentWorkingDirectory().getChildFile (screenshotPath);

    int result = 1;
    {
        // A bare window: under Xvfb there is no window manager to decorate it.
        DemoView view (screenshot);
        view.setName ("Lumenfold render demo");
        view.setTopLeftPosition (40, 40);
        view.addToDesktop (0);
        view.setVisible (true);
        MessageManager::getInstance()->runDispatchLoop();
        result = view.result.load();
    }
    return result == 0 ? 0 : 1;
}
