#pragma once

/** Internal to the drawing layer: round dots of one size stamped straight
    into 32-bit premultiplied pixels, each over what lies under it, as Cairo
    would fill them one by one but without a fill per dot. The coverage of a
    dot at each of phases × phases sub-pixel positions is rendered by Cairo
    (the same circle, the same rasteriser) the first time a dot needs it; a
    dot takes the coverage of the nearest phase, so it lies at most half a
    phase step from where it was asked for, and is composited with Cairo's
    own arithmetic: a dot at a whole phase comes out exactly as Cairo fills
    it. */

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace skia_dots
{
/** A device-pixel rectangle: left, top, right, bottom (exclusive). */
struct PixelBox
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

/** A dot's colour as Cairo composites it: 8-bit premultiplied channels. */
struct DotColour
{
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};

/** The colour Cairo makes of unpremultiplied components in 0..1. */
DotColour premultipliedColour (double red, double green, double blue, double alpha) noexcept;

class DotStamp
{
public:
    /** Dots of `radius` device pixels; radii above maxRadius are not stamped. */
    explicit DotStamp (double radius);
    ~DotStamp();

    DotStamp (const DotStamp&) = delete;
    DotStamp& operator= (const DotStamp&) = delete;

    static constexpr double maxRadius = 4.0;
    static constexpr int phases = 64;

    double radius() const noexcept { return dotRadius; }

    /** Composites the dot centred at device point (x, y) over the pixels,
        within `clip`. The pixels are rows of 32-bit words, `rowBytes` apart,
        in Cairo's order (0xAARRGGBB words) or, with `rgbaOrder`, in bytes
        R, G, B, A. */
    void stamp (std::uint8_t* pixels, std::size_t rowBytes, bool rgbaOrder, const PixelBox& clip, double x, double y,
                const DotColour& colour);

    /** The pixels a dot at (x, y) can change. */
    PixelBox reach (double x, double y) const noexcept;

private:
    /** The coverage tile of a phase, rendered when first asked for. */
    const std::uint8_t* tile (int phaseX, int phaseY);

    double dotRadius;
    int half = 1;  // the coverage spans [-half, half] pixels around the dot's pixel
    int side = 3;  // 2 × half + 1
    std::vector<std::uint8_t> coverage; // phases × phases tiles of side × side
    std::vector<bool> rendered;         // per tile
    struct Scratch;
    std::unique_ptr<Scratch> scratch;   // Cairo's plane for rendering tiles
};
} // namespace skia_dots
