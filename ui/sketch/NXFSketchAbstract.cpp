/*
 * Runs a stack of sketch layers: it animates parameter values, draws due layers into CPU pixels,
 * uploads these as textures and composites them as blended quads, and it routes mouse and key
 * input to the layers. advanceAnimation() takes new values from the slots and smooths them, and
 * stepAnimation() moves the progress on. prepareSurface() must come before the drawing calls,
 * since it picks the active layers and builds the render context and surfaces they use. render()
 * then draws and composites, and collectScreenDamage() reports what changed on screen. The layers
 * stay sorted by zOrder, and the hovered and focused layers are indices into that order.
 */
#include "ui/sketch/NXFSketchAbstract.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkColor.h"
#include "platform/skia/SkImageInfo.h"
#include "product/ParameterConversions.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/ControlSteps.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFSketchControl.h"
#include "ui/render/GLStateGuard.h"
#include "ui/render/NXFGLRenderContext.h"
#include "ui/render/NXFRenderTarget.h"
#include "ui/render/OpenGL.h"
#include "ui/render/SeriesExp.h"
#include "vector/TWKDenormals.h"
#include "vector/vTWK_Kernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

namespace juce
{
namespace
{
// The plain value a normalised one shows: snapped to the parameter's fine step.
float displayValue (std::size_t index, float normalised)
{
    const auto i = static_cast<std::uint32_t> (index);
    return ControlSteps::quantiseToStep (i, 0, fromNormalised (i, normalised));
}

bool isArrowKey (int keyCode)
{
    return keyCode == KeyPress::upKey || keyCode == KeyPress::downKey || keyCode == KeyPress::leftKey
        || keyCode == KeyPress::rightKey;
}

bool isSketchControl (const Component* component)
{
    return dynamic_cast<const NXFSketchControl*> (component) != nullptr;
}

/** A 64-bit fingerprint of a pixel buffer (four interleaved multiply-mix
    lanes): two different pictures share one with a chance of 2^-64. */
std::uint64_t pixelFingerprint (const char* data, std::size_t bytes) noexcept
{
    constexpr std::uint64_t multiplier = 0xff51afd7ed558ccdull;
    // The byte count goes into the first seed, so the length of the buffer takes part in the
    // result as well as its content.
    std::uint64_t lanes[4] = { 0x9E3779B97F4A7C15ull ^ bytes, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull };
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32)
        for (int k = 0; k < 4; ++k)
        {
            std::uint64_t word;
            // memcpy reads the word without asking for 8-byte alignment of the pixel data.
            std::memcpy (&word, data + i + 8 * static_cast<std::size_t> (k), 8);
            lanes[k] = (lanes[k] ^ word) * multiplier;
            lanes[k] ^= lanes[k] >> 29;
        }
    // Up to 31 bytes left over from the 32-byte blocks go into the first lane one at a time.
    for (; i < bytes; ++i)
        lanes[0] = (lanes[0] ^ static_cast<unsigned char> (data[i])) * multiplier;
    std::uint64_t h = lanes[0];
    for (int k = 1; k < 4; ++k)
    {
        h = (h ^ lanes[k]) * multiplier;
        h ^= h >> 32;
    }
    return h;
}

} // namespace

NXFSketchAbstract::NXFSketchAbstract (const SketchConfig& sketchConfig)
    : config (sketchConfig),
      useGPU (sketchConfig.useGPU)
{
    // These records hold addresses inside this object's own arrays, so a layer that reads through
    // them sees each frame's values without another copy.
    for (std::size_t i = 0; i < numParameters; ++i)
    {
        parameterValues[i] = { &plainValues[i], &changed[i], &rose[i], &fell[i] };
        smoothedParameterValues[i] = { &smoothedPlainValues[i], &changedSmoothed[i], &roseSmoothed[i], &fellSmoothed[i] };
    }

    // The ratio and the frame rate must be set before setSmoothingTimeMs(), which derives the step
    // and the coefficient from them.
    targetRatio = seriesExp (-5.0f);
    frameRate = 60.0f;
    progress = 1.0f;
    setSmoothingTimeMs (150.0f);
    setSmoothingTimeMs (100.0f);
}

NXFSketchAbstract::~NXFSketchAbstract() = default;

void NXFSketchAbstract::setSmoothingTimeMs (float timeMs)
{
    if (timeMs == smoothingTimeMs.load())
        return;
    smoothingTimeMs = timeMs;
    // The step is the share of the smoothing time that one frame covers: 100 ms at 60 frames a
    // second is 6 frames, so the step is 1/6.
    const float step = 1.0f / (frameRate * timeMs / 1000.0f);
    progressStep = step;
    // Raising the ratio to the power of the step spreads it over the frames: at step 1/6, six
    // multiplications by the coefficient leave targetRatio of the original distance, just as
    // progress arrives at 1.
    smoothingCoefficient = std::pow ((targetRatio.load() - 1.0f) + 1.0f, step);
}

