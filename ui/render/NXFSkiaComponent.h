#pragma once

#include "framework/TWKChecked.h"
#include "platform/skia/SkRefCnt.h"
#include "ui/render/NXFColorPalette.h"
#include "ui/render/PainterAnimator.h"
#include "vector/TWKArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class NXFGLRenderContext;
class NXFRenderTarget;
class NXFTexture;
class PaintPixelPool;
class SkCanvas;
class SkSurface;

namespace juce
{
class NXFLookAndFeelWrapper;
struct RenderNode;

/** Whole physical pixels in the editor's coordinates (y down): left, top,
    right, bottom; empty unless right > left and bottom > top. */
using PixelArea = std::array<float, 4>;

/** What a snapshot records of one Skia component, and what its Scaffold holds
    of it on the render thread. */
struct RenderRecord
{
    float opacity = 1.0f;                     // the component's JUCE alpha
    bool visible = false;                     // its own visible flag
    std::int32_t focus = 0;                   // 0 none, 1 has the keyboard focus, 2 something inside it has
    std::array<std::int32_t, 4> bounds {};    // x, y, width, height in the parent, unscaled component units
    std::array<float, 2> position {};         // top-left corner in the editor's coordinates, transforms included
    std::array<float, 4> clip {};             // x, y, width, height of the visible part, own coordinates

    bool operator== (const RenderRecord& other) const
    {
        return opacity == other.opacity && visible == other.visible && focus == other.focus && bounds == other.bounds
               && position == other.position && clip == other.clip;
    }
};

/** Base of every widget. It never paints through JUCE: its pixels come from
    its painter, which the render thread runs into the widget's own texture.
    The widget and the render thread share only the Scaffold.

    Threading: the component lives on the message thread. */
class NXFSkiaComponent : public Component
{
public:
    class PainterBase;

    /** The render record a component shares with the render thread: flags,
        the record copied from the latest snapshot, the render cache, the
        painter and the colour palette. Held by the component and by the
        snapshot nodes, so it outlives a component that the render thread
        still draws.

        Threading: `dirty` (atomic exchanges), `painter` and `palette` (atomic
        shared-pointer operations) and the palette's colours are shared; the
        message thread sets `group` before the component is first shown;
        everything else belongs to the render thread. */
    class Scaffold
    {
    public:
        Scaffold();
        ~Scaffold(); // marks the texture and target pendingRelease; no OpenGL call

        Scaffold (const Scaffold&) = delete;
        Scaffold& operator= (const Scaffold&) = delete;

        /** Any thread: the colour of `id` from this component's palette, else
            from the look-and-feel's, else 0 (transparent black). No lock. */
        std::uint32_t findColour (std::int32_t id) const;

        /** Message thread: sets one colour of this component's palette. An id
            already there changes in place (readers see it at once); a new id
            publishes a new palette that keeps every earlier colour. Does not
            request a repaint. */
        void setColour (std::int32_t id, std::uint32_t argb);

        /** Render thread: render then recurse into the children, parents first.
            Nothing happens without a context. */
        static void renderTree (Scaffold& scaffold, NXFGLRenderContext* context);

        /** Render thread: draws the subtree into the current target, each
            texture at its own position, translucent and group subtrees through
            their targets. Nothing happens without a context. */
        static void compositeTree (Scaffold& scaffold, NXFGLRenderContext* context);

        /** Render thread: redraws each render target in the subtree whose
            content changed (the outermost ones; they redraw the targets
            inside them), drawing nothing into the current target, so that a
            later compositeTree finds them up to date and only draws them.
            Nothing happens without a context. */
        static void refreshTargets (Scaffold& scaffold, NXFGLRenderContext* context);

        /** True when this Scaffold or any below it changed since it was composited. */
        static bool isTreeDirty (const Scaffold& scaffold);

        /** Render thread, after the renders and before the targets are
            refreshed: adds the pixels of the frame that compositing `roots`
            will change since they were last composited into it (inside a
            root's target, only what changed there). False when that cannot
            be told (a root that lost children, or one that drew through a
            target and no longer does): the whole frame then changes. */
        static bool collectCompositeDamage (const std::vector<RenderNode>& roots, std::vector<PixelArea>& areas);

        /** Render thread: brings the texture to the record's size and scale,
            the target to the opacity and group flag, and repaints, shifts or
            keeps the texture. Throws std::bad_alloc when the pixel buffer
            cannot be allocated. */
        static void render (Scaffold& scaffold, NXFGLRenderContext& context);

