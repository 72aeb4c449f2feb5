/*
 * Keeps a stack of render targets and the OpenGL state around it. The first push saves the
 * caller's bindings and viewport, each push or pop in between makes the right target current, and
 * the pop that empties the stack restores the saved state and releases the GPU objects waiting for
 * it. Pushes and pops have to be paired, with the same OpenGL context current throughout.
 */
#include "ui/render/NXFGLRenderContext.h"

#include "ui/render/OpenGL.h"

#include <algorithm>

NXFGLRenderContext::NXFGLRenderContext() : quad (std::make_shared<SingleQuadRender>()), pixelPool (PaintPixelPool::getShared())
{
}

NXFGLRenderContext::~NXFGLRenderContext() = default;

void NXFGLRenderContext::pushRenderTarget (NXFRenderTarget* target)
{
    if (targetStack.empty())
    {
        // The framebuffer and the viewport are saved too: without them a frame
        // whose outermost target is off-screen would leave whoever draws next
        // (JUCE, the next frame) bound to that target.
        savedBindings.capture ({ GL_VERTEX_ARRAY_BINDING, GL_TEXTURE_BINDING_2D, GL_FRAMEBUFFER_BINDING });
        glGetIntegerv (GL_VIEWPORT, savedViewport.data());
    }

    // A null target changes no binding but is still pushed, so that its pop finds a matching
    // entry.
    if (target != nullptr)
    {
        bindTarget (*target);
        if (target->colourTexture != nullptr)
            ++offscreenPushes;
    }

    targetStack.push_back (target);
}

void NXFGLRenderContext::popRenderTarget()
{
    if (targetStack.empty())
        return;

    targetStack.pop_back();
    if (targetStack.empty())
    {
        endFrame();
        return;
    }

    // A null entry drew into the target below it, so that one is current again.
    const auto current = std::find_if (targetStack.rbegin(), targetStack.rend(), [] (const NXFRenderTarget* t) { return t != nullptr; });
    // With only null entries left, drawing goes back to the caller's framebuffer. The saved state
    // is restored but not cleared, because endFrame needs it again: for a stack of null and A,
    // popping A comes here and popping null ends the frame.
    if (current != targetStack.rend())
        bindTarget (**current);
    else
    {
        savedBindings.restore();
        glViewport (savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    }
}

void NXFGLRenderContext::releaseGPUObjects()
{
    // Releases every object whether or not it is marked pending, unlike endFrame.
    for (const auto& object : gpuObjects)
        object->release();
    gpuObjects.clear();

    if (quad != nullptr)
        quad->releaseGLObjects();
}

void NXFGLRenderContext::bindTarget (const NXFRenderTarget& target)
{
    // The converted sizes are used for both the viewport and the quad, so the two agree. The
    // viewport starts at 0, 0 wherever the area lies; its position goes to the quad alone.
    const auto width = static_cast<GLsizei> (target.area.width);
    const auto height = static_cast<GLsizei> (target.area.height);
    glBindFramebuffer (GL_FRAMEBUFFER, target.framebuffer);
    glViewport (0, 0, width, height);
    quad->originX = target.area.x;
    quad->originY = target.area.y;
    quad->viewportWidth = static_cast<std::uint32_t> (width);
    quad->viewportHeight = static_cast<std::uint32_t> (height);
}

void NXFGLRenderContext::endFrame()
{
    savedBindings.restore();
    savedBindings.clear();
    glViewport (savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);

    // Moves the pending objects to the back and keeps the order of the rest: A, B (pending), C
    // becomes A, C, B. The flag is read once per object, so one marked after its test stays in the
    // list until the next frame end.
    const auto firstReleased = std::stable_partition (gpuObjects.begin(), gpuObjects.end(),
                                                      [] (const std::shared_ptr<NXFGPUReleasable>& object) { return ! object->pendingRelease.load(); });
    for (auto it = firstReleased; it != gpuObjects.end(); ++it)
        (*it)->release();
    gpuObjects.erase (firstReleased, gpuObjects.end());
}
