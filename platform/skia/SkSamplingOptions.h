#pragma once

/** How an image is sampled when drawn scaled or at a fractional position. */

enum class SkFilterMode
{
    kNearest, // the nearest pixel
    kLinear,  // bilinear between the four nearest pixels
};

enum class SkMipmapMode
{
    kNone, // no mipmaps
};

struct SkSamplingOptions
{
    SkFilterMode filter = SkFilterMode::kNearest;
    SkMipmapMode mipmap = SkMipmapMode::kNone;

    constexpr SkSamplingOptions() noexcept = default;
    constexpr SkSamplingOptions (SkFilterMode f, SkMipmapMode m = SkMipmapMode::kNone) noexcept : filter (f), mipmap (m) {}

    friend constexpr bool operator== (const SkSamplingOptions& a, const SkSamplingOptions& b) noexcept { return a.filter == b.filter && a.mipmap == b.mipmap; }
};
