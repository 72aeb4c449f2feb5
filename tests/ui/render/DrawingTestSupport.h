#pragma once

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkImageInfo.h"
#include "platform/skia/SkSurface.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

/** A cleared BGRA raster of its own to draw into, read back pixel by pixel. */
class RasterCanvas
{
public:
    RasterCanvas (int w, int h)
        : width (w), store (static_cast<std::size_t> (w * h), 0u),
          surface (SkSurface::MakeRasterDirect (SkImageInfo::Make (w, h, kBGRA_8888_SkColorType, kPremul_SkAlphaType), store.data(),
                                                static_cast<std::size_t> (w) * 4))
    {
    }

    SkCanvas& canvas() { return *surface->getCanvas(); }

    /** The premultiplied pixel as 0xAARRGGBB (BGRA bytes read as one
        little-endian word). */
    std::uint32_t argb (int x, int y) const { return store[static_cast<std::size_t> (y * width + x)]; }
    std::uint32_t alpha (int x, int y) const { return argb (x, y) >> 24; }
    const std::vector<std::uint32_t>& pixels() const { return store; }

private:
    int width;
    std::vector<std::uint32_t> store;
    sk_sp<SkSurface> surface;
};

/** `text` as one gzip member. */
inline std::string gzipText (const std::string& text)
{
    juce::MemoryOutputStream out;
    {
        juce::GZIPCompressorOutputStream gzip (out, 9, 15 + 16); // window bits above 15 ask zlib for the gzip wrapping
        gzip.write (text.data(), text.size());
    }
    return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
}