void NXFSketchAbstract::addLayer (std::shared_ptr<TWKSketch> layer)
{
    layers.push_back (std::move (layer));
    // The sort is stable, so layers with the same zOrder keep the order they were added in. Later
    // layers are drawn over earlier ones and are tried first for mouse hits.
    std::stable_sort (layers.begin(), layers.end(), [] (const auto& a, const auto& b) { return a->zOrder < b->zOrder; });
    // Reserving here lets prepareSurface() refill the list each frame without allocating.
    activeLayers.reserve (layers.size());
}

void NXFSketchAbstract::wake()
{
    for (const auto& layer : layers)
        layer->wake();
    redrawRequested = true;
    // Restarts the one-second wait after which prepareSurface() asks for a redraw on its own.
    lastWake = clock();
}

//==============================================================================
void NXFSketchAbstract::applyValue (std::size_t i, float v)
{
    // The flags add up because one frame can apply two values: going from 0.5 through 0.8 to 0.3
    // sets rose on the first call and fell on the second. Both comparisons need the old target, so
    // it is replaced after them.
    rose[i] = rose[i] || v > targetValues[i];
    fell[i] = fell[i] || v < targetValues[i];
    roseSmoothed[i] = rose[i];
    fellSmoothed[i] = fell[i];
    targetValues[i] = v;
    plainValues[i] = displayValue (i, v);
    changed[i] = true;
}

void NXFSketchAbstract::advanceAnimation (bool valuesChanged, SketchValueSlots& slots)
{
    // The flags describe a single call, so those of the previous frame are dropped before new
    // values are looked at.
    for (auto* flags : { &changed, &changedSmoothed, &rose, &roseSmoothed, &fell, &fellSmoothed })
        flags->fill (false);

    // The first values are taken over at once, without animation. Each parameter counts as
    // changed, but none as risen or fallen, because there is no earlier value to compare with.
    if (firstValues)
    {
        for (std::size_t i = 0; i < numParameters; ++i)
        {
            const float v = slots[i].load().first;
            targetValues[i] = smoothedValues[i] = v;
            plainValues[i] = smoothedPlainValues[i] = displayValue (i, v);
            changed[i] = changedSmoothed[i] = true;
        }
        firstValues = false;
    }
    else if (valuesChanged)
    {
        for (std::size_t i = 0; i < numParameters; ++i)
        {
            auto slot = slots[i].load();
            const float latest = slot.first;
            const float passing = slot.second;
            if (passing != latest)
            {
                // The value went through `passing` since the last frame: the
                // flags tell of both moves. Only the bits read are collapsed,
                // so a value the editor wrote meanwhile stays for next frame.
                if (passing != targetValues[i])
                    applyValue (i, passing);
                slots[i].compareExchange (slot, { latest, latest });
            }
            if (latest != targetValues[i])
                applyValue (i, latest);
        }
        // New values restart the progress even in the middle of an animation; the smoothed values
        // go on from where they stand. With snapNextChange the progress starts at 1, so the
        // smoothing below copies the targets straight away.
        animating = true;
        progress = snapNextChange ? 1.0f : 0.0f;
    }

    // stepAnimation() leaves this mark when an animation ends. The exchange reads and clears it in
    // one step, so each mark leads to one call.
    if (finishedPending.exchange (false))
        animationFinished();

    // Cleared whether or not values arrived, so a request to snap does not outlast this call.
    snapNextChange = false;

    if (! animating)
        return;

    // Must run before the smoothing: on the last frame the smoothed values become equal to the
    // targets, and a later comparison would miss that final move.
    for (std::size_t i = 0; i < numParameters; ++i)
        changedSmoothed[i] = changedSmoothed[i] || smoothedValues[i] != targetValues[i];

    if (progress.load() != 1.0f)
    {
        // The coefficient is the weight of the old smoothed value and 1 - c that of the target.
        // Such steps approach the target without having to meet it, which is why the branch for
        // progress 1 copies the targets exactly.
        const float c = smoothingCoefficient.load();
        vTWK_vsMulsMulAdd (targetValues.data(), 1.0f - c, smoothedValues.data(), c, smoothedValues.data(), static_cast<unsigned> (numParameters));
    }
    else
    {
        smoothedValues = targetValues;
    }

    // On the way, the plain value follows the smoothed one without snapping, so movement stays
    // fine-grained. On arrival it goes through displayValue() and so agrees with plainValues.
    for (std::size_t i = 0; i < numParameters; ++i)
        if (changedSmoothed[i])
            smoothedPlainValues[i] = smoothedValues[i] != targetValues[i] ? fromNormalised (static_cast<std::uint32_t> (i), smoothedValues[i])
                                                                           : displayValue (i, targetValues[i]);
}

