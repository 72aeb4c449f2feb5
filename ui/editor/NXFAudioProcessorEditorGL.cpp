#include "ui/editor/NXFAudioProcessorEditor.h"

#include "ui/render/GLExtensionEntryPoints.h"
#include "ui/render/GLStateGuard.h"
#include "ui/render/NXFGLRenderContext.h"
#include "ui/render/NXFRenderTarget.h"
#include "ui/render/RenderSnapshot.h"
#include "ui/sketch/JuceSketchGLContext.h"
#include "ui/sketch/NXFSketchAbstract.h"

#include <cstdlib>
#include <iostream>

namespace juce
{
namespace
{
// From this frame on without a sketch, one is made with the fallback parameters.
constexpr int framesBeforeFallbackSketch = 7;
} // namespace

bool NXFAudioProcessorEditor::isGLVersionUsable (const char* versionText)
{
    if (versionText == nullptr)
        return false;
    const std::string text (versionText);
    const std::string leading = text.substr (0, text.find (' '));
    // "4.5" reads as 4.5; the C locale's reader, whatever the process locale.
    const auto version = String (leading).getDoubleValue();
    return version >= 3.2 - 1e-9;
}

void NXFAudioProcessorEditor::addFrameTime (NXFAudioProcessor::CPUUsage& usage, std::chrono::nanoseconds elapsed)
{
    // Percent of a 60 Hz frame.
    const double percent = static_cast<double> (elapsed.count()) * 1e-6 * 60.0 * 0.1;
    usage.addSample (percent);
}

void NXFAudioProcessorEditor::reportUnusableGL (const String& why)
{
    if (glFailureReported)
        return;
    glFailureReported = true;
    std::cerr << "Lumenfold: the editor stays blank: " << why << std::endl;
}

void NXFAudioProcessorEditor::releaseGLState()
{
    backgroundImage = {};
    frameCache.release();
    sketchHost.releaseGraphics();
    if (glRenderContext != nullptr)
        glRenderContext->releaseGPUObjects();
}

void NXFAudioProcessorEditor::openGLContextClosing()
{
    releaseGLState();
}

void NXFAudioProcessorEditor::newOpenGLContextCreated()
{
    releaseGLState();
    sketchHost.forgetRenderScale();
    static GLExtensionEntryPoints entryPoints;
    static std::once_flag loaded;
    std::call_once (loaded, [] { loadGLExtensionEntryPoints (entryPoints); });

    try
    {
        glRenderContext = std::make_unique<NXFGLRenderContext>();
        glRenderContext->uiScale = uiScale.load();
    }
    catch (const std::exception& failure)
    {
        glRenderContext.reset();
        glState.store (1);
        reportUnusableGL (String ("no render context: ") + failure.what());
    }
    repaintAll.store (true);
}

void NXFAudioProcessorEditor::hostTransportReported (double ppqPosition, bool hasPpqPosition, double bpm, bool hasBpm)
{
    sketchHost.updateHostData (hasPpqPosition ? ppqPosition : 0.0, hasBpm ? bpm : 120.0);
}

void NXFAudioProcessorEditor::hostStartedPlaying()
{
    const std::lock_guard<std::recursive_mutex> lock (sketchHost.mutex);
    if (sketchHost.sketch != nullptr)
        sketchHost.sketch->wake();
}

void NXFAudioProcessorEditor::processorWasReset()
{
    sketchHost.resetSketch();
}

void NXFAudioProcessorEditor::paintBackground (int width, int height, float displayScale)
{
    // The layers draw their art in software and hand JUCE an image; painting
    // them through JUCE's OpenGL renderer would build that renderer's own
    // shader programs in every editor's context (over 10 MiB each on Mesa's
    // software renderer) and keep a texture of each layer's image, only to
    // copy two images. So they are painted into a software image, whose
    // pixels go into the OpenGL image in one upload, and the layers let go of
    // their images until the next repaint.
    Image painted (Image::ARGB, width, height, true, SoftwareImageType());
    {
        const float scale = uiScale.load() * displayScale;
        Graphics g (painted);
        g.addTransform (AffineTransform::scale (scale));
        for (auto& layer : layoutLayers)
        {
            layer->paint (g);
            layer->releaseSurface();
        }
    }

    if (! backgroundImage.isValid() || backgroundImage.getWidth() != width || backgroundImage.getHeight() != height)
        backgroundImage = Image (Image::ARGB, width, height, false, OpenGLImageType());
    auto* frameBuffer = OpenGLImageType::getFrameBufferFrom (backgroundImage);
    if (frameBuffer == nullptr)
        return;

    // Straight into the texture that is drawn: JUCE's own upload of an
    // OpenGL image copies the pixels twice more, makes a texture of its own
    // and draws that into the image's framebuffer. The rows go in top first,
    // so the texture is drawn turned over (drawFrame).
    using namespace gl;
    const Image::BitmapData source (painted, Image::BitmapData::readOnly);
    const GLStateGuard keepBinding { GL_TEXTURE_BINDING_2D };
    glBindTexture (GL_TEXTURE_2D, frameBuffer->getTextureID());
    glPixelStorei (GL_UNPACK_ROW_LENGTH, source.lineStride / source.pixelStride);
    glTexSubImage2D (GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, source.data);
    glPixelStorei (GL_UNPACK_ROW_LENGTH, 0);
}

void NXFAudioProcessorEditor::renderOpenGL()
{
    using namespace gl;
    const auto frameStart = std::chrono::steady_clock::now();
    lastRenderTime.store (frameStart);
    auto* usage = renderCpuUsage.get();
    if (usage != nullptr && usage->enabled)
    {
        if (usage->value.load() == -1.0f)
            usage->count = 0;
        usage->start = frameStart;
        usage->running = true;
    }

    processor.toRenderFifo.openAndDrain (this);

    // The sketch follows the processor's audio configuration and its meter
    // hub; an editor opened again starts from what the last one took.
    auto fresh = processor.renderAudioParams.take();
    if (fresh == nullptr && renderAudioParams == nullptr)
        fresh = processor.renderAudioParams.lastTaken();
    if (fresh != nullptr)
    {
        renderAudioParams = std::move (fresh);
        sketchHost.updateSketch (renderAudioParams->meterHub, *renderAudioParams);
    }
    if (sketchHost.hasSketch())
        framesWithoutSketch = 0;
    else if (++framesWithoutSketch >= framesBeforeFallbackSketch)
        sketchHost.updateSketch ({}, NXFSketchPublic::fallbackParams());
    if (sketchHost.hasMeterHub())
    {
        try
        {
            sketchHost.drainMeterHub();
        }
        catch (...)
        {
            // A payload a layer cannot read is lost; the frame goes on.
        }
    }

    const int stateBefore = glState.load();
    if (stateBefore != 2)
    {
        const char* version = reinterpret_cast<const char*> (glGetString (GL_VERSION));
        if (! openGLContext.isActive() || ! openGLContext.isAttached() || glRenderContext == nullptr)
        {
            glState.store (1);
            reportUnusableGL ("the OpenGL context is not active on the render thread");
            return;
        }
        if (! isGLVersionUsable (version))
        {
            glState.store (1);
            reportUnusableGL (String ("OpenGL 3.2 or later is needed; the driver offers \"") + (version != nullptr ? version : "nothing") + "\"");
            return;
        }
    }

    GLint viewport[4] {};
    glGetIntegerv (GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    const auto displayScale = static_cast<float> (openGLContext.getRenderingScale());
    glRenderContext->displayScale = displayScale;
    glRenderContext->uiScale = uiScale.load();
    glRenderContext->quad->scale = displayScale * uiScale.load();

    NXFRenderTarget screen (0, false, { 0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height) });
    glRenderContext->pushRenderTarget (&screen);
    glEnable (GL_MULTISAMPLE);
    // The frame's grey, drawn after the textures are uploaded (see below).
    const auto clearScreen = [] {
        glClearColor (0.2f, 0.2f, 0.2f, 1.0f);
        glClear (GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };

    if (! backgroundImage.isValid() || OpenGLImageType::getFrameBufferFrom (backgroundImage) == nullptr)
        repaintAll.store (true);
    const bool backgroundDue = repaintAll.exchange (false) || width != lastViewportSize[0] || height != lastViewportSize[1]
                               || displayScale != lastDisplayScale;
    if (backgroundDue)
    {
        lastViewportSize = { width, height };
        lastDisplayScale = displayScale;
        sketchHost.refreshSurfaces = true;
        frameCache.invalidate();
    }
    // False when the frame has to end: there is no OpenGL image to draw into.
    const auto bringBackgroundUpToDate = [&] {
        paintBackground (width, height, displayScale);
        if (OpenGLImageType::getFrameBufferFrom (backgroundImage) == nullptr)
        {
            glState.store (1);
            reportUnusableGL ("no OpenGL image can be drawn into");
            glRenderContext->popRenderTarget();
            return false;
        }
        if (auto* observer = frameObserver.load())
            observer->backgroundPainted();
        return true;
    };

    const bool drawSketch = ! modalViewer->shown.load() && stateBefore == 2;
    if (! renderListPublished.load())
    {
        if (backgroundDue && ! bringBackgroundUpToDate())
            return;
        clearScreen();
        glRenderContext->popRenderTarget();
        return;
    }
    const RenderList& list = renderList.read();
    sketchHost.setPaneOffset (list.sketchSetting);

    // What changed since the last frame is drawn again into the frame cache,
    // which then goes to the screen whole. A change that cannot say what it
    // changed has the whole frame drawn.
    frameDamage.clear();
    if (drawSketch != sketchDrawnLastFrame)
        frameCache.invalidate();
    sketchDrawnLastFrame = drawSketch;

    // The widgets' textures and group targets, the background and the sketch
    // panel's layers (in prepareFrame) are brought up to date before
    // anything is drawn: on a software renderer an upload waits until
    // everything drawn before it has been rasterised.
    focusRingParent->synchroniseFrame (list.focusRing);
    bool widgetsReady = true;
    const auto offscreenPushesBefore = glRenderContext->offscreenPushes;
    try
    {
        if (! prepareRenderSnapshot (list.items, *glRenderContext, &frameDamage))
            frameCache.invalidate();
    }
    catch (const std::exception& failure)
    {
        widgetsReady = false;
        frameCache.invalidate();
        reportUnusableGL (String ("a frame failed: ") + failure.what());
    }
    const bool targetsDrawn = glRenderContext->offscreenPushes != offscreenPushesBefore;

    // The background's art and the sketch panel's layers are painted in
    // software while the rasteriser threads draw the group targets: on a
    // software renderer that drawing waits in the first quad that reads them
    // (the frame cache's), so the frame would otherwise paint first and wait
    // after. The flush hands them that drawing now; the uploads that follow
    // do not touch the targets.
    if (targetsDrawn && (backgroundDue || drawSketch))
        glFlush();
    if (backgroundDue && ! bringBackgroundUpToDate())
        return;
    if (drawSketch)
    {
        sketchHost.prepareFrame (JuceSketchGLContext (openGLContext, uiScale.load()));
        if (! sketchHost.collectScreenDamage (frameDamage))
            frameCache.invalidate();
    }
    frameCache.noteRoots (list.items);
    for (const auto& area : frameDamage)
        frameCache.addDamage (area);

    // The whole frame, in this order: the grey, the background with the two
    // layout layers, the sketch panel, the widgets.
    bool compositeFailed = false;
    const auto drawFrame = [&] {
        clearScreen();
        if (auto* frameBuffer = OpenGLImageType::getFrameBufferFrom (backgroundImage))
        {
            glBindTexture (GL_TEXTURE_2D, frameBuffer->getTextureID());
            openGLContext.copyTexture ({ 0, 0, width, height }, { 0, 0, width, height }, width, height, true);
            glBindTexture (GL_TEXTURE_2D, 0);
        }

        if (drawSketch)
            sketchHost.drawFrame();

        glEnable (GL_BLEND);
        glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        try
        {
            if (widgetsReady)
                compositeRenderSnapshot (list.items, *glRenderContext);
        }
        catch (const std::exception& failure)
        {
            compositeFailed = true;
            reportUnusableGL (String ("a frame failed: ") + failure.what());
        }
    };

    // The screen gets the cached frame in one quad. On a software renderer a
    // texture drawn into earlier in the frame makes the frame wait until
    // everything drawn so far is rasterised when it is drawn from: so when
    // no target was drawn into, the screen first gets the cached last frame
    // and the changed regions over it, and the cache takes the same regions
    // afterwards for the next frame; otherwise the cache takes them first
    // (waiting only for the targets and those regions) and then goes to the
    // screen.
    bool screenChanged = true;
    try
    {
        const auto regions = frameCache.beginFrame (width, height);
        screenChanged = ! regions.empty() || targetsDrawn;
        if (frameCache.holdsLastFrame() && ! targetsDrawn)
        {
            frameCache.present (*glRenderContext);
            glEnable (GL_BLEND);
            FrameCache::drawRegions (regions, static_cast<float> (height), drawFrame);
            frameCache.update (*glRenderContext, regions, drawFrame);
        }
        else
        {
            frameCache.update (*glRenderContext, regions, drawFrame);
            frameCache.present (*glRenderContext);
        }
    }
    catch (const std::exception&)
    {
        // No cache (its target could not be made): the frame goes straight to the screen.
        frameCache.release();
        glEnable (GL_BLEND);
        drawFrame();
        screenChanged = true;
    }
    if (compositeFailed || ! widgetsReady)
        frameCache.invalidate();
    if (drawSketch)
        sketchHost.finishFrame();

    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glRenderContext->popRenderTarget();

    glState.store (2);
    if (auto* observer = frameObserver.load())
    {
        if (! screenChanged && widgetsReady && ! compositeFailed && (! drawSketch || sketchHost.isAtRest()))
            observer->frameSettled();
        observer->frameDrawn (std::chrono::steady_clock::now() - frameStart);
    }

    if (usage != nullptr && usage->running)
    {
        usage->running = false;
        addFrameTime (*usage, std::chrono::steady_clock::now() - usage->start);
    }
}

void NXFAudioProcessorEditor::setFrameObserver (std::shared_ptr<NXFEditorFrameObserver> observer)
{
    frameObserver.store (observer.get());
    frameObservers.push_back (std::move (observer));
}
} // namespace juce
