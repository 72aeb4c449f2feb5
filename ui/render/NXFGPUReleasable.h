#pragma once

#include <atomic>

/** Base of every OpenGL object the render pipeline owns. Its OpenGL names are
    deleted only by `release`, never by a destructor: the last shared reference
    may drop on a thread with no context, or after the context is gone.

    Threading: `release` runs on the OpenGL render thread with the context that
    made the names current. Any thread may set `pendingRelease`; the render
    context then releases the object at the end of the frame. */
class NXFGPUReleasable
{
public:
    NXFGPUReleasable() = default;
    NXFGPUReleasable (const NXFGPUReleasable&) = delete;
    NXFGPUReleasable& operator= (const NXFGPUReleasable&) = delete;
    virtual ~NXFGPUReleasable() = default;

    /** Deletes the OpenGL names the object holds and zeroes them; a second call
        finds nothing left to delete. */
    virtual void release() = 0;

    /** Set (atomic exchange to true) when the pipeline stops using the object. */
    std::atomic<bool> pendingRelease { false };
};
