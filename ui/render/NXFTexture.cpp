/*
 * Creates, fills and deletes one GL texture. The constructor makes the name and sampling state
 * and, for Storage::now, the memory too; otherwise the first upload allocates it. `allocated`
 * carries that choice into upload(), so later uploads overwrite the same memory instead of
 * allocating again.
 */
#include "ui/render/NXFTexture.h"

#include "ui/render/GLStateGuard.h"
#include "ui/render/OpenGL.h"

#include <cassert>

NXFTexture::NXFTexture (std::int32_t textureWidth, std::int32_t textureHeight, Storage storage)
    : width (textureWidth),
      height (textureHeight),
      displayWidth (static_cast<float> (textureWidth)),
      displayHeight (static_cast<float> (textureHeight))
{
    const GLStateGuard keepBinding { GL_TEXTURE_BINDING_2D };

    glGenTextures (1, &id);
    glBindTexture (GL_TEXTURE_2D, id);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (storage == Storage::now)
    {
        // A null pointer reserves the memory but leaves the texels undefined, so they must be
        // drawn, cleared or uploaded before they are sampled.
        glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        allocated = true;
    }
}

void NXFTexture::upload (const void* pixels, float newX, float newY)
{
    assert (pixels != nullptr);
    {
        const GLStateGuard keepBinding { GL_TEXTURE_BINDING_2D };
        glBindTexture (GL_TEXTURE_2D, id);
        if (allocated)
            glTexSubImage2D (GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        else
        {
            // The memory is filled as it is first mapped, never cleared first.
            glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            allocated = true;
        }
    }
    x = newX;
    y = newY;
}

void NXFTexture::release()
{
    // Zeroing the name makes a second call do nothing.
    if (id != 0)
    {
        glDeleteTextures (1, &id);
        id = 0;
    }
}
