/*
 * Blends two colours by converting both to hue, saturation and lightness, mixing each part
 * linearly and converting back. Before mixing, lerpHSL() settles the hues: a grey end copies the
 * other's, then the smaller hue is raised if the gap exceeds half a turn. Alpha skips the
 * conversion.
 */
#include "ui/sketch/LerpHSL.h"

#include <algorithm>
#include <cmath>

namespace
{
struct HSL
{
    float hue = 0.0f;        // degrees, 0 .. 360
    float saturation = 0.0f;
    float lightness = 0.0f;
};

HSL toHSL (const SkColor4f& c) noexcept
{
    const float r = c.fR, g = c.fG, b = c.fB;
    const float high = std::max ({ r, g, b });
    const float low = std::min ({ r, g, b });
    const float delta = high - low;

    HSL hsl;
    hsl.lightness = (high + low) / 2.0f;
    // Equal components leave hue and saturation at 0. Saturation 0 is how lerpHSL() recognises a
    // grey, and returning here keeps a zero delta out of the divisions below.
    if (delta == 0.0f)
        return hsl;

    float sector;
    if (high == r)
        sector = std::fmod ((g - b) / delta, 6.0f);
    else if (high == g)
        sector = (b - r) / delta + 2.0f;
    else
        sector = (r - g) / delta + 4.0f;

    hsl.hue = 60.0f * sector;
    // Magenta (1, 0, 1) gives sector -1 and hue -60, which becomes 300.
    if (hsl.hue < 0.0f)
        hsl.hue += 360.0f;
    hsl.saturation = delta / (1.0f - std::fabs (2.0f * hsl.lightness - 1.0f));
    return hsl;
}

SkColor4f toRGB (const HSL& hsl, float alpha) noexcept
{
    const float h = hsl.hue;
    // Hue 30 with saturation 1 and lightness 0.5 has chroma 1, x 0.5 and m 0, hence (1, 0.5, 0).
    const float chroma = (1.0f - std::fabs (2.0f * hsl.lightness - 1.0f)) * hsl.saturation;
    const float x = chroma * (1.0f - std::fabs (std::fmod (h / 60.0f, 2.0f) - 1.0f));
    const float m = hsl.lightness - chroma / 2.0f;

    float r = 0.0f, g = 0.0f, b = 0.0f;
    if (h >= 0.0f && h < 60.0f)        { r = chroma; g = x; }
    else if (h >= 60.0f && h < 120.0f) { r = x; g = chroma; }
    else if (h >= 120.0f && h < 180.0f) { g = chroma; b = x; }
    else if (h >= 180.0f && h < 240.0f) { g = x; b = chroma; }
    else if (h >= 240.0f && h < 300.0f) { r = x; b = chroma; }
    else if (h >= 300.0f && h < 360.0f) { r = chroma; b = x; }
    else if (h == 360.0f)              { r = chroma; g = x; }

    return { r + m, g + m, b + m, alpha };
}

float mix (float a, float b, float t) noexcept
{
    return a * (1.0f - t) + b * t;
}
} // namespace

SkColor4f lerpHSL (const SkColor4f& a, const SkColor4f& b, float t) noexcept
{
    HSL from = toHSL (a);
    HSL to = toHSL (b);

    // A grey has no hue of its own: it borrows the other end's.
    if (from.saturation != 0.0f && to.saturation == 0.0f)
        to.hue = from.hue;
    if (from.saturation == 0.0f)
        from.hue = to.hue;

    HSL result;
    if (std::fabs (from.hue - to.hue) > 180.0f)
    {
        // The short way round passes 0°: lift the smaller hue by a turn.
        (from.hue < to.hue ? from.hue : to.hue) += 360.0f;
        // From 350 to 10 the second hue becomes 370; halfway lies 360, which wraps to 0.
        result.hue = std::fmod (mix (from.hue, to.hue, t), 360.0f);
    }
    else
    {
        result.hue = mix (from.hue, to.hue, t);
    }
    result.saturation = mix (from.saturation, to.saturation, t);
    result.lightness = mix (from.lightness, to.lightness, t);
    return toRGB (result, mix (a.fA, b.fA, t));
}
