#pragma once

#include "ui/render/NXFGPUReleasable.h"
#include "ui/render/NXFTexture.h"

#include <memory>

/** A place to draw into: a framebuffer with its own colour texture, or the
    screen (framebuffer 0, no texture). Positions are physical pixels, y down.

    Threading: render thread, context current. The destructor drops the colour
    texture without OpenGL calls: see NXFGPUReleasable. */
class NXFRenderTarget : public NXFGPUReleasable
{
public:
    /** Where the target's pixels lie in the space of the target that receives
        them; width and height are the framebuffer's size. */
    struct Area
    {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };

    NXFRenderTarget() = default;
    NXFRenderTarget (unsigned int framebufferName, bool ownsFramebufferName, Area targetArea);

    /** An off-screen target: a new framebuffer, owned, with a colour texture of
        the area's size. Throws std::runtime_error as createColourTexture does,
        after deleting the framebuffer it made. */
    static std::shared_ptr<NXFRenderTarget> createOffscreen (Area targetArea);

    /** (Re)creates the colour texture at the area's size (truncated to whole
        texels), placed at the area's origin and marked flipped; the previous
        one is released at once. Does nothing for the screen. The framebuffer
        binding is left as it was.
        Throws std::runtime_error when the framebuffer is not complete with the
        new texture (an empty or oversized area); the target is then left
        without a colour texture. */
    void createColourTexture();

    void release() override;

    unsigned int framebuffer = 0;               // 0: the default framebuffer (the screen)
    bool ownsFramebuffer = false;               // `framebuffer` was generated for this target
    Area area;
    std::shared_ptr<NXFTexture> colourTexture;  // null for the screen
};
