#pragma once

#include "framework/TWKChecked.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRefCnt.h"
#include "platform/skia/SkSamplingOptions.h"
#include "platform/skia/SkSurface.h"
#include "product/SketchLayerInfo.h"
#include "ui/sketch/SkiaCanvasWithBackingTexture.h"
#include "ui/sketch/SketchTypes.h"
#include "vector/TWKArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class SkCanvas;

namespace juce
{
class NXFControl;
class NXFSketchControl;
}

/** One visualiser layer of the sketch panel: a rectangle of the 789 × 432
    canvas, named by a layer id that selects its record in the layer table.
    Inside, a stack of draw layers, each an offscreen surface with a drawing
    function that is redrawn only when marked dirty and composited, in order,
    onto the layer's own surface every time the layer renders. Static art and
    live content sit in different draw layers, so static art is drawn once.

    Coordinates handed to a layer (hit test, mouse events, drawing) are
    layer-local canvas units: (0, 0) is the top-left corner of its rectangle.

    Threading: everything on the OpenGL render thread (construction, meter
    callbacks of derived classes, drawing); the sketch base hands it mouse and
    key events under its host's lock. No lock and no atomic of its own.
    Destruction may also run on the message thread once the render thread has
    stopped using the sketch. */
class TWKSketch
{
public:
    /** One offscreen element of a layer. It is made to match the canvas it is
        composited onto (same size, same transform), drawn into when dirty and
        composited through a replaceable function, with an optional paint and
        sampling. It binds its own functions to itself, so it never moves:
        layers keep draw layers in a deque and only append or remove at the end.

        Threading: render thread. */
    class SkiaDrawLayer
    {
    public:
        using CanvasDrawFunction = std::function<void (SkCanvas*, SkPaint*, SkSamplingOptions)>;

        SkiaDrawLayer();
        SkiaDrawLayer (const SkiaDrawLayer&) = delete;
        SkiaDrawLayer& operator= (const SkiaDrawLayer&) = delete;

        /** Makes `surface` once for `destination`: a raster surface of its
            base-layer size over pixel memory aligned for the kernels, with the
            destination's current transform, cleared to transparent. Does
            nothing while a surface exists, even when the destination changed
            size. Allocates; throws std::bad_alloc when memory runs out. */
        void prepare (SkCanvas* destination);

        sk_sp<SkSurface> surface;
        TWKArray<char> pixels;
        std::function<void (SkCanvas*)> draw;
        std::int32_t state = 0;                  // 0 clean, 1 dirty, 2 dirty and forced
        std::function<bool()> ready;             // true at composite time forces a redraw
        SkSamplingOptions sampling;
        SkPaint paint;
        bool hasPaint = false;                   // `paint` applies when compositing
        bool live = false;                       // live metering content: off while metering is off
        bool hidden = false;                     // not composited
        /** Puts the surface onto a canvas through the given drawing function. */
        std::function<void (SkCanvas*, CanvasDrawFunction&)> composite;
        /** Draws the surface at the canvas's device origin, untransformed. */
        CanvasDrawFunction drawSurface;
    };

    /** Throws std::out_of_range ("map::at:  key not found") when `table`
        holds no record for `layerId`. The table must outlive the layer; the
        product's layers use the product's table. */
    explicit TWKSketch (std::int32_t layerId, const SketchLayerTable& table = sketchLayerTable);
    virtual ~TWKSketch();

    TWKSketch (const TWKSketch&) = delete;
    TWKSketch& operator= (const TWKSketch&) = delete;

    /** Exactly n draw layers (appended or removed at the end), each taking the
        record's live-metering flag. */
    void setDrawLayerCount (unsigned n);

    /** Installs the drawing function of draw layer `index` (appending draw
        layers up to it), marks it dirty and forced and gives it the record's
        live-metering flag, which a derived class may overwrite afterwards. */
    void setDrawFunction (unsigned index, std::function<void (SkCanvas*)> fn);

    //==============================================================================
    // Operations the sketch base and its host call

    virtual void update (float /*dtSeconds*/) {}
    /** Releases the layer's surface (texture included) and every draw layer's
        surface; they are made again when next needed. Context current. */
    virtual void releaseGraphics();
    virtual SketchFocusRingRecord focusRing() { return {}; }
    /** kind: 0 enter, 1 exit, 2 down, 3 up, 4 move, 5 drag; the event is in
        layer coordinates. True when handled. */
    virtual bool mouseEvent (std::int32_t /*kind*/, const juce::MouseEvent&, std::vector<SketchParameterEdit>& /*edits*/) { return false; }
    /** Adds the parameter indices an arrow key acts on. */
    virtual void arrowKeyTargets (const juce::KeyPress&, std::vector<int>& /*indices*/) {}
    /** The parameter whose control takes the keyboard focus from this layer. */
    virtual std::pair<std::int32_t, bool> linkedParameter();
    virtual bool controlKeyPressed (const juce::KeyPress&, juce::Component* /*control*/) { return false; }
    virtual bool controlKeyStateChanged (bool /*isKeyDown*/, juce::Component* /*control*/) { return false; }
    virtual TWKChecked<juce::MouseCursor> cursorRequest() { return {}; }
    /** Redraws the due draw layers, then composites them onto `target` (the
        layer's own surface, cleared and scaled). Exceptions of drawing
        functions propagate. */
    virtual void render (SkCanvas* target, bool redrawRequest);
    virtual void wake() {}
    virtual void onScreenChanged() {}
    virtual void themeChanged() {}
    virtual void setFocusedParameter (std::int32_t parameterIndex) { focusedParameter = parameterIndex; }
    virtual void meteringChanged() {}
    virtual void setDimRequested (bool dim);
    /** Inside the rectangle, edges included; never for an empty rectangle. */
    virtual bool hitTest (float x, float y);
    /** Keeps the sketch controls among `controls` whose parameter the layer's
        record lists; their keys reach the layer through the host. */
    virtual void attachControls (const std::vector<std::shared_ptr<juce::NXFControl>>& controls);
    virtual void setDrawLayersHidden (bool hide);

    /** Stores the dimming that the control dependencies ask for, with the
        same rule as setDimRequested. */
    void setDimmedByDependency (bool dim);

    const SketchLayerInfo& getLayerInfo() const noexcept { return *layerInfo; }

    //==============================================================================
    const std::int32_t layerId;
    const SketchLayerInfo* const layerInfo;
    const bool themeExempt;                      // inside the centre strip: never dark
    std::vector<std::shared_ptr<juce::NXFSketchControl>> attachedControls;
    float renderTimeSmoothing = 0.7356422f;      // 10^(-2/15), per frame
    bool redrawAll = false;
    bool dimChanged = false;
    std::int32_t zOrder = 0;
    std::int32_t language = 12;
    bool darkTheme = false;
    bool meteringEnabled = true;
    bool doubleClickKeyEntry = false;
    std::int32_t focusedParameter = -1;
    bool onScreen = false;
    bool dimRequested = false;
    bool dimmedByDependency = false;
    bool dimmed = false;
    std::shared_ptr<SkiaCanvasWithBackingTexture> surface;
    std::deque<SkiaDrawLayer> drawLayers;
    float averageRenderMs = 0.0f;
    /** Without the sketch's periodic redraw request, only forced draw layers
        make such a layer redraw. */
    bool redrawsOnlyWhenForced = false;

private:
    void updateDimmed();
};

/** Whether a rectangle lies inside the centre strip, edges included. */
bool isThemeExempt (const Rect& bounds) noexcept;
