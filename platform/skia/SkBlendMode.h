#pragma once

/** How a drawing combines with the pixels under it. Coverage (anti-aliased
    edges, clips, blurred masks) blends between the old pixel and the result,
    so kSrc and kClear change only what the shape covers. */
enum class SkBlendMode
{
    kClear,   // transparent black
    kSrc,     // the drawn colour replaces the pixel
    kSrcOver, // the drawn colour over the pixel (the default)
};