void NXFSketchAbstract::stepAnimation()
{
    if (! animating)
        return;

    // Progress rests at 1 for one more call before the animation stops, which gives
    // advanceAnimation() a frame to copy the exact targets. With a step of 0.4 the calls give 0.4,
    // 0.8 and 1, and the fourth ends it.
    const float current = progress.load();
    if (current != 1.0f)
    {
        const float next = current + progressStep.load();
        progress = next >= 1.0f ? 1.0f : next;
    }
    else
    {
        animating = false;
        finishedPending = true;
    }
}

//==============================================================================
bool NXFSketchAbstract::isInactiveByPane (const TWKSketch& layer) const
{
    const auto& info = layer.getLayerInfo();
    // The flag is read once, so both tests below judge the same state even if it changes
    // meanwhile.
    const bool open = paneOpen.load();
    if (SketchLayerFields::advancedPane (info) && ! open)
        return true;
    if (open && SketchLayerFields::placementKind (info) == SketchLayerFields::panePlacementKind)
    {
        // Moves the layer into the pane's own coordinates. With advancedPaneLeft 300 and
        // paneOffset 0, a layer at x 300 lands at 0 and is shown; with paneOffset -50 and width 40
        // it spans -50 to -10 and counts as inactive. Touching an edge also counts as outside.
        const float shift = paneOffset - advancedPaneLeft;
        return info.bounds.x + info.bounds.width + shift <= 0.0f || info.bounds.x + shift >= advancedPaneWidth;
    }
    return false;
}

Point<float> NXFSketchAbstract::layerOrigin (const TWKSketch& layer) const
{
    // The mouse code subtracts this origin, so hits follow a pane layer while paneOffset moves it.
    const auto& info = layer.getLayerInfo();
    float x = info.bounds.x;
    if (SketchLayerFields::placementKind (info) == SketchLayerFields::panePlacementKind)
        x += paneOffset;
    return { x, info.bounds.y };
}

void NXFSketchAbstract::prepareSurface (const SketchGLContext& context, bool refresh)
{
    // Without the context on this thread the whole frame is skipped, the updates included.
    if (! context.isActiveOnThisThread())
        return;

    if (refresh)
    {
        const float scale = static_cast<float> (context.getRenderingScale()) * context.getUIScale();
        if (scale != renderScale)
        {
            // Every surface is sized for the old scale: none may survive.
            for (const auto& layer : layers)
                layer->releaseGraphics();
            renderScale = scale;
        }
        // Created on first use and again after releaseGraphics() has dropped it. Until a refresh
        // has run, the drawing methods find no context and return.
        if (renderContext == nullptr)
            renderContext = std::make_unique<NXFGLRenderContext>();
        renderContext->displayScale = renderScale;
        renderContext->uiScale = 1.0f;
        renderContext->quad->scale = renderScale;
    }

    const vTWK_dazftzSentry flushDenormals;
    // Starts each frame clear; renderLayer() sets it when a layer goes over its time budget.
    drawsHeldBack = false;

    const auto now = clock();
    if (now - lastWake >= std::chrono::seconds (1))
    {
        redrawRequested = true;
        lastWake = now;
    }

    // Runs before the layers are chosen, so whatever it changes in the pane or its offset already
    // counts in this frame.
    update (frameSeconds);

    activeLayers.clear();
    for (const auto& layer : layers)
    {
        const bool inactive = isInactiveByPane (*layer) || hiddenLayers.count (layer->layerId) != 0;
        if (inactive)
        {
            // Graphics are given up on refresh frames; otherwise an inactive layer keeps its
            // surface for now.
            if (refresh)
                layer->releaseGraphics();
            if (layer->onScreen)
            {
                // The state is set before the callback, so the layer can read its new value there.
                // The callback comes on a change, not on each frame.
                layer->onScreen = false;
                layer->onScreenChanged();
            }
            continue;
        }

        activeLayers.push_back (layer);
        if (! layer->onScreen)
        {
            layer->onScreen = true;
            layer->onScreenChanged();
            // Checked again because the callback may have taken the layer off screen. A layer that
            // returns needs a full redraw, since its old pixels may have been released or be out
            // of date.
            if (layer->onScreen)
                layer->redrawAll = true;
        }
    }

    for (const auto& layer : activeLayers)
    {
        // Missing or unusable surfaces are rebuilt here, which also covers those released after a
        // change of scale. Without a context or with scale 0 the layer is still updated, just
        // without a surface.
        if (renderContext != nullptr && renderScale > 0.0f && (layer->surface == nullptr || ! layer->surface->isUsable()))
            buildSurface (*layer);
        layer->update (frameSeconds);
    }

    postUpdate (frameSeconds);
}

