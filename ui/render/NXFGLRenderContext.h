#pragma once

#include "ui/render/GLStateGuard.h"
#include "ui/render/NXFGPUReleasable.h"
#include "ui/render/NXFRenderTarget.h"
#include "ui/render/PaintPixelPool.h"
#include "ui/render/SingleQuadRender.h"

#include <array>
#include <deque>
#include <memory>
#include <vector>

/** The render thread's drawing state for one OpenGL context: the stack of
    render targets, the GPU objects the pipeline made, the quad renderer and
    the scale factors of the current frame.

    A frame runs from the first push onto an empty stack to the pop that
    empties it. The first push saves the bindings (vertex array, 2D texture,
    framebuffer) and the viewport; the last pop restores them, then releases
    every object marked pendingRelease. That is the only place where objects
    dropped during a frame lose their OpenGL names.

    Threading: render thread, with the context current; the editor owns it and
    replaces it only in its context-created callback. The destructor makes no
    OpenGL call. */
class NXFGLRenderContext
{
public:
    /** Makes the quad renderer; throws std::runtime_error as SingleQuadRender does. */
    NXFGLRenderContext();
    ~NXFGLRenderContext();

    NXFGLRenderContext (const NXFGLRenderContext&) = delete;
    NXFGLRenderContext& operator= (const NXFGLRenderContext&) = delete;

    /** Makes `target` current: binds its framebuffer, sets the viewport to its
        size and the quad's origin to its area origin. A null target is pushed
        too but changes nothing, so drawing goes on into the target below it. */
    void pushRenderTarget (NXFRenderTarget* target);

    /** Pops the top target and makes the nearest non-null target below it
        current again; the pop that empties the stack ends the frame (see the
        class comment). A pop of an empty stack does nothing. */
    void popRenderTarget();

    /** Releases every object in gpuObjects and forgets them, and deletes the
        quad's GL objects. Run it while the context that made them is current;
        a second call finds nothing left. */
    void releaseGPUObjects();

    std::shared_ptr<SingleQuadRender> quad;
    // Where the components painted in this context borrow their pixels; shared
    // by every context of the process and gone with the last of them.
    std::shared_ptr<PaintPixelPool> pixelPool;
    std::deque<NXFRenderTarget*> targetStack;                       // back() is drawn into
    std::vector<std::shared_ptr<NXFGPUReleasable>> gpuObjects;      // made by the pipeline, not yet released
    GLStateGuard savedBindings;                                     // filled at the first push, emptied at the last pop
    float displayScale = 1.0f;                                      // physical pixels per logical pixel
    float uiScale = 1.0f;                                           // the user's zoom
    // Counts the pushes of off-screen targets (those with a colour texture).
    // On a software renderer, a texture drawn into earlier in the frame and
    // drawn from now makes the frame wait until that drawing is done: the
    // editor orders its frame by whether any target was drawn into.
    std::uint32_t offscreenPushes = 0;

private:
    void bindTarget (const NXFRenderTarget& target);
    void endFrame();

    std::array<int, 4> savedViewport {};
};
