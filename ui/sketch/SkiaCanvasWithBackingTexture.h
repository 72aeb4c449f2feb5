#pragma once

#include "platform/skia/SkRefCnt.h"
#include "platform/skia/SkSurface.h"
#include "ui/render/NXFTexture.h"
#include "vector/TWKArray.h"

#include <cstdint>
#include <memory>

/** The surface of one visualiser layer: raster pixels drawn by Skia and
    uploaded into a texture that the sketch composites. The sketch base makes
    and lays it out; the layer only releases it. Device positions are whole
    pixels of the frame the sketch draws into.

    Threading: render thread; release with the OpenGL context current. */
struct SkiaCanvasWithBackingTexture
{
    /** Surface, canvas, texture and pixel memory all exist. */
    bool isUsable() const noexcept
    {
        return surface != nullptr && surface->getCanvas() != nullptr && texture != nullptr && ! pixels.empty();
    }

    /** Drops the surface, releases the texture's OpenGL name and frees the
        pixels; the object stays and is filled again by the sketch base. */
    void releaseContents()
    {
        surface = nullptr;
        if (texture != nullptr)
        {
            texture->release();
            texture.reset();
        }
        pixels.freeArray();
        uploadedPixelsKnown = false;
    }

    bool gpu = false;             // the editor asked for GPU drawing; drawing stays raster
    bool uploaded = false;        // drawn into the texture since the sketch last reported its changes
    // A fingerprint of the pixels in the texture, when it holds any: a layer
    // drawn again the same (a meter at rest) is not uploaded again.
    std::uint64_t uploadedPixels = 0;
    bool uploadedPixelsKnown = false;
    float deviceX = 0.0f, deviceY = 0.0f;
    float deviceWidth = 0.0f, deviceHeight = 0.0f;
    sk_sp<SkSurface> surface;
    std::shared_ptr<NXFTexture> texture;
    TWKArray<char> pixels;
};