void NXFSketchAbstract::buildSurface (TWKSketch& layer)
{
    if (layer.surface == nullptr)
    {
        layer.surface = std::make_shared<SkiaCanvasWithBackingTexture>();
        layer.surface->gpu = useGPU;
    }
    else
    {
        // The surface object is kept and only its contents go, so other holders of the shared
        // pointer see the rebuilt ones.
        layer.surface->releaseContents();
    }

    // The device origin is whole pixels; the fraction the layer's rectangle
    // starts into its first pixel moves the drawing instead, and widens the
    // texture to cover it.
    auto& surface = *layer.surface;
    const auto& bounds = layer.getLayerInfo().bounds;
    const float s = renderScale;
    // At scale 2, a layer at x 10.25 with width 20 starts at pixel 20.5: the origin is 20, the
    // fraction 0.5, the device width 40.5 and the texture 41 pixels wide.
    const float x = bounds.x * s, y = bounds.y * s;
    const float originX = std::floor (x), originY = std::floor (y);
    const float fractionX = x - originX, fractionY = y - originY;
    surface.deviceX = originX;
    surface.deviceY = originY;
    surface.deviceWidth = bounds.width * s + fractionX;
    surface.deviceHeight = bounds.height * s + fractionY;
    const auto width = static_cast<std::int32_t> (std::ceil (surface.deviceWidth));
    const auto height = static_cast<std::int32_t> (std::ceil (surface.deviceHeight));
    // A layer without area gets no texture, pixels or drawing surface.
    if (width <= 0 || height <= 0)
        return;

    // The product is formed in size_t, and the limit keeps the cast to unsigned at the allocation
    // below from losing bits.
    const auto bytes = static_cast<std::size_t> (width) * static_cast<std::size_t> (height) * 4u;
    if (bytes > 0xFFFFFFFFu)
        throw std::bad_alloc();

    surface.texture = std::make_shared<NXFTexture> (width, height);
    surface.texture->x = originX;
    surface.texture->y = originY;
    surface.pixels.allocateArray (static_cast<unsigned> (bytes));
    // Skia draws straight into this memory without owning it, so the pixels must outlive the
    // surface. renderLayer() reads the same memory for the fingerprint and the upload.
    surface.surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (width, height, kRGBA_8888_SkColorType, kPremul_SkAlphaType),
                                                   surface.pixels.data(), static_cast<std::size_t> (width) * 4u);
    if (auto* canvas = surface.surface != nullptr ? surface.surface->getCanvas() : nullptr)
    {
        // The shift comes before the scale because the fraction is in device pixels; the other way
        // round it would be multiplied by the scale. After both, the layer draws in its own units.
        canvas->translate (fractionX, fractionY);
        canvas->scale (s, s);
    }
    layer.redrawAll = true;
}

void NXFSketchAbstract::render (NXFRenderTarget* target, int minZ, int maxZ)
{
    if (renderContext == nullptr)
        return;

    const GLStateGuard keepFramebuffer { GL_FRAMEBUFFER_BINDING };
    NXFRenderTarget destination;
    aimAt (destination, target);
    // The context receives the address of a local object, so the pop has to happen before this
    // method returns.
    renderContext->pushRenderTarget (&destination);

    // Every texture first, then every quad: on a software renderer an upload
    // would otherwise wait for the quads drawn before it to be rasterised.
    // The pixels are the same: a layer's quad shows only its own texture.
    if (! layersDrawnAhead)
        drawDueLayers (target, minZ, maxZ);
    // Drawing ahead counts for one render; the next one draws its due layers itself again.
    layersDrawnAhead = false;

    drawLayerQuads (target, minZ, maxZ);
    renderContext->popRenderTarget();
}

void NXFSketchAbstract::compositeLayers (NXFRenderTarget* target, int minZ, int maxZ)
{
    // Places the textures as they stand, without drawing any layer and without using up the mark
    // left by drawLayersAhead().
    if (renderContext == nullptr)
        return;

    const GLStateGuard keepFramebuffer { GL_FRAMEBUFFER_BINDING };
    NXFRenderTarget destination;
    aimAt (destination, target);
    renderContext->pushRenderTarget (&destination);
    drawLayerQuads (target, minZ, maxZ);
    renderContext->popRenderTarget();
}

