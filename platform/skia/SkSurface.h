#pragma once

/** A drawing target over 32-bit premultiplied pixels that the caller owns,
    with its canvas. What the canvas draws lands in the caller's memory at once
    (after each drawing call), in the surface's byte order, so the caller may
    read or upload the pixels between calls. The surfaces the callers make for
    a GPU are made the same way over memory they upload to their textures.

    Threading: a surface and its canvas belong to one thread at a time; its
    image snapshots may go anywhere. */

#include "SkImage.h"
#include "SkImageInfo.h"
#include "SkRefCnt.h"
#include "SkSamplingOptions.h"

#include <cstddef>
#include <memory>

class SkCanvas;
class SkPaint;
class SkSurfaceProps; // no properties are supported; callers pass null

class SkSurface : public SkRefCnt
{
public:
    /** A surface drawing straight into `pixels`, rows `rowBytes` apart. Null
        unless the colour type is RGBA_8888 or BGRA_8888, the alpha type
        premultiplied, the size positive, `pixels` not null and 4-byte aligned,
        and `rowBytes` a multiple of 4 of at least width × 4. The memory must
        outlive the surface; the pixels are not cleared. */
    static sk_sp<SkSurface> MakeRasterDirect (const SkImageInfo& info, void* pixels, std::size_t rowBytes,
                                              const SkSurfaceProps* props = nullptr);

    ~SkSurface() override;

    int width() const noexcept { return info.width(); }
    int height() const noexcept { return info.height(); }
    const SkImageInfo& imageInfo() const noexcept { return info; }

    /** The surface's one canvas; its transform, clip and save stack persist
        from call to call. */
    SkCanvas* getCanvas() noexcept { return canvas.get(); }

    /** A copy of the pixels as they are now (layers still open on the canvas
        are not in it). Allocates, unless the storage of one of the last two
        snapshots is free to take again (nothing but the surface holds it). */
    sk_sp<SkImage> makeImageSnapshot();

    /** Draws the surface's current pixels on another canvas with their top-left
        corner at (x, y), as drawImage would draw its snapshot. */
    void draw (SkCanvas* target, SkScalar x, SkScalar y, const SkSamplingOptions& sampling, const SkPaint* paint);

private:
    SkSurface (const SkImageInfo& imageInfo, std::unique_ptr<SkCanvas> surfaceCanvas);

    SkImageInfo info;
    std::unique_ptr<SkCanvas> canvas;
    sk_sp<SkImage> snapshots[2]; // the last two, for their storage
};
