/*
 * Creates framebuffers with a colour texture attached and frees both again. createOffscreen
 * generates the framebuffer and has createColourTexture attach a texture of the area's size, which
 * becomes the target's own only once the framebuffer proves complete. On failure the new GL
 * objects are deleted before the exception leaves.
 */
#include "ui/render/NXFRenderTarget.h"

#include "ui/render/GLStateGuard.h"
#include "ui/render/OpenGL.h"

#include <cstdio>
#include <stdexcept>
#include <string>

NXFRenderTarget::NXFRenderTarget (unsigned int framebufferName, bool ownsFramebufferName, Area targetArea)
    : framebuffer (framebufferName), ownsFramebuffer (ownsFramebufferName), area (targetArea)
{
}

std::shared_ptr<NXFRenderTarget> NXFRenderTarget::createOffscreen (Area targetArea)
{
    GLuint name = 0;
    glGenFramebuffers (1, &name);
    auto target = std::make_shared<NXFRenderTarget> (name, true, targetArea);
    try
    {
        target->createColourTexture();
    }
    catch (...)
    {
        // The destructor makes no OpenGL calls, so without this explicit release the generated
        // framebuffer name would leak.
        target->release();
        throw;
    }
    return target;
}

void NXFRenderTarget::createColourTexture()
{
    if (framebuffer == 0)
        return;

    // Restores the caller's framebuffer binding on every way out of the function, including the
    // throw below.
    const GLStateGuard keepBinding { GL_FRAMEBUFFER_BINDING };

    if (colourTexture != nullptr)
    {
        colourTexture->release();
        colourTexture.reset();
    }

    auto texture = std::make_shared<NXFTexture> (static_cast<std::int32_t> (area.width), static_cast<std::int32_t> (area.height));
    texture->x = area.x;
    texture->y = area.y;

    glBindFramebuffer (GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->id, 0);
    texture->flipped = true;

    // Drawing into an incomplete framebuffer fails silently on every draw, and
    // its texture would be composited as garbage: refuse the target instead.
    const GLenum status = glCheckFramebufferStatus (GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        // Detaches the texture before releasing it, so that the framebuffer does not keep an
        // attachment to a deleted texture.
        glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        texture->release();

        char statusText[16];
        std::snprintf (statusText, sizeof (statusText), "0x%04X", static_cast<unsigned> (status));
        throw std::runtime_error ("NXFRenderTarget: framebuffer is not complete (status " + std::string (statusText) + ") with a "
                                  + std::to_string (texture->width) + " x " + std::to_string (texture->height) + " colour texture");
    }

    colourTexture = std::move (texture);
}

void NXFRenderTarget::release()
{
    // A framebuffer the target does not own is left to its owner. Clearing the name and the
    // texture pointer makes a second call do nothing.
    if (ownsFramebuffer && framebuffer != 0)
    {
        glDeleteFramebuffers (1, &framebuffer);
        framebuffer = 0;
    }
    if (colourTexture != nullptr)
    {
        colourTexture->release();
        colourTexture.reset();
    }
}
