#pragma once

#include "tools/common/BareXServer.h"

#include "ui/render/NXFGLRenderContext.h"
#include "ui/render/NXFRenderTarget.h"
#include "ui/render/RenderSnapshot.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

/** A window whose frames the render pipeline draws on JUCE's OpenGL context,
    for the tools that show the pipeline at work and write a frame as a PNG.
    A tool derives from it (and calls stopRendering from its destructor):
    each 16 ms tick (message thread) publishes its widgets' state and a
    snapshot; each OpenGL frame (render thread) draws the roots the tool hands
    over and writes the picture once the tool says so.
    The window stops the message loop once the picture is written or after
    600 ticks without one. */
class PipelineWindow : public juce::Component, private juce::Timer, private juce::OpenGLRenderer
{
public:
    PipelineWindow (std::string name, juce::File screenshotFile) : toolName (std::move (name)), screenshot (std::move (screenshotFile)) {}

    ~PipelineWindow() override { stopRendering(); }

    std::atomic<int> result { -1 }; // 0 written, 1 failed; -1 still running

protected:
    /** Attaches the OpenGL context and starts the ticks; the last step of a derived constructor. */
    void startRendering()
    {
        glContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
        glContext.setRenderer (this);
        glContext.setComponentPaintingEnabled (false);
        glContext.attachTo (*this);
        startTimer (16);
    }

    /** Stops the ticks and detaches the OpenGL context, waiting for the
        render thread. A derived destructor calls it first, so that no frame
        runs while the derived members are being destroyed. */
    void stopRendering()
    {
        stopTimer();
        glContext.detach();
    }

    /** Message thread, once per tick: publish state and the frame's snapshot. */
    virtual void tick() = 0;

    /** Render thread, once per frame: the roots to draw. */
    virtual const std::vector<juce::RenderNode>& frameRoots() = 0;

    /** Render thread, after a frame was drawn: true when it is the one to keep. */
    virtual bool isScreenshotFrame() = 0;

    /** Render thread, after the roots: what the tool draws itself over them,
        into the window's framebuffer. */
    virtual void drawOverRoots() {}

    /** Render thread, when the context goes: release the tool's own GL objects. */
    virtual void releaseToolGraphics() {}

    int ticks = 0;
    juce::OpenGLContext glContext;

private:
    void timerCallback() override
    {
        ++ticks;
        tick();
        glContext.triggerRepaint();

        if (ticks > 600 && result.load() < 0)
        {
            std::cerr << toolName << ": no frame was rendered within the time limit\n";
            result.store (1);
        }
        if (result.load() >= 0)
        {
            stopTimer();
            juce::MessageManager::getInstance()->stopDispatchLoop();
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
            std::cerr << toolName << ": " << failure.what() << "\n";
            result.store (1);
        }
    }

    void renderOpenGL() override
    {
        if (renderContext == nullptr)
            return;

        const auto scale = static_cast<float> (glContext.getRenderingScale());
        const int width = juce::roundToInt (scale * static_cast<float> (getWidth()));
        const int height = juce::roundToInt (scale * static_cast<float> (getHeight()));
        renderContext->displayScale = scale;
        renderContext->uiScale = 1.0f;
        renderContext->quad->scale = scale;

        const auto& roots = frameRoots();
        NXFRenderTarget screen (0, false, { 0.0f, 0.0f, float (width), float (height) });
        renderContext->pushRenderTarget (&screen);
        juce::gl::glClearColor (0.2f, 0.2f, 0.2f, 1.0f);
        juce::gl::glClear (juce::gl::GL_COLOR_BUFFER_BIT | juce::gl::GL_DEPTH_BUFFER_BIT | juce::gl::GL_STENCIL_BUFFER_BIT);
        try
        {
            drawRenderSnapshot (roots, *renderContext);
            drawOverRoots();
        }
        catch (const std::exception& failure)
        {
            std::cerr << toolName << ": frame failed: " << failure.what() << "\n";
            result.store (1);
        }

        if (isScreenshotFrame())
            writeScreenshot (width, height);

        renderContext->popRenderTarget();
    }

    void openGLContextClosing() override
    {
        releaseToolGraphics();
        if (renderContext != nullptr)
            renderContext->releaseGPUObjects();
        renderContext.reset();
    }

    void writeScreenshot (int width, int height)
    {
        using namespace juce;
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
            std::cout << toolName << ": wrote " << screenshot.getFullPathName() << " (" << width << " x " << height << ")\n";
        else
            std::cerr << toolName << ": cannot write " << screenshot.getFullPathName() << "\n";
        result.store (written ? 0 : 1);
    }

    std::string toolName;
    juce::File screenshot;
    std::unique_ptr<NXFGLRenderContext> renderContext;
};

/** The main of a pipeline tool: reads `--screenshot file.png` (default
    `defaultPicture`), opens the window that `makeWindow` builds for that
    file as a bare desktop window, runs the message loop until the window is
    done, and returns the exit code (2 for a usage error). */
inline int runPipelineTool (int argc, char* argv[], const std::string& toolName, const std::string& defaultPicture,
                            const std::function<std::unique_ptr<PipelineWindow> (juce::File)>& makeWindow)
{
    std::string screenshotPath = defaultPicture;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--screenshot" && i + 1 < argc)
            screenshotPath = argv[++i];
        else
        {
            std::cerr << "usage: " << toolName << " [--screenshot file.png]\n";
            return 2;
        }
    }

    createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juce;
    const auto screenshot = juce::File::getCurrentWorkingDirectory().getChildFile (screenshotPath);

    int result = 1;
    {
        // A bare window: under Xvfb there is no window manager to decorate it.
        auto window = makeWindow (screenshot);
        window->setTopLeftPosition (40, 40);
        window->addToDesktop (0);
        window->setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoop();
        result = window->result.load();
    }
    return result == 0 ? 0 : 1;
}
