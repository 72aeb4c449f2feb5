#pragma once

#include "framework/NXFSignals.h"
#include "product/ParameterIndex.h"
#include "ui/controls/NXFKeyHandler.h"
#include "ui/sketch/SketchTypes.h"
#include "ui/render/NXFRenderTarget.h"
#include "ui/render/NXFSkiaComponent.h"
#include "ui/sketch/TWKSketch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class NXFGLRenderContext;
class NXFRenderTarget;

namespace juce
{
class NXFControl;

/** The base of code-defined sketches: a 789 × 432 canvas of visualiser layers
    (TWKSketch), each drawn with Skia into a raster surface of its own that is
    uploaded to a texture and composited with OpenGL into the editor's frame.
    The base owns the layers and their surfaces, picks each frame's active
    layers, keeps a smoothed view of the parameter values for the layers to
    draw, sends mouse events to the top-most hit layer, keeps a keyboard focus
    of its own (one focused layer) whose arrow keys drive parameter controls,
    and releases its OpenGL objects on request.

    Frames run on a fixed time base of 60 per second: layers are updated with
    dt = 1/60 s whatever the real frame time. A layer whose smoothed draw time
    reaches a quarter of a 60 Hz frame skips drawing (its last texture stays on
    screen) until the average has decayed. A layer whose drawing throws is
    hidden for the life of the sketch; the frame goes on.

    Threading: construction, prepareSurface, render, stepAnimation,
    advanceAnimation, applyDependencies, releaseGraphics and wake on the
    OpenGL render thread; handleMouse and the key events on the message
    thread under the host's lock. Fields both threads touch are atomics.
    No lock of its own. */
class NXFSketchAbstract : public NXFSignals::Trackable, public NXFKeyHandler
{
public:
    /** Pointers into one of the two value views of a parameter. */
    struct ParameterValueRef
    {
        float* value = nullptr;
        bool* changed = nullptr;
        bool* rose = nullptr;
        bool* fell = nullptr;
    };

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit NXFSketchAbstract (const SketchConfig& sketchConfig);
    ~NXFSketchAbstract() override;

    NXFSketchAbstract (const NXFSketchAbstract&) = delete;
    NXFSketchAbstract& operator= (const NXFSketchAbstract&) = delete;

    //==============================================================================
    // Operations of derived sketches

    virtual void setControls (std::vector<std::shared_ptr<NXFControl>> /*controls*/) {}
    /** Once per frame before the layers update. */
    virtual void update (float /*dtSeconds*/) {}
    /** Once per frame after all layers. */
    virtual void postUpdate (float /*dtSeconds*/) {}
    virtual void setHostData (double a, double b) { hostDataChanged (a, b); }
    virtual void hostDataChanged (double, double) {}
    virtual bool hasKeyboardFocus() const { return focusedLayer.load() >= 0; }
    virtual bool isInterestedInFileDrag() const { return false; }
    virtual void filesDropped (const StringArray&, int /*x*/, int /*y*/, std::vector<SketchParameterEdit>& /*edits*/) {}
    /** Wakes every layer, requests a redraw and restarts the one-second timer. */
    virtual void wake();
    virtual void themeChanged() {}
    virtual void paneChanged() {}

    //==============================================================================
    // Frames (render thread)

    /** Adds a layer, keeping the list in stable ascending z order. Allocates. */
    void addLayer (std::shared_ptr<TWKSketch> layer);

    /** Takes the editor's value slots into the value views (see the class
        comment of the views); emits animationFinished one frame after an
        animation ended. */
    void advanceAnimation (bool valuesChanged, SketchValueSlots& slots);

    /** Updates the layers and builds the surfaces the frame needs. Does
        nothing unless `context` is current on this thread. With `refresh`,
        takes the context's scale (a change releases every layer's graphics
        first) and makes the render context. */
    void prepareSurface (const SketchGLContext& context, bool refresh);

    /** Draws the due layers into their textures and composites the textures
        of the active layers whose z lies in [minZ, maxZ] into `target`, or
        into the current framebuffer (its viewport) when there is none. Every
        texture is brought up to date before the first is composited. */
    void render (NXFRenderTarget* target, int minZ, int maxZ);

    /** The first half of the next render with the same arguments, run
        earlier: draws the due layers into their textures and draws nothing
        on screen. On a software renderer a texture upload waits until
        everything drawn before it in the frame has been rasterised, so a
        frame that draws other things first lets its sketch draw here. */
    void drawLayersAhead (NXFRenderTarget* target, int minZ, int maxZ);

    /** The second half of render: composites the textures of the active
        layers whose z lies in [minZ, maxZ] into `target` (see render),
        drawing nothing into them. May run several times a frame (each time
        under another scissor) or not at all; endFrameDrawnAhead closes a
        frame whose layers were drawn ahead and composited this way. */
    void compositeLayers (NXFRenderTarget* target, int minZ, int maxZ);
    void endFrameDrawnAhead() noexcept { layersDrawnAhead = false; }

    /** Adds the device pixels of the frame that compositing the layers for
        the screen (compositeLayers with no target) changes since the last
        time they were reported here: the layers drawn since, and every
        layer's old and new place when the layers shown, their textures or
        their places changed. */
    void collectScreenDamage (int minZ, int maxZ, std::vector<PixelArea>& areas);