void NXFSketchAbstract::collectScreenDamage (int minZ, int maxZ, std::vector<PixelArea>& areas)
{
    currentQuads.clear();
    // Passing no target leaves the pane layers out, since they are drawn into a target of their
    // own.
    for (const auto& layer : activeLayers)
        if (isRenderedHere (*layer, nullptr, minZ, maxZ) && layer->surface->isUsable())
        {
            const NXFTexture& texture = *layer->surface->texture;
            // Rounds outwards, so pixels that a quad covers partly belong to the area.
            const PixelArea area { std::floor (texture.x), std::floor (texture.y), std::ceil (texture.x + texture.displayWidth),
                                   std::ceil (texture.y + texture.displayHeight) };
            currentQuads.push_back ({ &texture, area });
            if (layer->surface->uploaded)
                areas.push_back (area);
        }
    // The marks are cleared on all layers, including those the loop above passed over, so an old
    // upload is not reported again later.
    for (const auto& layer : layers)
        if (layer->surface != nullptr)
            layer->surface->uploaded = false;

    // The lists differ when a quad appears, vanishes, moves or gets another texture. The old areas
    // are needed to erase what was there and the new ones to show what is there now; an area may
    // be listed twice.
    if (currentQuads != reportedQuads)
    {
        for (const auto& quad : reportedQuads)
            areas.push_back (quad.area);
        for (const auto& quad : currentQuads)
            areas.push_back (quad.area);
    }
    // Swapping keeps the memory of both lists for the next call. A remembered texture address may
    // outlive its texture, so it serves for comparison and is never followed.
    std::swap (reportedQuads, currentQuads);
}

void NXFSketchAbstract::aimAt (NXFRenderTarget& destination, NXFRenderTarget* target) const
{
    if (target != nullptr)
    {
        destination.framebuffer = target->framebuffer;
        destination.area = target->area;
    }
    else
    {
        // Without a target, the drawing goes to whatever framebuffer is bound now, over an area
        // the size of the viewport. The viewport's own offset is not taken over.
        GLint viewport[4] {};
        GLint framebuffer = 0;
        glGetIntegerv (GL_VIEWPORT, viewport);
        glGetIntegerv (GL_FRAMEBUFFER_BINDING, &framebuffer);
        destination.framebuffer = static_cast<unsigned> (framebuffer);
        destination.area = { 0.0f, 0.0f, static_cast<float> (viewport[2]), static_cast<float> (viewport[3]) };
    }
}

void NXFSketchAbstract::drawLayerQuads (NXFRenderTarget* target, int minZ, int maxZ)
{
    for (const auto& layer : activeLayers)
    {
        if (! isRenderedHere (*layer, target, minZ, maxZ))
            continue;
        glEnable (GL_BLEND);
        glBlendEquation (GL_FUNC_ADD);
        // The pixels are premultiplied, so the source is added as it is: white at half opacity is
        // stored as 0.5 and over 0.2 gives 0.5 + 0.2 * 0.5 = 0.6.
        glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (layer->surface->isUsable())
            renderContext->quad->draw (*layer->surface->texture);
    }
}

void NXFSketchAbstract::drawLayersAhead (NXFRenderTarget* target, int minZ, int maxZ)
{
    if (renderContext == nullptr)
        return;
    drawDueLayers (target, minZ, maxZ);
    layersDrawnAhead = true;
}

bool NXFSketchAbstract::isRenderedHere (const TWKSketch& layer, NXFRenderTarget* target, int minZ, int maxZ) const
{
    // Pane layers need a target and the others need none, so each call handles one of the two
    // kinds. The surface is checked for null here, which lets callers follow the pointer, but
    // whether it is usable remains theirs to ask.
    const bool paneKind = SketchLayerFields::placementKind (layer.getLayerInfo()) == SketchLayerFields::panePlacementKind;
    return hiddenLayers.count (layer.layerId) == 0 && layer.zOrder >= minZ && layer.zOrder <= maxZ && paneKind == (target != nullptr)
           && layer.surface != nullptr;
}