        bool group = false;
        bool changed = true;
        std::atomic<bool> dirty { true };
        float opacity = 1.0f;
        bool visible = false;
        std::int32_t focus = 0;
        std::array<std::int32_t, 4> bounds {};
        std::array<float, 2> position {};
        std::array<float, 4> clip {};
        std::vector<RenderNode> children;
        // Stay empty: a paint borrows its pixels from the process's pool
        // (PaintPixelPool) until they are uploaded, with a surface over them.
        TWKArray<char> pixels;
        sk_sp<SkSurface> surface;
        std::array<std::int32_t, 2> lastSize {};
        float cachedOpacity = 1.0f;
        float cachedScale = 1.0f;
        std::int32_t settleFrames = 0;
        TWKChecked<Point<float>> scaledPosition;
        TWKChecked<Rectangle<float>> clipCache;
        TWKChecked<Point<float>> subpixelOffset;
        std::shared_ptr<PainterBase> painter;
        std::weak_ptr<NXFTexture> texture;
        std::weak_ptr<NXFRenderTarget> renderTarget;
        std::mutex mutex;
        std::shared_ptr<NXFColorPalette> palette;
        std::shared_ptr<NXFLookAndFeelWrapper> lookAndFeel;

        // Render thread: what this Scaffold last left in the target it was
        // composited into (whole physical pixels, editor coordinates; empty
        // when it drew nothing) and whether that came from its own target.
        // A group that only some of its children changed redraws just the
        // area they covered and cover now (see compositeTree).
        PixelArea drawnArea {};
        bool drawnThroughTarget = false;
        // Render thread: the snapshot gave this Scaffold another child list;
        // what the children that went had drawn is then not known.
        bool childrenReplaced = false;

        // Render thread: the texture shows nothing (no painter, or its last
        // paint left every pixel transparent), so it is neither uploaded nor
        // drawn: a container's texture, as large as what it holds, then costs
        // no memory, upload or fill.
        bool textureBlank = false;

        // Render thread: a painter that threw leaves its texture out of the
        // frame it failed in; its failure is logged once per Scaffold.
        bool paintFailedThisFrame = false;
        bool paintFailureReported = false;

    private:
        static void paintIntoTexture (Scaffold& scaffold, NXFTexture& texture, NXFRenderTarget* target, PaintPixelPool& pool);
        void reportPaintFailure (const std::string& what);
    };

    /** Base of every painter. A painter draws its widget on the render thread
        in the widget's own unscaled coordinates, from (0, 0) to the width and
        height of its Scaffold's `bounds`; the canvas is already cleared,
        clipped to the visible part, offset by the sub-pixel position and
        scaled to physical pixels. */
    class PainterBase
    {
    public:
        /** Records the component's Scaffold and makes `numAnimators` animators. */
        PainterBase (NXFSkiaComponent& owner, std::size_t numAnimators);
        virtual ~PainterBase();

        PainterBase (const PainterBase&) = delete;
        PainterBase& operator= (const PainterBase&) = delete;

        virtual void paint (SkCanvas* canvas) = 0;

        std::vector<PainterAnimator> animators;
        Scaffold* scaffold; // not owning: the Scaffold owns the painter
    };

    /** Makes the Scaffold, then makes the component opaque. */
    NXFSkiaComponent();
    ~NXFSkiaComponent() override;

    /** Message thread: installs `newPainter` and requests a repaint. */
    void setPainter (std::shared_ptr<PainterBase> newPainter);

    /** Message thread: the snapshot node of this component, whose visible part
        is `part` in its own coordinates, with the nodes of the Skia
        components inside it. */
    RenderNode makeRenderSnapshot (Rectangle<float> part);

    void visibilityChanged() override;
    void alphaChanged() override;
    void paint (Graphics&) override {}

    /** Never called by the system; a hook for derived classes. */
    virtual void paintHook() {}

    std::shared_ptr<Scaffold> scaffold;
};

/** One node of a snapshot: a Skia component's record and the Skia components
    found inside it, in JUCE child order. */
struct RenderNode
{
    std::shared_ptr<NXFSkiaComponent::Scaffold> scaffold;
    RenderRecord record;
    std::vector<RenderNode> children;
};
} // namespace juce
