#pragma once

#include "ui/render/NXFGPUReleasable.h"

#include <cstdint>

/** An RGBA texture with the place where it is drawn. Pixels are premultiplied
    RGBA, 4 bytes each. All positions are physical pixels of the editor's
    surface, y growing downward.

    Threading: render thread, context current (the constructor makes the GL
    texture). The destructor makes no OpenGL call: see NXFGPUReleasable. */
class NXFTexture : public NXFGPUReleasable
{
public:
    /** When the texels get their memory. */
    enum class Storage
    {
        now,          // at construction (a render target's colour texture is drawn into at once)
        atFirstUpload // at the first upload: a texture never uploaded (a component that draws nothing) costs none
    };

    /** Makes a texture of width × height texels, clamped at the edges, linear
        filtering, allocated as `storage` says. The GL_TEXTURE_2D binding is
        left as it was. */
    NXFTexture (std::int32_t width, std::int32_t height, Storage storage = Storage::now);

    /** Replaces the whole texture with `pixels` (width × height × 4 bytes, rows
        top to bottom, no padding) and places it at (x, y). The GL_TEXTURE_2D
        binding is left as it was. */
    void upload (const void* pixels, float x, float y);

    void release() override;

    unsigned int id = 0;                  // GL texture name; 0 once released
    float sourceX = 0.0f, sourceY = 0.0f; // texel offset at which drawing starts
    std::int32_t width = 0, height = 0;   // allocated size in texels
    float displayWidth = 0.0f, displayHeight = 0.0f; // size of the drawn quad
    float x = 0.0f, y = 0.0f;             // top-left corner of the drawn quad
    bool flipped = false;                 // rendered by GL (row 0 at the bottom), not uploaded
    float opacity = 1.0f;                 // multiplies colour and alpha when drawn

    /** False until a texture made with Storage::atFirstUpload is first
        uploaded: until then it holds no texels and must not be drawn. */
    bool hasStorage() const noexcept { return allocated; }

private:
    bool allocated = false;
};