void NXFSketchAbstract::drawDueLayers (NXFRenderTarget* target, int minZ, int maxZ)
{
    for (const auto& layer : activeLayers)
    {
        if (! isRenderedHere (*layer, target, minZ, maxZ))
            continue;

        // The callbacks are asked even if the layer will be drawn anyway, and a ready one raises
        // its draw layer to the forced state 2.
        for (auto& drawLayer : layer->drawLayers)
            if (drawLayer.ready && drawLayer.ready())
                drawLayer.state = 2;

        bool draw = layer->redrawAll || layer->dimChanged;
        if (! draw)
        {
            // A layer that redraws only when forced ignores state 1 until a redraw is requested;
            // for the others, each state except 0 is reason enough.
            const bool forcedOnly = ! redrawRequested && layer->redrawsOnlyWhenForced;
            draw = std::any_of (layer->drawLayers.begin(), layer->drawLayers.end(), [forcedOnly] (const TWKSketch::SkiaDrawLayer& d) {
                return forcedOnly ? d.state == 2 : d.state != 0;
            });
        }

        if (draw)
            renderLayer (*layer->surface, *layer, redrawRequested);
    }
}

void NXFSketchAbstract::renderLayer (SkiaCanvasWithBackingTexture& surface, TWKSketch& layer, bool redraw)
{
    if (! surface.isUsable())
        return;

    // Each skipped frame shrinks the average by this factor. With a factor of 0.9 and a budget of
    // 8 ms, an average of 10 falls to 9, 8.1 and 7.29, so three frames are skipped before the next
    // draw. The redraw flags stay set meanwhile.
    const float k = layer.renderTimeSmoothing;
    if (layer.averageRenderMs >= drawBudgetMs)
    {
        // Over budget: the old texture stays on screen while the average decays.
        layer.averageRenderMs *= k;
        drawsHeldBack = true;
        return;
    }

    auto* canvas = surface.surface->getCanvas();
    canvas->clear (SK_ColorTRANSPARENT);
    const auto start = clock();
    // Restoring to this count on both ways out undoes any saves the layer left open; otherwise its
    // transforms or clips would carry over into the next frame.
    const int saveCount = canvas->save();
    try
    {
        layer.render (canvas, redraw);
    }
    catch (...)
    {
        // A layer that cannot draw is hidden for the life of the sketch; the
        // other layers and the editor's frame go on.
        canvas->restoreToCount (saveCount);
        hiddenLayers.insert (layer.layerId);
        return;
    }
    // The same pixels as the texture holds (a meter at rest, redrawn every
    // frame) are not uploaded again, and change nothing on screen.
    const std::uint64_t fingerprint = pixelFingerprint (surface.pixels.data(), surface.pixels.size());
    // Before the first upload there is nothing to compare with, so the separate flag keeps a
    // chance match with the initial fingerprint from suppressing it.
    if (! surface.uploadedPixelsKnown || fingerprint != surface.uploadedPixels)
    {
        surface.texture->upload (surface.pixels.data(), surface.deviceX, surface.deviceY);
        surface.uploadedPixels = fingerprint;
        surface.uploadedPixelsKnown = true;
        // Stays set until collectScreenDamage() has read it.
        surface.uploaded = true;
    }

    const float elapsedMs = std::chrono::duration<float, std::milli> (clock() - start).count();
    // Moves the average towards the new time, which includes the fingerprint and any upload: with
    // factor 0.9, an average of 4 ms and a draw of 14 ms give (4 - 14) * 0.9 + 14 = 5.
    layer.averageRenderMs = (layer.averageRenderMs - elapsedMs) * k + elapsedMs;
    // Cleared only after a finished draw, so a frame skipped for budget leaves the request in
    // place.
    layer.redrawAll = false;
    layer.dimChanged = false;
    canvas->restoreToCount (saveCount);
}

void NXFSketchAbstract::releaseGraphics()
{
    for (const auto& layer : layers)
        layer->releaseGraphics();
    // The layers let go of their graphics first, while the render context still exists. Afterwards
    // drawing does nothing until a refresh in prepareSurface() creates a new context.
    if (renderContext != nullptr)
    {
        renderContext->releaseGPUObjects();
        renderContext.reset();
    }
}

void NXFSketchAbstract::applyDependencies (const ControlDependencyMap& map)
{
    for (const auto& [layerId, parameters] : map)
    {
        // One dimming parameter is enough to dim the layer, and none lifts it again. Layers that
        // the map does not name keep their state.
        const bool dims = std::any_of (parameters.begin(), parameters.end(), [] (const auto& entry) { return entry.second; });
        for (const auto& layer : layers)
            if (layer->layerId == layerId)
                layer->setDimmedByDependency (dims);
    }
}

SketchFocusRingRecord NXFSketchAbstract::sketchFocusRing()
{
    // Reads the index once, so the value that was checked is the value used. A negative index
    // means that no layer has the focus, which gives an empty record.
    const auto focused = focusedLayer.load();
    if (focused < 0 || static_cast<std::size_t> (focused) >= layers.size())
        return {};
    return layers[static_cast<std::size_t> (focused)]->focusRing();
}