    /** Advances the value animation by one frame. */
    void stepAnimation();

    /** Releases every OpenGL object of the sketch and its layers. Context current. */
    void releaseGraphics();

    void applyDependencies (const ControlDependencyMap& map);

    /** The focus ring the focused layer asks for; all zero without one. */
    SketchFocusRingRecord sketchFocusRing();

    /** Changes the smoothing time; recomputes the step and the coefficient. */
    void setSmoothingTimeMs (float timeMs);

    //==============================================================================
    // Input (message thread, under the host's lock)

    /** kind: 0 enter, 1 exit, 2 down, 3 up, 4 move, 5 drag; the event in
        canvas units. Fills the edits the layers make and the gestures to open
        and close. True when a layer took the event. */
    bool handleMouse (std::int32_t kind, const MouseEvent& event, std::vector<SketchParameterEdit>& edits,
                      std::vector<SketchGestureRequest>& gestures);

    //==============================================================================
    const SketchConfig config;
    std::array<ParameterValueRef, numParameters> parameterValues {};
    std::array<ParameterValueRef, numParameters> smoothedParameterValues {};
    const bool useGPU;
    std::vector<std::shared_ptr<TWKSketch>> layers;
    std::vector<std::shared_ptr<TWKSketch>> activeLayers;
    std::set<int> hiddenLayers;
    std::unique_ptr<NXFGLRenderContext> renderContext;
    bool firstValues = true;
    std::atomic<bool> paneOpen { false };
    float paneOffset = 0.0f;
    std::uint32_t hoveredLayer = 0;
    std::int32_t lastMouseKind = 0;
    bool hovering = false;
    std::int32_t focusedParameter = -1;
    std::atomic<std::int32_t> focusedLayer { -1 };
    std::atomic<bool> doubleClickKeyEntry { false };
    std::map<int, std::vector<int>> heldKeys;
    std::function<NXFControl* (unsigned)> controlForParameter;
    std::vector<int> openGestures;

    std::array<float, numParameters> targetValues {}, smoothedValues {}, plainValues {}, smoothedPlainValues {};
    std::array<bool, numParameters> changed {}, changedSmoothed {}, rose {}, roseSmoothed {}, fell {}, fellSmoothed {};

    NXFSignals::Signal<void()> animationFinished;
    std::atomic<bool> animating { false };
    std::atomic<float> progress { 1.0f };
    std::atomic<float> smoothingTimeMs { 100.0f };
    std::atomic<float> progressStep { 1.0f / 6.0f };
    std::atomic<float> targetRatio { 0.0f };
    bool snapNextChange = true;
    float frameRate = 60.0f;
    std::atomic<float> smoothingCoefficient { 0.0f };
    std::atomic<bool> finishedPending { false };

    float renderScale = 0.0f;
    std::chrono::steady_clock::time_point lastWake;
    bool redrawRequested = true;
    bool drawsHeldBack = false; // this frame left a due layer undrawn (over its budget): the screen is not final

    /** The time source of the draw-time budget and the wake timer. */
    Clock clock = [] { return std::chrono::steady_clock::now(); };

    /** A smoothed draw time at or above this skips the layer's drawing. */
    static constexpr float drawBudgetMs = 4.1666665f;
    static constexpr float frameSeconds = 1.0f / 60.0f;

protected:
    bool keyDown (const KeyRecord& record) override;
    bool keyUp (const KeyRecord& record) override;
    bool isKeyTarget (Component*) override { return hasKeyboardFocus(); }

private:
    bool isInactiveByPane (const TWKSketch& layer) const;
    Point<float> layerOrigin (const TWKSketch& layer) const;
    void buildSurface (TWKSketch& layer);
    void renderLayer (SkiaCanvasWithBackingTexture& surface, TWKSketch& layer, bool redraw);
    bool isRenderedHere (const TWKSketch& layer, NXFRenderTarget* target, int minZ, int maxZ) const;
    void drawDueLayers (NXFRenderTarget* target, int minZ, int maxZ);
    /** Points `destination` at `target`, or at the bound framebuffer and its viewport. */
    void aimAt (NXFRenderTarget& destination, NXFRenderTarget* target) const;
    /** The active layers' quads into the pushed destination. */
    void drawLayerQuads (NXFRenderTarget* target, int minZ, int maxZ);

    // Set by drawLayersAhead, consumed by the next render.
    bool layersDrawnAhead = false;

    /** A texture as collectScreenDamage last saw it composited. */
    struct ReportedQuad
    {
        const NXFTexture* texture = nullptr;
        PixelArea area {};

        bool operator== (const ReportedQuad& other) const noexcept { return texture == other.texture && area == other.area; }
    };
    std::vector<ReportedQuad> reportedQuads, currentQuads;
    void sendMouse (std::uint32_t layerIndex, std::int32_t kind, const MouseEvent& event, std::vector<SketchParameterEdit>& edits);
    void applyValue (std::size_t index, float value);
    bool moveFocusOutOfLayer (bool forward);
    bool arrowKey (const KeyRecord& record);
};
} // namespace juce
