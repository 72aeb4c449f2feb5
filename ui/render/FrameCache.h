#pragma once

#include "ui/render/NXFSkiaComponent.h"

#include <functional>
#include <memory>
#include <vector>

class NXFGLRenderContext;
class NXFRenderTarget;

namespace juce
{
/** The editor's finished frame, kept in an off-screen target of the
    screen's size. A frame draws again only the pixels that changed since the
    last one (what its widgets, its sketch panel or its background changed),
    each changed region with the whole frame's drawing clipped to it by a
    scissor; the screen gets the whole target in one opaque quad. On a
    software renderer the screen then costs one textured quad a frame instead
    of the background, the panel and the widgets over each other, and a
    moving control only the few quads that meet it.

    The pixels are the same as drawing the whole frame every time, as long as
    every change is reported: whatever cannot say what it changed asks for the
    whole frame (invalidate).

    Threading: render thread, with the context current. */
class FrameCache
{
public:
    FrameCache();
    ~FrameCache(); // no OpenGL call: release() first

    FrameCache (const FrameCache&) = delete;
    FrameCache& operator= (const FrameCache&) = delete;

    /** The next frame is drawn whole. */
    void invalidate() noexcept { whole = true; }

    /** Pixels that change in this frame (editor physical pixels, y down;
        empty areas are ignored). */
    void addDamage (const PixelArea& area);

    /** The widgets' roots of this frame: when they differ from those of the
        last frame, the frame is drawn whole (what a root that went had drawn
        is not known). */
    void noteRoots (const std::vector<RenderNode>& roots);

    /** Starts a frame of `width` × `height` pixels: makes the target (again)
        when there is none or the size changed, and returns the regions of
        the frame to draw again, whole pixels, y down: the whole frame after
        invalidate or a new target, else the damage added since the last
        frame, merged into at most maxRegions regions (none when nothing
        changed). Forgets the damage. Throws what NXFRenderTarget throws
        (the next frame is then drawn whole). */
    std::vector<PixelArea> beginFrame (int width, int height);

    /** True when the target holds the whole of the last frame, so that the
        screen can be given that frame and then the regions that changed. */
    bool holdsLastFrame() const noexcept { return target != nullptr && ! whole; }

    /** Draws the regions of the frame into the target: `drawFrame` draws the
        whole frame into the current target and is clipped to each region
        by a scissor. */
    void update (NXFGLRenderContext& context, const std::vector<PixelArea>& regions, const std::function<void()>& drawFrame);

    /** Draws `drawFrame` clipped to each region into the current target,
        `height` pixels high. Leaves the scissor test as it found it. */
    static void drawRegions (const std::vector<PixelArea>& regions, float height, const std::function<void()>& drawFrame);

    /** Draws the cached frame into the current target, replacing what is
        there (no blending). Leaves blending disabled. */
    void present (NXFGLRenderContext& context);

    /** Releases the target's OpenGL objects (context current); the next
        frame is drawn whole. */
    void release();

    /** Regions drawn separately at most; more are merged. */
    static constexpr std::size_t maxRegions = 4;

private:
    std::shared_ptr<NXFRenderTarget> target;
    std::vector<PixelArea> damage;
    std::vector<const void*> lastRoots;
    bool whole = true;
};
} // namespace juce
