/*
 * Keeps a stack of offscreen draw layers current and flattens it onto the canvas that render
 * receives. Installing a drawing function marks its draw layer dirty; render prepares a surface
 * for each due one, redraws it, marks it clean, then composites the visible ones in index order.
 * The dimming, metering and hidden flags are only stored between renders and take effect there.
 */
#include "ui/sketch/TWKSketch.h"

#include "platform/skia/SkBlendMode.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkColor.h"
#include "ui/controls/NXFSketchControl.h"

#include <algorithm>

namespace
{
// A dimmed layer is composited at 0.4 of its opacity.
constexpr U8CPU dimmedAlpha = 102;
} // namespace

bool isThemeExempt (const Rect& bounds) noexcept
{
    const Rect& strip = themeExemptStrip;
    // Both edges are tested on each axis, so a rectangle that only overlaps the strip is not
    // exempt, while one equal to the strip is.
    return bounds.x >= strip.x && strip.x + strip.width >= bounds.x + bounds.width
        && bounds.y >= strip.y && strip.y + strip.height >= bounds.y + bounds.height;
}

// Members initialise in declaration order, so layerInfo must stay declared before themeExempt,
// which reads the bounds through it.
TWKSketch::TWKSketch (std::int32_t id, const SketchLayerTable& table)
    : layerId (id),
      layerInfo (&table.at (id)),
      themeExempt (isThemeExempt (layerInfo->bounds))
{
}

TWKSketch::~TWKSketch() = default;

void TWKSketch::setDrawLayerCount (unsigned n)
{
    // Working at the end leaves the surviving draw layers with their surface, function and state:
    // going from 3 to 2 destroys index 2 alone.
    while (drawLayers.size() < n)
        drawLayers.emplace_back();
    while (drawLayers.size() > n)
        drawLayers.pop_back();

    // Existing draw layers get the flag again too, so a derived class that sets its own value must
    // do so after this call.
    const bool live = SketchLayerFields::liveMetering (*layerInfo);
    for (auto& drawLayer : drawLayers)
        drawLayer.live = live;
}

void TWKSketch::setDrawFunction (unsigned index, std::function<void (SkCanvas*)> fn)
{
    // Index 3 on an empty stack appends four draw layers; the first three have no function yet and
    // render passes over them.
    while (drawLayers.size() <= index)
        drawLayers.emplace_back();

    auto& drawLayer = drawLayers[index];
    drawLayer.state = 2;
    drawLayer.live = SketchLayerFields::liveMetering (*layerInfo);
    drawLayer.draw = std::move (fn);
}

void TWKSketch::releaseGraphics()
{
    if (surface != nullptr)
        surface->releaseContents();

    for (auto& drawLayer : drawLayers)
    {
        // The surface draws straight into pixels without owning them, so it has to go before the
        // memory does. The state is left alone: a clean draw layer reappears only once it is
        // marked dirty or redrawAll is set.
        drawLayer.surface = nullptr;
        drawLayer.pixels.freeArray();
    }
}

std::pair<std::int32_t, bool> TWKSketch::linkedParameter()
{
    return { SketchLayerFields::linkedParameter (*layerInfo), SketchLayerFields::linkedParameterValid (*layerInfo) };
}

void TWKSketch::render (SkCanvas* target, bool /*redrawRequest*/)
{
    // Live content is neither redrawn on its own marks nor shown while
    // metering is off; a full redraw still draws it, so that it is current the
    // moment metering comes back. A draw layer without a drawing function has
    // nothing to draw, full redraw or not.
    const auto suppressed = [this] (const SkiaDrawLayer& d) { return d.live && ! meteringEnabled; };

    for (auto& drawLayer : drawLayers)
    {
        if (! drawLayer.draw)
            continue;
        // A dirty live draw layer keeps its state while metering is off, so it is redrawn in the
        // first render after metering returns. redrawAll is read here but not cleared.
        const bool due = redrawAll || (drawLayer.state != 0 && ! suppressed (drawLayer));
        if (! due)
            continue;

        drawLayer.prepare (target);
        SkCanvas* canvas = drawLayer.surface != nullptr ? drawLayer.surface->getCanvas() : nullptr;
        if (canvas == nullptr)
            continue; // nothing to draw into this time; it stays dirty

        // The surface still holds the previous drawing, which would show through wherever the new
        // one is translucent or empty.
        canvas->clear (SK_ColorTRANSPARENT);
        drawLayer.draw (canvas);
        // Reached only when the drawing function returns; if it throws, the draw layer stays
        // dirty.
        drawLayer.state = 0;
    }

    // Taken before the optional layer is saved, so the restore below fits both the dimmed and the
    // plain case.
    const int saveCount = target->getSaveCount();
    // The whole stack is faded as one group. Fading each draw layer by itself would give two
    // overlapping opaque ones a coverage of 1 − 0.6 × 0.6 = 0.64 instead of 0.4.
    if (dimmed)
        target->saveLayerAlpha (nullptr, dimmedAlpha);

    for (auto& drawLayer : drawLayers)
    {
        if (drawLayer.surface == nullptr || drawLayer.surface->getCanvas() == nullptr || drawLayer.hidden || suppressed (drawLayer))
            continue;
        drawLayer.composite (target, drawLayer.drawSurface);
    }

    target->restoreToCount (saveCount);
}

void TWKSketch::setDimRequested (bool dim)
{
    if (dim == dimRequested)
        return;
    dimRequested = dim;
    updateDimmed();
}

void TWKSketch::setDimmedByDependency (bool dim)
{
    if (dim == dimmedByDependency)
        return;
    dimmedByDependency = dim;
    updateDimmed();
}

void TWKSketch::updateDimmed()
{
    // Two independent sources can dim the layer, and dimChanged is raised only when their
    // combination flips. If one already dims it, a request from the other changes nothing visible
    // and raises no flag.
    const bool nowDimmed = dimRequested || dimmedByDependency;
    if (nowDimmed != dimmed)
    {
        dimmed = nowDimmed;
        dimChanged = true;
    }
}

bool TWKSketch::hitTest (float x, float y)
{
    const float w = layerInfo->bounds.width;
    const float h = layerInfo->bounds.height;
    // With the edges included, an empty rectangle would otherwise still accept the point (0, 0).
    if (w <= 0.0f || h <= 0.0f)
        return false;
    return x >= 0.0f && x <= w && y >= 0.0f && y <= h;
}

void TWKSketch::attachControls (const std::vector<std::shared_ptr<juce::NXFControl>>& controls)
{
    const auto& wanted = SketchLayerFields::controlParameters (*layerInfo);
    for (const auto& control : controls)
    {
        // The cast gives null for other kinds of control and for a null entry, and both are
        // skipped. Matches are added after those already attached.
        auto sketchControl = std::dynamic_pointer_cast<juce::NXFSketchControl> (control);
        if (sketchControl != nullptr
            && std::find (wanted.begin(), wanted.end(), static_cast<std::int32_t> (sketchControl->getIndex())) != wanted.end())
            attachedControls.push_back (std::move (sketchControl));
    }
}

void TWKSketch::setDrawLayersHidden (bool hide)
{
    for (auto& drawLayer : drawLayers)
        drawLayer.hidden = hide;
    // Hiding affects compositing only: render still redraws hidden draw layers that are due, so
    // their content is up to date when they are shown again.
    redrawAll = true;
}