//==============================================================================
bool NXFSketchAbstract::handleMouse (std::int32_t kind, const MouseEvent& event, std::vector<SketchParameterEdit>& edits,
                                     std::vector<SketchGestureRequest>& gestures)
{
    // Kind 0 is sent to a layer on entering and 1 on leaving; 2 can move the key focus, and 3 ends
    // the open gestures.
    bool handled = false;

    const auto exitHovered = [&] {
        if (hovering)
            sendMouse (hoveredLayer, 1, event, edits);
        hovering = false;
    };

    if (layers.empty())
    {
        exitHovered();
    }
    else
    {
        std::int32_t hit = -1;
        // Searches from the top down, so the layer drawn last wins where several overlap.
        for (auto i = static_cast<std::int32_t> (layers.size()) - 1; i >= 0; --i)
        {
            const auto& layer = *layers[static_cast<std::size_t> (i)];
            if (SketchLayerFields::hasParameter (layer.getLayerInfo()))
                continue;
            // std::all_of is true for an empty list, so the first test keeps a layer without draw
            // layers within reach of the mouse.
            if (! layer.drawLayers.empty()
                && std::all_of (layer.drawLayers.begin(), layer.drawLayers.end(), [] (const TWKSketch::SkiaDrawLayer& d) { return d.hidden; }))
                continue;
            if (isInactiveByPane (layer))
                continue;
            const auto local = event.position - layerOrigin (layer);
            if (layers[static_cast<std::size_t> (i)]->hitTest (local.x, local.y))
            {
                hit = i;
                break;
            }
        }

        if (hit < 0)
        {
            exitHovered();
        }
        else
        {
            handled = true;
            const auto h = static_cast<std::uint32_t> (hit);
            const auto hover = [&] {
                hoveredLayer = h;
                lastMouseKind = kind;
                hovering = true;
            };

            if (hovering && h == hoveredLayer)
            {
                sendMouse (h, kind, event, edits);
                if (kind == 1)
                    hovering = false;
                else
                    hover();
            }
            else if (hovering)
            {
                // The old layer hears that the mouse left before the new one hears that it came.
                // If A was hovered and a press lands on B, A gets 1 and B gets 0 and then 2.
                sendMouse (hoveredLayer, 1, event, edits);
                if (kind == 1)
                {
                    hovering = false;
                }
                else
                {
                    sendMouse (h, 0, event, edits);
                    // An event of kind 0 has just been delivered, so it is not sent twice.
                    if (kind != 0)
                        sendMouse (h, kind, event, edits);
                    hover();
                }
            }
            else
            {
                sendMouse (h, 0, event, edits);
                if (kind != 0)
                    sendMouse (h, kind, event, edits);
                hover();
            }
        }
    }

    // Several edits of one parameter open a single gesture, which stays open across events until
    // kind 3.
    for (const auto& edit : edits)
    {
        const auto index = static_cast<int> (edit.parameterIndex);
        if (std::find (openGestures.begin(), openGestures.end(), index) == openGestures.end())
        {
            gestures.push_back ({ edit.parameterIndex, true });
            openGestures.push_back (index);
        }
    }
    // Stands outside the hit test, so gestures end even if the mouse is no longer over a layer. An
    // edit made by this same event is first opened above and then closed here.
    if (kind == 3)
    {
        for (const int index : openGestures)
            gestures.push_back ({ static_cast<std::uint32_t> (index), false });
        openGestures.clear();
    }

    return handled;
}

void NXFSketchAbstract::sendMouse (std::uint32_t layerIndex, std::int32_t kind, const MouseEvent& event, std::vector<SketchParameterEdit>& edits)
{
    auto& layer = *layers[layerIndex];
    const auto origin = layerOrigin (layer);
    // Both the current and the mouse-down position move by the same origin, so drag distances stay
    // as they were.
    const MouseEvent local (event.source, event.position - origin, event.mods, event.pressure, event.orientation, event.rotation,
                            event.tiltX, event.tiltY, event.eventComponent, event.originalComponent, event.eventTime,
                            event.mouseDownPosition - origin, event.mouseDownTime, event.getNumberOfClicks(),
                            event.mouseWasDraggedSinceMouseDown());

    // Held keys are let go before the layer sees the press.
    if (kind == 2)
        releaseAllKeys();

    const bool handled = layer.mouseEvent (kind, local, edits);
    if (! handled || kind != 2 || isSketchControl (event.originalComponent))
        return;

    const auto index = static_cast<std::int32_t> (layerIndex);
    // With double-click entry, a single click leaves the focus on this layer if it is already
    // there and otherwise clears it. A double click on another layer thus clears the focus first
    // and takes it with the second click.
    if (! doubleClickKeyEntry.load())
        focusedLayer = index;
    else if (event.getNumberOfClicks() >= 2)
        focusedLayer = index;
    else if (focusedLayer.load() != index)
        focusedLayer = -1;
}

