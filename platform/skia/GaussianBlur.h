#pragma once

/** Internal to the drawing layer: the Gaussian blur of an 8-bit coverage (or
    alpha) plane, which Cairo lacks. Used for blur mask filters and for the
    drop-shadow image filter. */

#include <cstdint>

namespace skia_blur
{
/** How far (in pixels) a blur of this sigma reaches: pad an area by this much
    on each side so nothing that the blur spreads is cut off (sigmas beyond
    64 count as 64, as in blurPlane). */
int reachForSigma (double sigma) noexcept;

/** Blurs the plane in place, separably, with standard deviations in pixels
    along x and y (0 leaves that axis alone). Pixels outside the plane count as
    0. Sigmas of 2 and more use three box passes per axis, whose combined
    kernel matches the Gaussian to within a few percent (box widths of about
    sigma * 3 * sqrt (2 * pi) / 4, the usual choice for three passes); smaller
    sigmas use the sampled Gaussian kernel itself. Sigmas beyond 64 pixels
    count as 64 (and NaN as 0). Allocates scratch planes. */
void blurPlane (std::uint8_t* pixels, int width, int height, int rowBytes, double sigmaX, double sigmaY);
} // namespace skia_blur
