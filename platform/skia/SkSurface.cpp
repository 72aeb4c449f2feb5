#include "SkSurface.h"

#include "SkCanvas.h"

#include <cstdint>

sk_sp<SkSurface> SkSurface::MakeRasterDirect (const SkImageInfo& info, void* pixels, std::size_t rowBytes, const SkSurfaceProps*)
{
    const bool knownType = info.colorType() == kRGBA_8888_SkColorType || info.colorType() == kBGRA_8888_SkColorType;
    if (! knownType || info.alphaType() != kPremul_SkAlphaType || info.isEmpty() || pixels == nullptr)
        return nullptr;
    // Cairo reads the rows as 32-bit words.
    if (reinterpret_cast<std::uintptr_t> (pixels) % 4 != 0 || rowBytes % 4 != 0 || rowBytes < info.minRowBytes()
        || rowBytes > static_cast<std::size_t> (INT32_MAX))
        return nullptr;

    std::unique_ptr<SkCanvas> canvas = SkCanvas::MakeOverPixels (info.width(), info.height(), info.colorType() == kRGBA_8888_SkColorType,
                                                                 pixels, rowBytes);
    if (canvas == nullptr)
        return nullptr;
    return sk_sp<SkSurface> (new SkSurface (info, std::move (canvas)));
}

SkSurface::SkSurface (const SkImageInfo& imageInfo, std::unique_ptr<SkCanvas> surfaceCanvas)
    : info (imageInfo), canvas (std::move (surfaceCanvas))
{
}

SkSurface::~SkSurface() = default;

sk_sp<SkImage> SkSurface::makeImageSnapshot()
{
    // A surface snapshotted every frame, whose last snapshot is still held
    // while the next is taken, reuses the one before it: no memory is taken
    // and given back each frame.
    std::swap (snapshots[0], snapshots[1]);
    snapshots[0] = canvas->snapshotPixels (std::move (snapshots[0]));
    return snapshots[0];
}

void SkSurface::draw (SkCanvas* target, SkScalar x, SkScalar y, const SkSamplingOptions& sampling, const SkPaint* paint)
{
    if (target == nullptr || target->drawPixelsOf (*canvas, x, y, sampling, paint))
        return;
    target->drawImage (makeImageSnapshot(), x, y, sampling, paint);
}