//==============================================================================
bool NXFSketchAbstract::keyDown (const KeyRecord& record)
{
    if (focusedLayer.load() < 0)
        return false;

    const auto& key = record.keyPress;
    if (key.getKeyCode() == KeyPress::tabKey)
        return moveFocusOutOfLayer (! key.getModifiers().isShiftDown());

    if (key.getKeyCode() == KeyPress::escapeKey)
    {
        // Back to the editor, or nowhere when the editor does not take it.
        if (record.originator != nullptr)
            ControlInput::leaveFocusToEditor (*record.originator);
        else if (auto* focused = Component::getCurrentlyFocusedComponent())
            focused->giveAwayKeyboardFocus();
        return true;
    }

    if (key.getTextCharacter() == '`')
    {
        // If the focus cannot leave through the linked control, it goes to the sibling just before
        // the originator. Position 0 has no such sibling. The key counts as used even if nothing
        // moved.
        if (! moveFocusOutOfLayer (false) && record.originator != nullptr)
            if (auto* parent = record.originator->getParentComponent())
                if (const int position = parent->getIndexOfChildComponent (record.originator); position > 0)
                    parent->getChildComponent (position - 1)->grabKeyboardFocus();
        return true;
    }

    return arrowKey (record);
}

bool NXFSketchAbstract::moveFocusOutOfLayer (bool forward)
{
    const auto focused = focusedLayer.load();
    if (focused < 0 || static_cast<std::size_t> (focused) >= layers.size())
        return false;

    // The way out starts from the control linked to the layer's parameter, so without a link or a
    // control the caller has to go on by itself.
    const auto [parameter, valid] = layers[static_cast<std::size_t> (focused)]->linkedParameter();
    if (! valid || ! controlForParameter)
        return false;
    auto* control = controlForParameter (static_cast<unsigned> (parameter));
    if (control == nullptr)
        return false;

    const auto traverser = control->createKeyboardFocusTraverser();
    if (traverser == nullptr)
        return false;
    Component* next = traverser->getNextComponent (control);
    // Going back means one step before the next component: in the order A, control, B, forward
    // leads to B and back to the linked control itself, not to A. With no next component, both
    // directions fail.
    Component* destination = forward ? next : (next != nullptr ? traverser->getPreviousComponent (next) : nullptr);
    if (destination == nullptr)
        return false;
    destination->grabKeyboardFocus();
    return true;
}

bool NXFSketchAbstract::arrowKey (const KeyRecord& record)
{
    const int keyCode = record.getKeyCode();
    if (! isArrowKey (keyCode))
        return false;

    const auto focused = focusedLayer.load();
    if (focused < 0 || static_cast<std::size_t> (focused) >= layers.size())
        return false;

    std::vector<int> indices;
    layers[static_cast<std::size_t> (focused)]->arrowKeyTargets (record.keyPress, indices);

    // Remembers which parameters this key moves, so that keyUp() can tell the same controls. A
    // repeated key press finds the existing entry and adds no index twice.
    auto& driven = heldKeys[keyCode];
    bool called = false;
    for (const int index : indices)
    {
        auto* control = controlForParameter ? controlForParameter (static_cast<unsigned> (index)) : nullptr;
        if (control == nullptr)
            continue;
        control->arrowKey (record);
        called = true;
        if (std::find (driven.begin(), driven.end(), index) == driven.end())
            driven.push_back (index);
    }
    // An empty entry would make keyUp() claim a key that moved nothing.
    if (driven.empty())
        heldKeys.erase (keyCode);
    return called;
}

bool NXFSketchAbstract::keyUp (const KeyRecord& record)
{
    const auto found = heldKeys.find (record.getKeyCode());
    if (found == heldKeys.end())
        return false;

    // The list is taken out and its entry erased before the controls are called, so changes they
    // cause in heldKeys cannot disturb the loop. It names the controls from the key press, so they
    // get the release even if the focus has moved since.
    const auto driven = std::move (found->second);
    heldKeys.erase (found);
    for (const int index : driven)
        if (auto* control = controlForParameter ? controlForParameter (static_cast<unsigned> (index)) : nullptr)
            control->keyUp (record);
    return true;
}
} // namespace juce
