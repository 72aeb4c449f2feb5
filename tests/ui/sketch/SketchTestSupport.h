/*
 * Supplies layers, table rows, a drawing surface and a control whose behaviour tests can set and
 * read back as plain data. A row from testLayerRow goes into a table, a FillLayer is built on that
 * table, and the test sets its public fields before the code under test drives it and reads the
 * counters afterwards. RasterTarget gives drawing a canvas whose pixels can be checked, and
 * KeyCountingControl counts the key calls that arrive at a control.
 */
#pragma once

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkColor.h"
#include "platform/skia/SkImageInfo.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRect.h"
#include "platform/skia/SkSurface.h"
#include "framework/NXFAudioProcessor.h"
#include "product/SketchLayerInfo.h"
#include "ui/controls/NXFControl.h"
#include "ui/sketch/TWKSketch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/** A layer record for the tests' own tables. */
inline std::pair<const std::int32_t, SketchLayerInfo> testLayerRow (std::int32_t id, Rect bounds, bool live = false,
                                                                    bool advancedPane = false, std::int32_t placementKind = 0,
                                                                    bool hasParameter = false, std::int32_t linkedParameter = 0,
                                                                    bool linkedValid = false)
{
    SketchLayerInfo info;
    info.id = id;
    info.b = hasParameter;
    info.bounds = bounds;
    info.c = live;
    info.d = advancedPane;
    info.e = placementKind;
    /* Stored even when linkedValid is false, so a row can carry an index that is marked as not
       valid. */
    info.parameterIndex = linkedParameter;
    info.g = linkedValid;
    return { id, info };
}

/** A layer whose draw layers fill rectangles with colours and count their
    draws; `mouseLog` records what reached it. */
class FillLayer : public TWKSketch
{
public:
    explicit FillLayer (std::int32_t id, const SketchLayerTable& table) : TWKSketch (id, table) {}

    /** Installs draw layer `index`: fills `rect` (layer units) with `colour`. */
    void fill (unsigned index, SkRect rect, SkColor colour)
    {
        /* Grows only: fill (2, ...) on a new layer makes three counters, the first two at 0. The
           draw function looks its counter up by index, because growing may move the vector's
           memory. */
        if (draws.size() <= index)
            draws.resize (index + 1, 0);
        setDrawFunction (index, [this, index, rect, colour] (SkCanvas* canvas) {
            /* Counted before the throw, so a failed draw still shows in draws. onDraw, in
               contrast, does not run when throwing is set. */
            ++draws[index];
            if (throwing)
                throw std::runtime_error ("drawing failed for the test");
            if (onDraw)
                onDraw();
            SkPaint paint;
            paint.setAntiAlias (true);
            paint.setColor (colour);
            canvas->drawRect (rect, paint);
        });
    }

    bool mouseEvent (std::int32_t kind, const juce::MouseEvent& e, std::vector<SketchParameterEdit>& edits) override
    {
        mouseLog.push_back ({ kind, e.position });
        /* Edits are appended even when handlesMouse is false; the return value and the edits are
           independent. */
        for (const auto& edit : editsToMake)
            edits.push_back (edit);
        return handlesMouse;
    }

    void arrowKeyTargets (const juce::KeyPress&, std::vector<int>& indices) override
    {
        indices.insert (indices.end(), arrowTargets.begin(), arrowTargets.end());
    }

    void update (float dt) override
    {
        /* The base update is not called: the layer only records the call and its time step. */
        ++updates;
        lastDt = dt;
    }

    void onScreenChanged() override { ++onScreenChanges; }
    void wake() override { ++wakes; }
    void releaseGraphics() override
    {
        ++releases;
        /* The base must still run here, unlike in the other counting overrides, so that what it
           holds for drawing is released. */
        TWKSketch::releaseGraphics();
    }

    struct MouseCall
    {
        std::int32_t kind;
        juce::Point<float> position;
    };

    std::vector<int> draws;
    bool throwing = false;
    std::function<void()> onDraw;
    std::vector<MouseCall> mouseLog;
    std::vector<SketchParameterEdit> editsToMake;
    bool handlesMouse = true;
    std::vector<int> arrowTargets;
    int updates = 0, onScreenChanges = 0, wakes = 0, releases = 0;
    float lastDt = 0.0f;
};

/** A raster canvas over memory of its own, for a layer to draw onto. */
struct RasterTarget
{
    /* Pixels start at zero, which is transparent black. */
    RasterTarget (int w, int h) : width (w), height (h), pixels (static_cast<std::size_t> (w * h), 0u)
    {
        /* The surface draws straight into pixels, so that vector must not be resized, and a copied
           RasterTarget would still draw into the original's memory. A row takes four bytes per
           pixel: 40 for a width of 10. */
        surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (w, h, kRGBA_8888_SkColorType, kPremul_SkAlphaType),
                                               pixels.data(), static_cast<std::size_t> (w) * 4u);
    }

    SkCanvas* canvas() { return surface->getCanvas(); }

    /** Red, green, blue, alpha (premultiplied) of one pixel. */
    std::array<std::uint8_t, 4> at (int x, int y) const
    {
        /* Coordinates are not checked and must lie inside the target. With a width of 10, pixel
           (3, 2) is word 23. */
        const auto word = pixels[static_cast<std::size_t> (y * width + x)];
        /* Red is the lowest byte on a little-endian machine, so 0xff0000ff gives 255, 0, 0, 255. */
        return { std::uint8_t (word), std::uint8_t (word >> 8), std::uint8_t (word >> 16), std::uint8_t (word >> 24) };
    }

    int width, height;
    std::vector<std::uint32_t> pixels;
    sk_sp<SkSurface> surface;
};

using RGBA = std::array<std::uint8_t, 4>;

/** A control that counts the arrow keys and key-ups the sketch drives. */
class KeyCountingControl : public juce::NXFBlankControl
{
public:
    /* The index selects the processor's parameter and the default options alike, so the two cannot
       disagree. */
    KeyCountingControl (juce::NXFAudioProcessor& processor, std::uint32_t i)
        : NXFBlankControl (&processor.getParameter (static_cast<int> (i)), i, NXFBlankControl::defaultOptions (i))
    {
    }

    void arrowKey (const KeyRecord&) override { ++arrows; }
    bool keyUp (const KeyRecord&) override
    {
        ++keyUps;
        return true;
    }

    int arrows = 0, keyUps = 0;
};
