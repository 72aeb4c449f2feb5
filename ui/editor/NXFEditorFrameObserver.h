#pragma once

#include <chrono>

namespace juce
{
/** What the editor tells about its frames to whoever watches them: the
    picture tools wait for drawn frames, the frame benchmark times them, and
    tests see when a tick asks for a frame or a frame repaints the artwork.

    The editor keeps the observer it is given for as long as it lives.
    Threading: frameRequested on the message thread; backgroundPainted and
    frameDrawn on the render thread. */
class NXFEditorFrameObserver
{
public:
    virtual ~NXFEditorFrameObserver() = default;

    /** A tick asked the OpenGL context for a frame. */
    virtual void frameRequested() {}
    /** A frame painted the artwork layers again (a new size, scale or theme). */
    virtual void backgroundPainted() {}
    /** The frame about to be reported by frameDrawn changed nothing on the
        screen and left nothing for a later frame (no eased value moved, no
        visualiser layer waited): what the editor shows has settled. */
    virtual void frameSettled() {}
    /** A frame was drawn whole; `duration` from its start to its end. */
    virtual void frameDrawn (std::chrono::nanoseconds duration) { (void) duration; }
};
} // namespace juce
